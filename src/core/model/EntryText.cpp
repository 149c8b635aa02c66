/*
 * Turns an entry's payload into the code-page-932 strings that lists and previews show.
 * GetEntryCaption and GetEntryPreview choose by kind; titles and group names are read with
 * MakeDisplayText, while address and name fields come through ForEachField, which has
 * GatherFieldText join the runs of each field. Code pairs reach the output through AppendCode, and
 * fixed texts from the string table are converted before they are joined to them. The functions
 * share no state: each walk carries its own position and hands it on through DisplayText::next.
 */
#include "EntryText.h"

#include <optional>

#include "Cp932Codec.h"
#include "app/StringIds.h"
#include "app/StringTable.h"

namespace nubo {

namespace {

constexpr uint8_t kFieldIndexTag = 0x80;
// GatherFieldText tests this name, but FilePreview compares with the literal 0x60, so a change has
// to reach both.
constexpr uint8_t kSymbolRecord = 0x60;

struct CodeRange {
    unsigned first;
    unsigned last;
};

// These take precedence over the displayable ranges: 0x82F2 to 0x82F4 would otherwise pass as part
// of 0x81DA to 0x8491.
constexpr CodeRange kSubstitutedRanges[] = {{0x81CF, 0x81D0}, {0x82F2, 0x82F4}};
constexpr CodeRange kDisplayableRanges[] = {
    {0x8140, 0x81CD}, {0x81DA, 0x8491}, {0x8740, 0x879C}, {0x889F, 0x9FFE}, {0xE040, 0xEAA5}};

template <size_t N> bool InRanges(unsigned code, const CodeRange (&ranges)[N])
{
    for (const CodeRange &r : ranges) {
        if (code >= r.first && code <= r.last)
            return true;
    }
    return false;
}

// The two blanks are tested first because both lie above the last displayable code, 0xEAA5, and
// would otherwise become the substitute. A displayable code is written high byte first, so 0x8250
// gives the bytes 82 50.
void AppendCode(std::string &text, unsigned code)
{
    if (code == 0xECA5)
        text += kFullBlank;
    else if (code == 0xECA6)
        text += ' ';
    else if (InRanges(code, kSubstitutedRanges) || !InRanges(code, kDisplayableRanges))
        text += kSubstitute;
    else {
        text += char(code >> 8);
        text += char(code & 0xFF);
    }
}

// A string of the string table in code page 932.
std::string Cp932String(int id)
{
    return Utf8ToCp932(LoadString(id)).bytes;
}

// A string of the string table in code page 932 with "%1" replaced by arg (code-page-932 bytes).
// The template is walked character by character, so a trail byte is never taken for a '%'.
std::string Cp932Format(int id, const std::string &arg)
{
    const std::string pattern = Cp932String(id);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        // The inserted arg is not scanned again, so a title that itself contains "%1" is shown as
        // it is.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '1') {
            out += arg;
            i += 2;
            continue;
        }
        // A lead byte that ends the pattern counts as a single byte, which keeps i within the
        // string.
        const size_t len = std::min<size_t>(size_t(Cp932CharLength(uint8_t(pattern[i]))), pattern.size() - i);
        out.append(pattern, i, len);
        i += len;
    }
    return out;
}

// The full-width digits are the codes 0x824F to 0x8258, so each decimal digit is an offset from
// 0x4F: 12 becomes 82 50 82 51.
std::string FullWidthNumber(unsigned number)
{
    const std::string digits = std::to_string(number);
    std::string out;
    for (char d : digits) {
        out += '\x82';
        out += char(0x4F + (d - '0'));
    }
    return out;
}

std::string TitleText(PayloadView payload)
{
    const PayloadPos title = GetTitleText(payload);
    return title ? MakeDisplayText(payload, *title).text : std::string();
}

// The index of a field record's index item, or -1 when the item carries no value byte.
int FieldIndex(PayloadView payload, size_t item)
{
    // The value is the third byte of the item, after the tag and a byte that is 0 when no value
    // follows. With the item at 4, the payload needs at least 7 bytes.
    if (item + 2 >= payload.size() || payload[item + 1] == 0)
        return -1;
    return payload[item + 2];
}

// Visits the fields of an address or name record in the order they appear: visit(index, text)
// returns false to stop.
template <class Visit> void ForEachField(PayloadView payload, Visit visit)
{
    PayloadPos record = GetFirstFieldRecord(payload);
    while (record && !IsEndMark(payload, *record)) {
        if (payload[*record] == kFieldRecordType) {
            const PayloadPos item = FindRecordItem(payload, *record, kFieldIndexTag);
            const PayloadPos size = item ? RecordSize(payload, *record) : std::nullopt;
            if (item && size) {
                const DisplayText field = GatherFieldText(payload, *record + *size);
                if (!visit(FieldIndex(payload, *item), field.text))
                    return;
                // GatherFieldText stops at an end mark, at the next field record or at the
                // payload's end. The last must end the walk here, since the loop condition and
                // body read the byte at record; the other two are handled by the next round.
                if (field.next >= payload.size())
                    return;
                record = field.next;
                continue;
            }
        }
        record = GetNextRecord(payload, *record);
    }
}

// Lines 1 … count - 1 hold the fields by index, as the address and name previews place them.
void PlaceFields(PayloadView payload, std::vector<std::string> &lines, size_t count)
{
    // Expects an empty vector, because resize would keep older lines in the places that no field
    // fills.
    lines.resize(count);
    ForEachField(payload, [&](int index, const std::string &text) {
        if (index >= 0 && size_t(index) + 1 < count)
            lines[size_t(index) + 1] = text;
        return true;
    });
}

void FilePreview(const MEMORYENTRY &entry, PayloadView payload, std::vector<std::string> &lines)
{
    lines.push_back(Cp932Format(IDS_ENTRY_FILE_NAME, TitleText(payload)));
    lines.push_back(Cp932String(IDS_ENTRY_FILE_CONTENTS));

    std::vector<std::vector<std::string>> paragraphs;
    // Makes the first paragraph and its first line on demand, so text that comes before any break
    // record still has a place.
    auto lastLine = [&paragraphs]() -> std::string & {
        if (paragraphs.empty())
            paragraphs.emplace_back();
        if (paragraphs.back().empty())
            paragraphs.back().emplace_back();
        return paragraphs.back().back();
    };
    for (PayloadPos record = GetFirstRecord(payload); record && !IsEndMark(payload, *record);
         record = GetNextRecord(payload, *record)) {
        const uint8_t type = payload[*record];
        if (type >= 0x80) {
            lastLine() += MakeDisplayText(payload, *record).text;
        } else if (type == 0x30) {
            // The new paragraph has no line yet. A payload that opens with this record therefore
            // shows no paragraph break, as its text goes into the first paragraph.
            paragraphs.emplace_back();
        } else if (type == 0x10 || type == 0x70) {
            if (paragraphs.empty())
                paragraphs.emplace_back();
            // In a paragraph without lines this only makes the first one, so a line record ahead
            // of the text leaves no blank line.
            paragraphs.back().emplace_back();
        } else if (type == 0x40 || type == 0x42 || type == 0x50 || type == 0x60) {
            lastLine() += kSubstitute;
        }
    }

    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            lines.push_back(kParagraphBreak);
        lines.insert(lines.end(), paragraphs[p].begin(), paragraphs[p].end());
    }
    // Two headings and the group line leave room for four content lines. With five, the list holds
    // 7 lines, is cut to 6, and the sixth becomes the continuation mark, so three content lines
    // remain visible.
    if (lines.size() > kFilePreviewLines - 1) {
        lines.resize(kFilePreviewLines - 1);
        lines.back() = kContinued;
    }
    // Pads a short file with blank lines so that the group is always the seventh line.
    lines.resize(kFilePreviewLines - 1);
    lines.push_back(Cp932Format(IDS_ENTRY_GROUP, MakeGroupLabel(entry)));
}

void AddressPreview(const MEMORYENTRY &entry, PayloadView payload, std::vector<std::string> &lines)
{
    PlaceFields(payload, lines, kAddressPreviewLines - 1);
    lines[0] = Cp932String(IDS_ENTRY_ADDRESS);
    lines.push_back(Cp932Format(IDS_ENTRY_GROUP, MakeGroupLabel(entry)));
}

void NamePreview(const MEMORYENTRY &entry, PayloadView payload, std::vector<std::string> &lines)
{
    std::vector<std::string> fields;
    // Five places hold indexes 0 to 3 shifted up by one: fields[1] and fields[2] are the name
    // parts that GetEntryCaption joins as 0 and 1, and fields[3] and fields[4] form the reading.
    PlaceFields(payload, fields, 5);
    lines.push_back(Cp932String(IDS_ENTRY_READING));
    lines.push_back(fields[3] + fields[4]);
    lines.push_back(Cp932Format(IDS_ENTRY_NAME, fields[1] + fields[2]));
    lines.push_back(Cp932Format(IDS_ENTRY_GROUP, MakeGroupLabel(entry)));
}

} // namespace

DisplayText MakeDisplayText(PayloadView payload, size_t pos)
{
    DisplayText run;
    size_t i = pos;
    // Needs a whole pair, so a single byte left at the end is dropped.
    while (i + 1 < payload.size()) {
        if (payload[i] == 0) {
            run.next = i + 2;
            return run;
        }
        AppendCode(run.text, unsigned(payload[i]) << 8 | payload[i + 1]);
        i += 2;
    }
    run.next = payload.size();
    return run;
}

std::string MakeGroupLabel(const MEMORYENTRY &entry)
{
    const PayloadView payload = entry.Payload();
    const PayloadPos group = GetGroupText(payload);
    std::string name = group ? MakeDisplayText(payload, *group).text : std::string();
    // Covers both a payload without a group text and a group text whose run is empty.
    if (name.empty())
        name = kNoGroupName;
    return kGroupMark + FullWidthNumber(entry.wGroup) + kFullBlank + name;
}

DisplayText GatherFieldText(PayloadView payload, size_t pos)
{
    DisplayText field;
    while (pos < payload.size() && !IsEndMark(payload, pos) && payload[pos] != kFieldRecordType) {
        const uint8_t type = payload[pos];
        if (type >= 0x80) {
            const DisplayText run = MakeDisplayText(payload, pos);
            field.text += run.text;
            // The run's ending pair is already consumed here, so a 00 00 met by the next branch is
            // a run with no codes.
            pos = run.next;
        } else if (type == 0 && pos + 1 < payload.size() && payload[pos + 1] == 0) {
            pos += 2;
        } else {
            const PayloadPos size = RecordSize(payload, pos);
            if (!size) {
                // Without a size the next record cannot be found, so the field ends with the text
                // gathered so far, and the walk in ForEachField ends too.
                pos = payload.size();
                break;
            }
            if (type == kSymbolRecord)
                field.text += kSubstitute;
            pos += *size;
        }
    }
    // A record size may carry pos beyond a payload that was cut short; callers rely on next never
    // exceeding its size.
    field.next = std::min(pos, payload.size());
    return field;
}

std::string GetFieldText(const MEMORYENTRY &entry, int index)
{
    std::string result;
    ForEachField(entry.Payload(), [&](int fieldIndex, const std::string &text) {
        if (fieldIndex != index)
            return true;
        result = text;
        return false;
    });
    return result;
}

std::string GetEntryCaption(const MEMORYENTRY &entry, int kind)
{
    const PayloadView payload = entry.Payload();
    if (entry.nLength == 0 || payload.empty())
        return {};
    switch (kind) {
    case DATAKIND_FILE:
    case DATAKIND_GLYPH:
        return TitleText(payload);
    case DATAKIND_ADDRESS:
        return GetFieldText(entry, 1);
    case DATAKIND_NAME:
        return GetFieldText(entry, 0) + GetFieldText(entry, 1);
    default:
        return {};
    }
}

std::string GetEntryCaption(const MEMORYIMAGE &image, int kind, int slot)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    return entry ? GetEntryCaption(*entry, kind) : std::string();
}

void GetEntryPreview(const MEMORYENTRY &entry, int kind, std::vector<std::string> &lines)
{
    lines.clear();
    const PayloadView payload = entry.Payload();
    if (!entry.bPresent || payload.empty())
        return;
    switch (kind) {
    case DATAKIND_FILE:
        FilePreview(entry, payload, lines);
        break;
    case DATAKIND_ADDRESS:
        AddressPreview(entry, payload, lines);
        break;
    case DATAKIND_NAME:
        NamePreview(entry, payload, lines);
        break;
    case DATAKIND_GLYPH:
        lines.push_back(Cp932Format(IDS_ENTRY_GLYPH_READING, TitleText(payload)));
        break;
    default:
        break;
    }
}

void GetEntryPreview(const MEMORYIMAGE &image, int kind, int slot, std::vector<std::string> &lines)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    if (!entry) {
        // The other overload, which clears the lines itself, is not reached here; without this the
        // previous entry's preview would remain.
        lines.clear();
        return;
    }
    GetEntryPreview(*entry, kind, lines);
}

} // namespace nubo
