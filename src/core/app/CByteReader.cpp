/*
 * Builds integers from single bytes by shifting, lowest byte first, so neither the host's byte
 * order nor alignment matters. A failed read sets a mark that no later read clears, while the
 * writers work on a plain vector and keep no state.
 */
#include "app/CByteReader.h"

namespace nubo {

bool CByteReader::Has(size_t offset, size_t length) const
{
    // Subtracting after the first test cannot wrap, as offset + length could: with 10 bytes,
    // offset 8 and length 4 compare 4 with 2 and fail.
    return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
}

uint8_t CByteReader::U8(size_t offset)
{
    if (!Has(offset, 1)) {
        m_bOk = false;
        return 0;
    }
    return m_bytes[offset];
}

uint16_t CByteReader::U16(size_t offset)
{
    if (!Has(offset, 2)) {
        m_bOk = false;
        return 0;
    }
    return uint16_t(m_bytes[offset] | m_bytes[offset + 1] << 8);
}

uint32_t CByteReader::U32(size_t offset)
{
    if (!Has(offset, 4)) {
        m_bOk = false;
        return 0;
    }
    // Each byte is widened before its shift, since 0x80 << 24 would overflow a signed int.
    return uint32_t(m_bytes[offset]) | uint32_t(m_bytes[offset + 1]) << 8 |
           uint32_t(m_bytes[offset + 2]) << 16 | uint32_t(m_bytes[offset + 3]) << 24;
}

uint64_t CByteReader::U64(size_t offset)
{
    const uint64_t low = U32(offset);
    const uint64_t high = U32(offset + 4);
    return low | high << 32;
}

void PutU8(std::vector<uint8_t> &out, uint8_t value)
{
    out.push_back(value);
}

void PutU16(std::vector<uint8_t> &out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t> &out, uint32_t value)
{
    // Low half first: 0x12345678 appends 78 56 34 12.
    PutU16(out, uint16_t(value));
    PutU16(out, uint16_t(value >> 16));
}

void PutU64(std::vector<uint8_t> &out, uint64_t value)
{
    PutU32(out, uint32_t(value));
    PutU32(out, uint32_t(value >> 32));
}

bool SetU16(std::vector<uint8_t> &out, size_t offset, uint16_t value)
{
    if (offset > out.size() || out.size() - offset < 2)
        return false;
    out[offset] = uint8_t(value);
    out[offset + 1] = uint8_t(value >> 8);
    return true;
}

bool SetU32(std::vector<uint8_t> &out, size_t offset, uint32_t value)
{
    // Checking all four bytes here prevents a half-written value.
    if (offset > out.size() || out.size() - offset < 4)
        return false;
    return SetU16(out, offset, uint16_t(value)) && SetU16(out, offset + 2, uint16_t(value >> 16));
}

} // namespace nubo
