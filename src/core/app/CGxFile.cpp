#include "app/CGxFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nubo {

uint32_t FileErrorCauseFromErrno(int err)
{
    switch (err) {
    case 0:
        return FILEERR_NONE;
    case ENOENT:
        return FILEERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: // also what a refused symbolic link gives with modeNoFollow
        return FILEERR_BAD_PATH;
    case EMFILE:
    case ENFILE:
        return FILEERR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return FILEERR_ACCESS_DENIED;
    case EBADF:
        return FILEERR_INVALID_FILE;
    case EMLINK: // the folder holds as many entries as it can
        return FILEERR_DIRECTORY_FULL;
    case ESPIPE:
        return FILEERR_BAD_SEEK;
    case EIO:
        return FILEERR_HARD_IO;
    case EWOULDBLOCK: // a lock held through another open of the same file
        return FILEERR_SHARING_VIOLATION;
    case ENOLCK:
        return FILEERR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FILEERR_DISK_FULL;
    default:
        return FILEERR_GENERIC;
    }
}

namespace {

// A failure whose errno was lost must still be a failure: never record "none" for it.
uint32_t FailureCause(int err)
{
    uint32_t cause = FileErrorCauseFromErrno(err);
    return cause == FILEERR_NONE ? FILEERR_GENERIC : cause;
}

int AccessFlags(unsigned flags)
{
    if (flags & CGxFile::modeReadWrite)
        return O_RDWR;
    if (flags & CGxFile::modeWrite)
        return O_WRONLY;
    return O_RDONLY;
}

// On Linux the descriptor is released by close() even when a signal interrupts it, so it is never
// closed twice.
void CloseDescriptor(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

CGxFile::CGxFile() = default;

CGxFile::~CGxFile()
{
    // The buffer goes without a flush, as the file closes: a writer ends with EndBuffering and checks it.
    m_pBuffer.reset();
    Close();
}

bool CGxFile::OnFileError(uint32_t cause)
{
    m_nLastError = cause;
    return cause == FILEERR_NONE;
}

uint32_t CGxFile::GetLastFileError() const
{
    return m_nLastError;
}

bool CGxFile::OpenFile(const std::string &path, unsigned flags)
{
    if (m_fd >= 0)
        return OnFileError(FILEERR_GENERIC); // one object holds one open file at a time
    if (path.empty() || path.find('\0') != std::string::npos)
        return OnFileError(FILEERR_BAD_PATH);

    const bool create = (flags & modeCreate) != 0;
    const bool exclusive = (flags & shareExclusive) != 0;
    int oflags = AccessFlags(flags) | O_CLOEXEC | O_NONBLOCK;
    if (create) {
        oflags |= O_CREAT;
        // With a lock the file is emptied only once the lock is held, so that a file in use by
        // another open is never cut short.
        if (!exclusive)
            oflags |= O_TRUNC;
    }
    if (flags & modeNoFollow)
        oflags |= O_NOFOLLOW;
    const mode_t createMode = (flags & modePrivate) ? 0600 : 0666;
    const bool regularOnly = (flags & modeRegularOnly) != 0;
    // Opening a device can act on it (a tape rewinds, a terminal hangs up): such a path is turned away
    // before it is opened, and what was opened is looked at again below.
    struct stat named {};
    if (regularOnly && ::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        return OnFileError(FILEERR_ACCESS_DENIED);

    int fd;
    do {
        fd = ::open(path.c_str(), oflags, createMode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return OnFileError(FailureCause(errno));

    uint32_t cause = FILEERR_NONE;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        cause = FailureCause(errno);
    else if (S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode)))
        cause = FILEERR_ACCESS_DENIED; // a folder is not a file to read or write
    if (cause == FILEERR_NONE && exclusive) {
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0)
            cause = errno == EWOULDBLOCK ? FILEERR_SHARING_VIOLATION : FailureCause(errno);
    }
    if (cause == FILEERR_NONE && create && exclusive && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
        cause = FailureCause(errno);
    // The file was opened without waiting (a pipe would otherwise block the open); reads and writes
    // wait. A regular file never makes them wait, so it keeps the flag.
    if (cause == FILEERR_NONE && !S_ISREG(st.st_mode)) {
        int fl = ::fcntl(fd, F_GETFL);
        if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
            cause = FailureCause(errno);
    }
    if (cause == FILEERR_NONE && (flags & modePrivate) && create && S_ISREG(st.st_mode) &&
        (st.st_mode & 077) != 0) {
        // An existing file that is reused keeps no access for others either.
        if (::fchmod(fd, 0600) != 0)
            cause = FailureCause(errno);
    }
    if (cause != FILEERR_NONE) {
        CloseDescriptor(fd);
        return OnFileError(cause);
    }
    m_fd = fd;
    return true;
}

uint32_t CGxFile::ReadBytes(void *buffer, uint32_t count)
{
    if (m_fd < 0) {
        OnFileError(FILEERR_INVALID_FILE);
        return 0;
    }
    auto *out = static_cast<uint8_t *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            OnFileError(FailureCause(errno));
            return 0;
        }
        if (n == 0)
            break; // end of file
        done += static_cast<uint32_t>(n);
    }
    return done;
}

int CGxFile::WriteBytes(const void *buffer, uint32_t count)
{
    if (m_fd < 0)
        return OnFileError(FILEERR_INVALID_FILE);
    const auto *in = static_cast<const uint8_t *>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return OnFileError(FailureCause(errno));
        }
        if (n == 0)
            return OnFileError(FILEERR_DISK_FULL); // the system took nothing and said nothing
        done += static_cast<uint32_t>(n);
    }
    return 1;
}

bool CGxFile::WriteAll(std::span<const uint8_t> bytes)
{
    constexpr size_t kLargestPiece = std::numeric_limits<uint32_t>::max();
    // One call even for no bytes, so that a file that is not open still reports it.
    do {
        const size_t piece = std::min(bytes.size(), kLargestPiece);
        if (WriteBytes(bytes.data(), uint32_t(piece)) != 1)
            return false;
        bytes = bytes.subspan(piece);
    } while (!bytes.empty());
    return true;
}

int CGxFile::SeekTo(int64_t offset, SeekOrigin origin)
{
    if (m_fd < 0)
        return OnFileError(FILEERR_INVALID_FILE);
    int whence = origin == begin ? SEEK_SET : origin == current ? SEEK_CUR : SEEK_END;
    if (::lseek(m_fd, static_cast<off_t>(offset), whence) < 0)
        return OnFileError(errno == EINVAL ? FILEERR_BAD_SEEK : FailureCause(errno));
    return 1;
}

int CGxFile::SeekToStart()
{
    return SeekTo(0, begin);
}

int CGxFile::SeekToFinish()
{
    return SeekTo(0, end);
}

int CGxFile::GetFileLength(uint32_t &length)
{
    length = 0;
    if (m_fd < 0)
        return OnFileError(FILEERR_INVALID_FILE);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return OnFileError(FailureCause(errno));
    // A length that does not fit is a failure, not a wrong, shortened number.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > std::numeric_limits<uint32_t>::max())
        return OnFileError(FILEERR_GENERIC);
    length = static_cast<uint32_t>(st.st_size);
    return 1;
}

int CGxFile::BeginBuffering(bool writing)
{
    if (m_pBuffer)
        return 0;
    m_pBuffer.reset(new (std::nothrow) uint8_t[kBufferSize]());
    if (!m_pBuffer)
        return 0;
    m_bWriteMode = writing ? 1 : 0;
    m_nCount = 0;
    m_nPos = 0;
    return 1;
}

int CGxFile::GetByte()
{
    if (!m_pBuffer || m_bWriteMode) {
        m_nLastError = FILEERR_GENERIC;
        return -1;
    }
    if (m_nPos >= m_nCount) {
        m_nCount = ReadBytes(m_pBuffer.get(), kBufferSize);
        if (m_nCount == 0)
            return -1;
        m_nPos = 0;
    }
    return m_pBuffer[m_nPos++];
}

int CGxFile::PutByte(uint8_t byte)
{
    if (!m_pBuffer || !m_bWriteMode) {
        m_nLastError = FILEERR_GENERIC;
        return 0;
    }
    if (m_nCount == kBufferSize) {
        if (!WriteBytes(m_pBuffer.get(), m_nCount))
            return 0;
        m_nCount = 0;
    }
    m_pBuffer[m_nCount++] = byte;
    return 1;
}

int CGxFile::FlushBuffer()
{
    if (!m_pBuffer) {
        m_nLastError = FILEERR_GENERIC;
        return 0;
    }
    if (m_bWriteMode) {
        if (m_nCount > 0 && !WriteBytes(m_pBuffer.get(), m_nCount))
            return 0;
    } else if (m_nPos < m_nCount) {
        // Hand the bytes not yet consumed back to the file.
        if (!SeekTo(-static_cast<int64_t>(m_nCount - m_nPos), current))
            return 0;
    }
    m_nCount = 0;
    m_nPos = 0;
    return 1;
}

int CGxFile::EndBuffering()
{
    int result = FlushBuffer();
    m_pBuffer.reset();
    m_nCount = 0;
    m_nPos = 0;
    return result;
}

int CGxFile::SyncToDisk()
{
    if (m_fd < 0)
        return OnFileError(FILEERR_INVALID_FILE);
    int rc;
    do {
        rc = ::fsync(m_fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return OnFileError(FailureCause(errno));
    return 1;
}

void CGxFile::Close()
{
    CloseDescriptor(m_fd); // the lock, if any, goes with the descriptor
    m_fd = -1;
}

int CGxFile::ReleaseHandle()
{
    const int fd = m_fd;
    m_pBuffer.reset();
    m_fd = -1;
    return fd;
}

int64_t CGxFile::Position() const
{
    if (m_fd < 0)
        return -1;
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int OpenInputFile(const std::string &path, uint64_t maxBytes)
{
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::modeRegularOnly))
        return -1;
    struct stat st {};
    if (::fstat(file.Handle(), &st) != 0 || st.st_size < 0 || uint64_t(st.st_size) > maxBytes)
        return -1;
    // Reads of a regular file never wait, whatever the flag; it goes so that a stream made on the
    // descriptor sees an ordinary file.
    const int fl = ::fcntl(file.Handle(), F_GETFL);
    if (fl < 0 || ::fcntl(file.Handle(), F_SETFL, fl & ~O_NONBLOCK) != 0)
        return -1;
    return file.ReleaseHandle();
}

} // namespace nubo
