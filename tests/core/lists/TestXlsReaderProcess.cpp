// The .xls reader runs as its own program. A reader that crashes, hangs, floods or lies costs the read
// and nothing else; a missing reader fails the import with its usual message.

#include "ListTestHelpers.h"
#include "app/StringIds.h"
#include "lists/CXlsReaderProcess.h"
#include "lists/ListCommand.h"
#include "lists/XlsSheetReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace nubo;
using nubo::test::TempDir;

namespace {

constexpr std::chrono::milliseconds kShortTimeLimit{500};
constexpr size_t kSmallTransferLimit = 4096;

// The encoded rows {{"a", "b"}} as printf writes them.
constexpr char kOneRow[] = R"(printf '\001\000\000\000\002\000\000\000\001\000\000\000a\001\000\000\000b')";

// A reader made of a shell script that first writes its process id to `pid`.
std::string MakeReader(const TempDir &dir, const std::string &body)
{
    const std::string path = dir.File("reader");
    test::WriteWholeFile(path, "#!/bin/sh\necho $$ > '" + dir.File("pid") + "'\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

// True when this process has no child left, ended or not.
bool NoChildLeft()
{
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// True when the process whose id the reader wrote is gone: killed or ended, and reaped (a zombie still
// takes signals).
bool ReaderGone(const TempDir &dir)
{
    const std::string text = test::ReadWholeFile(dir.File("pid"));
    if (text.empty())
        return false;
    const pid_t pid = std::stoi(text);
    return kill(pid, 0) != 0 && errno == ESRCH;
}

std::string BinDir()
{
    const char *bin = std::getenv("NUBO_BIN_DIR");
    return bin ? bin : "";
}

// Runs a program to its end with its error output in `errPath`; its exit status, or -1.
int RunProgram(const std::vector<std::string> &args, const std::string &errPath)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid)
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(XlsReaderProcess, MisbehavingReaderFailsTheReadAndIsReaped)
{
    struct Case {
        const char *what;
        std::string body;
    };
    const Case cases[] = {
        {"crashes", "kill -SEGV $$"},
        {"reports failure", "exit 1"},
        {"sends rows, then reports failure", std::string(kOneRow) + "\nexit 3"},
        {"sends no rows", "exit 0"},
        {"sends bytes that are no rows", "printf 'xyz'"},
        {"claims more rows than it sends", R"(printf '\005\000\000\000')"},
        {"sends its rows twice", std::string(kOneRow) + "\n" + kOneRow},
        {"sends more rows than asked for",
         R"(printf '\003\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000')"},
        {"sends past the transfer limit", "head -c 5000 /dev/zero"},
        {"hangs without a word", "exec sleep 600"},
        {"closes its output and hangs", "exec >&-\nexec sleep 600"},
        {"sends rows and hangs", std::string(kOneRow) + "\nexec sleep 600"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const CXlsReaderProcess reader(MakeReader(dir, c.body), kShortTimeLimit, kSmallTransferLimit);
        std::vector<SheetRow> rows = {{"left over"}};
        EXPECT_FALSE(reader.Read(dir.File("book.xls"), {2, 7}, rows));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(ReaderGone(dir));
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST(XlsReaderProcess, ReaderGetsTheFileAfterItsOptionsAndNoDescriptorOfOurs)
{
    // A descriptor a library opened without close-on-exec stays out of the reader.
    const int leaked = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 0);
    TempDir dir;
    const std::string seen = dir.File("seen");
    const std::string body = "{ printf '%s\\n' \"$@\"; readlink /proc/$$/fd/0; ls /proc/$$/fd/" +
                             std::to_string(leaked) + " 2>/dev/null || echo closed; } > '" + seen + "'\n" +
                             kOneRow;
    const CXlsReaderProcess reader(MakeReader(dir, body), kShortTimeLimit, kSmallTransferLimit);
    std::vector<SheetRow> rows;
    const bool read = reader.Read("-rows name.xls", {5, 7}, rows);
    close(leaked);
    EXPECT_TRUE(read);
    EXPECT_EQ(rows, (std::vector<SheetRow>{{"a", "b"}}));
    EXPECT_EQ(test::ReadWholeFile(seen), "--rows\n5\n--columns\n7\n--\n-rows name.xls\n/dev/null\nclosed\n");
    EXPECT_TRUE(NoChildLeft());
}

TEST(XlsReaderProcess, ReaderThatCannotBeStartedFailsTheRead)
{
    TempDir dir;
    test::WriteWholeFile(dir.File("not-a-program"), "#!/bin/sh\nexit 0\n");
    chmod(dir.File("not-a-program").c_str(), 0644);
    std::filesystem::create_directory(dir.File("folder"));
    for (const std::string &program : {dir.File("missing"), dir.File("not-a-program"), dir.File("folder")}) {
        SCOPED_TRACE(program);
        std::vector<SheetRow> rows;
        EXPECT_FALSE(CXlsReaderProcess(program).Read(dir.File("book.xls"), {}, rows));
        EXPECT_TRUE(NoChildLeft());
    }
}

TEST(XlsReaderProcess, ReaderRefusesWrongCommandLines)
{
    const std::string reader = std::filesystem::canonical("/proc/self/exe").parent_path() / kXlsReaderProgram;
    TempDir dir;
    const std::string err = dir.File("err");
    const std::string book = dir.File("book.xls");
    test::WriteWholeFile(book, "no workbook");
    const std::vector<std::vector<std::string>> wrong = {
        {reader},
        {reader, book},
        {reader, "--", book, book},
        {reader, "--rows", "x", "--", book},
        {reader, "--rows", "-1", "--", book},
        {reader, "--sheet", "1", "--", book},
        {reader, "--rows", "--", book},
    };
    for (const auto &args : wrong) {
        EXPECT_EQ(RunProgram(args, err), 2) << args.size();
        EXPECT_NE(test::ReadWholeFile(err).find("usage: nubo-xls-reader"), std::string::npos);
    }
    EXPECT_EQ(RunProgram({reader, "--rows", "3", "--", book}, err), 1);
}

// The program finds the reader beside itself: nubo-tool copied alone into a folder fails the import
// of a good workbook with the usual message, and imports it once the reader is beside it.
TEST(XlsReaderProcess, ImportNeedsTheReaderBesideTheProgram)
{
    const std::string bin = BinDir();
    if (bin.empty())
        GTEST_SKIP() << "NUBO_BIN_DIR is not set";
    TempDir dir;
    MEMORYIMAGE image;
    test::PutAddress(image, 0, {"１００－０００１", "東京都", "千代田区", "会社", "部署", "氏名", "Ａ１"});
    ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, dir.File("book.xls"), bin).ok);
    const std::string tool = dir.File("nubo-tool");
    std::filesystem::copy_file(bin + "/nubo-tool", tool);

    const std::vector<std::string> import = {
        tool, "import-list", "--kind", "address", dir.File("book.xls"), "--out", dir.File("out.zvd")};
    EXPECT_EQ(RunProgram(import, dir.File("err")), 1);
    EXPECT_NE(test::ReadWholeFile(dir.File("err")).find(ListMessageText({IDS_LIST_READ_FAILED, {}})),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.zvd")));

    std::filesystem::copy_file(bin + "/" + kXlsReaderProgram, dir.File(kXlsReaderProgram));
    EXPECT_EQ(RunProgram(import, dir.File("err")), 0) << test::ReadWholeFile(dir.File("err"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("out.zvd")));
}
