#pragma once

// The lock that makes one connection at a time the owner of the request and answer files of a work
// folder. A connection takes it before its first exchange and gives it up after its files are removed,
// so that two programs of the same user never mix their requests or delete each other's files. The lock
// is an advisory lock on an empty file beside the exchange files; the system drops it when the holder
// ends, however it ends, so a stale lock file never keeps anyone out.

#include "app/CGxFile.h"

#include <chrono>
#include <string>

namespace nubo {

class CExchangeLock {
public:
    static constexpr const char *kLockFileName = "ORBELDATA.LCK";

    enum Result {
        Held,   // the lock is this object's
        Busy,   // another holder kept it for the whole wait
        Failed, // the lock file cannot be opened (no work folder, not a plain file, no access)
    };

    // Takes the lock of the exchange files in workDir, trying again while another holder has it until
    // `wait` has passed. Taking a lock this object already holds answers Held at once.
    Result Acquire(const std::string &workDir, std::chrono::milliseconds wait);
    // Gives the lock up; nothing when it is not held.
    void Release() { m_file.Close(); }
    bool IsHeld() const { return m_file.IsOpen(); }

private:
    CGxFile m_file;
};

} // namespace nubo
