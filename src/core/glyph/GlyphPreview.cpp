#include "glyph/GlyphPreview.h"

#include <optional>

#include "glyph/CGlyph.h"

namespace nubo {

namespace {

// The data length of a 48-dot pattern: the start of the search for the smallest pattern.
constexpr unsigned kLargestPatternBytes = 288;

// One stored pattern of a glyph payload: its size items and where its rows start.
struct Pattern {
    unsigned width = 0;
    unsigned height = 0;
    unsigned dataLength = 0;
    size_t data = 0;
};

// Reads the pattern record at pos; none when its items run past the payload.
std::optional<Pattern> ReadPattern(PayloadView payload, size_t pos)
{
    Pattern pattern;
    size_t i = pos + 2;
    for (;;) {
        const size_t even = pos + (((i - pos) + 1) & ~size_t{1});
        if (even + 1 >= payload.size())
            return std::nullopt;
        if (payload[even] == 0 && payload[even + 1] == 0) {
            pattern.data = even + 2;
            return pattern;
        }
        if (i + 1 >= payload.size())
            return std::nullopt;
        const uint8_t tag = payload[i];
        const size_t len = payload[i + 1];
        if (i + 2 + len > payload.size())
            return std::nullopt;
        const uint8_t *value = payload.data() + i + 2;
        if (len >= 1 && tag == 0)
            pattern.width = value[0];
        else if (len >= 1 && tag == 1)
            pattern.height = value[0];
        else if (tag == 2)
            pattern.dataLength = len >= 2 ? unsigned(value[0] << 8 | value[1]) : len == 1 ? value[0] : 0;
        i += 2 + len;
    }
}

MonoBitmap DecodePattern(PayloadView payload, const std::optional<Pattern> &pattern)
{
    if (!pattern || pattern->data >= payload.size())
        return {};
    CGlyph glyph;
    if (!glyph.LoadStoredRows(int(pattern->width), int(pattern->height), payload.subspan(pattern->data)))
        return {};
    return MonoBitmap::FromGlyph(glyph);
}

} // namespace

void GetEntryPreview(const MEMORYENTRY &entry, int kind, std::vector<std::string> &lines, MonoBitmap &small,
                     MonoBitmap &large)
{
    GetEntryPreview(entry, kind, lines);
    if (kind != DATAKIND_GLYPH)
        return;
    small = MonoBitmap();
    large = MonoBitmap();
    const PayloadView payload = entry.Payload();
    if (entry.bPresent && !payload.empty())
        MakeGlyphPreviewBitmaps(payload, small, large);
}

void GetEntryPreview(const MEMORYIMAGE &image, int kind, int slot, std::vector<std::string> &lines,
                     MonoBitmap &small, MonoBitmap &large)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, slot);
    if (!entry) {
        lines.clear();
        return;
    }
    GetEntryPreview(*entry, kind, lines, small, large);
}

void MakeGlyphPreviewBitmaps(PayloadView payload, MonoBitmap &small, MonoBitmap &large)
{
    std::optional<Pattern> smallest;
    std::optional<Pattern> largest;
    unsigned smallestLength = kLargestPatternBytes;
    unsigned largestLength = 0;

    PayloadPos pos = GetFirstRecord(payload);
    while (pos && *pos + 1 < payload.size() && !IsEndMark(payload, *pos)) {
        const std::optional<Pattern> pattern = ReadPattern(payload, *pos);
        if (!pattern)
            break;
        if (pattern->dataLength > largestLength) {
            largest = pattern;
            largestLength = pattern->dataLength;
        }
        if (pattern->dataLength < smallestLength) {
            smallest = pattern;
            smallestLength = pattern->dataLength;
        }
        pos = pattern->data + (size_t{pattern->dataLength} + 1) / 2 * 2 + 2;
    }
    small = DecodePattern(payload, smallest);
    large = DecodePattern(payload, largest);
}

} // namespace nubo
