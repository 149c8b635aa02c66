#include "CPrinterKnobs.h"

#include "app/IniFile.h"

#include <algorithm>

namespace nubo::prnlink {

namespace {

constexpr const char *kPrinter = "Printer";
constexpr const char *kFault = "Fault";
constexpr int32_t kMaxExchangeDelayMs = 60000;

} // namespace

void CPrinterKnobs::Load(const std::string &path)
{
    IniFile ini;
    if (!ini.Load(path))
        return;
    nMemorySize = ini.GetInt(kPrinter, "MemorySize", int32_t(kDefaultMemorySize));
    nStatus = ini.GetInt(kPrinter, "Status", nStatus);
    nGlyphSizes = ini.GetInt(kPrinter, "GlyphSizes", nGlyphSizes);
    bRelaxed = ini.GetInt(kPrinter, "Relaxed", 0) != 0;
    nExchangeDelayMs =
        std::clamp(ini.GetInt(kPrinter, "ExchangeDelayMs", 0), int32_t(0), kMaxExchangeDelayMs);

    nFaultExchange = ini.GetInt(kFault, "Exchange", 0);
    nAnswerStatus = ini.GetInt(kFault, "AnswerStatus", 0);
    nResultA = ini.GetInt(kFault, "ResultA", -1);
    bBadCheckByte = ini.GetInt(kFault, "BadCheckByte", 0) != 0;
    bBadMarker = ini.GetInt(kFault, "BadMarker", 0) != 0;
    nShortAnswer = ini.GetInt(kFault, "ShortAnswer", 0);
    bSoftStartFails = ini.GetInt(kFault, "SoftStartFails", 0) != 0;
}

bool CPrinterKnobs::HasExchangeFault() const
{
    // ResultA counts from 0 to 255 because 0 is itself a value to force; -1 or, say, 256 leaves it
    // off. bSoftStartFails stays out, as it concerns no exchange.
    return nAnswerStatus != 0 || (nResultA >= 0 && nResultA <= 255) || bBadCheckByte || bBadMarker ||
           nShortAnswer > 0;
}

bool CPrinterKnobs::FaultApplies(int exchange) const
{
    // With nFaultExchange 2, exchange 2 is hit while 1 and 3 pass; with 0 the number does not
    // matter.
    return HasExchangeFault() && (nFaultExchange == 0 || nFaultExchange == exchange);
}

} // namespace nubo::prnlink
