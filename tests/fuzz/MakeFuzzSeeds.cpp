// Writes the seed inputs of the fuzz targets, each made by the program's own writers: documents saved
// by the document writer, requests written by the printer link and answered by the emulated printer,
// lists and workbooks saved by the list export, glyph entries built by the glyph editor's builder and
// clipboard blocks as the panes and the glyph canvas copy them.
//
//   nubo-fuzz-seeds <corpus folder>
//
// Each seed goes to <corpus folder>/<target>/seed-<name>; existing seeds of the same name are replaced.

#include "CEmulatedPrinter.h"
#include "EntryFixtures.h"
#include "app/CGxFile.h"
#include "glyph/CGlyphCanvas.h"
#include "link/CPrinterCommand.h"
#include "link/CRequestFiles.h"
#include "link/DocumentSave.h"
#include "link/GlyphSizeFilter.h"
#include "link/Vx420Conversion.h"
#include "lists/ListCommand.h"
#include "lists/ListFile.h"
#include "model/Cp932Codec.h"
#include "model/ZvdFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

using namespace nubo;

namespace {

namespace fs = std::filesystem;

// Root of the corpus, set by main from the command line before Seed() runs, which creates the
// target folders under it as needed.
fs::path g_corpus;
// Folder made by mkdtemp for seed.zvd, the exported lists, the request files and the printer's
// state. main removes it after the last seed.
fs::path g_work;

// A file that cannot be opened gives empty Bytes, not an error, so callers check that the writer
// succeeded before they read its file back.
Bytes ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed open leaves the stream in a failed state just as a failed write does, so the one test
// of `out` covers both. It ends the process, and callers need no return value.
void Seed(const std::string &target, const std::string &name, PayloadView bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / ("seed-" + name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write the seed %s/%s\n", target.c_str(), name.c_str());
        std::exit(1);
    }
}

// Puts one byte ahead of the payload: printer_request seeds carry the exchange mode there,
// glyph_entry seeds a mask, and clipboard_blocks seeds the kind or a packed choice.
Bytes WithPrefix(uint8_t first, PayloadView rest)
{
    Bytes out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::unique_ptr<MEMORYIMAGE> NewImage()
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    return image;
}

std::string Sjis(const char *utf8)
{
    return Utf8ToCp932(utf8).bytes;
}

// Every slot of every table used, with addresses and names of differing lengths.
void FillWholeImage(MEMORYIMAGE &image)
{
    test::FillSampleImage(image);
    for (int i = 0; i < kFileSlots; ++i)
        test::SetEntry(image.files[size_t(i)], test::SampleLabelFile(), uint16_t(i % 10));
    // The slot number, counted from 1, is added to the town and the person's name, so entries
    // differ and their lengths vary: slot 0 ends in "1", slot 99 in "100".
    for (int i = 0; i < kAddressSlots; ++i) {
        const std::string n = Sjis(std::to_string(i + 1).c_str());
        // The department is filled in only where i is divisible by 3 (slots 0, 3, 6 and so on), so
        // the lists hold both empty and filled fields.
        BuildAddressEntry(image.addresses[size_t(i)],
                          {Sjis("１０５－００１１"), Sjis("東京都港区芝公園") + n, Sjis("四丁目二番八号"),
                           Sjis("株式会社ゼンコー"), i % 3 ? "" : Sjis("営業部"), Sjis("山田太郎") + n, ""});
        // The group is not among the fields passed to BuildAddressEntry, so it is set here. It
        // cycles through 0 to 9: slot 23 gets group 3.
        image.addresses[size_t(i)].wGroup = uint16_t(i % 10);
    }
    for (int i = 0; i < kNameSlots; ++i)
        BuildNameEntry(image.names[size_t(i)], {Sjis("佐藤"), Sjis("花子"), Sjis("さとう"), Sjis("はなこ")});
    for (int i = 0; i < kGlyphSlots; ++i)
        BuildGlyphEntry(image.glyphs[size_t(i)], test::SampleGlyphs(), Sjis("かな"));
}

// The documents share one scratch file, so each has to be read back into its seed before the next
// save replaces it.
void DocumentSeeds(MEMORYIMAGE &sample, MEMORYIMAGE &whole)
{
    const fs::path path = g_work / "seed.zvd";
    auto empty = NewImage();
    const struct {
        const char *name;
        MEMORYIMAGE *image;
    } documents[] = {{"sample.zvd", &sample}, {"whole.zvd", &whole}, {"empty.zvd", empty.get()}};
    for (const auto &d : documents) {
        if (SaveImageFile(*d.image, path.string()) != FILE_OK) {
            std::fprintf(stderr, "cannot save %s\n", d.name);
            std::exit(1);
        }
        Seed("zvd_load", d.name, ReadFile(path));
    }
}

// Sends one request to the emulated printer and keeps the request and the answer as seeds.
class PrinterSeeds {
public:
    // Prepares the state folder and the answer file that every later exchange uses. LinkSeeds
    // builds one of these and sends its requests through it in turn.
    PrinterSeeds(const MEMORYIMAGE &memory) : m_files(g_work.string())
    {
        m_state = g_work / "state";
        fs::create_directories(m_state);
        // The caller's image is const, so the save is given a private copy.
        auto copy = NewImage();
        CopyImage(*copy, memory);
        // The file is named after the printer that every CEmulatedPrinter here is constructed as,
        // in the same state folder, so the two names have to change together.
        if (SaveImageFile(*copy, (m_state / "ORBEL-SEED.zvd").string()) != FILE_OK) {
            std::fprintf(stderr, "cannot save the printer's memory\n");
            std::exit(1);
        }
        // An anonymous file in memory: the printer gets a real descriptor to write its answer to,
        // and nothing has to be cleaned up on disk. Exchange() empties it before each use.
        m_fd = memfd_create("answer", MFD_CLOEXEC);
        prnlink::CEmulatedPrinter printer("ORBEL-SEED", m_state.string());
        printer.SoftStart();
    }
    ~PrinterSeeds() { close(m_fd); }

    // `number` counts from 1, unlike the `index` of Write(): it is the entry to read or delete, or
    // where a search starts.
    void Command(const std::string &name, int kind, uint8_t operation, uint8_t number)
    {
        CPrinterCommand command;
        command.BuildCommand(KindCode(DATAKIND(kind)), operation, number);
        if (m_files.WriteCommandRequest(command) != LINK_OK)
            Fail(name);
        // Mode 1 goes with a read and 0 with the other operations. Exchange() stores it in the
        // seed as well.
        Exchange(name, operation == PRNOP_READ ? 1 : 0);
    }
    void Write(const std::string &name, int kind, int index, const MEMORYENTRY &entry)
    {
        if (m_files.WriteDataRequest(index, kind, entry, -1) != LINK_OK)
            Fail(name);
        Exchange(name, 0);
    }

private:
    // Being noreturn, it lets Command() and Write() go straight on to Exchange() after the check,
    // knowing that a request was written.
    [[noreturn]] static void Fail(const std::string &name)
    {
        std::fprintf(stderr, "cannot write the request of %s\n", name.c_str());
        std::exit(1);
    }
    // Reads the request back from the file that m_files wrote, so the seed holds the very bytes
    // the printer is given. The mode goes in front because SoftSetData needs it too.
    void Exchange(const std::string &name, int32_t mode)
    {
        const Bytes request = m_files.ReadRequestFile();
        Seed("printer_request", name, WithPrefix(uint8_t(mode), request));
        // Truncating does not move the file offset, so both steps are needed: without the first, a
        // shorter answer would keep the tail of the last one, and without the second it would
        // start after a gap of zeros.
        ftruncate(m_fd, 0);
        lseek(m_fd, 0, SEEK_SET);
        prnlink::CEmulatedPrinter printer("ORBEL-SEED", m_state.string());
        printer.SoftSetData(request.data(), int32_t(request.size()), m_fd, mode);
        // The end offset is the answer's length. pread then reads from offset 0 whatever the
        // current position is, and an answer of no bytes gives an empty seed.
        Bytes answer(size_t(lseek(m_fd, 0, SEEK_END)));
        pread(m_fd, answer.data(), answer.size(), 0);
        Seed("link_answer", name, answer);
    }

    CRequestFiles m_files;
    fs::path m_state;
    // -1 until memfd_create has run. Owned here and closed by the destructor.
    int m_fd = -1;
};

// Uses the first present entry of each table; a kind without one gets no seeds of its own.
void LinkSeeds(const MEMORYIMAGE &sample)
{
    PrinterSeeds printer(sample);
    // Indexed by kind number, so the order has to follow the numbering of the kinds.
    const char *kinds[] = {"file", "address", "name", "glyph"};
    for (int kind = 0; kind < kKindCount; ++kind) {
        const std::string k = kinds[kind];
        for (const MEMORYENTRY &entry : Table(sample, kind)) {
            if (!entry.bPresent)
                continue;
            // The loop variable is a reference into the table, so its distance from the start of
            // the table is the slot number.
            const int index = int(&entry - Table(sample, kind).data());
            printer.Command("find-" + k, kind, PRNOP_FIND_NEXT, 1);
            printer.Command("read-" + k, kind, PRNOP_READ, uint8_t(index + 1));
            // Writes to a slot other than the entry's own: an entry from slot 2 goes to slot 0,
            // and one from slot 0 goes to slot 1.
            printer.Write("write-" + k, kind, index == 0 ? 1 : 0, entry);
            // Deleting comes after the read, which needs the entry still in its slot.
            printer.Command("delete-" + k, kind, PRNOP_DELETE, uint8_t(index + 1));
            break;
        }
    }
    printer.Command("find-none", DATAKIND_NAME, PRNOP_FIND_NEXT, 40);
}

void ListSeeds(const MEMORYIMAGE &whole)
{
    const std::string templates = NUBO_RESOURCE_DIR "/templates";
    const struct {
        int kind;
        const char *name;
    } kinds[] = {{DATAKIND_ADDRESS, "address"}, {DATAKIND_NAME, "name"}};
    for (const auto &k : kinds) {
        // Both kinds use this file in turn; it is read into `list` before the next round
        // overwrites it.
        const fs::path csv = g_work / "list.csv";
        if (WriteListFile(whole, k.kind, csv.string(), true) != LISTWRITE_WRITTEN) {
            std::fprintf(stderr, "cannot write %s.csv\n", k.name);
            std::exit(1);
        }
        const Bytes list = ReadFile(csv);
        Seed("list_text", std::string(k.name) + ".csv", list);

        // The same list as a user's editor may keep it: tab-separated, and UTF-8 with a byte-order mark.
        Bytes tabs = list;
        // Bytes can be replaced without decoding: the second byte of a double-byte CP932 character
        // is 0x40 or above, so 0x2C is always a real comma.
        for (uint8_t &b : tabs) {
            if (b == ',')
                b = '\t';
        }
        Seed("list_text", std::string(k.name) + ".txt", tabs);
        const std::string utf8 =
            "\xEF\xBB\xBF" + Cp932ToUtf8({reinterpret_cast<const char *>(list.data()), list.size()});
        Seed("list_text", std::string(k.name) + "-utf8.csv",
             {reinterpret_cast<const uint8_t *>(utf8.data()), utf8.size()});

        // A short list keeps the workbooks small.
        auto few = NewImage();
        // GetEntry is dereferenced unchecked because FillWholeImage has filled every address and
        // name slot.
        for (int i = 0; i < 3; ++i)
            CopyEntry(*few, k.kind, i, *GetEntry(whole, k.kind, i));
        // The extension serves twice: it is all that tells the two ExportList calls apart, and it
        // names the target, "xls" giving xls_sheet.
        for (const char *ext : {"xls", "xlsx"}) {
            const fs::path book = g_work / (std::string("list.") + ext);
            const ListCommandResult saved = ExportList(*few, k.kind, book.string(), templates);
            if (!saved.ok) {
                std::fprintf(stderr, "cannot export the %s list as .%s\n", k.name, ext);
                std::exit(1);
            }
            Seed(std::string(ext) + "_sheet", std::string(k.name) + "." + ext, ReadFile(book));
        }
    }
}

void GlyphSeeds(const MEMORYIMAGE &sample)
{
    const MEMORYENTRY &glyph = sample.glyphs[2];
    Seed("glyph_entry", "all-sizes", WithPrefix(0x7F, glyph.Payload()));
    // 0x6B is 0x7F with bits 2 and 4 cleared, over the same unfiltered payload.
    Seed("glyph_entry", "vx420-mask", WithPrefix(0x6B, glyph.Payload()));
    // The prefix repeats the mask the payload was cut with. If the filter gives no result, this
    // seed is left out.
    if (auto cut = FilterGlyphSizes(glyph.Payload(), 0x29))
        Seed("glyph_entry", "filtered", WithPrefix(0x29, *cut));
    // Payloads from the file table under the glyph target, so the corpus also holds input of
    // another kind.
    Seed("glyph_entry", "label-file", WithPrefix(0x7F, sample.files[0].Payload()));
    Seed("glyph_entry", "short-file", WithPrefix(0x7F, sample.files[99].Payload()));
}

// The panes' block: a count, then per slot present flag, group, length and payload.
Bytes PaneBlock(const MEMORYIMAGE &image, int kind)
{
    // Room for the count, which is known only after the loop and written over these zeros at the
    // end. A table with nothing present gives just these four bytes.
    Bytes block(4, 0);
    uint32_t count = 0;
    for (const MEMORYENTRY &entry : Table(image, kind)) {
        // Empty slots are skipped only until the first present one. With slots 1 and 3 filled, the
        // block holds slots 1, 2 and 3, the middle one flagged as absent.
        if (!entry.bPresent && count == 0)
            continue;
        const PayloadView payload = entry.Payload();
        const uint32_t length = uint32_t(payload.size());
        // Shifting the bytes out one by one writes little-endian order whatever the host's own
        // order is.
        for (int i = 0; i < 4; ++i)
            block.push_back(uint8_t(uint32_t(entry.bPresent) >> (8 * i)));
        block.push_back(uint8_t(entry.wGroup));
        block.push_back(uint8_t(entry.wGroup >> 8));
        for (int i = 0; i < 4; ++i)
            block.push_back(uint8_t(length >> (8 * i)));
        block.insert(block.end(), payload.begin(), payload.end());
        if (++count == 3)
            break;
    }
    for (int i = 0; i < 4; ++i)
        block[size_t(i)] = uint8_t(count >> (8 * i));
    return block;
}

// Lets a canvas run without a window: repaint requests are dropped, and the clock stands at 0, so
// results do not depend on timing.
class QuietHost : public IGlyphCanvasHost {
public:
    void InvalidateCanvas() override {}
    uint32_t TickCount() const override { return 0; }
    uint32_t DoubleClickTime() const override { return 500; }
};

void ClipboardSeeds(const MEMORYIMAGE &sample)
{
    const char *kinds[] = {"file", "address", "name", "glyph"};
    for (int kind = 0; kind < kKindCount; ++kind)
        Seed("clipboard_blocks", std::string("pane-") + kinds[kind],
             WithPrefix(uint8_t(kind), PaneBlock(sample, kind)));

    // Declared before the canvas that refers to it, so it is destroyed after it.
    QuietHost host;
    CGlyphCanvas canvas(host);
    canvas.SetClientSize(400, 400);
    const auto glyphs = test::SampleGlyphs();
    for (int i : {0, 6}) {
        canvas.SetGlyph(glyphs[size_t(i)]);
        canvas.SetTool(kToolSelect);
        canvas.SelectAll();
        if (auto block = canvas.CopySelectionBlock()) {
            // Bit 2 sets these apart from the pane blocks, whose first byte is a kind from 0 to 3.
            // From bit 3 up comes the index of the other size: glyph 0 gives 4 + 6 * 8 = 52, glyph
            // 6 gives 4.
            const uint8_t choice = uint8_t(4 | ((i == 0 ? 6 : 0) << 3));
            Seed("clipboard_blocks", "glyph-" + std::to_string(kGlyphSizes[i]), WithPrefix(choice, *block));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: nubo-fuzz-seeds <corpus folder>\n");
        return 2;
    }
    g_corpus = argv[1];
    // mkdtemp replaces the six X's in place, so the path has to be a writable string ending in
    // them.
    std::string work = (fs::temp_directory_path() / "nubo-seeds-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    g_work = work;

    auto sample = NewImage();
    test::FillSampleImage(*sample);
    auto whole = NewImage();
    FillWholeImage(*whole);

    DocumentSeeds(*sample, *whole);
    LinkSeeds(*sample);
    ListSeeds(*whole);
    GlyphSeeds(*sample);
    ClipboardSeeds(*sample);

    std::error_code ec;
    // With an error code the call does not throw, so a scratch folder that cannot be removed does
    // not turn finished seeds into a failure.
    fs::remove_all(g_work, ec);
    std::printf("seeds written to %s\n", g_corpus.c_str());
    return 0;
}
