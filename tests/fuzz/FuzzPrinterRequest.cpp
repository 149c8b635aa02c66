// A request of any bytes handed to the emulated printer, as SoftSetDataA receives it. The first input
// byte chooses the call's mode (read or not), the rest is the request. Whatever arrives, the printer
// answers with at least a status, a refused request leaves its memory as it was, and an accepted read
// gives an answer that the program's own checks take and that holds the entry the printer keeps. The
// printer is a VX420 (its spooler names the model's driver), so writes also pass its model checks.

#include "FuzzSupport.h"

#include "CEmulatedPrinter.h"
#include "CPrinterRequest.h"
#include "glyph/CGlyph.h"
#include "link/AnswerChecks.h"
#include "link/CPrinterCommand.h"
#include "link/DocumentSave.h"
#include "link/LinkProtocol.h"
#include "model/ZvdFile.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

using namespace nubo;

namespace {

const char *const kPrinter = "ORBEL-FUZZ";

struct PrinterWorld {
    std::string stateDir;
    std::string memoryPath;
    Bytes memoryBytes; // the printer's memory before every request
    int answerFd = -1;
};

// A memory with an entry of every kind, some slots left free.
void FillMemory(MEMORYIMAGE &image)
{
    MEMORYENTRY &file = image.files[0];
    const Bytes fileData = {0x01, 0x01, 0x82, 0x60, 0, 0, 0, 0, 0x82, 0x61, 0, 0, 0x0D, 0x0A};
    SetEntryPayload(file, fileData);
    BuildAddressEntry(image.addresses[1],
                      {"\x82\x50", "\x93\x8C\x8B\x9E", "", "", "", "\x8E\x52\x93\x63", ""});
    image.addresses[1].wGroup = 3;
    BuildNameEntry(image.names[0], {"\x8E\x52\x93\x63", "\x91\xBE\x98\x59", "", ""});
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        glyphs[size_t(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyphs[size_t(i)].DrawLine(0, 0, kGlyphSizes[i] - 1, kGlyphSizes[i] - 1, 1);
    }
    BuildGlyphEntry(image.glyphs[0], glyphs, "\x82\xA0");
}

PrinterWorld &World()
{
    static PrinterWorld world = [] {
        PrinterWorld w;
        w.stateDir = fuzz::ScratchFolder();
        const std::string spooler =
            "[Printer1]\nName=" + std::string(kPrinter) + "\nDriver=ZENKOR ORBEL VX420\n";
        fuzz::WriteScratchFile("spooler.ini", Bytes(spooler.begin(), spooler.end()));
        setenv("NUBO_SPOOLER", ("ini:" + w.stateDir + "/spooler.ini").c_str(), 1);
        w.memoryPath = w.stateDir + "/" + kPrinter + ".zvd";
        auto image = std::make_unique<MEMORYIMAGE>();
        InitImage(*image);
        FillMemory(*image);
        FUZZ_CHECK(SaveImageFile(*image, w.memoryPath) == 0);
        w.memoryBytes = fuzz::ReadScratchFile(w.memoryPath);
        w.answerFd = memfd_create("answer", MFD_CLOEXEC);
        FUZZ_CHECK(w.answerFd >= 0);
        prnlink::CEmulatedPrinter printer(kPrinter, w.stateDir);
        FUZZ_CHECK(printer.SoftStart() == 1);
        return w;
    }();
    return world;
}

Bytes TakeAnswer(int fd)
{
    const off_t size = lseek(fd, 0, SEEK_END);
    Bytes answer(size_t(size > 0 ? size : 0));
    FUZZ_CHECK(pread(fd, answer.data(), answer.size(), 0) == ssize_t(answer.size()));
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    PrinterWorld &world = World();
    const int32_t mode = data[0] & 1;
    const uint8_t *request = data + 1;
    const int32_t length = int32_t(size - 1);

    prnlink::CPrinterRequest parsed;
    const bool accepted = parsed.Parse(request, length, mode);
    if (accepted && parsed.Operation() == PRNOP_WRITE) {
        FUZZ_CHECK(parsed.Data().data() >= request + link::kRequestDataOffset);
        FUZZ_CHECK(parsed.Data().data() + parsed.Data().size() <= request + length);
    }

    fuzz::WriteScratchFile(std::string(kPrinter) + ".zvd", world.memoryBytes);
    FUZZ_CHECK(ftruncate(world.answerFd, 0) == 0 && lseek(world.answerFd, 0, SEEK_SET) == 0);
    prnlink::CEmulatedPrinter printer(kPrinter, world.stateDir);
    FUZZ_CHECK(printer.SoftSetData(request, length, world.answerFd, mode) == 1);
    const Bytes answer = TakeAnswer(world.answerFd);
    FUZZ_CHECK(answer.size() >= link::kHeaderSize);

    const int32_t status = link::ReadStatus(answer);
    if (!accepted) {
        FUZZ_CHECK(status == prnlink::kStatusBadRequest);
        FUZZ_CHECK(fuzz::ReadScratchFile(world.memoryPath) == world.memoryBytes);
        return 0;
    }
    if (parsed.Operation() == PRNOP_READ && status == 0) {
        Bytes entry;
        FUZZ_CHECK(ParseReadAnswer(answer, entry) == 0);
        auto memory = std::make_unique<MEMORYIMAGE>();
        InitImage(*memory);
        FUZZ_CHECK(LoadImageFile(*memory, world.memoryPath) == 0);
        const MEMORYENTRY *slot = GetEntry(*memory, parsed.Kind(), parsed.Number() - 1);
        FUZZ_CHECK(slot != nullptr);
        const PayloadView kept = slot->bPresent ? slot->Payload() : PayloadView{};
        FUZZ_CHECK(std::equal(entry.begin(), entry.end(), kept.begin(), kept.end()));
    }
    if (parsed.Operation() == PRNOP_WRITE && status == 0 && CheckWriteAnswer(answer) == 0) {
        auto memory = std::make_unique<MEMORYIMAGE>();
        InitImage(*memory);
        FUZZ_CHECK(LoadImageFile(*memory, world.memoryPath) == 0);
        const MEMORYENTRY *slot = GetEntry(*memory, parsed.Kind(), parsed.Number() - 1);
        FUZZ_CHECK(slot != nullptr && slot->bPresent);
        const PayloadView kept = slot->Payload();
        FUZZ_CHECK(std::equal(kept.begin(), kept.end(), parsed.Data().begin(), parsed.Data().end()));
    }
    return 0;
}
