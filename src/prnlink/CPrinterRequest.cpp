/*
 * Takes a raw request apart in a fixed order: zero header, command record, mode, then the data
 * block of a write. The first failure ends parsing, and fields set before it keep their new
 * values, so the getters count only after Parse has returned true.
 */
#include "CPrinterRequest.h"

#include "link/CPrinterCommand.h"
#include "link/LinkProtocol.h"

#include <algorithm>

namespace nubo::prnlink {

namespace {

constexpr size_t kMaxRequest = link::kRequestDataOffset + link::kMaxEntryLength + link::kDataBlockOverhead;

} // namespace

int KindFromCode(uint8_t code)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (KindCode(DATAKIND(kind)) == code)
            return kind;
    }
    return -1;
}

bool CPrinterRequest::Parse(const uint8_t *bytes, int32_t length, int32_t mode)
{
    // The signed comparison comes first: a length of -1 is turned away before the cast would make
    // it a huge size_t.
    if (!bytes || length < int32_t(link::kRequestDataOffset) || size_t(length) > kMaxRequest)
        return false;
    const PayloadView request(bytes, size_t(length));
    const PayloadView header = request.first(link::kHeaderSize);
    if (!std::all_of(header.begin(), header.end(), [](uint8_t b) { return b == 0; }))
        return false;
    if (!ParseCommand(request.subspan(link::kCommandOffset, CPrinterCommand::kRecordSize)))
        return false;
    // A read needs mode 1, the other operations mode 0. The second test is there because a write
    // with mode 2 would pass the first.
    if ((m_nOperation == PRNOP_READ) != (mode == 1) || (mode != 0 && mode != 1))
        return false;

    const PayloadView rest = request.subspan(link::kRequestDataOffset);
    if (m_nOperation != PRNOP_WRITE)
        return rest.empty();
    // The length is big-endian: bytes 1 and 4 announce 1 * 256 + 4 = 260 data bytes.
    const size_t announced =
        size_t(request[link::kCommandOffset + 8]) << 8 | request[link::kCommandOffset + 9];
    return ParseDataBlock(rest, announced);
}

bool CPrinterRequest::ParseCommand(PayloadView record)
{
    if (record[0] != CPrinterCommand::kEscape || record[1] != CPrinterCommand::kOpenBrace ||
        record[2] != CPrinterCommand::kCountByte || record[3] != CPrinterCommand::kMarker ||
        record[11] != CPrinterCommand::kCloseBrace)
        return false;
    // The record carries six parameters; the other ten enter the check as zero.
    std::array<uint8_t, 16> params{};
    std::copy(record.begin() + 4, record.begin() + 10, params.begin());
    if (CPrinterCommand::ComputeCheck(params) != record[10])
        return false;

    m_nKind = KindFromCode(params[0]);
    m_nOperation = params[1];
    m_nNumber = params[2];
    m_nGroup = params[3];
    if (m_nKind < 0 || m_nOperation > PRNOP_DELETE || m_nNumber == 0)
        return false;
    // Only a write carries a group and a length.
    return m_nOperation == PRNOP_WRITE || (params[3] == 0 && params[4] == 0 && params[5] == 0);
}

bool CPrinterRequest::ParseDataBlock(PayloadView block, size_t announced)
{
    if (block.size() != announced + link::kDataBlockOverhead)
        return false;
    if (!std::equal(link::kDataMarker.begin(), link::kDataMarker.end(), block.begin()))
        return false;
    if (block[block.size() - 2] != link::kDataEnd)
        return false;
    // The sum covers marker, data and terminator, but not the check byte itself.
    if (link::SumBytes(block.first(block.size() - 1)) != block.back())
        return false;
    // This is a view into the caller's buffer, not a copy, so Data must not be used after that
    // buffer is gone.
    m_data = block.subspan(link::kDataMarker.size(), announced);
    return true;
}

} // namespace nubo::prnlink
