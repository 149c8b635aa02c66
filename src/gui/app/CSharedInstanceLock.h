#pragma once

// The lock that the copies of every user share: a file in the shared temporary folder. The copy that
// holds it writes its user id and process id into it, so that a start that finds it held can tell whose
// copy runs, and empties it again when it ends. A record left by a copy that was killed can still stand
// while a copy that may not write the file holds the lock; a record naming the reader's own user is
// therefore believed only while that process still runs as that user. Since every user may write the
// file, a record is believed only when it names the file's owner. The system drops the lock with the copy
// however it ends, so a file left behind never keeps anyone out: only a held lock keeps a start out, never
// who owns the file or what it says while nobody holds it.
//
// The file is opened without creating it first, so that a file another user left in a sticky folder
// (where the system refuses to let others create over it) still serves; a new file is made writable by
// every user, so that any later holder can record itself.

#include <string>
#include <sys/types.h>

namespace nubo {

class CSharedInstanceLock {
public:
    enum Result {
        Taken,    // this object holds the lock
        Held,     // a copy holds it; Holder() tells whose
        Unusable, // the file cannot be locked at all (no access, not a plain file, a link)
    };

    explicit CSharedInstanceLock(std::string path);
    ~CSharedInstanceLock();
    CSharedInstanceLock(const CSharedInstanceLock &) = delete;
    CSharedInstanceLock &operator=(const CSharedInstanceLock &) = delete;

    Result Take();
    // After Held: the user id of the holder, or -1 when the file names nobody that still runs, or
    // someone other than the file's owner.
    long long Holder() const { return m_nHolder; }

private:
    int OpenFile(bool &writable) const;
    void Record(int fd);
    static long long ReadHolder(int fd, uid_t owner);
    static bool RunsAs(long long pid, long long uid);

    std::string m_strPath;
    int m_nFd = -1;
    bool m_bRecorded = false;
    long long m_nHolder = -1;
};

} // namespace nubo
