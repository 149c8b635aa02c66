#include "CPrinterLink.h"

#include "AnswerChecks.h"
#include "COverwriteAnswers.h"
#include "CPrinterCommand.h"
#include "CPrinterDiscovery.h"
#include "CPrinterUtility.h"
#include "CRequestFiles.h"
#include "LinkErrorText.h"
#include "PackedEntries.h"
#include "Vx420Conversion.h"
#include "app/AppState.h"
#include "app/CGxFile.h"

#include <algorithm>
#include <new>

namespace nubo {

namespace {

LinkCode MapConnectStatus(int32_t status)
{
    switch (status) {
    case 2:
        return LINK_OK;
    case 1:
        return LINK_BUSY;
    case 16:
        return LINK_CUTTER_FAULT;
    case 17:
        return LINK_MOTOR_FAULT;
    case 18:
        return LINK_HEAD_HOT;
    default:
        return LINK_FAILED;
    }
}

void Step(LinkProgress *progress)
{
    if (progress)
        progress->Step();
}

} // namespace

CPrinterLink::CPrinterLink(CPrinterDiscovery &discovery) : m_discovery(discovery) {}

CPrinterLink::~CPrinterLink()
{
    m_hPrinter.reset();
    m_strPrinterName.clear();
}

// Read afresh at each use, so the application's kind must not change during a batch, or indices
// checked against one kind's slot count would be used with another's.
int CPrinterLink::Kind() const
{
    return m_discovery.App().m_nKind;
}

const std::string &CPrinterLink::WorkFolder() const
{
    return m_discovery.App().m_strWorkDir;
}

CRequestFiles CPrinterLink::Files() const
{
    return CRequestFiles(WorkFolder());
}

bool CPrinterLink::ValidIndices(const std::vector<int> &indices) const
{
    const int capacity = SlotCount(Kind());
    return std::all_of(indices.begin(), indices.end(), [capacity](int i) { return i >= 0 && i < capacity; });
}

// ---- connection -------------------------------------------------------------------------------------

LinkCode CPrinterLink::FindTarget()
{
    if (m_strTarget.empty())
        return m_discovery.FindPrinters();
    const std::vector<FamilyPrinter> printers = m_discovery.ListPrinters();
    if (printers.empty())
        return LINK_NO_FAMILY_PRINTER;
    const bool installed = std::any_of(printers.begin(), printers.end(), [&](const FamilyPrinter &p) {
        return p.strPrinterName == m_strTarget;
    });
    return installed ? LINK_OK : LINK_FAILED;
}

bool CPrinterLink::GetModel(ORBELMODELINFO &model) const
{
    return m_strTarget.empty() ? m_discovery.GetCurrentModel(model)
                               : m_discovery.GetPrinterModel(m_strTarget, model);
}

LinkCode CPrinterLink::Open()
{
    if (const LinkCode r = FindTarget(); r != LINK_OK)
        return r;
    // Another program of the user may be in the middle of its own exchanges: wait for it a little.
    switch (m_exchangeLock.Acquire(m_discovery.App().m_strWorkDir, kExchangeWait)) {
    case CExchangeLock::Held:
        break;
    case CExchangeLock::Busy:
        return LINK_BUSY;
    case CExchangeLock::Failed:
        return LINK_FAILED;
    }
    const LinkCode r = Connect();
    if (r != LINK_OK)
        m_exchangeLock.Release();
    return r;
}

LinkCode CPrinterLink::Connect()
{
    m_hPrinter.reset();
    m_strPrinterName = m_strTarget.empty() ? m_discovery.GetCurrentPrinterName() : m_strTarget;

    m_hPrinter = m_discovery.GetSpooler().OpenPrinter(m_strPrinterName);
    if (!m_hPrinter)
        return LINK_FAILED;

    LinkCode r = LINK_OK;
    const int jobs = m_hPrinter->GetQueuedJobCount();
    if (jobs != 0)
        r = jobs > 0 ? LINK_BUSY : LINK_FAILED;
    if (r == LINK_OK)
        r = ExchangeControl(Control::Check);
    if (r == LINK_OK)
        r = ExchangeControl(Control::Start);
    if (r != LINK_OK) {
        m_hPrinter.reset();
        m_strPrinterName.clear();
    }
    return r;
}

void CPrinterLink::Close()
{
    if (m_hPrinter) {
        // The end is sent as a courtesy: the connection is closed whatever the printer answers.
        static_cast<void>(ExchangeControl(Control::End));
        m_hPrinter.reset();
    }
    m_strPrinterName.clear();
    // A connection that is open already holds the lock and gets Held at once. After a failed Open
    // the files are removed if the lock is free; otherwise they belong to another program's
    // exchange and stay.
    if (m_exchangeLock.Acquire(m_discovery.App().m_strWorkDir, std::chrono::milliseconds(0)) ==
        CExchangeLock::Held) {
        const CRequestFiles files = Files();
        files.DeleteRequestFile();
        files.DeleteAnswerFile();
    }
    m_exchangeLock.Release();
}

// Check, start and end carry the same control record; what sets them apart is the library function
// that TransactControl calls. The request file goes away whether the call worked or not.
LinkCode CPrinterLink::ExchangeControl(Control control)
{
    const CRequestFiles files = Files();
    if (files.WriteCommandRequest(CPrinterCommand()) != LINK_OK)
        return LINK_FAILED;
    const LinkCode r = TransactControl(control);
    files.DeleteRequestFile();
    return r;
}

LinkCode CPrinterLink::TransactControl(Control control)
{
    const CPrinterUtility &utility = m_discovery.Utility();
    if (!utility.IsLoaded() || !m_hPrinter)
        return LINK_FAILED;
    switch (control) {
    case Control::Check: {
        int32_t status = 0;
        utility.CheckConnect(m_strPrinterName, status); // only the status counts
        return MapConnectStatus(status);
    }
    case Control::Start:
        return utility.SoftStart(m_strPrinterName) != 0 ? LINK_OK : LINK_FAILED;
    case Control::End:
        return utility.SoftEnd(m_strPrinterName) != 0 ? LINK_OK : LINK_FAILED;
    }
    return LINK_FAILED;
}

LinkCode CPrinterLink::TransactData(int32_t flag)
{
    if (!m_discovery.Utility().IsLoaded() || !m_hPrinter)
        return LINK_FAILED;
    return CallSetData(flag);
}

LinkCode CPrinterLink::CallSetData(int32_t flag)
{
    const CRequestFiles files = Files();
    const Bytes request = files.ReadRequestFile();
    CGxFile answer;
    // Remains 0, which means failure, when the answer file cannot be created or the request is
    // empty; the library is then not called.
    int result = 0;
    if (files.CreateAnswerFile(answer) && !request.empty()) {
        result = m_discovery.Utility().SoftSetData(m_strPrinterName, request.data(), int32_t(request.size()),
                                                   answer.Handle(), flag);
    }
    answer.Close();
    return result != 0 ? LINK_OK : LINK_FAILED;
}

// ---- single exchanges -------------------------------------------------------------------------------

LinkCode CPrinterLink::ExchangeCommand(uint8_t operation, int number, int32_t flag, Bytes &answer)
{
    answer.clear();
    // The number travels in one byte of the command, so 256 would turn into 0 if it got through.
    if (!IsValidKind(Kind()) || number < 1 || number > 255)
        return LINK_FAILED;
    const CRequestFiles files = Files();
    CPrinterCommand command;
    command.BuildCommand(KindCode(DATAKIND(Kind())), operation, uint8_t(number));
    if (files.WriteCommandRequest(command) != LINK_OK)
        return LINK_FAILED;
    // A failed transfer may leave a partial answer, so the file is removed unread and answer stays
    // empty.
    LinkCode r = TransactData(flag);
    if (r == LINK_OK)
        r = files.ReadAnswerFile(answer);
    else
        files.DeleteAnswerFile();
    files.DeleteRequestFile();
    return r;
}

LinkCode CPrinterLink::FindNextEntry(int start, int &number, int &group)
{
    Bytes answer;
    LinkCode r = ExchangeCommand(PRNOP_FIND_NEXT, start, 0, answer);
    FindResult found;
    if (r == LINK_OK)
        r = CheckFindAnswer(answer, found);
    if (r == LINK_OK) {
        number = found.number;
        group = found.group;
    }
    return r;
}

LinkCode CPrinterLink::ReadEntry(int number, Bytes &data)
{
    Bytes answer;
    LinkCode r = ExchangeCommand(PRNOP_READ, number, 1, answer);
    if (r == LINK_OK)
        r = ParseReadAnswer(answer, data);
    return r;
}

LinkCode CPrinterLink::WriteEntry(int index, int kind, const MEMORYENTRY &entry)
{
    LinkCode r = LINK_OK;
    MEMORYENTRY copy;
    if (!CopyEntry(copy, entry)) {
        r = LINK_NO_MEMORY;
    } else {
        ORBELMODELINFO model;
        model.nGlyphSizes = -1; // every size passes when no model matches the printer
        if (GetModel(model) && model.strModelName == kVx420ModelName) {
            if (kind == DATAKIND_FILE)
                ConvertFileDataForVX420(copy);
            else if (kind == DATAKIND_GLYPH)
                ConvertGlyphDataForVX420(copy);
        }
        const CRequestFiles files = Files();
        r = files.WriteDataRequest(index, kind, copy, model.nGlyphSizes);
        if (r == LINK_OK)
            r = TransactData(0);
        Bytes answer;
        if (r == LINK_OK)
            r = files.ReadAnswerFile(answer);
        else
            files.DeleteAnswerFile();
        if (r == LINK_OK)
            r = CheckWriteAnswer(answer);
    }
    if (r != LINK_OK)
        m_nLastResult = r;
    return r;
}

LinkCode CPrinterLink::WriteSlot(int index, const MEMORYIMAGE &image)
{
    const MEMORYENTRY *entry = GetEntry(image, Kind(), index);
    if (!entry)
        return LINK_FAILED;
    return WriteEntry(index, Kind(), *entry);
}

LinkCode CPrinterLink::DeleteEntry(int index)
{
    LinkCode r = LINK_FAILED;
    if (index >= 0 && index < SlotCount(Kind())) {
        Bytes answer;
        r = ExchangeCommand(PRNOP_DELETE, index + 1, 0, answer);
        if (r == LINK_OK)
            r = CheckDeleteAnswer(answer);
    }
    if (r != LINK_OK)
        m_nLastResult = r;
    return r;
}

// ---- batches ----------------------------------------------------------------------------------------

LinkCode CPrinterLink::ReadDirectory(std::vector<uint32_t> &directory)
{
    directory.clear();
    const int limit = SlotCount(Kind());
    if (limit == 0)
        return LINK_FAILED;
    // Hops from one used slot to the next: with 3 and 7 used in a table of 10, the searches start
    // at 1, 4 and 8, and the last finds none. A number below the start ends the loop, as going
    // back could repeat it forever.
    for (int d = 1; d <= limit;) {
        int number = 0;
        int group = 0;
        if (const LinkCode r = FindNextEntry(d, number, group); r != LINK_OK)
            return r;
        if (number == 0 || number < d || number > limit)
            break; // a number outside the table is never stored
        // Slot 3 in group 2 becomes 770; ReadEntries takes it apart again.
        directory.push_back(uint32_t(number) * 256 + uint32_t(group));
        d = number + 1;
    }
    return LINK_OK;
}

void CPrinterLink::StoreEntry(MEMORYIMAGE &image, int number, int group, const Bytes &data) const
{
    MEMORYENTRY *slot = GetEntry(image, Kind(), number - 1);
    if (!slot)
        return;
    if (SetEntryPayload(*slot, data)) {
        slot->bPresent = 1;
        slot->wGroup = uint16_t(group);
        return;
    }
    // No memory for the data: the slot shows as empty with a two-byte zero block.
    ClearEntry(*slot);
    const uint8_t zeros[2] = {0, 0};
    if (SetEntryPayload(*slot, zeros))
        slot->bPresent = 0;
}

LinkCode CPrinterLink::ReadEntries(const std::vector<uint32_t> &directory, MEMORYIMAGE &image,
                                   LinkProgress *progress)
{
    const int limit = SlotCount(Kind());
    // This is the result when no element names a valid slot, an empty directory included.
    LinkCode r = LINK_FAILED;
    for (uint32_t element : directory) {
        const int number = int(element >> 8 & 0xFF);
        const int group = int(element & 0xFF);
        if (number < 1 || number > limit)
            continue;
        Bytes data;
        r = ReadEntry(number, data);
        if (r != LINK_OK)
            return r;
        StoreEntry(image, number, group, data);
        Step(progress);
    }
    return r;
}

// indices goes in as the slots to write and comes out as those that were written, in the same
// order, whatever the result.
LinkCode CPrinterLink::WriteLoop(std::vector<int> &indices, const MEMORYIMAGE &image,
                                 OverwriteQuestions *view, LinkProgress *progress, bool ask)
{
    if (indices.empty() || !ValidIndices(indices)) {
        indices.clear();
        return LINK_FAILED;
    }
    COverwriteAnswers answers(view, Kind(), indices.size(), progress);
    if (!ask)
        answers.OverwriteAll();
    std::vector<int> written;
    LinkCode r = LINK_FAILED;
    for (int i : indices) {
        int number = 0;
        int group = 0;
        // A slot is in use when the search from its own number returns that number: for index 4
        // the search starts at 5, where 5 means used and 8 means free.
        r = FindNextEntry(i + 1, number, group);
        if (r != LINK_OK)
            break;
        if (number == i + 1) {
            const COverwriteAnswers::Action action = answers.ForUsedSlot(i + 1);
            // r is still LINK_OK from the search, so a stopped batch is no error; the shorter list
            // shows how far it got.
            if (action == COverwriteAnswers::Action::Stop)
                break;
            if (action == COverwriteAnswers::Action::Skip)
                continue;
        }
        r = WriteSlot(i, image);
        if (r != LINK_OK)
            break;
        written.push_back(i);
        Step(progress);
    }
    indices = std::move(written);
    return r;
}

LinkCode CPrinterLink::WriteEntriesConfirmed(std::vector<int> &indices, const MEMORYIMAGE &image,
                                             OverwriteQuestions *view, LinkProgress *progress)
{
    return WriteLoop(indices, image, view, progress, true);
}

LinkCode CPrinterLink::WriteEntries(std::vector<int> &indices, const MEMORYIMAGE &image,
                                    OverwriteQuestions *view, LinkProgress *progress)
{
    return WriteLoop(indices, image, view, progress, false);
}

// Spreads the packed entries over the slots, the k-th entry going to the k-th index. An entry
// without data empties its slot: a used one is queued for deletion, a free one is left alone and
// not reported.
LinkCode CPrinterLink::PasteEntries(std::vector<int> &indices, PayloadView packed, OverwriteQuestions *view,
                                    LinkProgress *progress, MEMORYIMAGE &printerImage)
{
    if (indices.empty() || !ValidIndices(indices)) {
        indices.clear();
        return LINK_FAILED;
    }
    std::vector<PackedEntry> entries;
    // Parsing allocates, and running out of memory must end as a result code here rather than
    // leave as an exception; nothing has been sent by then.
    try {
        if (!ParsePackedEntries(packed, indices.size(), entries)) {
            indices.clear();
            return LINK_UNSUPPORTED;
        }
    } catch (const std::bad_alloc &) {
        indices.clear();
        return LINK_NO_MEMORY;
    }

    COverwriteAnswers answers(view, Kind(), indices.size(), progress);
    std::vector<int> written;
    std::vector<int> deletions;
    LinkCode r = LINK_FAILED;
    for (size_t k = 0; k < indices.size(); ++k) {
        const int d = indices[k];
        const PackedEntry &e = entries[k];
        int number = 0;
        int group = 0;
        r = FindNextEntry(d + 1, number, group);
        if (r == LINK_OK && number == d + 1) {
            const COverwriteAnswers::Action action = answers.ForUsedSlot(d + 1);
            if (action == COverwriteAnswers::Action::Stop)
                break;
            if (action == COverwriteAnswers::Action::Skip)
                continue;
            // Put at the front, so that the deletions run in reverse: indices 2, 5, 9 are deleted
            // as 9, 5, 2.
            if (e.data.empty())
                deletions.insert(deletions.begin(), d);
        }
        if (!e.data.empty()) {
            MEMORYENTRY entry;
            if (SetEntryPayload(entry, e.data)) {
                entry.wGroup = e.wGroup;
                r = WriteEntry(d, Kind(), entry);
            } else {
                r = LINK_NO_MEMORY;
            }
            Step(progress);
            if (r != LINK_OK)
                break;
            written.push_back(d);
        } else if (r != LINK_OK) {
            break;
        }
    }
    // Deletions wait until the writes are through, and a failed write cancels them. A stop by the
    // user leaves LINK_OK, so deletions agreed to before it are carried out.
    if (r == LINK_OK) {
        for (int d : deletions) {
            r = DeleteEntry(d);
            if (r != LINK_OK)
                break;
            Step(progress);
            written.push_back(d);
            ClearEntry(printerImage, Kind(), d);
        }
    }
    // Deleted slots were added after the written ones and in reverse, so the list is put back in
    // ascending order.
    std::sort(written.begin(), written.end());
    indices = std::move(written);
    return r;
}

} // namespace nubo
