#pragma once

// Runs the .xls reader program on one workbook and takes the rows it sends. libfreexl reads outside
// its buffers on some damaged files and can loop on others, so it never runs inside NUBO: the reader
// is its own process, started without a shell, with /dev/null as its input and no other descriptor of
// ours, and it has a time limit and a limit on what it may send. A reader that overruns either is
// killed; every reader started is reaped before Read returns.

#include "SheetReader.h"

#include <chrono>
#include <string>
#include <vector>

namespace nubo {

class CXlsReaderProcess {
public:
    static constexpr std::chrono::milliseconds kTimeLimit{30000};
    static constexpr size_t kTransferLimit = 256u * 1024 * 1024;

    // `program` is the reader's full path.
    explicit CXlsReaderProcess(std::string program, std::chrono::milliseconds timeLimit = kTimeLimit,
                               size_t transferLimit = kTransferLimit);

    // The first worksheet of the workbook at `path`, cut to `limits`. False, with `rows` empty, when
    // the reader cannot be started, reports failure, ends by a signal, overruns a limit or sends
    // anything but one well-formed set of rows within the limits.
    bool Read(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows) const;

private:
    std::vector<std::string> Arguments(const std::string &path, const SheetReadLimits &limits) const;

    std::string m_strProgram;
    std::chrono::milliseconds m_timeLimit;
    size_t m_nTransferLimit;
};

} // namespace nubo
