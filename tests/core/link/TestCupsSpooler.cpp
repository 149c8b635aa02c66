// The CUPS spooler against a real cupsd. The test starts its own daemon in the foreground with its
// own configuration, state and socket in a temporary folder, adds queues with lpadmin, runs discovery
// through CUPS and stops the daemon by its process id. It needs root (cupsd runs its own set-up as
// root) and an installed cupsd; otherwise it is skipped and says why.

#include "LinkFixture.h"
#include "link/CCupsPrinter.h"
#include "link/CCupsSpooler.h"
#include "link/LinkErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Checks the CUPS spooler, discovery and the printer link against queues that really exist.
// SetUpTestSuite starts one PrivateCupsd, points CUPS_SERVER at its socket and adds a queue with
// the family PPD and one without; the fixture's tests then share that daemon. A problem during
// set-up is kept in a static string, and SetUp turns it into a skip or a failure. Queues and jobs
// outlive a single test, so a test that adds some takes them away again. The last test needs no
// daemon and only parses PPD text.
extern char **environ;

using namespace nubo;
using namespace nubo::test;

namespace {

constexpr const char *kCupsd = "/usr/sbin/cupsd";
constexpr const char *kLpadmin = "/usr/sbin/lpadmin";
constexpr const char *kQueue = "Orbel520";
constexpr const char *kPlainQueue = "Plain";

// Starts a program without waiting and returns its process id, or -1. posix_spawn does no PATH
// search, so argv[0] must be a full path, and the caller has to reap the child. The child gets the
// current environ, which is how lpadmin and lp learn of CUPS_SERVER.
pid_t Spawn(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

// Runs a program to its end; its exit status, or -1.
int RunProgram(const std::vector<std::string> &argv)
{
    const pid_t pid = Spawn(argv);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string SkipReason()
{
    if (::geteuid() != 0)
        return "a private cupsd needs root; running as uid " + std::to_string(::geteuid());
    for (const char *program : {kCupsd, kLpadmin, "/usr/bin/lp", "/usr/sbin/cupsdisable"}) {
        if (::access(program, X_OK) != 0)
            return std::string(program) + " is not installed";
    }
    return {};
}

// A cupsd of its own for the test program: configuration, state and socket in a temporary folder.
class PrivateCupsd {
public:
    // Writes the two configuration files, starts the daemon and waits for its socket. On failure
    // why holds the reason; a process that was started stays in m_pid, so Stop or the destructor
    // still ends it.
    bool Start(std::string &why)
    {
        const auto root = m_dir.Path();
        for (const char *sub : {"conf", "state", "cache", "spool", "log", "tmp"})
            std::filesystem::create_directories(root / sub);
        // Mode 755 on the root: CUPS runs filters and backends as an unprivileged user, who must
        // be able to pass through this folder to reach the files below it.
        std::filesystem::permissions(
            root, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
        m_socket = (root / "cups.sock").string();
        WriteWholeFile((root / "conf" / "cupsd.conf").string(),
                       "Listen " + m_socket +
                           "\nBrowsing Off\nLogLevel warn\nWebInterface No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        const std::string r = root.string();
        // State, cache, spool and logs go below the temporary root, apart from those of a cupsd
        // the machine may already run.
        WriteWholeFile((root / "conf" / "cups-files.conf").string(),
                       "ServerRoot " + r + "/conf\nStateDir " + r + "/state\nCacheDir " + r + "/cache\n" +
                           "RequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nAccessLog " + r +
                           "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                           "/log/page_log\nFileDevice Yes\nSystemGroup root\n");
        // With -f the daemon stays in the foreground, so the spawned process id remains its own
        // and Stop can signal and reap it.
        m_pid = Spawn({kCupsd, "-f", "-c", r + "/conf/cupsd.conf", "-s", r + "/conf/cups-files.conf"});
        if (m_pid < 0) {
            why = "cupsd could not be started";
            return false;
        }
        // The socket file appearing is the sign that cupsd is up. The wait is at most 100 rounds
        // of 100 ms, about 10 seconds.
        for (int i = 0; i < 100 && !std::filesystem::exists(m_socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!std::filesystem::exists(m_socket)) {
            why = "cupsd did not open its socket: " + ReadWholeFile(r + "/log/error_log");
            return false;
        }
        return true;
    }

    void Stop()
    {
        // Makes a second call do nothing. It matters for more than that: kill with -1 would signal
        // every process this user may signal, and with 0 the test's own process group.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // Up to 100 polls of 50 ms, about 5 seconds, for an orderly end. After that SIGKILL is
        // sent, and the blocking waitpid collects the child so that no zombie stays behind.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    // The destructor's body runs before the members are destroyed, so the daemon has ended before
    // m_dir goes.
    ~PrivateCupsd() { Stop(); }

    const std::string &Socket() const { return m_socket; }
    std::string Log() const { return ReadWholeFile(m_dir.File("log/error_log")); }
    const TempDir &Dir() const { return m_dir; }

private:
    TempDir m_dir;
    std::string m_socket;
    pid_t m_pid = -1;
};

class CupsSpooler : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_skip = SkipReason();
        if (!s_skip.empty())
            return;
        s_cupsd = new PrivateCupsd;
        std::string why;
        if (!s_cupsd->Start(why)) {
            s_failure = why;
            return;
        }
        // Every libcups call of this process and every program it starts talks to the private daemon.
        ::setenv("CUPS_SERVER", s_cupsd->Socket().c_str(), 1);
        const std::string ppd =
            std::string(std::getenv("NUBO_SOURCE_DIR")) + "/resources/ppd/zenkor-orbel-vx520.ppd";
        // Both queues print to /dev/null, and -E makes them enabled and accepting jobs. Only the
        // first gets a PPD; the plain one serves as the queue without driver settings.
        if (RunProgram({kLpadmin, "-p", kQueue, "-E", "-v", "file:///dev/null", "-P", ppd}) != 0 ||
            RunProgram({kLpadmin, "-p", kPlainQueue, "-E", "-v", "file:///dev/null"}) != 0)
            s_failure = "lpadmin failed: " + s_cupsd->Log();
    }

    static void TearDownTestSuite()
    {
        delete s_cupsd;
        s_cupsd = nullptr;
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_SKIP() << "skipped: " << s_skip;
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        ASSERT_NE(std::getenv("NUBO_SOURCE_DIR"), nullptr);
    }

    static std::string s_skip;
    static std::string s_failure;
    static PrivateCupsd *s_cupsd;
};

std::string CupsSpooler::s_skip;
std::string CupsSpooler::s_failure;
PrivateCupsd *CupsSpooler::s_cupsd = nullptr;

} // namespace

TEST_F(CupsSpooler, QueuesArePrintersWithTheirMakeAndModel)
{
    CCupsSpooler spooler(DriverDir());
    std::vector<SpoolerPrinterInfo> printers;
    ASSERT_TRUE(spooler.EnumPrinters(printers));
    // Holds only because the test that adds Orbel420 removes it again.
    ASSERT_EQ(printers.size(), 2u);
    const auto family = std::find_if(printers.begin(), printers.end(),
                                     [](const auto &p) { return p.strPrinterName == kQueue; });
    ASSERT_NE(family, printers.end());
    EXPECT_EQ(family->strDriverName, "ZENKOR ORBEL VX520");

    auto queue = spooler.OpenPrinter(kQueue);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->GetQueuedJobCount(), 0);
    PrinterDevMode devMode;
    ASSERT_TRUE(queue->GetDevMode(devMode));
    EXPECT_EQ(devMode.nDriverExtra, 56u);
    EXPECT_TRUE(CPrinterDiscovery::IsFamilyDevMode(&devMode));

    auto plain = spooler.OpenPrinter(kPlainQueue);
    ASSERT_NE(plain, nullptr);
    // Without a PPD the queue opens, yet it has no settings to give.
    EXPECT_FALSE(plain->GetDevMode(devMode));
    EXPECT_EQ(spooler.OpenPrinter("NoSuchQueue"), nullptr);

    std::string dir;
    ASSERT_TRUE(spooler.GetDriverDirectory(dir));
    EXPECT_EQ(dir, DriverDir());
}

TEST_F(CupsSpooler, DiscoveryFindsTheFamilyQueueAndTheLinkTalksToIt)
{
    // LinkWorld names its own INI in NUBO_SPOOLER, and the environment outranks a setting. The
    // variable is cleared so that the choice of cups takes effect.
    LinkWorld world;
    ::unsetenv("NUBO_SPOOLER");
    world.app.m_nKind = DATAKIND_ADDRESS;
    CPrinterEnvironment env(world.app);
    ASSERT_TRUE(env.BindChosenSpooler("cups")) << env.Utility().LoadError();
    EXPECT_EQ(env.GetSpooler().Describe(), "cups");
    // Plain is passed over because it has no family settings, which leaves one candidate and no
    // need for a chooser.
    EXPECT_EQ(env.Discovery().FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, kQueue);
    EXPECT_EQ(world.app.m_strModelFile, "VX520.zvd");

    CPrinterLink link(env.Discovery());
    ASSERT_EQ(link.Open(), 0);
    MEMORYIMAGE pc;
    InitImage(pc);
    Put(pc, DATAKIND_ADDRESS, 0, AddressEntry(0x51));
    std::vector<int> indices = {0};
    EXPECT_EQ(link.WriteEntries(indices, pc, nullptr, nullptr), 0);
    std::vector<uint32_t> directory;
    EXPECT_EQ(link.ReadDirectory(directory), 0);
    // Slots count from 0 and the printer's entries from 1, so slot 0 is listed as entry 1, held
    // above the low byte: 1 * 256 = 256.
    EXPECT_EQ(directory, (std::vector<uint32_t>{1 * 256}));
    link.Close();

    // A job waiting in the stopped queue: the printer counts as printing.
    ASSERT_EQ(RunProgram({"/usr/sbin/cupsdisable", kQueue}), 0);
    WriteWholeFile(world.Dir().File("job.txt"), "label\n");
    // The queue is stopped, so the job stays in it and the count is still 1 when it is read.
    ASSERT_EQ(RunProgram({"/usr/bin/lp", "-d", kQueue, world.Dir().File("job.txt")}), 0);
    EXPECT_EQ(env.GetSpooler().OpenPrinter(kQueue)->GetQueuedJobCount(), 1);
    EXPECT_EQ(link.Open(), LINK_BUSY);
    // The daemon is shared, so the waiting job must not be left for a test that expects an empty
    // queue.
    RunProgram({"/usr/bin/cancel", "-a", kQueue});
}

namespace {

class NamedChooser : public PrinterChooser {
public:
    // Gives the same answer whatever is offered, and keeps the offers as name and model for the
    // test to compare.
    std::string ChoosePrinter(const std::vector<FamilyPrinter> &connected, const std::string &) override
    {
        for (const auto &p : connected)
            offered.push_back(p.strPrinterName + " " + p.strModelName);
        return "Orbel420";
    }
    std::vector<std::string> offered;
};

} // namespace

// Two family queues: nothing is sent until one is chosen; the chosen queue is the one the link talks to,
// and once it is gone the link fails instead of taking the other queue.
TEST_F(CupsSpooler, OfTwoFamilyQueuesTheChosenOneIsUsed)
{
    const std::string ppd =
        std::string(std::getenv("NUBO_SOURCE_DIR")) + "/resources/ppd/zenkor-orbel-vx420.ppd";
    ASSERT_EQ(RunProgram({kLpadmin, "-p", "Orbel420", "-E", "-v", "file:///dev/null", "-P", ppd}), 0)
        << s_cupsd->Log();
    LinkWorld world;
    ::unsetenv("NUBO_SPOOLER");
    world.app.m_nKind = DATAKIND_ADDRESS;
    CPrinterEnvironment env(world.app);
    ASSERT_TRUE(env.BindChosenSpooler("cups")) << env.Utility().LoadError();
    CPrinterDiscovery &discovery = env.Discovery();
    EXPECT_EQ(discovery.FindPrinters(), LINK_SEVERAL_CONNECTED);
    EXPECT_TRUE(world.app.m_strPrinterName.empty());

    NamedChooser chooser;
    discovery.SetChooser(&chooser);
    EXPECT_EQ(discovery.FindPrinters(), LINK_OK);
    // Sorted so that the comparison does not depend on the order in which CUPS lists the queues.
    std::sort(chooser.offered.begin(), chooser.offered.end());
    EXPECT_EQ(chooser.offered, (std::vector<std::string>{"Orbel420 VX420", "Orbel520 VX520"}));
    EXPECT_EQ(world.app.m_strPrinterName, "Orbel420");
    EXPECT_EQ(world.app.m_strModelFile, "VX420.zvd");
    CPrinterLink link(discovery);
    ASSERT_EQ(link.Open(), LINK_OK);
    EXPECT_EQ(link.PrinterName(), "Orbel420");
    link.Close();

    ASSERT_EQ(RunProgram({kLpadmin, "-x", "Orbel420"}), 0);
    EXPECT_EQ(link.Open(), LINK_FAILED);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(world.app.m_strPrinterName, "Orbel420");
    // The environment is declared before the chooser and so outlives it; its pointer is cleared
    // before the chooser goes.
    discovery.SetChooser(nullptr);
}

TEST(CupsPpd, TheSignatureKeywordIsRead)
{
    std::string signature;
    int64_t extra = CCupsSpooler::kDefaultDriverExtra;
    // Accepts CRLF line ends and more than one space after the colon. The declared 72 replaces the
    // default passed in through extra.
    ASSERT_TRUE(CCupsSpooler::ParsePpdSignature(
        "*PPD-Adobe: \"4.3\"\r\n*ZenkorDriverSignature:  \"ZENKOR ORBEL SERIES DRIVER\"\r\n"
        "*ZenkorDriverExtra: \"72\"\n",
        signature, extra));
    EXPECT_EQ(signature, "ZENKOR ORBEL SERIES DRIVER");
    EXPECT_EQ(extra, 72);

    extra = 56;
    // Neither signature line counts: the first keyword has an extra letter, the second stands
    // behind a comment mark. Since "7x" is not a plain number, extra keeps its 56.
    EXPECT_FALSE(
        CCupsSpooler::ParsePpdSignature("*ZenkorDriverSignatures: \"x\"\n*% *ZenkorDriverSignature: \"x\"\n"
                                        "*ZenkorDriverExtra: \"7x\"\n",
                                        signature, extra));
    EXPECT_EQ(extra, 56);
    EXPECT_FALSE(
        CCupsSpooler::ParsePpdSignature("*ZenkorDriverSignature: \"unterminated\n", signature, extra));
}
