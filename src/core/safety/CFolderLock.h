#pragma once

// An exclusive lock on a folder, held from construction until the object goes: programs that change
// the files of the folder under it never interleave their changes. The lock is the folder's own
// (flock on the folder), so it needs no file of its own, and the system lets it go when a program
// ends in any way.

#include <string>

namespace nubo {

class CFolderLock {
public:
    // Waits for the lock; IsHeld() tells whether it was got (the folder may be missing).
    explicit CFolderLock(const std::string &folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock &) = delete;
    CFolderLock &operator=(const CFolderLock &) = delete;

    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace nubo
