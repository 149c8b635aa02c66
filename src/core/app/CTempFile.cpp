#include "app/CTempFile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr int kNameAttempts = 64;
constexpr size_t kSuffixLength = 6;
constexpr char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomSuffix()
{
    std::random_device device;
    uint64_t bits = (uint64_t{device()} << 32) | device();
    std::string suffix(kSuffixLength, 'x');
    for (char &c : suffix) {
        c = kSuffixChars[bits % (sizeof(kSuffixChars) - 1)];
        bits /= sizeof(kSuffixChars) - 1;
    }
    return suffix;
}

std::string OwnPrefix(CTempFile::Kind kind)
{
    const char *prefix = kind == CTempFile::Kind::KeptOnFailure ? CTempFile::kKeptPrefix : CTempFile::kPrefix;
    return std::string(prefix) + std::to_string(geteuid()) + "-" + std::to_string(getpid()) + "-";
}

// A write lock on the whole file, held by the open file description: it goes when the descriptor is
// closed or the process dies. It is a lock of its own kind, apart from the flock with which a writer
// may open the same file for exclusive use.
bool LockWhole(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do {
        rc = fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool AllDigits(const std::string &text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Removes folder/name when it is a regular file of this user, older than the stale age and locked by
// nobody. The lock is held while the name is unlinked, and the name must still be the file locked.
bool RemoveIfStale(int folderFd, const std::string &name, time_t now)
{
    const int fd = openat(folderFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st {};
    struct stat named {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        now - st.st_mtime >= CTempFile::kStaleAge && LockWhole(fd) &&
        fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
        named.st_dev == st.st_dev)
        removed = unlinkat(folderFd, name.c_str(), 0) == 0;
    close(fd);
    return removed;
}

} // namespace

CTempFile::~CTempFile()
{
    Remove();
}

int CTempFile::Create(const std::string &folder, mode_t mode, Kind kind)
{
    Remove();
    const std::string prefix = (folder == "/" ? std::string() : folder) + "/" + OwnPrefix(kind);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = prefix + RandomSuffix();
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST)
                return errno;
            continue;
        }
        if (!LockWhole(fd)) {
            const int err = errno;
            unlink(candidate.c_str());
            close(fd);
            return err;
        }
        m_strPath = candidate;
        m_fd = fd;
        return 0;
    }
    return EEXIST;
}

int CTempFile::CreateInTempFolder()
{
    return Create(TempFolder(), 0600);
}

void CTempFile::Release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_strPath.clear();
}

void CTempFile::Remove()
{
    if (!m_strPath.empty())
        unlink(m_strPath.c_str());
    Release();
}

std::string CTempFile::TempFolder()
{
    const char *base = std::getenv("TMPDIR");
    std::string folder = (base && *base) ? base : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool CTempFile::IsTempName(const std::string &name, uid_t user)
{
    const std::string own = std::string(kPrefix) + std::to_string(user) + "-";
    if (name.rfind(own, 0) != 0)
        return false;
    const std::string rest = name.substr(own.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || !AllDigits(rest.substr(0, dash)))
        return false;
    const std::string suffix = rest.substr(dash + 1);
    return suffix.size() == kSuffixLength && suffix.find_first_not_of(kSuffixChars) == std::string::npos;
}

int CTempFile::RemoveStale(const std::string &folder)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    const time_t now = time(nullptr);
    const uid_t user = geteuid();
    int removed = 0;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsTempName(name, user) && RemoveIfStale(dirfd(dir), name, now))
            ++removed;
    }
    closedir(dir);
    return removed;
}

} // namespace nubo
