#include "app/RunningProgram.h"

#include "app/PathParts.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace nubo {

std::string RunningProgramFile()
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::string RunningProgramFolder()
{
    // The link always holds an absolute path, so the folder part is never empty unless the read failed.
    return FolderOf(RunningProgramFile());
}

} // namespace nubo
