// A text list of any bytes (comma- or tab-separated, code page 932 or UTF-8) imported as addresses and
// as names. Every imported slot is shown, and a list the program exports reads back to the same list.

#include "FuzzSupport.h"

#include "lists/ListFieldSplitter.h"
#include "lists/ListFile.h"

#include <memory>
#include <string_view>

using namespace nubo;

namespace {

std::unique_ptr<MEMORYIMAGE> NewImage()
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    return image;
}

// Exports the kind's slots, imports the export into a fresh image and exports that again: both
// exports must be the same bytes.
void CheckExportReadsBack(const MEMORYIMAGE &image, int kind)
{
    const std::string first = fuzz::ScratchFolder() + "/first.csv";
    const std::string second = fuzz::ScratchFolder() + "/second.csv";
    if (WriteListFile(image, kind, first, false) != LISTWRITE_WRITTEN)
        return;
    auto again = NewImage();
    const ListReadResult read = ReadListFile(*again, kind, first, false, ListEncoding::Cp932);
    FUZZ_CHECK(read.opened);
    FUZZ_CHECK(read.replaced == 0);
    FUZZ_CHECK(WriteListFile(*again, kind, second, false) == LISTWRITE_WRITTEN);
    FUZZ_CHECK(fuzz::ReadScratchFile(first) == fuzz::ReadScratchFile(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const std::string &field : SplitListFields(text, ','))
        FUZZ_CHECK(field.size() <= kListFieldMaxBytes);
    (void)SplitListFields(text, '\t', 16);

    const std::string path = fuzz::WriteScratchFile("in.csv", {data, size});
    const struct {
        int kind;
        ListEncoding encoding;
        bool skipFirst;
    } imports[] = {
        {DATAKIND_ADDRESS, ListEncoding::Detect, false},
        {DATAKIND_NAME, ListEncoding::Cp932, true},
    };
    for (const auto &import : imports) {
        auto image = NewImage();
        const ListReadResult read =
            ReadListFile(*image, import.kind, path, import.skipFirst, import.encoding);
        // Only UTF-16 text (its byte-order mark first) is refused; everything else is read.
        const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
        FUZZ_CHECK(read.opened != utf16);
        FUZZ_CHECK(read.slots >= 0 && read.slots <= SlotCount(import.kind));
        FUZZ_CHECK(bool(image->bModified) == (read.slots > 0));
        fuzz::ShowEveryEntry(*image);
        CheckExportReadsBack(*image, import.kind);
    }
    return 0;
}
