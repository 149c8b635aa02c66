#include "model/CReplacementFile.h"

#include "app/CGxFile.h"
#include "app/CTempFile.h"
#include "app/PathParts.h"
#include "app/WorkFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo {

namespace {

constexpr uint32_t kCopyBlock = 0x10000;

// The file a path names, following symbolic links of the last part, so that the link stays.
std::string ResolveTarget(const std::string &path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : path;
}

// The cause of a failure with this errno; never "none", even when the errno was lost.
uint32_t CauseOf(int err)
{
    const uint32_t cause = FileErrorCauseFromErrno(err);
    return cause == FILEERR_NONE ? FILEERR_GENERIC : cause;
}

// The cause a file recorded, for a step that failed.
uint32_t FailureOf(const CGxFile &file)
{
    return file.GetLastFileError() == FILEERR_NONE ? FILEERR_GENERIC : file.GetLastFileError();
}

int64_t LengthOf(const CGxFile &file)
{
    struct stat st {};
    return fstat(file.Handle(), &st) == 0 ? int64_t(st.st_size) : -1;
}

// Writes the first length bytes of from over the start of to, ends to there and flushes it to the
// disk. 0, or the cause of the failure.
uint32_t Overwrite(CGxFile &to, CGxFile &from, int64_t length)
{
    if (length < 0)
        return FILEERR_GENERIC;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCopyBlock]);
    if (!block)
        return FILEERR_GENERIC;
    if (from.SeekToStart() != 1)
        return FailureOf(from);
    if (to.SeekToStart() != 1)
        return FailureOf(to);
    for (int64_t done = 0; done < length;) {
        const uint32_t want = uint32_t(std::min<int64_t>(kCopyBlock, length - done));
        if (from.ReadBytes(block.get(), want) != want)
            return from.GetLastFileError() == FILEERR_NONE ? FILEERR_END_OF_FILE : from.GetLastFileError();
        if (to.WriteBytes(block.get(), want) != 1)
            return FailureOf(to);
        done += want;
    }
    if (LengthOf(to) != length && ftruncate(to.Handle(), off_t(length)) != 0)
        return CauseOf(errno);
    return to.SyncToDisk() == 1 ? FILEERR_NONE : FailureOf(to);
}

// Makes a finished rename survive a crash; a failure here loses nothing that is not on the disk.
void SyncFolder(const std::string &folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const int synced = fsync(fd);
        close(fd);
    }
}

} // namespace

CReplacementFile::~CReplacementFile()
{
    Discard();
}

bool CReplacementFile::MayReplace(const std::string &target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) != 0)
        return true; // no file to protect; making the new one tells what is wrong with the path
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(target.c_str(), W_OK) == 0;
}

bool CReplacementFile::Create(const std::string &target)
{
    Discard();
    m_nLastError = FILEERR_NONE;
    m_strTarget = ResolveTarget(target);
    if (!MayReplace(m_strTarget)) {
        m_nLastError = FILEERR_ACCESS_DENIED;
        return false;
    }
    struct stat st {};
    const bool exists = stat(m_strTarget.c_str(), &st) == 0;
    // The new version of an existing file stays private until it takes the old one's owner and mode;
    // a new file gets the usual mode.
    const std::string folder = FolderToOpen(m_strTarget);
    CTempFile::RemoveStale(folder);
    const int err = m_staging.Create(folder, exists ? 0600 : 0666);
    m_bBeside = err == 0;
    if (m_bBeside)
        return true;
    if (!exists)
        return Fail(err);
    // A folder that takes no new files: the new contents wait in the work folder and are copied in place.
    const std::string work = MakeWorkFolder();
    if (work.empty() || m_staging.Create(work, 0600) != 0)
        return Fail(err);
    return true;
}

bool CReplacementFile::Commit()
{
    if (m_staging.Path().empty()) {
        m_nLastError = FILEERR_INVALID_FILE;
        return false;
    }
    CGxFile staging;
    if (!staging.OpenFile(m_staging.Path(), CGxFile::modeReadWrite | CGxFile::modeNoFollow)) {
        m_nLastError = FailureOf(staging);
        return false;
    }
    struct stat old {};
    if (stat(m_strTarget.c_str(), &old) != 0) {
        if (errno != ENOENT || !m_bBeside)
            return Fail(errno);
        return RenameOverTarget(staging, nullptr);
    }
    if (!S_ISREG(old.st_mode)) {
        m_nLastError = FILEERR_ACCESS_DENIED;
        return false;
    }
    if (m_bBeside && old.st_nlink == 1 && TakeOverOwner(staging, old))
        return RenameOverTarget(staging, &old);
    return CopyInPlace(staging);
}

void CReplacementFile::Discard()
{
    m_staging.Remove();
}

bool CReplacementFile::Fail(int err)
{
    m_nLastError = CauseOf(err);
    return false;
}

// Gives the staging file the old file's owner and group; false when the system refuses it (only root
// may give a file away, and only a member may give it a group).
bool CReplacementFile::TakeOverOwner(const CGxFile &staging, const struct stat &old)
{
    struct stat now {};
    if (fstat(staging.Handle(), &now) != 0)
        return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return true;
    const uid_t owner = now.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid;
    const gid_t group = now.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid;
    return fchown(staging.Handle(), owner, group) == 0;
}

bool CReplacementFile::RenameOverTarget(CGxFile &staging, const struct stat *old)
{
    // The mode comes after the owner, whose change clears the set-user and set-group bits.
    if (old && fchmod(staging.Handle(), old->st_mode & 07777) != 0)
        return Fail(errno);
    if (staging.SyncToDisk() != 1) {
        m_nLastError = FailureOf(staging);
        return false;
    }
    if (std::rename(m_staging.Path().c_str(), m_strTarget.c_str()) != 0)
        return Fail(errno);
    m_staging.Release();
    SyncFolder(FolderToOpen(m_strTarget));
    return true;
}

// Copies the staging file's bytes into the target itself. The old bytes are first kept in the work
// folder and flushed; when the copy fails they are written back, and only a failure of that too leaves
// them there.
bool CReplacementFile::CopyInPlace(CGxFile &staging)
{
    CGxFile target;
    if (!target.OpenFile(m_strTarget,
                         CGxFile::modeReadWrite | CGxFile::shareExclusive | CGxFile::modeNoFollow)) {
        m_nLastError = FailureOf(target);
        return false;
    }
    const std::string work = MakeWorkFolder();
    CTempFile keptFile;
    if (work.empty()) {
        m_nLastError = FILEERR_GENERIC;
        return false;
    }
    if (const int err = keptFile.Create(work, 0600, CTempFile::Kind::KeptOnFailure); err != 0)
        return Fail(err);
    const std::string keptPath = keptFile.Path();
    CGxFile kept;
    const int64_t oldLength = LengthOf(target);
    uint32_t cause = FILEERR_NONE;
    if (!kept.OpenFile(keptPath, CGxFile::modeReadWrite | CGxFile::modeNoFollow))
        cause = FailureOf(kept);
    else
        cause = Overwrite(kept, target, oldLength);
    if (cause == FILEERR_NONE) {
        cause = Overwrite(target, staging, LengthOf(staging));
        if (cause == FILEERR_NONE) {
            Discard();
            return true; // keptFile goes with its lock
        }
        if (Overwrite(target, kept, oldLength) != FILEERR_NONE)
            keptFile.Release(); // the old bytes stay in the work folder
    }
    m_nLastError = cause;
    return false;
}

} // namespace nubo
