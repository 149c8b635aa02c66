// Reading all four kinds from the emulated printer (every slot used) through the printer link, against
// the file work of the same exchanges alone: writing the request file, reading it back for the call,
// creating, writing and reading the answer file and removing both. Each is reported per exchange.

#include "BenchSupport.h"

#include "app/AppState.h"
#include "app/CGxFile.h"
#include "link/CPrinterCommand.h"
#include "link/CPrinterDiscovery.h"
#include "link/CPrinterEnvironment.h"
#include "link/CPrinterLink.h"
#include "link/CRequestFiles.h"
#include "link/DocumentSave.h"
#include "link/LinkProtocol.h"
#include "model/ZvdFile.h"

#include <benchmark/benchmark.h>

#include <fstream>

using namespace nubo;
using namespace nubo::bench;

namespace {

// Serves both as the printer's name in the spooler INI and as the file name of its seeded memory,
// ORBEL-BENCH.zvd, so the two cannot drift apart.
const char *const kPrinter = "ORBEL-BENCH";

// A spooler INI naming one printer of the family, the emulated printer's state folder holding a
// memory with every slot used, and a work folder.
struct PrinterWorld {
    // Declared first, so it exists before the other members are set up and is removed after they
    // are gone.
    BenchFolder folder;
    AppState app;
    std::unique_ptr<MEMORYIMAGE> memory = NewImage();
    std::vector<size_t> answerSizes; // the answer of every data exchange of one read of all kinds

    PrinterWorld()
    {
        namespace fs = std::filesystem;
        fs::create_directories(folder.Path() / "work");
        fs::create_directories(folder.Path() / "state");
        fs::create_directories(folder.Path() / "data");
        // Set for the rest of the process, so that the data home lies in the temporary folder and
        // not in the user's own.
        setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
        const std::string spooler = folder.File("spooler.ini");
        // The stream is a temporary that closes at the end of this statement, so the INI is
        // complete on disk before NUBO_SPOOLER names it.
        std::ofstream(spooler) << "[Spooler]\nDriverDirectory=" << NUBO_BENCH_DRIVER_DIR
                               << "\nStateDirectory=" << (folder.Path() / "state").string()
                               << "\n[Printer1]\nName=" << kPrinter
                               << "\nDriver=ZENKOR ORBEL VX520\nSignature=" << kFamilySignature
                               << "\nDriverExtra=56\nJobs=0\n";
        setenv("NUBO_SPOOLER", ("ini:" + spooler).c_str(), 1);
        app.m_strWorkDir = (folder.Path() / "work").string();
        app.m_listModels = {{"VX520", "ZENKOR ORBEL VX520", "", "VX520.zvd", 127}};

        FillWholeImage(*memory);
        if (SaveImageFile(*memory, (folder.Path() / "state" / (std::string(kPrinter) + ".zvd")).string()) !=
            0)
            throw std::runtime_error("cannot seed the printer's memory");
        // Two answers are expected for each slot: one of fixed size that finds the next entry, and
        // one that grows with the entry's data. The 260 used slots give 520 sizes.
        for (int kind = 0; kind < kKindCount; ++kind) {
            for (const MEMORYENTRY &entry : Table(*memory, kind)) {
                answerSizes.push_back(link::kHeaderSize + link::kReplySize); // find next
                answerSizes.push_back(link::kAnswerDataOffset + size_t(entry.nLength) +
                                      link::kDataBlockOverhead);
            }
        }
    }
};

PrinterWorld &TheWorld()
{
    // Built on the first call and shared by both benchmarks, so the memory is seeded once and the
    // environment is set before a link is made.
    static PrinterWorld world;
    return world;
}

// One iteration is a complete read of the four kinds, with opening and closing the link inside the
// measured time. For each kind the directory comes first, because ReadEntries works from it.
void PrinterReadAllKinds(benchmark::State &state)
{
    PrinterWorld &world = TheWorld();
    CPrinterEnvironment env(world.app);
    if (!env.BindPrinterUtility({})) {
        state.SkipWithError("the printer-utility library is not built");
        return;
    }
    CPrinterLink link(env.Discovery());
    auto image = NewImage();
    size_t slots = 0;
    for (auto _ : state) {
        if (link.Open() != 0) {
            state.SkipWithError("the link does not open");
            break;
        }
        // Started again in every iteration, so that after the loop it holds the count of the last
        // read and not a running total.
        slots = 0;
        for (int kind = 0; kind < kKindCount; ++kind) {
            // ReadDirectory is not given a kind, so the current one is set in the shared
            // application state before the call.
            world.app.m_nKind = DATAKIND(kind);
            std::vector<uint32_t> directory;
            if (link.ReadDirectory(directory) != 0 || link.ReadEntries(directory, *image, nullptr) != 0)
                state.SkipWithError("the read failed");
            slots += directory.size();
        }
        link.Close();
    }
    // Each slot accounts for two entries in answerSizes, so 260 slots must match 520 sizes. With
    // fewer slots read, the division below would make an exchange look faster than it was.
    if (slots * 2 != world.answerSizes.size())
        state.SkipWithError("the printer did not hold every slot");
    // The rate is exchanges per second and kInvert turns it into seconds per exchange. For
    // example, iterations of 52 ms with 520 exchanges show 100 microseconds.
    state.counters["exchange"] =
        benchmark::Counter(double(state.iterations()) * double(world.answerSizes.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Repeats the file steps with the answer sizes of a real read but without link or printer, so the
// difference from PrinterReadAllKinds is what the rest of an exchange costs.
void RequestAndAnswerFilesAlone(benchmark::State &state)
{
    PrinterWorld &world = TheWorld();
    const CRequestFiles files(world.app.m_strWorkDir);
    CPrinterCommand command;
    command.BuildCommand(KindCode(DATAKIND_ADDRESS), PRNOP_READ, 1);
    // Each answer is written from the front of this one buffer, so it must be at least as long as
    // the largest entry in answerSizes.
    Bytes answerBytes(link::kAnswerDataOffset + 70000, 0x5A);
    for (auto _ : state) {
        for (size_t size : world.answerSizes) {
            if (files.WriteCommandRequest(command) != 0)
                state.SkipWithError("the request was not written");
            const Bytes request = files.ReadRequestFile();
            CGxFile answer;
            if (request.empty() || !files.CreateAnswerFile(answer) ||
                answer.WriteBytes(answerBytes.data(), uint32_t(size)) != 1)
                state.SkipWithError("the answer was not written");
            // Closed before the answer is read back, so that the whole of it is in the file by
            // then.
            answer.Close();
            Bytes back;
            if (files.ReadAnswerFile(back) != 0 || back.size() != size)
                state.SkipWithError("the answer was not read");
            files.DeleteRequestFile();
        }
    }
    state.counters["exchange"] =
        benchmark::Counter(double(state.iterations()) * double(world.answerSizes.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(PrinterReadAllKinds)->Unit(benchmark::kMillisecond);
BENCHMARK(RequestAndAnswerFilesAlone)->Unit(benchmark::kMillisecond);
