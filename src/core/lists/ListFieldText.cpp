#include "ListFieldText.h"

namespace nubo {

namespace {

constexpr uint8_t kItemFieldIndex = 0x80;
constexpr uint8_t kSymbolRecordType = 0x60;

bool InRange(unsigned c, unsigned lo, unsigned hi)
{
    return c >= lo && c <= hi;
}

// Appends the display form of one two-byte code.
void AppendDisplayCode(std::string &out, unsigned c)
{
    static const char kSquare[] = "\x81\xA1"; // "■"
    if (c == 0xECA5) {
        out += "\x81\x40"; // "　"
    } else if (c == 0xECA6) {
        out += ' ';
    } else if (InRange(c, 0x81CF, 0x81D0) || InRange(c, 0x82F2, 0x82F4)) {
        out += kSquare;
    } else if (InRange(c, 0x8140, 0x81CD) || InRange(c, 0x81DA, 0x8491) || InRange(c, 0x8740, 0x879C) ||
               InRange(c, 0x889F, 0x9FFE) || InRange(c, 0xE040, 0xEAA5)) {
        out.push_back(char(c >> 8));
        out.push_back(char(c & 0xFF));
    } else {
        out += kSquare;
    }
}

// The display text of the run of two-byte codes at pos; pos moves past the run's zero code (or to
// the payload's end).
std::string DisplayRun(PayloadView payload, size_t &pos)
{
    std::string out;
    while (pos + 1 < payload.size()) {
        const unsigned c = unsigned(payload[pos]) << 8 | payload[pos + 1];
        pos += 2;
        if (payload[pos - 2] == 0)
            return out;
        AppendDisplayCode(out, c);
    }
    pos = payload.size();
    return out;
}

// Gathers the text that follows a field record, up to the next field or the end mark; pos moves to
// where the gathering stopped.
std::string GatherText(PayloadView payload, size_t &pos)
{
    std::string out;
    while (pos + 1 < payload.size() && !IsEndMark(payload, pos) && payload[pos] != kFieldRecordType) {
        if (payload[pos] >= 0x80) {
            out += DisplayRun(payload, pos);
        } else if (payload[pos] == 0 && payload[pos + 1] == 0) {
            pos += 2;
        } else {
            if (payload[pos] == kSymbolRecordType)
                out += "\x81\xA1";
            const PayloadPos size = RecordSize(payload, pos);
            if (!size)
                break;
            pos += *size;
        }
    }
    return out;
}

} // namespace

std::string GetListFieldText(PayloadView payload, int index)
{
    PayloadPos record = GetFirstFieldRecord(payload);
    while (record && !IsEndMark(payload, *record)) {
        const size_t at = *record;
        const PayloadPos item = payload[at] == kFieldRecordType ? FindRecordItem(payload, at, kItemFieldIndex)
                                                                : std::nullopt;
        if (!item) {
            record = GetNextRecord(payload, at);
            continue;
        }
        const PayloadPos size = RecordSize(payload, at);
        if (!size)
            return {};
        size_t pos = at + *size;
        const bool wanted = payload[*item + 1] >= 1 && payload[*item + 2] == index;
        std::string text = GatherText(payload, pos);
        if (wanted)
            return text;
        if (pos + 1 >= payload.size())
            return {};
        record = pos;
    }
    return {};
}

} // namespace nubo
