// nubo-xls-reader: reads the first worksheet of one .xls workbook and writes its rows to standard
// output in the form NUBO decodes (lists/SheetRowCodec.h). NUBO starts it for every .xls import, so
// that a damaged workbook that crashes or hangs libfreexl costs that import only.
//
//   nubo-xls-reader [--rows N] [--columns N] -- FILE.xls     (N = 0 keeps all)
//
// Exit status 0 with the rows written, 1 when the workbook cannot be read, 2 for a wrong command line.

#include "FreexlSheetReader.h"
#include "app/WriteAll.h"
#include "lists/SheetRowCodec.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kRead = 0;
constexpr int kUnreadable = 1;
constexpr int kWrongCommandLine = 2;

// Processor seconds a read may use. NUBO stops waiting long before; this ends a reader left spinning
// after NUBO itself went away.
constexpr rlim_t kCpuSeconds = 60;

// Lowers a limit of this process; one already lower stays.
void LowerLimit(int resource, rlim_t value)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0)
        return;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > value)
        limit.rlim_max = value;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max)
        limit.rlim_cur = limit.rlim_max;
    setrlimit(resource, &limit);
}

bool ParseCount(std::string_view text, size_t &value)
{
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseCommandLine(int argc, char **argv, nubo::SheetReadLimits &limits, std::string &path)
{
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--")
            break;
        size_t *target = option == "--rows"      ? &limits.maxRows
                         : option == "--columns" ? &limits.maxColumns
                                                 : nullptr;
        if (!target || !ParseCount(argv[i + 1], *target))
            return false;
    }
    if (i + 2 != argc || std::string_view(argv[i]) != "--")
        return false;
    path = argv[i + 1];
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // A crash on a damaged workbook leaves no core file behind.
    LowerLimit(RLIMIT_CORE, 0);
    LowerLimit(RLIMIT_CPU, kCpuSeconds);

    nubo::SheetReadLimits limits;
    std::string path;
    if (!ParseCommandLine(argc, argv, limits, path)) {
        std::fputs("usage: nubo-xls-reader [--rows N] [--columns N] -- FILE.xls\n", stderr);
        return kWrongCommandLine;
    }
    std::vector<nubo::SheetRow> rows;
    if (!nubo::ReadFirstSheetWithFreexl(path, limits, rows))
        return kUnreadable;
    const std::vector<uint8_t> bytes = nubo::EncodeSheetRows(rows);
    return nubo::WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()) ? kRead : kUnreadable;
}
