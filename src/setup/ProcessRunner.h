#pragma once

#include "CommandRunner.h"

namespace nubo::setup {

// Runs a program as a child process: its standard input is empty, its standard output goes where
// SetUp's goes, and its error output is passed on to SetUp's while the last lines are kept for a
// message.
class CProcessRunner : public CCommandRunner {
public:
    // How much of the error output is kept.
    static constexpr qsizetype kMaxErrorTailBytes = 2048;
    static constexpr int kMaxErrorTailLines = 6;

    RUNRESULT RunAndWait(const QStringList &argv) override;

    // The last lines of a process's error output, at most kMaxErrorTailLines lines.
    static QString ErrorTail(const QByteArray &output);
};

} // namespace nubo::setup
