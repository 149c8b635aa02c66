// An entry payload of any bytes taken as glyph data and as file data: the stored bitmap blocks found
// and decoded, the size mask, the size filter of a write, the preview pictures and both VX420
// conversions. What comes out keeps the promises the printer link relies on.

#include "FuzzSupport.h"

#include "glyph/CGlyph.h"
#include "glyph/GlyphPreview.h"
#include "glyph/MonoBitmap.h"
#include "link/GlyphSizeFilter.h"
#include "link/Vx420Conversion.h"
#include "model/EntryText.h"

#include <algorithm>

using namespace nubo;

namespace {

// The sizes a VX420 keeps: 16, 24, 32, 40 and 48 dots.
constexpr int kVx420Sizes = 0x6B;

bool EndsWithEndMark(PayloadView bytes)
{
    return bytes.size() >= 2 && bytes[bytes.size() - 2] == 0x0D && bytes.back() == 0x0A;
}

void DecodeEveryBlock(PayloadView payload)
{
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        CGlyph glyph;
        const int n = kGlyphSizes[i];
        if (glyph.LoadStoredBlock(payload, n, n)) {
            FUZZ_CHECK(FindStoredBlock(payload, n, n).has_value());
            (void)MonoBitmap::FromGlyph(glyph);
        }
    }
    MonoBitmap small;
    MonoBitmap large;
    MakeGlyphPreviewBitmaps(payload, small, large);
    FUZZ_CHECK(small.Width() <= kMaxGlyphDots && small.Height() <= kMaxGlyphDots);
    FUZZ_CHECK(large.Width() <= kMaxGlyphDots && large.Height() <= kMaxGlyphDots);
}

void FilterForEveryModel(PayloadView payload, int32_t mask)
{
    for (int32_t m : {int32_t(-1), mask, int32_t(kVx420Sizes)}) {
        const std::optional<Bytes> sent = FilterGlyphSizes(payload, m);
        if (!sent)
            continue;
        FUZZ_CHECK(EndsWithEndMark(*sent));
        if (m >= 0)
            FUZZ_CHECK((GetGlyphSizeMask(*sent) & ~m) == 0);
        FUZZ_CHECK(sent->size() <= payload.size() + 2);
    }
}

// Dropping the sizes a VX420 does not know leaves an entry the conversion no longer changes.
void ConvertGlyphTwice(PayloadView payload)
{
    MEMORYENTRY entry;
    if (!SetEntryPayload(entry, payload) || !ConvertGlyphDataForVX420(entry))
        return;
    FUZZ_CHECK(entry.bPresent && entry.nLength >= 0 && size_t(entry.nLength) == entry.Payload().size());
    FUZZ_CHECK((GetGlyphSizeMask(entry) & ~kVx420Sizes) == 0);
    const Bytes once(entry.Payload().begin(), entry.Payload().end());
    FUZZ_CHECK(!ConvertGlyphDataForVX420(entry));
    FUZZ_CHECK(std::equal(once.begin(), once.end(), entry.Payload().begin(), entry.Payload().end()));
}

// The file data rules are one pass over the records; what they give is still a payload that ends
// with the end mark and that the conversion can walk again.
void ConvertFileData(PayloadView payload)
{
    MEMORYENTRY entry;
    if (!SetEntryPayload(entry, payload) || !ConvertFileDataForVX420(entry))
        return;
    FUZZ_CHECK(entry.bPresent && size_t(entry.nLength) == entry.Payload().size());
    FUZZ_CHECK(EndsWithEndMark(entry.Payload()));
    (void)ConvertFileDataForVX420(entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is the printer model's size mask; the rest is the payload.
    const int32_t mask = data[0] & kAllGlyphSizesMask;
    const PayloadView payload(data + 1, size - 1);

    DecodeEveryBlock(payload);
    FilterForEveryModel(payload, mask);
    ConvertGlyphTwice(payload);
    ConvertFileData(payload);
    return 0;
}
