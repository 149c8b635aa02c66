/*
 * Adds the small and large pictures of a glyph entry to its preview text. The slot overload finds
 * the entry and passes it to the entry overload, which gets the lines and, for glyphs, clears both
 * bitmaps before MakeGlyphPreviewBitmaps walks the stored blocks. The walk chooses by declared
 * data length alone, and DecodePattern then decodes just the two chosen blocks.
 */
#include "glyph/GlyphPreview.h"

#include <optional>

#include "glyph/CGlyph.h"
#include "glyph/GlyphBlockWalker.h"

namespace nubo {

namespace {

// The data length of a 48-dot pattern: the start of the search for the smallest pattern.
constexpr int kLargestPatternBytes = 288;

MonoBitmap DecodePattern(PayloadView payload, const std::optional<StoredBlockHeader> &pattern)
{
    // The offset has to be checked before subspan, which must not start beyond the end of the
    // payload.
    if (!pattern || pattern->data >= payload.size())
        return {};
    CGlyph glyph;
    if (!glyph.LoadStoredRows(pattern->width, pattern->height, payload.subspan(pattern->data)))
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
    std::optional<StoredBlockHeader> smallest;
    std::optional<StoredBlockHeader> largest;
    int smallestLength = kLargestPatternBytes;
    int largestLength = 0;

    PayloadPos block = FirstStoredBlock(payload);
    while (block && !IsEndMark(payload, *block)) {
        const std::optional<StoredBlockHeader> pattern = ReadStoredBlockHeader(payload, *block);
        // A broken header ends the walk, but the patterns found before it are still used.
        if (!pattern)
            break;
        // Both comparisons are strict, so the first of equally long patterns is kept. Lengths 32,
        // 72 and 288 give 32 as smallest and 288 as largest; a single pattern of 72 fills both
        // roles.
        if (pattern->dataBytes > largestLength) {
            largest = pattern;
            largestLength = pattern->dataBytes;
        }
        if (pattern->dataBytes < smallestLength) {
            smallest = pattern;
            smallestLength = pattern->dataBytes;
        }
        block = pattern->next;
    }
    small = DecodePattern(payload, smallest);
    large = DecodePattern(payload, largest);
}

} // namespace nubo
