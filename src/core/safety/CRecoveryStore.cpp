#include "CRecoveryStore.h"

#include "app/CTempFile.h"
#include "app/WriteAll.h"
#include "link/DocumentSave.h"
#include "model/CReplacementFile.h"
#include "model/ZvdFile.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr size_t kMaxRecordBytes = 16384;
constexpr char kRecordSuffix[] = ".rec";
constexpr char kLockSuffix[] = ".lock";

bool EndsWith(const std::string &name, const std::string &end)
{
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The small regular file at path, or none when it is missing, larger than the bound or unreadable.
std::optional<std::string> ReadSmallFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= off_t(kMaxRecordBytes)) {
        std::string bytes(size_t(st.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        if (done == bytes.size())
            text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// The writer's pid that starts a record's or an image's name ("<pid>-…"); 0 when there is none.
int64_t WriterOf(const std::string &name)
{
    int64_t pid = 0;
    size_t at = 0;
    while (at < name.size() && at < 12 && name[at] >= '0' && name[at] <= '9')
        pid = pid * 10 + (name[at++] - '0');
    return at > 0 && at < name.size() && name[at] == '-' ? pid : 0;
}

// Takes a write lock of the open file description on fd; false when another holds one.
bool LockDescription(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// True when the writer pid is alive: its lock file exists and is locked.
bool WriterIsAlive(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = LockDescription(fd);
    ::close(fd);
    return !free;
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "-";
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

CRecoveryStore::CRecoveryStore(std::string folder) : m_strFolder(std::move(folder)), m_nPid(::getpid()) {}

CRecoveryStore::~CRecoveryStore()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string CRecoveryStore::FolderIn(const std::string &workFolder)
{
    return workFolder + "/recovery";
}

std::string CRecoveryStore::IdOf(int pane) const
{
    return std::to_string(m_nPid) + (pane == 0 ? "-left" : "-right");
}

std::string CRecoveryStore::ImageName(int pane, uint64_t sequence) const
{
    return IdOf(pane) + "-" + std::to_string(sequence) + ".zvd";
}

bool CRecoveryStore::HoldLock()
{
    if (m_lockFd >= 0)
        return true;
    if (::mkdir(m_strFolder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const std::string path = PathOf(std::to_string(m_nPid) + kLockSuffix);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!LockDescription(fd)) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool CRecoveryStore::WriteRecord(int pane, const RecoveryRecord &record)
{
    CReplacementFile file;
    if (!file.Create(PathOf(IdOf(pane) + kRecordSuffix)))
        return false;
    const std::string text = FormatRecoveryRecord(record);
    const int fd = ::open(file.Path().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text.data(), text.size());
    const bool closed = ::close(fd) == 0;
    return written && closed && file.Commit();
}

FileResult CRecoveryStore::Keep(int pane, MEMORYIMAGE &image, int kind)
{
    if (!HoldLock())
        return errno == ENOSPC || errno == EDQUOT ? FILE_DISK_FULL : FILE_ACCESS_ERROR;
    const uint64_t sequence = m_nSequence[pane] + 1;
    RecoveryRecord record;
    record.pane = pane;
    record.path = image.strPath;
    record.untitled = image.bUntitled != 0;
    record.identity = image.identity;
    record.kind = kind;
    record.time = LocalTimeNow();
    record.pid = m_nPid;
    record.image = ImageName(pane, sequence);

    // The writer marks the image saved under the new name; the pane's image keeps what it had.
    const std::string path = image.strPath;
    const FileIdentity identity = image.identity;
    const int32_t modified = image.bModified;
    const int32_t untitled = image.bUntitled;
    const FileResult written = SaveImageFile(image, PathOf(record.image));
    record.imageSize = image.identity.Size();
    record.imageHash = image.identity.Hash();
    image.strPath = path;
    image.identity = identity;
    image.bModified = modified;
    image.bUntitled = untitled;
    if (written != FILE_OK)
        return written;
    if (!WriteRecord(pane, record)) {
        const int err = errno;
        ::unlink(PathOf(record.image).c_str());
        return err == ENOSPC || err == EDQUOT || err == EFBIG ? FILE_DISK_FULL : FILE_ACCESS_ERROR;
    }
    if (m_nSequence[pane] != 0)
        ::unlink(PathOf(ImageName(pane, m_nSequence[pane])).c_str());
    m_nSequence[pane] = sequence;
    return FILE_OK;
}

void CRecoveryStore::Remove(int pane)
{
    if (m_nSequence[pane] == 0)
        return;
    ::unlink(PathOf(IdOf(pane) + kRecordSuffix).c_str());
    ::unlink(PathOf(ImageName(pane, m_nSequence[pane])).c_str());
    m_nSequence[pane] = 0;
}

void CRecoveryStore::RemoveAll()
{
    Remove(0);
    Remove(1);
    if (m_lockFd < 0)
        return;
    ::unlink(PathOf(std::to_string(m_nPid) + kLockSuffix).c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
}

std::vector<RecoveryRecord> CRecoveryStore::ListLeft() const
{
    std::vector<RecoveryRecord> left;
    for (const std::string &name : NamesIn(m_strFolder)) {
        if (!EndsWith(name, kRecordSuffix))
            continue;
        const std::string id = name.substr(0, name.size() - (sizeof kRecordSuffix - 1));
        if (auto record = FindLeft(id))
            left.push_back(std::move(*record));
    }
    return left;
}

std::optional<RecoveryRecord> CRecoveryStore::FindLeft(const std::string &id) const
{
    const int64_t writer = WriterOf(id);
    if (writer == 0 || writer == m_nPid || id.find('/') != std::string::npos ||
        WriterIsAlive(PathOf(std::to_string(writer) + kLockSuffix)))
        return std::nullopt;
    const std::optional<std::string> text = ReadSmallFile(PathOf(id + kRecordSuffix));
    if (!text && ::access(PathOf(id + kRecordSuffix).c_str(), F_OK) != 0)
        return std::nullopt;
    std::optional<RecoveryRecord> record = text ? ParseRecoveryRecord(*text) : std::nullopt;
    if (!record || record->pid != writer || record->image.rfind(id + "-", 0) != 0 || !ImageMatches(*record)) {
        RecoveryRecord damaged;
        damaged.damaged = true;
        damaged.pid = writer;
        if (record) {
            damaged = *record;
            damaged.damaged = true;
        }
        record = damaged;
    }
    record->id = id;
    return record;
}

bool CRecoveryStore::ImageMatches(const RecoveryRecord &record) const
{
    const std::string path = PathOf(record.image);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const FileIdentity image = FileIdentity::OfOpenFile(fd, path, kZvdMaxFileSize);
    ::close(fd);
    return image.IsKnown() && image.Size() == record.imageSize && image.Hash() == record.imageHash;
}

FileResult CRecoveryStore::Restore(const std::string &id, MEMORYIMAGE &into) const
{
    const std::optional<RecoveryRecord> record = FindLeft(id);
    if (!record)
        return FILE_NOT_FOUND;
    if (record->damaged)
        return FILE_ACCESS_ERROR;
    auto scratch = std::make_unique<MEMORYIMAGE>();
    InitImage(*scratch);
    const FileResult loaded = LoadImageFile(*scratch, PathOf(record->image));
    if (loaded != FILE_OK)
        return loaded == FILE_NO_MEMORY ? loaded : FILE_ACCESS_ERROR;
    if (scratch->identity.Size() != record->imageSize || scratch->identity.Hash() != record->imageHash)
        return FILE_ACCESS_ERROR;
    scratch->strPath = record->path;
    scratch->bUntitled = record->untitled ? 1 : 0;
    scratch->identity = record->identity;
    scratch->bModified = 1;
    TakeImage(into, *scratch);
    return FILE_OK;
}

bool CRecoveryStore::Discard(const std::string &id) const
{
    if (!FindLeft(id))
        return false;
    ::unlink(PathOf(id + kRecordSuffix).c_str());
    const std::string writer = std::to_string(WriterOf(id));
    bool othersLeft = false;
    for (const std::string &name : NamesIn(m_strFolder)) {
        if (name.rfind(id + "-", 0) == 0 && EndsWith(name, ".zvd"))
            ::unlink(PathOf(name).c_str());
        else if (name.rfind(writer + "-", 0) == 0)
            othersLeft = true;
    }
    if (!othersLeft)
        ::unlink(PathOf(writer + kLockSuffix).c_str());
    return true;
}

} // namespace nubo
