/*
 * Brackets changes to printer slots between two reads of the same kind in one link session. Begin
 * opens the link, reads into m_pPrinter and hands that image to the snapshot store; Run passes it
 * to the steps until one fails; Finish reads again, settles the snapshot and closes the link. Run
 * and Finish act only while m_bOpen is set, which happens once the read and the snapshot question
 * are both settled.
 */
#include "CPrinterBatch.h"

#include "link/CPrinterLink.h"

#include <utility>

namespace nubo {

CPrinterBatch::CPrinterBatch(CPrinterLink &link, PrinterBatchQuestions *questions, LinkProgress *progress)
    : m_link(link), m_pQuestions(questions), m_pProgress(progress),
      m_pPrinter(std::make_unique<MEMORYIMAGE>())
{
    InitImage(*m_pPrinter);
}

CPrinterBatch::~CPrinterBatch()
{
    static_cast<void>(Finish());
}

LinkCode CPrinterBatch::ReadKind(MEMORYIMAGE &image, int stepsAfter)
{
    std::vector<uint32_t> directory;
    LinkCode r = m_link.ReadDirectory(directory);
    if (r != LINK_OK)
        return r;
    // The range grows from the current position: at position 0, with 40 directory entries and 12
    // steps after, it becomes 52.
    if (m_pProgress)
        m_pProgress->SetRange(m_pProgress->GetPos() + static_cast<int>(directory.size()) + stepsAfter);
    return directory.empty() ? LINK_OK : m_link.ReadEntries(directory, image, m_pProgress);
}

bool CPrinterBatch::KeepSnapshot(const std::string &command, const std::vector<int> &slots)
{
    CSnapshotStore store(m_link.WorkFolder(), m_link.PrinterName(), m_clock, m_limits);
    SnapshotTaken taken;
    m_nSnapshot = m_link.WorkFolder().empty()
                      ? FILE_FOLDER_FAILED
                      : store.Take(*m_pPrinter, m_link.Kind(), command, slots, &taken);
    if (m_nSnapshot == FILE_OK) {
        m_taken = std::move(taken);
        return true;
    }
    // Going on without a snapshot leaves m_taken empty, so Finish then has nothing to settle.
    return m_pQuestions && m_pQuestions->GoOnWithoutSnapshot(m_nSnapshot, store.Folder());
}

LinkCode CPrinterBatch::Begin(const std::string &command, const std::vector<int> &slots)
{
    if (m_bOpen)
        return LINK_FAILED;
    m_bDeclined = m_bKnown = m_bReadBack = false;
    m_nSnapshot = FILE_OK;
    m_nBatch = LINK_OK;
    m_taken.reset();
    LinkCode r = m_link.Open();
    if (r != LINK_OK)
        return r;
    // The read fills an image of its own: a read that stops part way is no picture of the printer.
    auto read = std::make_unique<MEMORYIMAGE>();
    InitImage(*read);
    // The steps still to come are one per slot to change, a read-back of at most the whole kind,
    // and the caller's own.
    r = ReadKind(*read, static_cast<int>(slots.size()) + SlotCount(m_link.Kind()) + m_nStepsAfter);
    if (r != LINK_OK) {
        m_link.Close();
        return r;
    }
    m_pPrinter = std::move(read);
    m_bKnown = true;
    if (!KeepSnapshot(command, slots)) {
        m_bDeclined = true;
        m_link.Close();
        return LINK_OK;
    }
    m_bOpen = true;
    return LINK_OK;
}

LinkCode CPrinterBatch::Run(const Step &step)
{
    if (!m_bOpen)
        return LINK_FAILED;
    // The first failure stays in m_nBatch, so later steps are skipped and return that same code.
    if (m_nBatch == LINK_OK)
        m_nBatch = step(m_link, *m_pPrinter);
    return m_nBatch;
}

LinkCode CPrinterBatch::Finish()
{
    if (!m_bOpen)
        return LINK_OK;
    auto after = std::make_unique<MEMORYIMAGE>();
    InitImage(*after);
    const LinkCode r = ReadKind(*after, m_nStepsAfter);
    m_bReadBack = r == LINK_OK;
    if (m_bReadBack) {
        m_pPrinter = std::move(after);
        // Settling is tidying only: when it fails the snapshot keeps naming every slot of the batch.
        if (m_taken)
            static_cast<void>(CSnapshotStore(m_link.WorkFolder(), m_link.PrinterName(), m_clock)
                                  .Settle(*m_taken, *m_pPrinter));
    }
    m_taken.reset();
    m_link.Close();
    m_bOpen = false;
    return r;
}

LinkCode CPrinterBatch::Perform(const std::string &command, const std::vector<int> &slots, const Step &step)
{
    const LinkCode r = Begin(command, slots);
    // A declined batch returns LINK_OK without an open session, so the code alone does not show
    // whether the step may run.
    if (r != LINK_OK || !m_bOpen)
        return r;
    static_cast<void>(Run(step));
    return Finish();
}

} // namespace nubo
