// A text list of any bytes (comma- or tab-separated, code page 932 or UTF-8) imported as addresses and
// as names. Every imported slot is shown, and a list the program exports reads back to the same list.
// The same bytes pasted as text fill the slots from the paste slot on, copy out as one line an entry,
// and give entries whose fields the entry builder takes back exactly; typed into a field they are
// checked without harm.

#include "FuzzSupport.h"

#include "lists/CListImportPreview.h"
#include "lists/EntryClipboardText.h"
#include "lists/ListFieldRules.h"
#include "lists/ListFieldSplitter.h"
#include "lists/ListFile.h"

#include <algorithm>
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

// Pastes the text as addresses from slot 51 on.
void CheckPastedText(std::string_view text)
{
    constexpr size_t kPasteSlot = 50;
    CListImportPreview preview;
    FUZZ_CHECK(preview.ReadText(text, DATAKIND_ADDRESS, kPasteSlot));
    FUZZ_CHECK(preview.Rows().size() <= kAddressSlots - kPasteSlot);
    auto image = NewImage();
    FUZZ_CHECK(preview.ApplyTo(*image, kPasteSlot));
    std::vector<const MEMORYENTRY *> entries;
    for (size_t slot = 0; slot < kAddressSlots; ++slot) {
        const MEMORYENTRY &entry = image->addresses[slot];
        FUZZ_CHECK(bool(entry.bPresent) == (slot >= kPasteSlot && slot - kPasteSlot < preview.Rows().size()));
        if (!entry.bPresent)
            continue;
        entries.push_back(&entry);
        CEntryBuilder builder(DATAKIND_ADDRESS);
        FUZZ_CHECK(builder.Load(entry));
        FUZZ_CHECK(!builder.FirstProblem());
    }
    const std::string copied = EntriesToClipboardText(entries, DATAKIND_ADDRESS);
    FUZZ_CHECK(size_t(std::count(copied.begin(), copied.end(), '\n')) == entries.size());
    FUZZ_CHECK(size_t(std::count(copied.begin(), copied.end(), '\t')) ==
               entries.size() * (kAddressFieldCount - 1));

    const std::string_view typed = text.substr(0, 300);
    for (size_t field = 0; field < kAddressFieldCount; ++field) {
        const EntryFieldCheck check = CEntryBuilder::CheckField(DATAKIND_ADDRESS, field, typed);
        FUZZ_CHECK(!check.ok() || check.charsLeft >= 0);
        FUZZ_CHECK(check.stored.text.size() <= ListFieldLimit(DATAKIND_ADDRESS, field));
    }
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
    CheckPastedText(text);
    return 0;
}
