#include "CSharedInstanceLock.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace nubo {

namespace {

// Opening never waits (not even on a pipe put in the file's place) and never follows a link.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kEveryoneWrites = 0666;
// Longest record read back: "<user id> <process id>" and its line end.
constexpr size_t kRecordMax = 48;

// Reads a decimal number that ends with the given character; the position after that character, or
// null when the text holds no such number.
const char *ReadNumber(const char *begin, const char *end, char terminator, long long &value)
{
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin || stop == end || *stop != terminator)
        return nullptr;
    return stop + 1;
}

} // namespace

CSharedInstanceLock::CSharedInstanceLock(std::string path) : m_strPath(std::move(path)) {}

CSharedInstanceLock::~CSharedInstanceLock()
{
    if (m_nFd < 0)
        return;
    // The record is emptied before the lock goes, so that it never names a copy that has ended.
    if (m_bRecorded) {
        [[maybe_unused]] const int emptied = ::ftruncate(m_nFd, 0);
    }
    ::close(m_nFd);
}

int CSharedInstanceLock::OpenFile(bool &writable) const
{
    const char *path = m_strPath.c_str();
    for (int attempt = 0; attempt < 3; ++attempt) {
        writable = true;
        int fd = ::open(path, O_RDWR | kOpenFlags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kEveryoneWrites);
            if (fd < 0 && errno == EEXIST)
                continue; // another start made it just now: open that one
            if (fd >= 0) {
                [[maybe_unused]] const int modeSet = ::fchmod(fd, kEveryoneWrites); // past the umask
            }
        }
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            // A file this user may not write still serves to hold the lock and to read the record.
            writable = false;
            fd = ::open(path, O_RDONLY | kOpenFlags);
        }
        return fd;
    }
    return -1;
}

CSharedInstanceLock::Result CSharedInstanceLock::Take()
{
    if (m_nFd >= 0)
        return Taken;
    m_nHolder = -1;
    bool writable = false;
    const int fd = OpenFile(writable);
    if (fd < 0)
        return Unusable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held)
            m_nHolder = ReadHolder(fd, st.st_uid);
        ::close(fd);
        return held ? Held : Unusable;
    }
    m_nFd = fd;
    if (writable)
        Record(fd);
    // A file of this user's that an older copy made for the owner only is opened up for the others.
    if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kEveryoneWrites) {
        [[maybe_unused]] const int modeSet = ::fchmod(fd, kEveryoneWrites);
    }
    return Taken;
}

void CSharedInstanceLock::Record(int fd)
{
    const std::string record = std::to_string(static_cast<unsigned long long>(::getuid())) + " " +
                               std::to_string(static_cast<long long>(::getpid())) + "\n";
    m_bRecorded = ::ftruncate(fd, 0) == 0 &&
                  ::pwrite(fd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size());
}

long long CSharedInstanceLock::ReadHolder(int fd, uid_t owner)
{
    char buffer[kRecordMax];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return -1;
    const char *end = buffer + n;
    long long uid = -1;
    long long pid = -1;
    const char *next = ReadNumber(buffer, end, ' ', uid);
    if (!next || !ReadNumber(next, end, '\n', pid) || uid < 0 || pid <= 0)
        return -1;
    // Every user may write the file: only its owner's word about itself is taken.
    if (uid != static_cast<long long>(owner))
        return -1;
    if (uid == static_cast<long long>(::getuid()) && !RunsAs(pid, uid))
        return -1; // this user's copy that wrote it has ended: another user's copy holds the lock now
    return uid;
}

bool CSharedInstanceLock::RunsAs(long long pid, long long uid)
{
    // The real user id of a running process, from the "Uid:" line of its status.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) == 0) {
            long long real = -1;
            const char *begin = line.c_str() + 4;
            while (*begin == '\t' || *begin == ' ')
                ++begin;
            return ReadNumber(begin, line.c_str() + line.size(), '\t', real) && real == uid;
        }
    }
    return false;
}

} // namespace nubo
