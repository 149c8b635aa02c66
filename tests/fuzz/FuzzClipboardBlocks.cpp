// Clipboard blocks of any bytes, as another program could leave them under the private formats. The
// first input byte chooses the block: 0-3 the panes' block of that kind (a count, then per slot the
// present flag, group, length and payload), read as the printer paste reads it and, in a build with
// the windows, as the PC-side paste reads it; 4-7 the glyph editor's 312-byte block pasted into a
// glyph of one of the standard sizes, with and without scaling.

#include "FuzzSupport.h"

#include "glyph/CGlyph.h"
#include "glyph/CGlyphCanvas.h"
#include "link/PackedEntries.h"
#if NUBO_FUZZ_PANE_CLIPBOARD
#include "view/PaneClipboard.h"
#endif

#include <algorithm>
#include <memory>

using namespace nubo;

namespace {

class QuietHost : public IGlyphCanvasHost {
public:
    void InvalidateCanvas() override {}
    uint32_t TickCount() const override { return 0; }
    uint32_t DoubleClickTime() const override { return 500; }
};

bool SameDots(const CGlyph &a, const CGlyph &b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Store().begin(), a.Store().end(), b.Store().begin());
}

uint32_t Le32(PayloadView b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Pastes the block's records into consecutive slots of a fresh image, as the pane paste does, and
// shows them.
void PastePaneBlock(int kind, PayloadView block)
{
    if (block.size() < 4)
        return;
    const size_t announced = Le32(block);
    const size_t count = std::min<size_t>(announced, size_t(SlotCount(kind)));
    std::vector<PackedEntry> entries;
    if (!ParsePackedEntries(block, count, entries))
        return;
    FUZZ_CHECK(entries.size() == count);
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackedEntry &packed = entries[i];
        FUZZ_CHECK(packed.data.data() >= block.data() &&
                   packed.data.data() + packed.data.size() <= block.data() + block.size());
        MEMORYENTRY *slot = GetEntry(*image, kind, int(i));
        FUZZ_CHECK(slot != nullptr);
        if (packed.bPresent && SetEntryPayload(*slot, packed.data))
            slot->wGroup = packed.wGroup;
    }
    fuzz::ShowEveryEntry(*image);
}

#if NUBO_FUZZ_PANE_CLIPBOARD
// The PC-side paste: the whole block is read or refused; the records go into consecutive slots, and
// a block made from those slots reads back.
void PastePaneBlockOnPc(int kind, PayloadView block)
{
    std::vector<PaneClipRecord> records;
    if (!ParsePaneClipBlock(block, records)) {
        FUZZ_CHECK(records.empty());
        return;
    }
    FUZZ_CHECK(block.size() >= 4 + 10 * records.size());
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    std::vector<int> filled;
    for (size_t i = 0; i < records.size() && int(i) < SlotCount(kind); ++i) {
        MEMORYENTRY *slot = GetEntry(*image, kind, int(i));
        FUZZ_CHECK(StoreClipRecord(*slot, records[i]));
        FUZZ_CHECK(size_t(slot->nLength) == records[i].data.size());
        filled.push_back(int(i));
    }
    fuzz::ShowEveryEntry(*image);
    std::vector<PaneClipRecord> again;
    FUZZ_CHECK(ParsePaneClipBlock(BuildPaneClipBlock(*image, kind, filled), again));
    FUZZ_CHECK(again.size() == filled.size());
}
#endif

void PasteGlyphBlock(int size, PayloadView block)
{
    QuietHost host;
    CGlyphCanvas canvas(host);
    canvas.SetClientSize(400, 400);
    CGlyph glyph;
    glyph.SetSize(size, size);
    glyph.DrawLine(0, size - 1, size - 1, 0, 2);
    for (bool scale : {false, true}) {
        canvas.SetGlyph(glyph);
        if (canvas.PasteGlyphBlock(block, scale)) {
            FUZZ_CHECK(canvas.Glyph().Width() == size && canvas.Glyph().Height() == size);
            canvas.Undo();
            FUZZ_CHECK(SameDots(canvas.Glyph(), glyph));
        } else {
            FUZZ_CHECK(SameDots(canvas.Glyph(), glyph));
            FUZZ_CHECK(!canvas.CanUndo());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] & 7;
    const PayloadView block(data + 1, size - 1);
    if (choice < kKindCount) {
        PastePaneBlock(choice, block);
#if NUBO_FUZZ_PANE_CLIPBOARD
        PastePaneBlockOnPc(choice, block);
#endif
    } else {
        PasteGlyphBlock(kGlyphSizes[(data[0] >> 3) % kGlyphSizeCount], block);
    }
    return 0;
}
