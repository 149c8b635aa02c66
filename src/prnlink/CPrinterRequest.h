#pragma once

// One request as the emulated printer receives it, checked byte by byte: the zero header, the command
// record's fixed bytes and check byte, the operation and kind, the length, and for writes the data
// block's marker, terminator and check byte.

#include "model/MemoryImage.h"

#include <cstdint>

namespace nubo::prnlink {

class CPrinterRequest {
public:
    // Parses the request. False when any byte is out of place; the request is then refused whole.
    bool Parse(const uint8_t *bytes, int32_t length, int32_t mode);

    int Kind() const { return m_nKind; }
    uint8_t Operation() const { return m_nOperation; }
    uint8_t Number() const { return m_nNumber; }
    uint8_t Group() const { return m_nGroup; }
    // The entry's bytes of a write.
    PayloadView Data() const { return m_data; }

private:
    bool ParseCommand(PayloadView record);
    bool ParseDataBlock(PayloadView block, size_t announced);

    int m_nKind = -1;
    uint8_t m_nOperation = 0;
    uint8_t m_nNumber = 0;
    uint8_t m_nGroup = 0;
    PayloadView m_data;
};

// The DATAKIND of a kind code, or -1.
int KindFromCode(uint8_t code);

} // namespace nubo::prnlink
