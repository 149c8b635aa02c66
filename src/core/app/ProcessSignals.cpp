#include "app/ProcessSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nubo {

namespace {

void SetFileSizeSignal(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

int g_endSignalWriter = -1;

void WriteEndSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    static_cast<void>(!::write(g_endSignalWriter, &byte, 1));
    errno = saved;
}

} // namespace

int CatchEndSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    g_endSignalWriter = ends[1];
    struct sigaction action {};
    action.sa_handler = WriteEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return ends[0];
}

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
