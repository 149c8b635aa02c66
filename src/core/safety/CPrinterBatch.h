#pragma once

// One batch that changes printer slots, run in one printer session: Open (which takes the work folder's
// exchange lock), the read of the kind, the snapshot of what was read, the batch's own steps, the read
// of the kind back, the settling of the snapshot and Close. The lock is held from the first read to the
// last, so no other program can change the printer between the snapshot and the batch it protects.
//
// The batch works on the link's current kind. Nothing here shows anything or keeps global state:
// questions go to the caller's PrinterBatchQuestions (the overwrite questions of a step go to the
// OverwriteQuestions the step itself hands to the link), progress to the caller's LinkProgress, and the
// result comes back as codes and an image, so the whole batch can run wherever its caller runs it.
//
// Use: Begin, then Run for each step, then Finish (the destructor finishes a batch left open). Perform
// does all three for a batch of one step.

#include "link/LinkErrorText.h"
#include "link/LinkProgress.h"
#include "model/FileErrors.h"
#include "model/MemoryImage.h"
#include "safety/CSnapshotStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nubo {

class CPrinterLink;

class PrinterBatchQuestions {
public:
    virtual ~PrinterBatchQuestions() = default;
    // No snapshot could be kept before the batch (why: the file failure, folder: the printer's snapshot
    // folder). True to go on without one; false stops the batch before anything is sent.
    virtual bool GoOnWithoutSnapshot(FileResult why, const std::string &folder) = 0;
};

class CPrinterBatch {
public:
    // One step over the open session. printer holds what the printer held of the kind when it was read
    // before the batch; a step may record in it the changes it knows it made (see Printer). Returns a
    // link code; the first nonzero one stops the batch.
    using Step = std::function<LinkCode(CPrinterLink &link, MEMORYIMAGE &printer)>;

    // questions may be null: a snapshot that cannot be kept then stops the batch. progress may be null.
    CPrinterBatch(CPrinterLink &link, PrinterBatchQuestions *questions, LinkProgress *progress);
    ~CPrinterBatch();
    CPrinterBatch(const CPrinterBatch &) = delete;
    CPrinterBatch &operator=(const CPrinterBatch &) = delete;

    // The time the snapshots record (tests).
    void SetClock(CSnapshotStore::Clock clock) { m_clock = std::move(clock); }
    // The bounds of the printer's snapshots (the user's settings).
    void SetSnapshotLimits(const SnapshotLimits &limits) { m_limits = limits; }
    // Progress steps that follow the read-back (a caller's own work after Finish), added to its range.
    void SetStepsAfter(int steps) { m_nStepsAfter = steps; }

    // Opens the link, reads the kind and keeps it as a snapshot of the batch of command (the snapshot
    // index's word) that is to change slots (0-based). LINK_OK: the session is open for Run. Otherwise
    // nothing was sent and the link is closed again: the code of Open or of the read, or LINK_OK with
    // Declined() when no snapshot was kept and the batch must not go on.
    LinkCode Begin(const std::string &command, const std::vector<int> &slots);
    // Runs a step when the session is open and no step failed; returns the step's code (or the first
    // failure's, the step then not run; LINK_FAILED when the session is not open).
    LinkCode Run(const Step &step);
    // Reads the kind back, lets the snapshot keep only the slots that really changed (a failed read-back
    // leaves it naming every slot of the batch) and closes the link. Returns the read-back's code;
    // nothing (LINK_OK) when the session is not open.
    LinkCode Finish();
    // Begin, one step and Finish. Returns Begin's failure, else the read-back's code; the step's own
    // code is BatchCode().
    LinkCode Perform(const std::string &command, const std::vector<int> &slots, const Step &step);

    bool IsOpen() const { return m_bOpen; }
    // The batch stopped before anything was sent because no snapshot was kept.
    bool Declined() const { return m_bDeclined; }
    // The file failure of the snapshot (FILE_OK when it was kept).
    FileResult SnapshotResult() const { return m_nSnapshot; }
    // The first failure of the steps (LINK_OK when every step succeeded, or none ran).
    LinkCode BatchCode() const { return m_nBatch; }
    // True once the read before the batch succeeded: Printer() then holds the kind as the printer holds
    // it, as far as is known. After a read-back that succeeded it is that read; after one that failed it
    // is the read before the batch with the changes the steps recorded in it. A failed Begin leaves it
    // false, so a caller keeps showing what it showed.
    bool Known() const { return m_bKnown; }
    // True when Finish read the kind back completely.
    bool ReadBack() const { return m_bReadBack; }
    MEMORYIMAGE &Printer() { return *m_pPrinter; }

private:
    LinkCode ReadKind(MEMORYIMAGE &image, int stepsAfter);
    bool KeepSnapshot(const std::string &command, const std::vector<int> &slots);

    CPrinterLink &m_link;
    PrinterBatchQuestions *m_pQuestions;
    LinkProgress *m_pProgress;
    CSnapshotStore::Clock m_clock;
    SnapshotLimits m_limits;
    int m_nStepsAfter = 0;
    std::unique_ptr<MEMORYIMAGE> m_pPrinter;
    std::optional<SnapshotTaken> m_taken;
    bool m_bOpen = false;
    bool m_bDeclined = false;
    bool m_bKnown = false;
    bool m_bReadBack = false;
    FileResult m_nSnapshot = FILE_OK;
    LinkCode m_nBatch = LINK_OK;
};

} // namespace nubo
