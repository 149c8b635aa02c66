#include "app/RunningProgram.h"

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
    const std::string file = RunningProgramFile();
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : file.substr(0, slash);
}

} // namespace nubo
