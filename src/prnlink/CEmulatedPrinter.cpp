#include "CEmulatedPrinter.h"

#include "CPrinterMemory.h"
#include "CPrinterRequest.h"
#include "CPrinterSessions.h"
#include "PrinterModel.h"
#include "app/WriteAll.h"
#include "glyph/CGlyph.h"
#include "link/CPrinterCommand.h"
#include "link/LinkProtocol.h"
#include "link/Vx420Conversion.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace nubo::prnlink {

namespace {

// Longest printer name taken from a caller; a longer one is no printer.
constexpr size_t kMaxNameLength = 255;

Bytes StatusAnswer(int32_t status)
{
    Bytes answer(link::kHeaderSize, 0);
    link::PutStatus(answer, status);
    return answer;
}

Bytes ReplyAnswer(uint8_t a, uint8_t b)
{
    Bytes answer(link::kHeaderSize, 0);
    const Bytes reply = link::BuildReplyRecord(a, b);
    answer.insert(answer.end(), reply.begin(), reply.end());
    return answer;
}

std::string NameFrom(const char *printer)
{
    if (!printer)
        return {};
    // Looks at most one byte past the limit: a result of 256 means too long, and the empty name
    // returned then makes the printer invalid.
    const size_t len = ::strnlen(printer, kMaxNameLength + 1);
    return len > kMaxNameLength ? std::string{} : std::string(printer, len);
}

} // namespace

CEmulatedPrinter::CEmulatedPrinter(const char *printer, std::string stateDir)
    : m_strName(NameFrom(printer)), m_strStateDir(std::move(stateDir))
{
    // The name is checked before it becomes part of a path. An invalid printer loads no settings,
    // and its four public calls return 0.
    m_bValid = IsUsableName(m_strName) && !m_strStateDir.empty();
    if (m_bValid)
        m_knobs.Load(m_strStateDir + "/" + m_strName + ".ini");
}

bool CEmulatedPrinter::IsUsableName(const std::string &name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameLength)
        return false;
    for (char c : name) {
        // A slash would lead to another folder. Where char is signed, the test for c >= 0 lets
        // bytes above 0x7F pass, as UTF-8 names contain them.
        if (c == '/' || (c >= 0 && c < 0x20))
            return false;
    }
    return true;
}

int CEmulatedPrinter::SoftStart()
{
    // A status of 0 stands for a printer that does not respond: no session starts, and
    // CheckConnect fails as well.
    if (!m_bValid || m_knobs.bSoftStartFails || m_knobs.nStatus == 0)
        return 0;
    CPrinterSessions::Instance().Start(m_strName);
    return 1;
}

int CEmulatedPrinter::SoftEnd()
{
    if (!m_bValid)
        return 0;
    return CPrinterSessions::Instance().End(m_strName) ? 1 : 0;
}

int CEmulatedPrinter::CheckConnect(int32_t *status)
{
    if (!m_bValid || !status || m_knobs.nStatus == 0)
        return 0;
    *status = m_knobs.nStatus;
    return 1;
}

int CEmulatedPrinter::SoftSetData(const uint8_t *request, int32_t length, int answerFd, int32_t mode)
{
    if (!m_bValid || answerFd < 0 || !request || length < 0)
        return 0;
    const int exchange = CPrinterSessions::Instance().NextExchange(m_strName);
    if (exchange == 0)
        return 0; // no session: SoftStartA was not called
    if (m_knobs.nExchangeDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_knobs.nExchangeDelayMs));

    Bytes answer;
    CPrinterRequest parsed;
    if (!parsed.Parse(request, length, mode)) {
        answer = StatusAnswer(kStatusBadRequest);
    } else {
        CPrinterMemory memory(m_strStateDir, m_strName);
        if (!memory.Load()) {
            answer = StatusAnswer(kStatusMemoryUnreadable);
        } else {
            bool changed = false;
            answer = Answer(parsed, memory, changed);
            const bool refused = m_knobs.FaultApplies(exchange) && FaultRefuses();
            if (changed && !refused && !memory.Save())
                answer = StatusAnswer(kStatusMemoryUnreadable);
        }
    }
    if (m_knobs.FaultApplies(exchange))
        ApplyFault(answer);
    return WriteAll(answerFd, answer.data(), answer.size()) ? 1 : 0;
}

Bytes CEmulatedPrinter::Answer(const CPrinterRequest &request, CPrinterMemory &memory, bool &changed) const
{
    changed = false;
    switch (request.Operation()) {
    case PRNOP_FIND_NEXT:
        return AnswerFind(request, memory.Image());
    case PRNOP_READ:
        return AnswerRead(request, memory.Image());
    case PRNOP_WRITE:
        return AnswerWrite(request, memory, changed);
    case PRNOP_DELETE:
        return AnswerDelete(request, memory.Image(), changed);
    default:
        return StatusAnswer(kStatusBadRequest);
    }
}

Bytes CEmulatedPrinter::AnswerFind(const CPrinterRequest &request, const MEMORYIMAGE &image) const
{
    const auto table = Table(image, request.Kind());
    // Numbers start at 1 and the search includes the requested one: a request for 5 starts at
    // index 4, and a hit at index 6 is answered as 7.
    for (size_t i = size_t(request.Number()) - 1; i < table.size(); ++i) {
        if (table[i].bPresent)
            return ReplyAnswer(uint8_t(i + 1), uint8_t(table[i].wGroup & 0xFF));
    }
    // No entry has the number 0, so it says that nothing was found.
    return ReplyAnswer(0, 0);
}

Bytes CEmulatedPrinter::AnswerRead(const CPrinterRequest &request, const MEMORYIMAGE &image) const
{
    const MEMORYENTRY *entry = GetEntry(image, request.Kind(), request.Number() - 1);
    if (!entry)
        return StatusAnswer(kStatusBadRequest);
    // An absent entry is read as one of length 0, not as an error.
    const PayloadView data = entry->bPresent ? entry->Payload() : PayloadView{};
    if (data.size() > link::kMaxEntryLength)
        return StatusAnswer(kStatusMemoryUnreadable);
    // The length goes high byte first: 300 bytes give 1 and 44.
    Bytes answer = ReplyAnswer(uint8_t(data.size() >> 8), uint8_t(data.size() & 0xFF));
    const Bytes block = link::BuildDataBlock(data);
    answer.insert(answer.end(), block.begin(), block.end());
    return answer;
}

bool CEmulatedPrinter::IsSupported(int kind, PayloadView data) const
{
    // The minimum length also keeps the index reads below within the data, which must end in CR
    // LF.
    if (data.size() < 4 || data[0] != KindCode(DATAKIND(kind)))
        return false;
    if (data[data.size() - 2] != 0x0D || data[data.size() - 1] != 0x0A)
        return false;
    if (kind == DATAKIND_GLYPH) {
        // Leaves the sizes the data uses but the knobs do not allow: sizes 5 against an allowed 1
        // leave 4, and a remaining bit within the mask refuses the data.
        const int sizes = GetGlyphSizeMask(data);
        if ((sizes & ~m_knobs.nGlyphSizes & kAllGlyphSizesMask) != 0)
            return false;
    }
    // Relaxed mode skips only the model's own limits; the checks above still hold.
    return m_knobs.bRelaxed || FitsModel(kind, data);
}

bool CEmulatedPrinter::FitsModel(int kind, PayloadView data) const
{
    if (kind != DATAKIND_FILE && kind != DATAKIND_GLYPH)
        return true; // every model stores address and name data as they come
    ORBELMODELINFO model;
    if (!FindPrinterModel(m_strName, model))
        return true; // a printer of no listed model takes what the family stores
    if (kind == DATAKIND_GLYPH && (GetGlyphSizeMask(data) & ~model.nGlyphSizes & kAllGlyphSizesMask) != 0)
        return false;
    if (model.strModelName != kVx420ModelName)
        return true;
    // Data the VX420 conversion would change holds values or blocks this model does not know.
    MEMORYENTRY copy;
    // The conversion works on the entry it is given, so it gets a copy and the request's data
    // stays as it came.
    if (!SetEntryPayload(copy, data))
        return false;
    return kind == DATAKIND_FILE ? !ConvertFileDataForVX420(copy) : !ConvertGlyphDataForVX420(copy);
}

Bytes CEmulatedPrinter::AnswerWrite(const CPrinterRequest &request, CPrinterMemory &memory,
                                    bool &changed) const
{
    MEMORYENTRY *entry = GetEntry(memory.Image(), request.Kind(), request.Number() - 1);
    if (!entry || !IsSupported(request.Kind(), request.Data()))
        return ReplyAnswer(link::kResultUnsupported, 0);
    // The write replaces the old payload, so its bytes are taken off: with 1000 used, 200 old and
    // 300 new, 1100 must fit.
    const size_t old = entry->bPresent && entry->nLength > 0 ? size_t(entry->nLength) : 0;
    const size_t used = memory.UsedBytes() - old + request.Data().size();
    // A negative size is tested first, since the cast would turn it into a huge limit.
    if (m_knobs.nMemorySize < 0 || used > uint64_t(m_knobs.nMemorySize))
        return ReplyAnswer(link::kResultRefused, 0);
    if (!SetEntryPayload(*entry, request.Data()))
        return ReplyAnswer(link::kResultRefused, 0);
    entry->wGroup = request.Group();
    changed = true;
    return ReplyAnswer(0, 0);
}

Bytes CEmulatedPrinter::AnswerDelete(const CPrinterRequest &request, MEMORYIMAGE &image, bool &changed) const
{
    MEMORYENTRY *entry = GetEntry(image, request.Kind(), request.Number() - 1);
    if (!entry)
        return ReplyAnswer(link::kResultUnsupported, 0);
    // Relaxed mode reports success here, but changed stays false and nothing is saved.
    if (!entry->bPresent)
        return ReplyAnswer(m_knobs.bRelaxed ? 0 : link::kResultRefused, 0); // nothing there to delete
    ClearEntry(*entry);
    changed = true;
    return ReplyAnswer(0, 0);
}

bool CEmulatedPrinter::FaultRefuses() const
{
    // Only faults that report a failure count. A bad marker, a bad check byte or a short answer
    // spoils the reply while the change is still saved.
    return m_knobs.nAnswerStatus != 0 || m_knobs.nResultA == link::kResultUnsupported ||
           m_knobs.nResultA == link::kResultRefused;
}

void CEmulatedPrinter::ApplyFault(Bytes &answer) const
{
    // Settled before the answer is altered. A bare status answer has no reply record, so only its
    // status and length can be changed.
    const bool hasReply = answer.size() > link::kReplyCheckOffset;
    if (m_knobs.nAnswerStatus != 0)
        link::PutStatus(answer, m_knobs.nAnswerStatus);
    if (hasReply && m_knobs.nResultA >= 0 && m_knobs.nResultA <= 255) {
        answer[link::kResultAOffset] = uint8_t(m_knobs.nResultA);
        // Summed again over the record without its last byte, so the altered result still arrives
        // in a well-formed reply.
        answer[link::kReplyCheckOffset] =
            link::SumBytes(PayloadView(answer).subspan(link::kReplyOffset, link::kReplySize - 1));
    }
    if (hasReply && m_knobs.bBadMarker)
        answer[link::kReplyOffset] = 'X';
    if (hasReply && m_knobs.bBadCheckByte) {
        // Flipping all bits is sure to change the byte; when data follows the reply, the last byte
        // of the answer is spoiled too.
        answer[link::kReplyCheckOffset] ^= 0xFF;
        if (answer.size() > link::kAnswerDataOffset)
            answer.back() ^= 0xFF;
    }
    // Cut last, because the steps above index into the full answer. Zero, or a length not below
    // the present one, leaves it whole.
    if (m_knobs.nShortAnswer > 0 && size_t(m_knobs.nShortAnswer) < answer.size())
        answer.resize(size_t(m_knobs.nShortAnswer));
}

} // namespace nubo::prnlink
