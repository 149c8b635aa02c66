/*
 * Forks a child, puts it under the requested restrictions, runs the test's body there and hands
 * its text back through a shared page. The restrictions bind only the child, so the parent can
 * inspect the files afterwards without them. System call faults become a small BPF program, built
 * from the fault lists and installed as the last step of the setup. The folder helpers prepare and
 * check the directories such a child works in.
 */
#include "FaultInjection.h"

#include "TempDir.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nubo::test {

namespace {

#if defined(__x86_64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kAuditArch = 0;
#endif

constexpr size_t kReportSize = 4096;
constexpr uid_t kNobody = 65534;

sock_filter Statement(uint16_t code, uint32_t k)
{
    return sock_filter{code, 0, 0, k};
}

sock_filter Jump(uint16_t code, uint32_t k, uint8_t yes, uint8_t no)
{
    return sock_filter{code, yes, no, k};
}

// Fails the listed calls; every other call, and calls of another architecture, pass.
bool InstallFilter(const std::vector<SyscallFault> &faults)
{
    std::vector<sock_filter> program;
    program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    // Jump counts are relative to the next instruction: a matching architecture skips the one
    // return that allows the call.
    program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0));
    program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (const SyscallFault &fault : faults) {
        // The error number sits in the low 16 bits of the filter's result: ENOSPC (28) gives
        // 0x0005001c.
        const uint32_t fail = SECCOMP_RET_ERRNO | (uint32_t(fault.err) & SECCOMP_RET_DATA);
        if (fault.filesOnly) {
            // Another call number skips the four instructions below and reaches the next fault
            // with the number still loaded. On a match the load replaces it with the descriptor,
            // which is harmless because both paths then return: descriptor 2 is allowed, 5 fails.
            program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(fault.number), 0, 4));
            program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
            program.push_back(Jump(BPF_JMP | BPF_JGE | BPF_K, 3, 0, 1));
            program.push_back(Statement(BPF_RET | BPF_K, fail));
            program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        } else {
            program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(fault.number), 0, 1));
            program.push_back(Statement(BPF_RET | BPF_K, fail));
        }
    }
    program.push_back(Statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog prog{static_cast<unsigned short>(program.size()), program.data()};
    // Without no_new_privs the kernel refuses a filter from a process lacking CAP_SYS_ADMIN, such
    // as a child that has just become kNobody.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}

bool ApplySetup(const ChildSetup &setup)
{
    if (setup.unprivileged && geteuid() == 0) {
        const gid_t group = kNobody;
        // The user goes last: once root is given up, the groups can no longer be changed.
        if (setgroups(1, &group) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            return false;
    }
    if (setup.fileSizeLimit >= 0) {
        // The default action of SIGXFSZ dumps core, so core files are turned off to leave no stray
        // file.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (setup.killOnLimit)
            signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{rlim_t(setup.fileSizeLimit), rlim_t(setup.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    return setup.faults.empty() || InstallFilter(setup.faults);
}

} // namespace

std::vector<SyscallFault> WritesFail(int err)
{
    std::vector<SyscallFault> faults;
    for (long nr :
         {long(SYS_write), long(SYS_writev), long(SYS_pwrite64), long(SYS_pwritev), long(SYS_pwritev2)})
        faults.push_back({nr, err, true});
    return faults;
}

std::vector<SyscallFault> FlushesFail(int err)
{
    return {{SYS_fsync, err, true}, {SYS_fdatasync, err, true}};
}

std::vector<SyscallFault> RenamesFail(int err)
{
    std::vector<SyscallFault> faults;
#ifdef SYS_rename
    // Some architectures, arm64 among them, have no plain rename call.
    faults.push_back({SYS_rename, err, false});
#endif
    faults.push_back({SYS_renameat, err, false});
    faults.push_back({SYS_renameat2, err, false});
    return faults;
}

bool SyscallFaultsAvailable()
{
    if (kAuditArch == 0)
        return false;
    // getppid cannot fail by itself, so EPERM proves that the filter ran. It takes no descriptor,
    // hence filesOnly is false.
    const ChildOutcome probe = RunInChild({{{SYS_getppid, EPERM, false}}, -1, false, false}, [] {
        errno = 0;
        const long r = syscall(SYS_getppid);
        return std::string(r == -1 && errno == EPERM ? "faulted" : "ran");
    });
    return probe.exited && probe.report == "faulted";
}

ChildOutcome RunInChild(const ChildSetup &setup, const std::function<std::string()> &body)
{
    // MAP_SHARED keeps the page common to both processes after fork; a private mapping would hide
    // the child's report from the parent.
    void *shared = mmap(nullptr, kReportSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return {};
    auto *report = static_cast<char *>(shared);
    report[0] = '\0';
    const pid_t child = fork();
    if (child == 0) {
        if (!ApplySetup(setup)) {
            std::strcpy(report, "setup failed");
            // _exit skips exit handlers and the flushing of stdio buffers copied from the parent.
            // Status 2 leaves exited false, with the reason in the report.
            _exit(2);
        }
        const std::string text = body();
        // Longer texts are cut to 4095 bytes, leaving room for the terminator.
        const size_t n = std::min(text.size(), kReportSize - 1);
        std::memcpy(report, text.data(), n);
        report[n] = '\0';
        _exit(0);
    }
    ChildOutcome outcome;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        outcome.report = report;
    }
    munmap(shared, kReportSize);
    return outcome;
}

std::vector<std::string> FilesIn(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void MakeLockedFolder(const std::filesystem::path &folder, const std::string &fileName,
                      const std::string &bytes)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / fileName;
    WriteWholeFile(file.string(), bytes);
    // Climbs from the folder, adding search permission to directories this user owns, and stops
    // after the first whose name starts with nubo-test-.
    for (std::filesystem::path p = folder; p.has_relative_path() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) == 0 && st.st_uid == geteuid())
            chmod(p.c_str(), st.st_mode | S_IXUSR | S_IXGRP | S_IXOTH);
        if (p.filename().string().rfind("nubo-test-", 0) == 0)
            break;
    }
    if (geteuid() == 0) {
        chmod(folder.c_str(), 0755);
        chown(file.c_str(), kNobody, kNobody);
        chmod(file.c_str(), 0644);
    } else {
        chmod(file.c_str(), 0644);
        // Without write permission on the folder no entry can be created or renamed, while the
        // file's own mode still lets its owner write it.
        chmod(folder.c_str(), 0555);
    }
}

} // namespace nubo::test
