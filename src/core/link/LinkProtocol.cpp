/*
 * Builds the byte sequences of the printer protocol and converts its four-byte status. Data blocks
 * and reply records end in a check byte, the SumBytes result over the bytes before it.
 */
#include "LinkProtocol.h"

#include "CPrinterCommand.h"

#include <algorithm>

namespace nubo::link {

uint8_t SumBytes(PayloadView bytes)
{
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // Only the low 8 bits are kept: FF and 02 add up to 257 and give 1.
    return uint8_t(sum & 0xFF);
}

Bytes BuildCommandRequest(const CPrinterCommand &command)
{
    Bytes out(kHeaderSize, 0);
    const auto record = command.Record();
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

Bytes BuildDataBlock(PayloadView data)
{
    Bytes out(data.size() + kDataBlockOverhead, 0);
    for (size_t i = 0; i < kDataMarker.size(); ++i)
        out[i] = uint8_t(kDataMarker[i]);
    std::copy(data.begin(), data.end(), out.begin() + std::ptrdiff_t(kDataMarker.size()));
    out[out.size() - 2] = kDataEnd;
    // Computed last, once marker, data and end byte are in place, and without its own position.
    out.back() = SumBytes(PayloadView(out).first(out.size() - 1));
    return out;
}

Bytes BuildReplyRecord(uint8_t a, uint8_t b)
{
    Bytes out(kReplySize, 0);
    for (size_t i = 0; i < kReplyMarker.size(); ++i)
        out[i] = uint8_t(kReplyMarker[i]);
    out[kResultAOffset - kReplyOffset] = a;
    out[kResultBOffset - kReplyOffset] = b;
    out.back() = SumBytes(PayloadView(out).first(kReplySize - 1));
    return out;
}

int32_t ReadStatus(PayloadView answer)
{
    // Lowest byte first: 10 00 00 00 reads as 16. The caller must pass at least four bytes.
    const uint32_t v = uint32_t(answer[0]) | uint32_t(answer[1]) << 8 | uint32_t(answer[2]) << 16 |
                       uint32_t(answer[3]) << 24;
    return int32_t(v);
}

void PutStatus(Bytes &answer, int32_t status)
{
    // A shorter answer is padded with zeros; a longer one keeps what follows the fourth byte.
    if (answer.size() < 4)
        answer.resize(4, 0);
    const uint32_t v = uint32_t(status);
    for (size_t i = 0; i < 4; ++i)
        answer[i] = uint8_t((v >> (8 * i)) & 0xFF);
}

} // namespace nubo::link
