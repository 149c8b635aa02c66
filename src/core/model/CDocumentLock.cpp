/*
 * Takes, judges and removes the lock beside a document. Take drops the lock held before, asks
 * HeldByOthers, then writes its own text under a staging name and renames it into place.
 * HeldByOthers reads the owner from the file and has Classify compare it with this process. The
 * object remembers the document and the owner it wrote, and Release deletes the file only while it
 * still names that owner.
 */
#include "CDocumentLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/CGxFile.h"
#include "app/PathParts.h"
#include "app/WriteAll.h"

namespace nubo {

namespace {

constexpr uint64_t kMaxLockBytes = 4096;
constexpr size_t kMaxFieldBytes = 256;

// A field may hold any text but control characters, and not too much of it.
bool FieldIsSound(const std::string &value)
{
    if (value.empty() || value.size() > kMaxFieldBytes)
        return false;
    for (const char c : value) {
        // Compared as unsigned, because a signed char would make the bytes of a UTF-8 name
        // negative and have them rejected as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

// Ten digits at most keep the sum far from overflowing int64_t; the range check then leaves what a
// positive 32-bit process number can hold. Zero must not get through, since kill would take it for
// the caller's whole process group.
std::optional<int64_t> ParsePid(const std::string &text)
{
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value <= 0 || value > 0x7FFFFFFF)
        return std::nullopt;
    return value;
}

std::string UserName()
{
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    // An account without a name is identified by its number, so the user field is not left empty,
    // which Parse would reject.
    return std::to_string(::getuid());
}

std::string HostName()
{
    // The zeroed buffer and the byte held back keep the name terminated even when gethostname cuts
    // it short.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

// Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but may not
// be signalled, so it counts as alive.
bool ProcessIsAlive(int64_t pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The time is left out: user, host and process number decide whose lock it is.
bool SameHolder(const LockOwner &a, const LockOwner &b)
{
    return a.user == b.user && a.host == b.host && a.pid == b.pid;
}

} // namespace

std::string CDocumentLock::LockPathOf(const std::string &document)
{
    const std::string folder = FolderOf(document);
    const std::string name = ".~lock." + FileNameOf(document) + "#";
    // A document without a folder gets a relative lock path; adding the slash regardless would
    // point to the root directory.
    return folder.empty() ? name : folder + "/" + name;
}

LockOwner CDocumentLock::Self()
{
    LockOwner self;
    self.user = UserName();
    self.host = HostName();
    self.pid = static_cast<int64_t>(::getpid());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&now, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) > 0)
        self.time = text;
    else
        self.time = "-";
    return self;
}

std::string CDocumentLock::Format(const LockOwner &owner)
{
    return "user=" + owner.user + "\nhost=" + owner.host + "\npid=" + std::to_string(owner.pid) +
           "\ntime=" + owner.time + "\n";
}

// Lines without "=" and unknown keys are skipped, but a bad value for a known key rejects the
// whole text. When a key is repeated, the last value counts. User, host and pid are required; a
// missing time becomes "-".
std::optional<LockOwner> CDocumentLock::Parse(const std::string &text)
{
    if (text.size() > kMaxLockBytes)
        return std::nullopt;
    LockOwner owner;
    bool havePid = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "pid") {
            const auto pid = ParsePid(value);
            if (!pid)
                return std::nullopt;
            owner.pid = *pid;
            havePid = true;
            continue;
        }
        std::string *field = key == "user"   ? &owner.user
                             : key == "host" ? &owner.host
                             : key == "time" ? &owner.time
                                             : nullptr;
        if (!field)
            continue;
        if (!FieldIsSound(value))
            return std::nullopt;
        *field = value;
    }
    if (!havePid || owner.user.empty() || owner.host.empty())
        return std::nullopt;
    if (owner.time.empty())
        owner.time = "-";
    return owner;
}

std::optional<LockOwner> CDocumentLock::ReadOwner(const std::string &document)
{
    const int fd = OpenInputFile(LockPathOf(document), kMaxLockBytes);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is applied to the bytes actually read as well, so the text stays bounded even
        // if the file grows meanwhile.
        if (n <= 0 || text.size() + static_cast<size_t>(n) > kMaxLockBytes)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return Parse(text);
}

CDocumentLock::Holder CDocumentLock::Classify(const std::optional<LockOwner> &owner, const LockOwner &self)
{
    if (!owner)
        return Holder::None;
    // User and host come first because a process number means something only on its own host; a
    // lock from elsewhere is never tested with kill.
    if (owner->user != self.user || owner->host != self.host)
        return Holder::Other;
    if (owner->pid == self.pid)
        return Holder::Self;
    return ProcessIsAlive(owner->pid) ? Holder::Other : Holder::Stale;
}

bool CDocumentLock::HeldByOthers(const std::string &document)
{
    // lstat does not follow links, so even a dangling symbolic link under the lock's name counts
    // as something lying there.
    struct stat st {};
    if (::lstat(LockPathOf(document).c_str(), &st) != 0)
        return false;
    const Holder holder = Classify(ReadOwner(document), Self());
    // Holder::None also counts as held: an entry was just seen, so a missing owner means that it
    // could not be read.
    return holder != Holder::Self && holder != Holder::Stale;
}

bool CDocumentLock::Take(const std::string &document)
{
    Release();
    if (HeldByOthers(document))
        return false;
    const LockOwner self = Self();
    const std::string target = LockPathOf(document);
    const std::string staging = target + "." + std::to_string(self.pid) + ".new";
    // O_EXCL refuses a staging name that already exists, so no existing file is overwritten and
    // the unlink below removes only a file created here.
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string text = Format(self);
    const bool written = WriteAll(fd, text.data(), text.size());
    // Closing is checked too, since some file systems report a failed write only then.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(staging.c_str(), target.c_str()) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    m_strDocument = document;
    m_owner = self;
    return true;
}

void CDocumentLock::Release()
{
    if (m_strDocument.empty())
        return;
    // The file is read again because another program may have replaced the lock since Take.
    const std::optional<LockOwner> now = ReadOwner(m_strDocument);
    if (now && SameHolder(*now, m_owner))
        ::unlink(LockPathOf(m_strDocument).c_str());
    m_strDocument.clear();
}

} // namespace nubo
