/*
 * Repeats write until the descriptor has taken the whole buffer.
 */
#include "app/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace nubo {

bool WriteAll(int fd, const void *data, size_t size)
{
    const auto *bytes = static_cast<const char *>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // If 300 of 1000 bytes went out, the next call offers the remaining 700.
        done += size_t(n);
    }
    return true;
}

} // namespace nubo
