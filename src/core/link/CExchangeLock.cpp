/*
 * Takes a lock by holding a file open for exclusive writing, retrying until a deadline while
 * another holder has it.
 */
#include "CExchangeLock.h"

#include <thread>

namespace nubo {

namespace {

constexpr unsigned kLockFlags = CGxFile::modeCreate | CGxFile::modeWrite | CGxFile::shareExclusive |
                                CGxFile::modeNoFollow | CGxFile::modePrivate;
// How often a waiting connection looks again.
constexpr std::chrono::milliseconds kRetryInterval{5};

} // namespace

CExchangeLock::Result CExchangeLock::Acquire(const std::string &workDir, std::chrono::milliseconds wait)
{
    // Asking again while already holding the lock succeeds at once.
    if (m_file.IsOpen())
        return Held;
    if (workDir.empty())
        return Failed;
    const std::string path = workDir + "/" + kLockFileName;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (m_file.OpenFile(path, kLockFlags))
            return Held;
        // Only a sharing violation can clear by waiting; other errors end the attempt.
        if (m_file.GetLastFileError() != FILEERR_SHARING_VIOLATION)
            return Failed;
        // Checked after an attempt, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline)
            return Busy;
        std::this_thread::sleep_for(kRetryInterval);
    }
}

} // namespace nubo
