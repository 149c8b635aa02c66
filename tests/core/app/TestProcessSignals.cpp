// The end signals of the window program: SIGTERM, SIGHUP and SIGINT no longer end the process; each one is
// handed to the program as its number through the pipe, so the program can keep its work first.

#include "app/ProcessSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ProcessSignals, EndSignalsArriveThroughThePipeAndEndNothing)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = nubo::CatchEndSignals();
        if (fd < 0)
            _exit(10);
        for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
            raise(number);
            pollfd ready{fd, POLLIN, 0};
            unsigned char byte = 0;
            if (poll(&ready, 1, 5000) != 1 || read(fd, &byte, 1) != 1 || byte != number)
                _exit(11);
        }
        _exit(0); // still alive after both signals
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
