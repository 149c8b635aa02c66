#pragma once

// How an emulated printer behaves, from <state folder>/<printer name>.ini. Every key is optional:
//
//   [Printer]
//   MemorySize=131072     ; bytes of registration memory; a write beyond it answers "memory full"
//   Status=2              ; what CheckConnectA reports: 2 ready, 1 printing, 16 cutter, 17 motor,
//                         ; 18 head too hot; 0 = switched off (the call fails)
//   GlyphSizes=-1         ; glyph size mask the printer takes; a glyph with another size is refused
//   Relaxed=0             ; 1: kinder than a device, for tests that need it: data the printer's model
//                         ; lacks is taken, and deleting an empty slot answers success
//   ExchangeDelayMs=0     ; each SoftSetDataA answers only after this many milliseconds (0..60000),
//                         ; as a slow device or connection does
//
//   [Fault]               ; faults injected on one exchange of a session
//   Exchange=0            ; which exchange (1 = the first SoftSetDataA after SoftStartA); 0 = every one
//   AnswerStatus=0        ; nonzero: the answer carries this status word
//   ResultA=-1            ; 0..255: result byte A of the reply record is forced to this value
//   BadCheckByte=0        ; 1: the check bytes of the answer are wrong
//   BadMarker=0           ; 1: the "RV;" marker of the answer is wrong
//   ShortAnswer=0         ; n > 0: the answer is cut to its first n bytes
//   SoftStartFails=0      ; 1: SoftStartA fails
//
// Without Relaxed the printer answers as a device does: deleting an empty slot is refused (255), and a
// write of what its model lacks is refused as not supported (254): glyph sizes outside the model's mask,
// and for a VX420 file data with values outside its ranges and glyph blocks other than its five sizes.
// The model comes from the printer's driver name and printers.ini (PrinterModel.h).
//
// A fault that refuses the request (AnswerStatus, ResultA 254 or 255) leaves the memory unchanged.

#include <cstdint>
#include <string>

namespace nubo::prnlink {

class CPrinterKnobs {
public:
    static constexpr int64_t kDefaultMemorySize = 131072;

    // Reads the file; a missing or unreadable file leaves every default.
    void Load(const std::string &path);

    int64_t nMemorySize = kDefaultMemorySize;
    int32_t nStatus = 2;
    int32_t nGlyphSizes = -1;
    bool bRelaxed = false;
    int32_t nExchangeDelayMs = 0;

    int nFaultExchange = 0;
    int32_t nAnswerStatus = 0;
    int nResultA = -1;
    bool bBadCheckByte = false;
    bool bBadMarker = false;
    int nShortAnswer = 0;
    bool bSoftStartFails = false;

    // True when the fault settings apply to this exchange number.
    bool FaultApplies(int exchange) const;
    // True when any fault other than SoftStartFails is set.
    bool HasExchangeFault() const;
};

} // namespace nubo::prnlink
