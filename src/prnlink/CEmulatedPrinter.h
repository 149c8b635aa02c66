#pragma once

// One printer of the family as the printer-utility library presents it. Each call builds one of these
// for the printer named in the call; its memory and behaviour knobs live in the state folder as
// <name>.zvd and <name>.ini. A name that cannot be a single file name ("", ".", "..", anything with
// '/') is no printer: every call for it fails.

#include "CPrinterKnobs.h"
#include "model/MemoryImage.h"

#include <cstdint>
#include <string>

namespace nubo::prnlink {

class CPrinterMemory;
class CPrinterRequest;

// Answer statuses of the emulated printer (every other nonzero status comes from an injected fault).
constexpr int32_t kStatusMemoryUnreadable = 14;
constexpr int32_t kStatusBadRequest = 104;

class CEmulatedPrinter {
public:
    CEmulatedPrinter(const char *printer, std::string stateDir);

    bool IsValid() const { return m_bValid; }

    int SoftStart();
    int SoftEnd();
    int CheckConnect(int32_t *status);
    int SoftSetData(const uint8_t *request, int32_t length, int answerFd, int32_t mode);

    // True when the name can stand for a printer.
    static bool IsUsableName(const std::string &name);

private:
    // The answer to a request before any fault; `changed` tells whether the memory must be saved.
    Bytes Answer(const CPrinterRequest &request, CPrinterMemory &memory, bool &changed) const;
    Bytes AnswerFind(const CPrinterRequest &request, const MEMORYIMAGE &image) const;
    Bytes AnswerRead(const CPrinterRequest &request, const MEMORYIMAGE &image) const;
    Bytes AnswerWrite(const CPrinterRequest &request, CPrinterMemory &memory, bool &changed) const;
    Bytes AnswerDelete(const CPrinterRequest &request, MEMORYIMAGE &image, bool &changed) const;
    bool IsSupported(int kind, PayloadView data) const;
    bool FitsModel(int kind, PayloadView data) const;
    void ApplyFault(Bytes &answer) const;
    bool FaultRefuses() const;

    std::string m_strName;
    std::string m_strStateDir;
    bool m_bValid = false;
    CPrinterKnobs m_knobs;
};

} // namespace nubo::prnlink
