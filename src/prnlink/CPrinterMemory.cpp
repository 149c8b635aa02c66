/*
 * Holds a printer's memory image between reading and writing its document, under an exclusive file
 * lock. Load takes the lock and fills the image, the caller changes it through Image, and Save
 * writes it back. The lock lasts until the object is destroyed, so these steps form one unit.
 */
#include "CPrinterMemory.h"

#include "link/DocumentSave.h"
#include "model/ZvdFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nubo::prnlink {

CPrinterMemory::CPrinterMemory(const std::string &stateDir, const std::string &printer)
    : m_strDocument(stateDir + "/" + printer + ".zvd"), m_strLock(stateDir + "/" + printer + ".lock")
{
    InitImage(m_image);
}

CPrinterMemory::~CPrinterMemory()
{
    // Closing the descriptor gives up the lock, and a process waiting in Load can go on.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool CPrinterMemory::Load()
{
    if (m_lockFd < 0) {
        m_lockFd = ::open(m_strLock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_lockFd < 0)
            return false;
        int r;
        do {
            r = ::flock(m_lockFd, LOCK_EX);
        } while (r != 0 && errno == EINTR);
        if (r != 0)
            return false;
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in place of the document fails the
    // regular-file test below.
    if (::lstat(m_strDocument.c_str(), &st) != 0) {
        ClearImage(m_image);
        return errno == ENOENT;
    }
    if (!S_ISREG(st.st_mode))
        return false;
    return LoadImageFile(m_image, m_strDocument) == 0;
}

bool CPrinterMemory::Save()
{
    // The document writer replaces the file whole (CReplacementFile).
    return SaveImageFile(m_image, m_strDocument) == 0;
}

size_t CPrinterMemory::UsedBytes() const
{
    size_t used = 0;
    for (DATAKIND kind : kImageTableOrder) {
        for (const MEMORYENTRY &entry : Table(m_image, kind)) {
            if (entry.bPresent && entry.nLength > 0)
                used += size_t(entry.nLength);
        }
    }
    return used;
}

} // namespace nubo::prnlink
