#pragma once

// Little-endian values read from and written into byte buffers with bounds checks. A read outside
// the buffer gives 0 and marks the reader as failed, so a caller checks once after a group of reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nubo {

class CByteReader {
public:
    explicit CByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    uint8_t U8(size_t offset);
    uint16_t U16(size_t offset);
    uint32_t U32(size_t offset);
    uint64_t U64(size_t offset);
    // True when [offset, offset + length) lies inside the buffer.
    bool Has(size_t offset, size_t length) const;
    bool Ok() const { return m_bOk; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    bool m_bOk = true;
};

// Appends little-endian values.
void PutU8(std::vector<uint8_t> &out, uint8_t value);
void PutU16(std::vector<uint8_t> &out, uint16_t value);
void PutU32(std::vector<uint8_t> &out, uint32_t value);
void PutU64(std::vector<uint8_t> &out, uint64_t value);
// Overwrites a little-endian value inside the buffer; false (nothing written) outside it.
bool SetU16(std::vector<uint8_t> &out, size_t offset, uint16_t value);
bool SetU32(std::vector<uint8_t> &out, size_t offset, uint32_t value);

} // namespace nubo
