/*
 * Changes what SIGXFSZ does for the whole process, either outright or after checking its present
 * action.
 */
#include "app/ProcessSignals.h"

#include <csignal>

namespace nubo {

namespace {

void SetFileSizeSignal(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace

void IgnoreFileSizeSignal()
{
    SetFileSizeSignal(SIG_IGN);
}

void IgnoreFileSizeSignalIfDefault()
{
    struct sigaction current {};
    // With SA_SIGINFO set, the handler is in sa_sigaction, so sa_handler is not to be read.
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        SetFileSizeSignal(SIG_IGN);
}

} // namespace nubo
