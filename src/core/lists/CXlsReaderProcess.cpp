#include "CXlsReaderProcess.h"

#include "SheetRowCodec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace nubo {

namespace {

using Clock = std::chrono::steady_clock;

// How often a reader that has closed its output is checked for having ended.
constexpr int kExitPollMilliseconds = 10;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
}

// The reader's start-up: its output into `outFd`, its input from /dev/null, every other descriptor
// above standard error closed (also one that a library opened without close-on-exec), no signal
// blocked and every signal at its default action, whatever this process has set up for itself.
class SpawnSetup {
public:
    explicit SpawnSetup(int outFd)
    {
        m_bActions = posix_spawn_file_actions_init(&m_actions) == 0;
        m_bAttributes = posix_spawnattr_init(&m_attributes) == 0;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        m_bReady =
            m_bActions && m_bAttributes &&
            posix_spawn_file_actions_adddup2(&m_actions, outFd, STDOUT_FILENO) == 0 &&
            posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
            posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1) == 0 &&
            posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
            posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnSetup()
    {
        if (m_bActions)
            posix_spawn_file_actions_destroy(&m_actions);
        if (m_bAttributes)
            posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    // The process id, or -1 when the program could not be started.
    pid_t Spawn(const std::vector<std::string> &args) const
    {
        std::vector<char *> argv;
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (!m_bReady || posix_spawn(&pid, argv[0], &m_actions, &m_attributes, argv.data(), environ) != 0)
            return -1;
        return pid;
    }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
    bool m_bActions = false;
    bool m_bAttributes = false;
    bool m_bReady = false;
};

// Reads what the reader sends until it closes its output; false when the deadline passes first or it
// sends more than `limit` bytes.
bool ReceiveAll(int fd, Clock::time_point deadline, size_t limit, std::vector<uint8_t> &bytes)
{
    uint8_t buffer[65536];
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (bytes.size() + size_t(n) > limit)
            return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

void KillAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Waits until the deadline for the reader to end; a reader still running then is killed. The reader
// is reaped either way. True when it ended on its own with status 0.
bool AwaitCleanExit(pid_t pid, Clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR)
            return false;
        const int left = MillisecondsLeft(deadline);
        if (left == 0)
            break;
        poll(nullptr, 0, std::min(left, kExitPollMilliseconds));
    }
    KillAndReap(pid);
    return false;
}

bool WithinLimits(const std::vector<SheetRow> &rows, const SheetReadLimits &limits)
{
    if (limits.maxRows && rows.size() > limits.maxRows)
        return false;
    return !limits.maxColumns || std::all_of(rows.begin(), rows.end(), [&](const SheetRow &row) {
        return row.size() <= limits.maxColumns;
    });
}

} // namespace

CXlsReaderProcess::CXlsReaderProcess(std::string program, std::chrono::milliseconds timeLimit,
                                     size_t transferLimit)
    : m_strProgram(std::move(program)), m_timeLimit(timeLimit), m_nTransferLimit(transferLimit)
{
}

std::vector<std::string> CXlsReaderProcess::Arguments(const std::string &path,
                                                      const SheetReadLimits &limits) const
{
    return {m_strProgram,
            "--rows",
            std::to_string(limits.maxRows),
            "--columns",
            std::to_string(limits.maxColumns),
            "--",
            path};
}

bool CXlsReaderProcess::Read(const std::string &path, const SheetReadLimits &limits,
                             std::vector<SheetRow> &rows) const
{
    rows.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const Clock::time_point deadline = Clock::now() + m_timeLimit;
    const pid_t reader = SpawnSetup(fds[1]).Spawn(Arguments(path, limits));
    close(fds[1]);
    if (reader < 0) {
        close(fds[0]);
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool received = ReceiveAll(fds[0], deadline, m_nTransferLimit, bytes);
    close(fds[0]);
    if (!received) {
        KillAndReap(reader);
        return false;
    }
    if (!AwaitCleanExit(reader, deadline) || !DecodeSheetRows(bytes, rows) || !WithinLimits(rows, limits)) {
        rows.clear();
        return false;
    }
    return true;
}

} // namespace nubo
