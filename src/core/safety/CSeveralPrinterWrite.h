#pragma once

// The same write batch on several printers of the family, one after the other: for each printer a link
// to that printer alone and one printer batch (CPrinterBatch: snapshot, write, read-back, settle, in one
// session). Each printer's write is the one a transfer to it makes (its model's conversion and glyph
// sizes, name slots never overwritten). A printer that fails does not stop the ones after it; the
// outcome of each is returned.

#include "link/LinkErrorText.h"
#include "link/LinkProgress.h"
#include "link/OverwriteQuestions.h"
#include "model/MemoryImage.h"
#include "safety/CPrinterBatch.h"
#include "safety/CSnapshotStore.h"

#include <functional>
#include <string>
#include <vector>

namespace nubo {

class CPrinterDiscovery;

// What happens to a used printer slot.
enum class UsedSlotRule { Ask, OverwriteAll, Skip };

struct PrinterWriteOutcome {
    std::string strPrinter;
    // LINK_OK when the batch ran and its read-back succeeded; otherwise the failure: of opening or of
    // the read before the batch (nothing sent), of the write, or of the read-back.
    LinkCode nCode = LINK_OK;
    bool bSent = false;     // the write ran (slots may have been written even when it failed)
    bool bDeclined = false; // stopped before anything was sent because no snapshot could be kept
    std::vector<int> written;
    size_t nNotWritten = 0; // slots of the batch not written: used slots skipped or declined, or a failure
};

class CSeveralPrinterWrite {
public:
    // questions and progress may be null (see CPrinterBatch).
    CSeveralPrinterWrite(CPrinterDiscovery &discovery, PrinterBatchQuestions *questions,
                         LinkProgress *progress);

    void SetClock(CSnapshotStore::Clock clock) { m_clock = std::move(clock); }
    // Called before each printer's batch with its name (the progress window names it).
    void SetStarting(std::function<void(const std::string &printer)> starting)
    {
        m_starting = std::move(starting);
    }

    // Writes slots (0-based, of the current kind) of source to every printer in turn, as a batch of
    // command. view answers the overwrite questions of UsedSlotRule::Ask and is told of used name
    // slots; it may be null for the other rules.
    std::vector<PrinterWriteOutcome> Write(const std::vector<std::string> &printers,
                                           const std::string &command, const std::vector<int> &slots,
                                           const MEMORYIMAGE &source, UsedSlotRule rule,
                                           OverwriteQuestions *view);

private:
    PrinterWriteOutcome WriteOne(const std::string &printer, const std::string &command,
                                 const std::vector<int> &slots, const MEMORYIMAGE &source, UsedSlotRule rule,
                                 OverwriteQuestions *view);

    CPrinterDiscovery &m_discovery;
    PrinterBatchQuestions *m_pQuestions;
    LinkProgress *m_pProgress;
    CSnapshotStore::Clock m_clock;
    std::function<void(const std::string &)> m_starting;
};

} // namespace nubo
