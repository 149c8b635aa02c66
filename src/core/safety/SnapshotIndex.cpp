/*
 * Reads and writes the index text and computes the hashes stored in it. Parsing splits the text
 * into lines, the lines into tab-separated fields and the slot lists at commas; a line that fails
 * a check is dropped and the next one is read. Slots are 1-based in the text and 0-based in the
 * records, so both directions shift by one. The header begins with '#', which the parser skips, so
 * its number is not checked on reading.
 */
#include "safety/SnapshotIndex.h"

#include "app/DataKind.h"
#include "model/MemoryImage.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

namespace nubo {

namespace {

constexpr std::string_view kHeader = "# NUBO snapshots 2";

std::optional<int64_t> NumberOf(std::string_view text)
{
    int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Gives one part more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and an empty line one empty part. The parts point into the caller's text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = line.find(separator);
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        line.remove_prefix(at + 1);
    }
}

// Reads "7,3,3" as {2, 6}: sorted and without duplicates, as ChangedSinceSlots does a binary
// search in the list. The kind must be valid before, since it sets the highest slot.
bool ParseSlots(std::string_view text, int kind, std::vector<int> &slots)
{
    if (text == "-")
        return true;
    for (std::string_view item : Split(text, ',')) {
        const std::optional<int64_t> n = NumberOf(item);
        if (!n || *n < 1 || *n > SlotCount(kind))
            return false;
        slots.push_back(int(*n - 1));
    }
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return true;
}

std::optional<uint64_t> HashOf(std::string_view text)
{
    uint64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    if (text.size() != 16 || ec != std::errc{} || ptr != end)
        return std::nullopt;
    return value;
}

// A slot named twice refuses the whole field, unlike in ParseSlots, because its two hashes could
// disagree. Sorting first brings equal slots together, so comparing neighbours finds them.
bool ParseLeftBehind(std::string_view text, int kind, std::vector<std::pair<int, uint64_t>> &left)
{
    for (std::string_view item : Split(text, ',')) {
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            return false;
        const std::optional<int64_t> n = NumberOf(item.substr(0, colon));
        const std::optional<uint64_t> hash = HashOf(item.substr(colon + 1));
        if (!n || *n < 1 || *n > SlotCount(kind) || !hash)
            return false;
        left.emplace_back(int(*n - 1), *hash);
    }
    std::sort(left.begin(), left.end());
    const auto sameSlot = [](const auto &a, const auto &b) { return a.first == b.first; };
    return std::adjacent_find(left.begin(), left.end(), sameSlot) == left.end();
}

std::optional<SnapshotRecord> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() != 7 && fields.size() != 8)
        return std::nullopt;
    const std::optional<int64_t> id = NumberOf(fields[0]);
    const std::optional<int64_t> time = NumberOf(fields[1]);
    const std::optional<int64_t> kind = NumberOf(fields[3]);
    // The upper bound keeps the id within int for the cast below, and the kind is checked here
    // because it bounds the slot lists.
    if (!id || *id < 1 || *id > INT32_MAX || !time || !kind || !IsValidKind(int(*kind)) || fields[2].empty())
        return std::nullopt;
    SnapshotRecord record;
    record.nId = int(*id);
    record.nTime = *time;
    record.strCommand = std::string(fields[2]);
    record.nKind = int(*kind);
    if (!ParseSlots(fields[4], record.nKind, record.changedSlots))
        return std::nullopt;
    const std::optional<int64_t> size = NumberOf(fields[5]);
    const std::optional<uint64_t> hash = HashOf(fields[6]);
    if (!size || *size < 0 || !hash)
        return std::nullopt;
    record.nSize = uint64_t(*size);
    record.nHash = *hash;
    if (fields.size() == 8 && !ParseLeftBehind(fields[7], record.nKind, record.leftBehind))
        return std::nullopt;
    return record;
}

std::string HashText(uint64_t hash)
{
    // Sixteen digits and the closing zero; the padding matters because HashOf refuses shorter
    // text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::vector<SnapshotRecord> ParseSnapshotIndex(std::string_view text)
{
    std::vector<SnapshotRecord> records;
    for (std::string_view line : Split(text, '\n')) {
        if (line.empty() || line.front() == '#')
            continue;
        if (std::optional<SnapshotRecord> record = ParseLine(line))
            records.push_back(std::move(*record));
    }
    return records;
}

uint64_t SnapshotHash(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        // Without the cast a byte above 127 would be sign-extended where char is signed and give
        // another hash. The product wraps at 64 bits as the hash intends.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string SnapshotSlotText(const std::vector<int> &slots)
{
    std::string text;
    for (int slot : slots)
        text += (text.empty() ? "" : ",") + std::to_string(slot + 1);
    return text.empty() ? "-" : text;
}

std::string FormatSnapshotIndex(const std::vector<SnapshotRecord> &records)
{
    std::string text(kHeader);
    text += '\n';
    for (const SnapshotRecord &r : records) {
        // The command goes in as it stands, so it must be non-empty and free of tabs and line ends
        // for ParseLine to read the line back.
        text += std::to_string(r.nId) + '\t' + std::to_string(r.nTime) + '\t' + r.strCommand + '\t' +
                std::to_string(r.nKind) + '\t' + SnapshotSlotText(r.changedSlots) + '\t' +
                std::to_string(r.nSize) + '\t' + HashText(r.nHash);
        // No items means no tab either, so such a record is written with seven fields.
        for (size_t i = 0; i < r.leftBehind.size(); ++i)
            text += (i == 0 ? '\t' : ',') + std::to_string(r.leftBehind[i].first + 1) + ':' +
                    HashText(r.leftBehind[i].second);
        text += '\n';
    }
    return text;
}

} // namespace nubo
