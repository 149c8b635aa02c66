#pragma once

// The 12-byte command record at the start of every request to the printer:
//   1B 7B 09 'M' kind op number group lenHigh lenLow check '}'
// The check byte is 'M' plus the six parameter bytes, modulo 256.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nubo {

enum PrinterOperation : uint8_t {
    PRNOP_FIND_NEXT = 0x00,
    PRNOP_READ = 0x01,
    PRNOP_WRITE = 0x02,
    PRNOP_DELETE = 0x03,
};

class CPrinterCommand {
public:
    static constexpr size_t kRecordSize = 12;
    static constexpr size_t kParamCount = 6;
    static constexpr uint8_t kEscape = 0x1B;
    static constexpr uint8_t kOpenBrace = 0x7B;
    static constexpr uint8_t kCountByte = 0x09;
    static constexpr uint8_t kMarker = 0x4D;
    static constexpr uint8_t kCloseBrace = 0x7D;
    // Kind code of the connection-check, start and end record.
    static constexpr uint8_t kControlKindCode = 0x01;

    // A connection-check, start or end record: kind code 0x01, everything else 0.
    CPrinterCommand();

    // Refills the parameter bytes and recomputes the check byte.
    void BuildCommand(uint8_t kindCode, uint8_t operation, uint8_t number, uint8_t group = 0,
                      uint16_t length = 0);

    uint8_t CheckByte() const { return m_check; }
    const std::array<uint8_t, 16> &Params() const { return m_params; }
    std::array<uint8_t, kRecordSize> Record() const;

    // The check byte of a record with these six parameter bytes.
    static uint8_t ComputeCheck(const std::array<uint8_t, 16> &params);

private:
    std::array<uint8_t, 16> m_params{};
    uint8_t m_check = 0;
};

} // namespace nubo
