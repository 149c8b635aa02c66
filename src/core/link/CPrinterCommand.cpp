/*
 * Fills the fixed-size request record from a zeroed parameter array and keeps the check byte in
 * step, since BuildCommand is the one place that changes either.
 */
#include "CPrinterCommand.h"

namespace nubo {

CPrinterCommand::CPrinterCommand()
{
    BuildCommand(kControlKindCode, 0, 0);
}

void CPrinterCommand::BuildCommand(uint8_t kindCode, uint8_t operation, uint8_t number, uint8_t group,
                                   uint16_t length)
{
    m_params.fill(0);
    m_params[0] = kindCode;
    m_params[1] = operation;
    m_params[2] = number;
    m_params[3] = group;
    // High byte first: length 0x0123 goes out as 01 23.
    m_params[4] = uint8_t(length >> 8);
    m_params[5] = uint8_t(length & 0xFF);
    // Computed last, over the finished bytes: the control record gives 4D + 01 = 4E.
    m_check = ComputeCheck(m_params);
}

uint8_t CPrinterCommand::ComputeCheck(const std::array<uint8_t, 16> &params)
{
    unsigned sum = kMarker;
    for (size_t i = 0; i < kParamCount; ++i)
        sum += params[i];
    return uint8_t(sum & 0xFF);
}

std::array<uint8_t, CPrinterCommand::kRecordSize> CPrinterCommand::Record() const
{
    return {kEscape,     kOpenBrace,  kCountByte,  kMarker,     m_params[0], m_params[1],
            m_params[2], m_params[3], m_params[4], m_params[5], m_check,     kCloseBrace};
}

} // namespace nubo
