#include "CSeveralPrinterWrite.h"

#include "link/CDeclineOverwrite.h"
#include "link/CPrinterLink.h"

#include <algorithm>

namespace nubo {

CSeveralPrinterWrite::CSeveralPrinterWrite(CPrinterDiscovery &discovery, PrinterBatchQuestions *questions,
                                           LinkProgress *progress)
    : m_discovery(discovery), m_pQuestions(questions), m_pProgress(progress)
{
}

std::vector<PrinterWriteOutcome> CSeveralPrinterWrite::Write(const std::vector<std::string> &printers,
                                                             const std::string &command,
                                                             const std::vector<int> &slots,
                                                             const MEMORYIMAGE &source, UsedSlotRule rule,
                                                             OverwriteQuestions *view)
{
    std::vector<PrinterWriteOutcome> outcomes;
    for (const std::string &printer : printers) {
        if (m_starting)
            m_starting(printer);
        outcomes.push_back(WriteOne(printer, command, slots, source, rule, view));
    }
    return outcomes;
}

PrinterWriteOutcome CSeveralPrinterWrite::WriteOne(const std::string &printer, const std::string &command,
                                                   const std::vector<int> &slots, const MEMORYIMAGE &source,
                                                   UsedSlotRule rule, OverwriteQuestions *view)
{
    PrinterWriteOutcome outcome;
    outcome.strPrinter = printer;
    CPrinterLink link(m_discovery);
    link.SetTarget(printer);
    CPrinterBatch batch(link, m_pQuestions, m_pProgress);
    if (m_clock)
        batch.SetClock(m_clock);
    CDeclineOverwrite decline;
    std::vector<int> indices = slots;
    const CPrinterBatch::Step write = [&](CPrinterLink &open, MEMORYIMAGE &) {
        switch (rule) {
        case UsedSlotRule::OverwriteAll:
            return open.WriteEntries(indices, source, view ? view : &decline, m_pProgress);
        case UsedSlotRule::Skip:
            return open.WriteEntriesConfirmed(indices, source, &decline, m_pProgress);
        case UsedSlotRule::Ask:
            break;
        }
        return open.WriteEntriesConfirmed(indices, source, view ? view : &decline, m_pProgress);
    };
    const LinkCode r = batch.Perform(command, slots, write);
    outcome.bDeclined = batch.Declined();
    outcome.bSent = batch.Known() && !batch.Declined();
    if (!outcome.bSent) {
        outcome.nCode = r;
        outcome.nNotWritten = slots.size();
        return outcome;
    }
    outcome.written = indices;
    outcome.nNotWritten = slots.size() - std::min(slots.size(), indices.size());
    outcome.nCode = batch.BatchCode() != LINK_OK ? batch.BatchCode() : r;
    return outcome;
}

} // namespace nubo
