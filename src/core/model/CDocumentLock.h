#pragma once

// The lock file that tells others a document is open: a small hidden file beside the document,
// ".~lock.<name>#", holding the user, the host, the process and the time it was opened, as lines of
// plain text ("user=…", "host=…", "pid=…", "time=…"). It is written to a staging name and renamed into
// place, and removed again when the document is closed, as long as it is still this program's.
//
// A lock file is outside input (another program or another PC wrote it): it is read only when it is a
// small regular file, every field is checked and bounded, and nothing in it is used as a path.

#include <cstdint>
#include <optional>
#include <string>

namespace nubo {

struct LockOwner {
    std::string user;
    std::string host;
    int64_t pid = 0;
    std::string time; // as written, "YYYY-MM-DD HH:MM"
};

class CDocumentLock {
public:
    // Who holds a document, seen from this program.
    enum class Holder {
        None,  // no lock, or one that is damaged
        Self,  // this very process
        Stale, // a process of this host and user that is gone
        Other, // another user or host, or a live process of this host
    };

    CDocumentLock() = default;
    ~CDocumentLock() { Release(); }
    CDocumentLock(const CDocumentLock &) = delete;
    CDocumentLock &operator=(const CDocumentLock &) = delete;

    // The lock file's path for a document.
    static std::string LockPathOf(const std::string &document);
    // This process as a lock names it, opened now.
    static LockOwner Self();
    // The owner named by the lock beside document; none when there is no lock or it is damaged.
    static std::optional<LockOwner> ReadOwner(const std::string &document);
    // The lock's text for an owner; the parse of such a text (none when it is damaged).
    static std::string Format(const LockOwner &owner);
    static std::optional<LockOwner> Parse(const std::string &text);
    // Who holds the document whose lock names owner.
    static Holder Classify(const std::optional<LockOwner> &owner, const LockOwner &self);
    // True when a lock file lies beside document that this program may not replace: one of another
    // user, host or live process, or one it cannot read (another program's, or damaged) and so cannot
    // prove stale.
    static bool HeldByOthers(const std::string &document);

    // Writes this process's lock beside document (releasing the one held before). False when the
    // folder takes no lock, or another's lock lies there (HeldByOthers), which is left as it is: the
    // document is then simply not locked by this program.
    bool Take(const std::string &document);
    // Removes the lock when it is still this process's; does nothing without one.
    void Release();
    // The document locked, empty when none.
    const std::string &Document() const { return m_strDocument; }

private:
    std::string m_strDocument;
    LockOwner m_owner;
};

} // namespace nubo
