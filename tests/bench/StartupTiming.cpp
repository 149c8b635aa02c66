// Start-up to the first painted main window, and the peak memory at that moment, of NUBO against a
// minimal Qt main window, measured in the same run, alternately, from fork to the first paint.
//
//   StartupTiming [runs]     (default 10; the medians are reported)
//
// Both programs run with the same environment: their own profile, data and work folders, and a local
// spooler naming one emulated printer of the family. Without a display the offscreen platform is used.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
    double ms = 0;
    long maxRssKb = 0;
};

fs::path MakeWorld()
{
    std::string pattern = (fs::temp_directory_path() / "nubo-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const fs::path dir = pattern;
    for (const char *sub : {"config", "share", "cache", "documents", "state"})
        fs::create_directories(dir / sub);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("NUBO_DATA_DIR", (dir / "documents").c_str(), 1);
    setenv("NUBO_BENCH_LOCK", (dir / "nubo.lock").c_str(), 1);
    setenv("NUBO_BENCH_SERVER", ("nubo-startup-" + std::to_string(getpid())).c_str(), 1);
    std::ofstream(dir / "spooler.ini") << "[Spooler]\nDriverDirectory=" << NUBO_BENCH_DRIVER_DIR
                                       << "\nStateDirectory=" << (dir / "state").string()
                                       << "\n[Printer1]\nName=ORBEL VX520\nDriver=ZENKOR ORBEL VX520\n"
                                          "Signature=ZENKOR ORBEL SERIES DRIVER\n";
    setenv("NUBO_SPOOLER", ("ini:" + (dir / "spooler.ini").string()).c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return dir;
}

// Starts the program and waits for its byte on the pipe; false when it ends or hangs first.
bool RunOnce(const std::string &program, Sample &sample)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(fds[0]);
        setenv("NUBO_BENCH_READY_FD", std::to_string(fds[1]).c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char byte = 0;
    const bool ready = poll(&p, 1, 120000) == 1 && read(fds[0], &byte, 1) == 1;
    const auto painted = std::chrono::steady_clock::now();
    close(fds[0]);
    if (!ready)
        kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    sample.ms = std::chrono::duration<double, std::milli>(painted - start).count();
    sample.maxRssKb = usage.ru_maxrss;
    return ready && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const fs::path world = MakeWorld();
    const std::string bin = NUBO_BENCH_BIN_DIR;
    const std::string nubo = bin + "/StartupNuboWindow";
    const std::string minimal = bin + "/StartupMinimalWindow";

    std::vector<double> nuboMs, minimalMs;
    std::vector<long> nuboKb, minimalKb;
    Sample warm;
    RunOnce(minimal, warm); // loads the Qt libraries into the page cache
    RunOnce(nubo, warm);
    for (int i = 0; i < runs; ++i) {
        Sample a, b;
        if (!RunOnce(minimal, a) || !RunOnce(nubo, b)) {
            std::fprintf(stderr, "a program did not show its window\n");
            fs::remove_all(world);
            return 1;
        }
        minimalMs.push_back(a.ms);
        minimalKb.push_back(a.maxRssKb);
        nuboMs.push_back(b.ms);
        nuboKb.push_back(b.maxRssKb);
    }
    fs::remove_all(world);

    const double tNubo = Median(nuboMs), tMin = Median(minimalMs);
    const double mNubo = double(Median(nuboKb)) / 1024.0, mMin = double(Median(minimalKb)) / 1024.0;
    std::printf("start-up to the first painted main window, median of %d runs\n", runs);
    std::printf("  minimal Qt main window  %8.1f ms  %7.1f MB peak\n", tMin, mMin);
    std::printf("  NUBO                    %8.1f ms  %7.1f MB peak\n", tNubo, mNubo);
    std::printf("  ratio time %.2f (goal 1.25), memory %.2f (goal 1.30)\n", tNubo / tMin, mNubo / mMin);
    return 0;
}
