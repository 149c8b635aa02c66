/*
 * Replaces a file in one step by renaming a finished temporary file over it. Create picks the real
 * target and makes the temporary file in the same folder, the caller writes to it by name, and
 * Commit sets its mode, flushes it and renames it. m_strTemp is non-empty only while there is a
 * temporary file to commit or remove.
 */
#include "CReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nubo {

namespace {

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, following symbolic links of the last part.
std::string ResolveTarget(const std::string &path)
{
    // rename would replace a link itself, so the name has to be resolved before the folder is
    // chosen.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return path;
    return resolved;
}

mode_t CreationMode(const std::string &target)
{
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once; a mask of 0022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

CReplacementFile::~CReplacementFile()
{
    Discard();
}

bool CReplacementFile::Create(const std::string &target)
{
    Discard();
    m_strTarget = ResolveTarget(target);
    // A file that exists must be writable, and not marked read-only by its permission bits: renaming
    // a new file over it would get round the protection.
    struct stat st {};
    if (stat(m_strTarget.c_str(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || access(m_strTarget.c_str(), W_OK) != 0))
        return false;
    std::string pattern = FolderOf(m_strTarget) + "/.~nubo-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    m_strTemp = buf.data();
    return true;
}

bool CReplacementFile::Commit()
{
    if (m_strTemp.empty())
        return false;
    const int fd = open(m_strTemp.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Mode and data must be in place before the rename, or a crash could leave the target's name
    // on an incomplete file. On failure m_strTemp stays set, so Discard still removes the file.
    const bool synced = fchmod(fd, CreationMode(m_strTarget)) == 0 && fsync(fd) == 0;
    close(fd);
    if (!synced || std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return false;
    m_strTemp.clear();
    return true;
}

void CReplacementFile::Discard()
{
    if (!m_strTemp.empty())
        unlink(m_strTemp.c_str());
    m_strTemp.clear();
}

} // namespace nubo
