/*
 * Opens the folder itself and takes a blocking exclusive flock on that descriptor; the lock lasts
 * until the destructor closes it, and a failure leaves m_fd at -1.
 */
#include "safety/CFolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nubo {

CFolderLock::CFolderLock(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

CFolderLock::~CFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace nubo
