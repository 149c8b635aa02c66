#pragma once

#include <QString>
#include <QStringList>

namespace nubo::setup {

// What became of a program that SetUp started.
struct RUNRESULT {
    bool bStarted = false;   // the process could be started
    bool bSucceeded = false; // it ended normally with exit code 0
    int nExitCode = -1;      // its exit code when it ended normally
    QString strErrorTail;    // the last lines it wrote to its error output
};

// Starts installers and uninstallers. The real one runs processes; tests put a recording one in.
class CCommandRunner {
public:
    virtual ~CCommandRunner() = default;

    // Starts argv[0] with the other elements as its arguments (never through a shell) and waits
    // without limit until it ends.
    virtual RUNRESULT RunAndWait(const QStringList &argv) = 0;
};

} // namespace nubo::setup
