#pragma once

// Running a piece of the program in a child process under an injected fault: system calls that fail
// with a chosen error (a seccomp filter, so the program's own code runs unchanged), a file-size limit,
// or a user who may not write into the folder. The child hands a short text report back through
// shared memory, because the failing calls may include the ones a pipe would need.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nubo::test {

// A system call that fails with err. With filesOnly, only calls on file descriptors above 2 fail,
// so the child can still write to its standard error.
//
// In the sanitizer build, the first check of an object's dynamic type probes memory by writing to a
// pipe, which a failing write call breaks. Run the operation once before forking (the tests save the
// previous file with it), so the types it meets are known when the fault is on.
struct SyscallFault {
    long number = -1;
    int err = EIO;
    bool filesOnly = true;
};

// Every call that writes file data fails (write, writev, pwrite64, pwritev, pwritev2).
std::vector<SyscallFault> WritesFail(int err);
// fsync and fdatasync fail.
std::vector<SyscallFault> FlushesFail(int err);
// rename, renameat and renameat2 fail.
std::vector<SyscallFault> RenamesFail(int err);

// The child keeps the signal dispositions it inherits: a body that stands for a program first runs that
// program's own start-up settings (IgnoreFileSizeSignal), so that a write past the file-size limit meets
// exactly what it meets in the program.
struct ChildSetup {
    std::vector<SyscallFault> faults;
    long fileSizeLimit = -1;   // bytes a file may grow to; -1 = no limit
    bool killOnLimit = false;  // the limit kills the child there (SIGXFSZ at its default action, and a
                               // body without the start-up): a process that dies in the middle of a write
    bool unprivileged = false; // run as user and group 65534 (used when the tests run as root)
};

struct ChildOutcome {
    bool exited = false; // ended by _exit, not by a signal
    int signal = 0;      // the signal that ended it
    std::string report;  // what the body returned
};

// Runs body in a forked child with the setup applied; the body's text comes back as the report.
ChildOutcome RunInChild(const ChildSetup &setup, const std::function<std::string()> &body);

// True when seccomp filters can be installed here (a Linux kernel built with them, x86-64 or arm64).
bool SyscallFaultsAvailable();

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path &folder);

// Makes a folder that the test's user cannot create files in, holding an existing file that user may
// write: as root the folder belongs to root and the file to user 65534 (run the child unprivileged);
// otherwise the folder is made read-only. The path's parents are opened for traversal.
void MakeLockedFolder(const std::filesystem::path &folder, const std::string &fileName,
                      const std::string &bytes);

} // namespace nubo::test
