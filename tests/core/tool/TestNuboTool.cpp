// Runs the built nubo-tool as scripts do and checks its output, exit status and files.

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../model/EntryFixtures.h"
#include "TempDir.h"
#include "glyph/CGlyph.h"
#include "glyph/GlyphFromCharacter.h"
#include "link/DocumentSave.h"
#include "link/Vx420Conversion.h"
#include "model/EntryText.h"
#include "model/ZvdFile.h"
#include "safety/CRecoveryStore.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// The status starts at -1 and stays so when the fork or the wait fails, so a run that never took
// place cannot match an expected 0, 1 or 2.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// googletest builds a new fixture object for each test, so the inputs, results and captured output
// of a test live in its own m_dir. Tool and PythonSummary both go through Exec, which reuses the
// same two capture files on each run.
class NuboTool : public testing::Test {
protected:
    // Runs a program with its output and error output caught in files, started as a shell starts it:
    // the file-size signal at its default action, so that only the program's own setting counts. With
    // a limit, no file may grow past that many bytes. The status is the exit code, or minus the signal
    // that ended the program. `asNobody` runs it as user and group 65534 when the tests run as root.
    ToolRun Exec(const std::string &program, const std::vector<std::string> &args,
                 rlim_t fileSizeLimit = RLIM_INFINITY, bool asNobody = false)
    {
        // Both names are fixed and each run truncates the files, so only the strings copied into
        // ToolRun outlive the next run. A test that lists m_dir finds these two files among its
        // own.
        const std::string outPath = m_dir.File("stdout");
        const std::string errPath = m_dir.File("stderr");
        // argv will point into these strings, so the vector must be complete before the first
        // pointer is taken and must stay unchanged until execv. Everything that allocates is done
        // before the fork.
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        // The loop must go by reference: data() of a loop copy would dangle once the iteration
        // ends.
        for (std::string &a : all)
            argv.push_back(a.data());
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // The capture files are opened before the change of user below. The descriptors stay
            // writable after it, even where user 65534 could not open the paths.
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Soft and hard limit get the same value, so a program without privileges cannot raise
            // its limit again.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            // An ignored signal stays ignored across execv, so SIGXFSZ is reset here; otherwise a
            // setting inherited from the test runner could hide that the program fails to handle
            // it. The size limit also holds for the two capture files, so a limited run must print
            // less than the limit.
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
                signal(SIGXFSZ, SIG_DFL) == SIG_ERR ||
                (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0))
                _exit(127);
            const gid_t nobody = 65534;
            // The order matters: the groups go first, then the group id, then the user id, because
            // after setuid the process no longer has the right to change its groups. When the
            // tests do not run as root, nothing is switched and the caller's own permissions
            // apply.
            if (asNobody && geteuid() == 0 &&
                (setgroups(1, &nobody) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
                _exit(127);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit leaves without running the exit handlers or
            // flushing the stdio buffers that the child copied from the test process, which would
            // otherwise print the test log twice.
            _exit(127);
        }
        ToolRun run;
        int status = 0;
        // An exit with code 2 gives 2, and an end by SIGKILL gives -9, so a crash cannot be taken
        // for an ordinary failure status.
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        // Read only after waitpid, when the program has written all its output.
        run.out = ReadWholeFile(outPath);
        run.err = ReadWholeFile(errPath);
        return run;
    }

    static std::string ToolPath()
    {
        // Without NUBO_BIN_DIR the tool is expected in the current directory. The result holds a
        // slash either way, and execv does no PATH search, so a tool that is not there shows up as
        // status 127.
        const char *bin = std::getenv("NUBO_BIN_DIR");
        return std::string(bin ? bin : ".") + "/nubo-tool";
    }

    // The tool inherits the environment of the test process, which is why some tests wrap their
    // runs in setenv and unsetenv.
    ToolRun Tool(const std::vector<std::string> &args) { return Exec(ToolPath(), args); }

    // A summary of a dump made by Python's own JSON reader, which also proves the output is JSON.
    std::string PythonSummary(const std::string &json)
    {
        WriteWholeFile(m_dir.File("dump.json"), json);
        // With -c, sys.argv[1] is the first argument after the script, here the dump file. ascii()
        // keeps the printed path free of non-ASCII characters whatever the locale is. The data is
        // hex, so half its digits is the byte count to hold against the length. A slot without
        // sizes prints None.
        static const char *kScript =
            "import json,sys\n"
            "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
            "t=d['tables']\n"
            "print(d['result'],ascii(d['path']),list(t))\n"
            "for k in t: print(k,[(s['slot'],s['group'],s['length'],len(s['data'])//2,s.get('sizes')) for s "
            "in t[k]])\n";
        const ToolRun run = Exec("/usr/bin/python3", {"-c", kScript, m_dir.File("dump.json")});
        // A failure here does not stop the test; the caller then compares whatever Python printed
        // and fails as well.
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    static bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

    // The input is written in this process by SaveImageFile and not by the tool, so a fault in the
    // tool's own saving cannot spoil it. Calling it again with the same name writes the file
    // afresh.
    std::string SampleFile(const std::string &name)
    {
        auto image = std::make_unique<MEMORYIMAGE>();
        test::FillSampleImage(*image);
        const std::string path = m_dir.File(name);
        EXPECT_EQ(SaveImageFile(*image, path), 0);
        return path;
    }

    // Inputs, outputs and Exec's captures all share this folder.
    TempDir m_dir;
};

TEST_F(NuboTool, VersionHelpAndWrongCommandLines)
{
    ToolRun run = Tool({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("nubo-tool ") + NUBO_VERSION + "\n");
    run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char *word : {"dump FILE.zvd", "resave IN.zvd OUT.zvd", "glyph FILE.zvd --slot N"})
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    run = Tool({"glyph-from-text", "--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can only match at the start, so the result 0 means that the output
    // begins with this text.
    EXPECT_EQ(run.out.rfind("usage: nubo-tool glyph-from-text FILE.zvd --slot N", 0), 0u) << run.out;
    // Status 2 stands for a wrong command line, 1 for a proper command that failed. The a.zvd
    // below is not made by this test, so 2 must come from the arguments alone.
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"frobnicate"}).status, 2);
    EXPECT_EQ(Tool({"dump"}).status, 2);
    EXPECT_EQ(Tool({"resave", "a.zvd"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd", "--slot", "x"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd", "--slot", "1", "--size", "17"}).status, 2);
}

// Scripts may read what a wrong command line says; each command keeps its own wording, and the problem
// reported is the first one on the line.
TEST_F(NuboTool, WrongCommandLinesSayWhatIsWrong)
{
    // Some lines hold two mistakes to pin down the order of reporting: in `--size x b.zvd` the
    // size is reported, while in `b.zvd --slot x` the extra argument is.
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"glyph", "a.zvd", "--slot"}, "nubo-tool: --slot needs a number"},
        {{"glyph", "a.zvd", "--size", "x", "b.zvd"}, "nubo-tool: --size needs a number"},
        {{"glyph", "a.zvd", "b.zvd", "--slot", "x"}, "nubo-tool: unexpected argument b.zvd"},
        {{"glyph", "-a.zvd", "--slot", "1"}, "nubo-tool: unexpected argument -a.zvd"},
        {{"glyph", "a.zvd", "--slat", "1"}, "nubo-tool: unexpected argument --slat"},
        {{"glyph", "--slot", "1"}, "nubo-tool: glyph needs a file and --slot"},
        {{"import-list", "--kind", "address", "l.csv", "--out"}, "nubo-tool: --out needs a value"},
        {{"import-list", "--kind", "name", "--kind", "name", "l.csv"}, "nubo-tool: --kind is given twice"},
        {{"import-list", "--kinds", "name", "l.csv", "--out", "o.zvd"}, "nubo-tool: unknown option --kinds"},
        {{"import-list", "--kind", "file", "l.csv", "--out", "o.zvd"},
         "nubo-tool: --kind must be address or name"},
        {{"export-list", "--kind", "glyph", "a.zvd", "b.csv"}, "nubo-tool: --kind must be address or name"},
        {{"export-list", "--kind", "name", "-", "--"}, "nubo-tool: unknown option --"},
        {{"printer", "delete", "--kind", "name", "--kind", "name"}, "nubo-tool printer: --kind given twice"},
        {{"printer", "--colour", "red", "list"}, "nubo-tool printer: unknown option --colour"},
        {{"printer", "--kind", "name"}, "nubo-tool printer: no command"},
        {{"printer", "read", "--kind", "files", "--out", "x.zvd"},
         "nubo-tool printer: --kind is file, address, name or glyph"},
        {{"sample"}, "nubo-tool: sample takes one output file"},
        {{"sample", "a.zvd", "--entries"}, "nubo-tool: --entries needs a value"},
    };
    for (const auto &c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.firstLine;
        // Only the first line is compared, so a command may print more after it. With no line
        // break, find returns npos and substr takes the whole text.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(NuboTool, DumpListsThePresentSlotsOfAProgramWrittenFile)
{
    // The folder of stored test files comes from the environment; without it the test stops here,
    // before a null pointer could reach std::string.
    const char *data = std::getenv("NUBO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    // The same checks run on a file saved just now and on a stored one, so a change that alters
    // writing and reading alike still fails on the stored file.
    for (const std::string &path : {SampleFile("s.zvd"), std::string(data) + "/zvd/sample.zvd"}) {
        const ToolRun run = Tool({"dump", path});
        ASSERT_EQ(run.status, 0) << run.err;
        // The first line break must also be the last character.
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1); // one line
        EXPECT_EQ(run.out.rfind("{\"result\":0,\"path\":", 0), 0u);
        EXPECT_NE(run.out.find("\"caption\":\"鈴木花子\""), std::string::npos);
        EXPECT_NE(run.out.find("\"preview\":[\"ふりがな　:\",\"すずきはなこ\",\"名前　:鈴木花子\","
                               "\"ｸﾞﾙｰﾌﾟ名　:Ｇ０　グループ無\"]"),
                  std::string::npos);
        EXPECT_NE(run.out.find("\"caption\":\"東京都千代田区\""), std::string::npos);
        EXPECT_NE(run.out.find("\"data\":\"0201000000003000800100000000"), std::string::npos);
        // 127 has its lowest seven bits set. The sizes member belongs to glyph slots; the summary
        // below shows None for the other kinds.
        EXPECT_NE(run.out.find("\"caption\":\"かな\",\"preview\":[\"読み　:かな\"],\"sizes\":127}"),
                  std::string::npos);
        if (HavePython()) {
            auto image = std::make_unique<MEMORYIMAGE>();
            test::FillSampleImage(*image);
            // Slot numbers count from 1 and array indexes from 0, so files[99] is listed as slot
            // 100 and names[39] as slot 40. Each tuple has the length twice: once as the dump
            // states it, once counted from the hex data. The list of kinds also fixes the order of
            // the tables.
            const std::string expected =
                "0 " + std::string("'") + path + "' ['file', 'address', 'name', 'glyph']\n" +
                "file [(1, 3, " + std::to_string(image->files[0].nLength) + ", " +
                std::to_string(image->files[0].nLength) + ", None), (100, 0, " +
                std::to_string(image->files[99].nLength) + ", " + std::to_string(image->files[99].nLength) +
                ", None)]\n" + "address [(5, 1, " + std::to_string(image->addresses[4].nLength) + ", " +
                std::to_string(image->addresses[4].nLength) + ", None)]\n" + "name [(1, 0, " +
                std::to_string(image->names[0].nLength) + ", " + std::to_string(image->names[0].nLength) +
                ", None), (40, 0, " + std::to_string(image->names[39].nLength) + ", " +
                std::to_string(image->names[39].nLength) + ", None)]\n" + "glyph [(3, 0, 1144, 1144, 127)]\n";
            EXPECT_EQ(PythonSummary(run.out), expected);
        }
    }
}

TEST_F(NuboTool, DumpReportsTheMessageOfADamagedOrMissingFile)
{
    const std::string bad = m_dir.File("bad.zvd");
    // The file is 32 bytes long: 12 of text and 20 zero bytes. It is not recognised as a document
    // at all, which gives result -1.
    WriteWholeFile(bad, std::string("ORBEL PRO v3") + std::string(20, '\0'));
    ToolRun run = Tool({"dump", bad});
    EXPECT_EQ(run.status, 1);
    // The line break inside the message must arrive as a backslash and an n, so that the dump
    // stays one line of valid JSON.
    EXPECT_EQ(run.out, "{\"result\":-1,\"message\":\"ＮＵＢＯのファイルでは、ありません。\\nまたは、"
                       "ファイルが壊れている可能性があります。\"}\n");

    std::string cut = ReadWholeFile(SampleFile("cut.zvd"));
    // Only the last 10 bytes are missing, so the start of the file is still that of a real
    // document. The failure is therefore an access error, -10, and not the unknown file of the
    // case above.
    cut.resize(cut.size() - 10);
    WriteWholeFile(bad, cut);
    run = Tool({"dump", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "{\"result\":-10,\"message\":\"ファイルアクセス時に何らかのエラーが発生しました。\"}\n");

    const std::string missing = m_dir.File("missing.zvd");
    // Failures of dump go to standard output as JSON, with the result code, while the exit status
    // is 1 for each of the three.
    run = Tool({"dump", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"result\":-11,\"message\":\"" + missing + "がみつかりませんでした。\"}\n");
}

TEST_F(NuboTool, DumpEscapesAnyPathIntoValidJson)
{
    if (!HavePython())
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    // The name has a quote, a backslash, a line break, a tab, a control character and the byte
    // 0xff, which is never valid in UTF-8. The sample is saved under a plain name first and its
    // bytes copied here.
    const std::string odd = m_dir.File("q\"b\\s\nl\tt\x01\xff.zvd");
    WriteWholeFile(odd, ReadWholeFile(SampleFile("plain.zvd")));
    const ToolRun run = Tool({"dump", odd});
    ASSERT_EQ(run.status, 0);
    const std::string summary = PythonSummary(run.out);
    // ascii() escapes the line break in the path, so the whole path still stands on the first line
    // of the summary.
    const std::string firstLine = summary.substr(0, summary.find('\n'));
    EXPECT_NE(firstLine.find("q\"b\\\\s\\nl\\tt\\x01\\ufffd.zvd"), std::string::npos) << firstLine;
}

TEST_F(NuboTool, ResaveWritesTheSameBytesAndReportsFailures)
{
    const std::string in = SampleFile("in.zvd");
    // The test does not create the folder sub, so resave has to make it.
    const std::string out = m_dir.File("sub/out.zvd");
    ToolRun run = Tool({"resave", in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(in));

    run = Tool({"resave", m_dir.File("none.zvd"), out});
    EXPECT_EQ(run.status, 1);
    // Unlike dump, resave reports a failure as plain text on the error output.
    EXPECT_EQ(run.err, m_dir.File("none.zvd") + "がみつかりませんでした。\n");

    const std::string readOnly = m_dir.File("ro.zvd");
    WriteWholeFile(readOnly, "keep");
    // Root may write a file in spite of mode 0444. When the tests run as root, this case passes
    // only if the tool itself respects the missing write bit.
    chmod(readOnly.c_str(), 0444);
    run = Tool({"resave", in, readOnly});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ファイルアクセス時に何らかのエラーが発生しました。\n");
    EXPECT_EQ(ReadWholeFile(readOnly), "keep");
}

// Without a work folder, a file in a folder that takes no new files cannot be resaved: the message
// names the file and says that access was refused, and the file keeps its bytes.
TEST_F(NuboTool, ResaveIntoAFolderThatTakesNoNewFilesNamesTheFileAndTheAccess)
{
    const std::string in = SampleFile("in.zvd");
    const std::filesystem::path folder = m_dir.Path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string out = (folder / "out.zvd").string();
    WriteWholeFile(out, "old bytes");
    // User 65534 must be able to pass through the test folder and read the input; otherwise the
    // run would fail for a reason other than the one tested.
    chmod(m_dir.Path().c_str(), 0755);
    chmod(in.c_str(), 0644);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0); // the user may write the file, not the folder
    } else {
        // Without root there is no second user, so the test takes the write bit from its own
        // folder. The file inside stays writable.
        chmod(folder.c_str(), 0555);
    }
    // No folder can be created below a regular file, whatever the user's rights are, so this file
    // blocks the path set in XDG_DATA_HOME.
    WriteWholeFile(m_dir.File("plain-file"), "");
    setenv("XDG_DATA_HOME", m_dir.File("plain-file/share").c_str(), 1); // no work folder can be made
    const ToolRun run = Exec(ToolPath(), {"resave", in, out}, RLIM_INFINITY, true);
    // The variable is removed before the first check, so it cannot reach the runs of later tests.
    unsetenv("XDG_DATA_HOME");
    // The folder gets its write bit back so that its contents can be deleted afterwards.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, out + "にアクセスできませんでした。\n");
    EXPECT_EQ(ReadWholeFile(out), "old bytes");
    // One entry, out.zvd itself, means that no temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A save that would make the file larger than the process may write fails with the full-disk message;
// the program lives to say so, the old file keeps its bytes and no staging file stays behind.
TEST_F(NuboTool, ResavePastTheFileSizeLimitReportsAFullDisk)
{
    const std::string in = SampleFile("in.zvd");
    // The input must be longer than the limit used below; with a smaller sample the save would
    // succeed and the test would show nothing.
    ASSERT_GT(ReadWholeFile(in).size(), 2000u);
    const std::string out = m_dir.File("out.zvd");
    WriteWholeFile(out, "old bytes");

    // No file of this run may grow past 2000 bytes. The error message is far shorter, so it still
    // fits in its capture file.
    const ToolRun run = Exec(ToolPath(), {"resave", in, out}, 2000);
    EXPECT_EQ(run.status, 1) << "a negative status is the signal that ended the program";
    EXPECT_EQ(run.err, "ディスク容量不足のため、保存できませんでした。\n");
    EXPECT_EQ(ReadWholeFile(out), "old bytes");
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(m_dir.Path()))
        names.push_back(entry.path().filename().string());
    // A directory listing comes in no fixed order, so the names are sorted before they are
    // compared. stdout and stderr are the captures made by Exec.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.zvd", "out.zvd", "stderr", "stdout"}));
}

TEST_F(NuboTool, GlyphPrintsTheUprightDotsOrTheMessage)
{
    const std::string path = SampleFile("g.zvd");
    const auto glyphs = test::SampleGlyphs();
    for (int i : {0, 6}) {
        const int n = kGlyphSizes[i];
        std::vector<std::string> args = {"glyph", path, "--slot", "3"};
        // For the 48-dot size the option is left out, so that run also checks that 48 is the
        // default.
        if (n != 48)
            args.insert(args.end(), {"--size", std::to_string(n)});
        const ToolRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected;
        // The expected text is built from the fixture's dots, one line per row from the top. A
        // pattern printed on its side or mirrored would not match.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x)
                expected += glyphs[size_t(i)].GetDot(x, y) ? '#' : '.';
            expected += '\n';
        }
        EXPECT_EQ(run.out, expected) << n;
    }

    // Slot 4 is empty in the sample and slot 21 is past the last one; both give the same message.
    ToolRun run = Tool({"glyph", path, "--slot", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "指定の外字データがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "21"}).err, "指定の外字データがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "0"}).status, 1);

    // A glyph as a VX420 printer keeps it has no 30-dot pattern.
    auto image = std::make_unique<MEMORYIMAGE>();
    // The sample is filled again, changed and saved over the same path, so the runs below read the
    // converted glyph. glyphs[2] is slot 3.
    test::FillSampleImage(*image);
    ASSERT_TRUE(ConvertGlyphDataForVX420(image->glyphs[2]));
    ASSERT_EQ(SaveImageFile(*image, path), 0);
    // Here the options stand before the file name, which must work as well.
    run = Tool({"glyph", "--slot", "3", "--size", "30", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "指定のサイズの字形パターンがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "3", "--size", "32"}).status, 0);
    // Given again, --slot and --size take the later value.
    EXPECT_EQ(Tool({"glyph", path, "--slot", "4", "--size", "30", "--slot", "3", "--size", "32"}).status, 0);
}

// Captions of the present slots of one kind, by slot number from 1.
std::map<int, std::string> Captions(const MEMORYIMAGE &image, DATAKIND kind)
{
    // Holding only present slots lets a test compare the whole map, so an entry too many fails
    // just as a missing one does.
    std::map<int, std::string> captions;
    const auto table = Table(image, kind);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].bPresent)
            captions[int(i) + 1] = Cp932ToUtf8(GetEntryCaption(table[i], kind));
    }
    return captions;
}

// The 16-dot pattern of a glyph slot, one string per row.
std::vector<std::string> Dots16(const MEMORYENTRY &entry)
{
    CGlyph glyph;
    std::vector<std::string> rows;
    // A glyph without a 16-dot block gives no rows, so a caller must check the count before it
    // indexes them.
    if (!glyph.LoadStoredBlock(entry.Payload(), 16, 16))
        return rows;
    for (int y = 0; y < 16; ++y) {
        rows.emplace_back();
        for (int x = 0; x < 16; ++x)
            rows.back() += glyph.GetDot(x, y) ? '#' : '.';
    }
    return rows;
}

TEST_F(NuboTool, SampleWritesADocumentThatLoadsBackWithItsEntries)
{
    // The folder sub does not exist yet; sample has to make it.
    const std::string path = m_dir.File("sub/sample.zvd");
    const ToolRun run = Tool({"sample", path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto image = std::make_unique<MEMORYIMAGE>();
    ASSERT_EQ(LoadImageFile(*image, path), 0);
    // The gap at slot 4 is part of what is expected, since the maps are compared whole.
    EXPECT_EQ(Captions(*image, DATAKIND_FILE), (std::map<int, std::string>{{1, "商品ラベル"},
                                                                           {2, "会議室のご案内"},
                                                                           {3, "書類ファイル背表紙"},
                                                                           {5, "発送用ラベル"},
                                                                           {100, "保管庫"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_ADDRESS),
              (std::map<int, std::string>{{1, "東京都千代田区千代田１－１"},
                                          {2, "大阪府大阪市北区梅田２－２"},
                                          {3, "愛知県名古屋市中区栄３－３"},
                                          {6, "福岡県福岡市博多区博多駅前４－４"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_NAME),
              (std::map<int, std::string>{{1, "山田太郎"}, {2, "佐藤花子"}, {4, "鈴木一郎"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_GLYPH), (std::map<int, std::string>{{1, "はーと"}}));
    EXPECT_EQ(GetGlyphSizeMask(image->glyphs[0]), 127);
    const std::vector<std::string> heart = Dots16(image->glyphs[0]);
    // A fatal check, because the rows are indexed right after it.
    ASSERT_EQ(heart.size(), 16u);
    // Row 1 crosses the two lobes of the heart and row 13 its tip, so together they show that the
    // pattern is stored upright.
    EXPECT_EQ(heart[1], "..####....####..");
    EXPECT_EQ(heart[13], ".......##.......");

    // The address fields land in their places.
    std::vector<std::string> lines;
    // The preview lines are in code page 932. Each is converted and all are joined, so the search
    // does not depend on which line a field falls in.
    GetEntryPreview(image->addresses[0], DATAKIND_ADDRESS, lines);
    std::string preview;
    for (const std::string &line : lines)
        preview += Cp932ToUtf8(line) + "\n";
    for (const char *field : {"１００－０００１", "ゼンコール株式会社", "営業部", "山田　太郎"})
        EXPECT_NE(preview.find(field), std::string::npos) << field << "\n" << preview;
}

TEST_F(NuboTool, SampleWritesTheListedEntriesInstead)
{
    const std::string list = m_dir.File("entries.txt");
    // The fields are split by tabs. The first line ends in CR LF and the second is empty, and both
    // must be accepted. Empty fields keep their places: in the address line the first text is
    // empty and the second is the address. The name's two texts join into the caption 山田太郎.
    WriteWholeFile(list, "file\t2\t見積書\r\n"
                         "\n"
                         "address\t100\t\t東京都港区\t\t\t\t鈴木\n"
                         "name\t40\t山田\t太郎\n"
                         "glyph\t20\tかな\n");
    const std::string path = m_dir.File("listed.zvd");
    ToolRun run = Tool({"sample", "--entries", list, path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto image = std::make_unique<MEMORYIMAGE>();
    ASSERT_EQ(LoadImageFile(*image, path), 0);
    // Slot 2 alone is expected: the built-in sample entries must not be mixed with the listed
    // ones.
    EXPECT_EQ(Captions(*image, DATAKIND_FILE), (std::map<int, std::string>{{2, "見積書"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_ADDRESS), (std::map<int, std::string>{{100, "東京都港区"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_NAME), (std::map<int, std::string>{{40, "山田太郎"}}));
    EXPECT_EQ(Captions(*image, DATAKIND_GLYPH), (std::map<int, std::string>{{20, "かな"}}));

    // A bad list writes nothing: the existing file keeps its bytes.
    const std::string before = ReadWholeFile(path);
    const struct {
        std::string text;
        std::string error;
    } bad[] = {
        {"files\t1\tx\n", "line 1: the kind must be file, address, name or glyph"},
        {"file\t1\ta\nfile\tone\tb\n", "line 2: the slot must be a number"},
        {"name\t41\t山田\n", "line 1: slot 41 is not a number from 1 to 40"},
        {"glyph\t0\tかな\n", "line 1: slot 0 is not a number from 1 to 20"},
        {"file\t1\ta\nfile\t1\tb\n", "line 2: slot 1 given twice"},
        {"name\t1\ta\tb\tc\td\te\n", "line 1: name takes at most 4 texts"},
        {"file\t1\t東京😀\n", "line 1: \"東京😀\" has characters that code page 932 does not have"},
        {"glyph\t1\tabc\n", "line 1: the entry cannot be built from \"abc\""},
    };
    for (const auto &b : bad) {
        WriteWholeFile(list, b.text);
        run = Tool({"sample", "--entries", list, path});
        EXPECT_EQ(run.status, 1) << b.error;
        EXPECT_EQ(run.err, "nubo-tool: " + list + " " + b.error + "\n");
        EXPECT_EQ(ReadWholeFile(path), before) << b.error;
    }
    // The second path is a folder and not a file. It exists, yet it cannot be read as a list, and
    // it gets the same message as a missing file.
    for (const std::string &unreadable : {m_dir.File("none.txt"), m_dir.Path().string()}) {
        run = Tool({"sample", "--entries", unreadable, path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, unreadable + "がみつかりませんでした。\n");
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

// Whether two images hold the same entries, the glyph slot skip (from 1) excepted.
bool SameEntriesBut(const MEMORYIMAGE &a, const MEMORYIMAGE &b, int skip)
{
    for (DATAKIND kind : kImageTableOrder) {
        const auto ta = Table(a, kind);
        const auto tb = Table(b, kind);
        for (size_t i = 0; i < ta.size(); ++i) {
            // The index counts from 0 and skip from 1, so skip 4 leaves out glyphs[3]. Slots with
            // that number in the other tables are still compared.
            if (kind == DATAKIND_GLYPH && int(i) + 1 == skip)
                continue;
            const PayloadView pa = ta[i].Payload();
            const PayloadView pb = tb[i].Payload();
            // The form of std::equal with both ends compares the lengths too, so payloads of
            // different length are unequal and neither is read past its end. Empty slots are
            // compared like the rest.
            if (ta[i].bPresent != tb[i].bPresent || ta[i].wGroup != tb[i].wGroup ||
                !std::equal(pa.begin(), pa.end(), pb.begin(), pb.end()))
                return false;
        }
    }
    return true;
}

TEST_F(NuboTool, GlyphFromTextDrawsEverySizeAndKeepsTheRest)
{
    const std::string path = SampleFile("in.zvd");
    const std::string target = m_dir.File("out.zvd");
    const ToolRun run =
        Tool({"glyph-from-text", path, "--slot", "4", "--text", "髙", "--reading", "たか", "--out", target});
    ASSERT_EQ(run.status, 0) << run.err;

    auto before = std::make_unique<MEMORYIMAGE>();
    auto after = std::make_unique<MEMORYIMAGE>();
    ASSERT_EQ(LoadImageFile(*before, path), 0);
    ASSERT_EQ(LoadImageFile(*after, target), 0);
    EXPECT_TRUE(SameEntriesBut(*before, *after, 4));
    // at() throws when slot 4 is empty, which also fails the test.
    EXPECT_EQ(Captions(*after, DATAKIND_GLYPH).at(4), "たか");
    ASSERT_EQ(GetGlyphSizeMask(after->glyphs[3]), kAllGlyphSizesMask);

    // Each stored size holds the dots of the character at that size in the form font.
    std::array<CGlyph, kGlyphSizeCount> expected;
    // The result converts to true when there is an error, so false means that the glyphs were
    // drawn. The drawing is done in this process and serves as the reference for what the tool
    // stored.
    ASSERT_FALSE(RenderCharacterGlyphs({"髙", "", false}, kAllGlyphSizesMask, expected));
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        CGlyph stored;
        ASSERT_TRUE(stored.LoadStoredBlock(after->glyphs[3].Payload(), kGlyphSizes[i], kGlyphSizes[i]));
        EXPECT_TRUE(stored.SameDots(expected[size_t(i)])) << kGlyphSizes[i];
    }
}

TEST_F(NuboTool, GlyphFromTextRefusesWithTheMessageAndWritesNothing)
{
    const std::string path = SampleFile("in.zvd");
    const std::string target = m_dir.File("out.zvd");
    struct Case {
        std::vector<std::string> change; // replaces the option of the same name
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--text", "𠮷"}, 1, "書体「IPAGothic」には「𠮷」の文字がありません。\n"},
        {{"--text", "髙﨑"}, 1, "文字を1文字入力してください。\n"},
        {{"--font", "No Such Family"}, 1, "書体「No Such Family」が見つかりません。\n"},
        {{"--reading", "タカ"}, 1, "ひらがなのみ入力してください。\n"},
        {{"--reading", "んか"}, 1, "先頭に使用できない文字です。\n"},
        {{"--slot", "21"}, 1, "指定の外字データがありません。\n"},
    };
    for (const Case &c : cases) {
        // These four options are valid together, and each case replaces just one value, so the
        // refusal can only come from that one. The map sorts by name, so the line always reads
        // --out, --reading, --slot, --text.
        std::map<std::string, std::string> options = {
            {"--slot", "4"}, {"--text", "髙"}, {"--reading", "たか"}, {"--out", target}};
        options[c.change[0]] = c.change[1];
        std::vector<std::string> args = {"glyph-from-text", path};
        for (const auto &[name, value] : options)
            args.insert(args.end(), {name, value});
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, c.status) << c.change[1];
        EXPECT_EQ(run.err, c.err) << c.change[1];
        // The target is never created before the loop, so its absence shows that no case wrote
        // even part of a file.
        EXPECT_FALSE(std::filesystem::exists(target)) << c.change[1];
    }
    // Without the character or the target the command line itself is wrong.
    EXPECT_EQ(Tool({"glyph-from-text", path, "--slot", "4", "--reading", "たか", "--out", target}).status, 2);
    EXPECT_EQ(Tool({"glyph-from-text", path, "--slot", "4", "--text", "髙", "--reading", "たか"}).status, 2);
}

// The records a killed run left: listed, written out as a document, discarded; a damaged one is
// listed as damaged and never written.
// An entry corrected in place keeps the name its group carries, as the window's edit does; an entry
// moved to another group takes that group's name.
TEST_F(NuboTool, SetEntryKeepsTheGroupName)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    test::FillSampleImage(*image);
    // addresses[4] is slot 5, the one that the command edits below.
    ASSERT_TRUE(SetGroupName(image->addresses[4], test::Sjis("営業部")));
    // Slot 7 becomes a copy moved to group 2 with a name of its own, so the document has a name
    // for each of the two groups.
    ASSERT_TRUE(CopyEntry(image->addresses[6], image->addresses[4]));
    image->addresses[6].wGroup = 2;
    ASSERT_TRUE(SetGroupName(image->addresses[6], test::Sjis("総務部")));
    const std::string in = m_dir.File("in.zvd");
    ASSERT_EQ(SaveImageFile(*image, in), 0);
    const struct {
        // With no extra argument the entry stays in its group and must keep 営業部. With `--group 2`
        // it must take 総務部, which is found only in slot 7.
        std::vector<std::string> extra;
        std::string name;
    } cases[] = {{{}, "営業部"}, {{"--group", "2"}, "総務部"}};
    for (const auto &c : cases) {
        std::vector<std::string> args = {
            "set-entry", in,        "--kind",          "address", "--slot",
            "5",         "--field", "address2=二丁目", "--out",   m_dir.File("out.zvd")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ToolRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        auto out = std::make_unique<MEMORYIMAGE>();
        ASSERT_EQ(LoadImageFile(*out, m_dir.File("out.zvd")), 0);
        const PayloadView payload = out->addresses[4].Payload();
        const PayloadPos pos = GetGroupText(payload);
        ASSERT_TRUE(pos) << c.name;
        // The text in the payload is in code page 932, so the expected name is converted before
        // the comparison.
        EXPECT_EQ(StringAt(payload, *pos), test::Sjis(c.name));
    }
}

TEST_F(NuboTool, RecoveryListsRestoresAndDiscardsTheRecordsOfEndedRuns)
{
    const std::string share = m_dir.File("share");
    const std::string folder = share + "/ZENKOR/NUBO/recovery";
    // Only the parent folders are made here; the recovery folder itself comes from the child's
    // store.
    std::filesystem::create_directories(share + "/ZENKOR/NUBO");
    // The store is used in a child process so that its owner has really ended when the tool looks
    // at the records.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // a run that keeps both panes and dies
        CRecoveryStore store(folder);
        auto image = std::make_unique<MEMORYIMAGE>();
        InitImage(*image);
        BuildAddressEntry(image->addresses[2], {"", "", "", "", "", "\x82\x60", ""});
        image->bModified = 1;
        image->strPath = "/docs/a.zvd";
        CRecoveryStore::Glyph drawing; // the glyph editor was open on slot 5 of the left pane
        // Slots count from 0 here and from 1 in the tool's output, so this 4 is listed as
        // glyph-slot 5.
        drawing.slot = 4;
        BuildAddressEntry(drawing.entry, {"", "", "", "", "", "\x82\x61", ""});
        const bool ok = store.Keep(0, *image, DATAKIND_ADDRESS, &drawing) == FILE_OK &&
                        store.Keep(1, *image, DATAKIND_ADDRESS) == FILE_OK;
        // _exit skips the destructor of the store, so its files stay behind as after a killed run.
        // The exit code tells the parent whether both records were kept.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before the tool runs, as the records have to belong to an ended
    // run.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    // The name under which the child kept its records is not known beforehand, so it is taken from
    // its lock file. The record ids are that name with -left or -right added.
    std::string writer;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".lock")
            writer = entry.path().stem().string();
    const std::string left = writer + "-left";
    const std::string right = writer + "-right";
    // The right pane's record was kept properly and is now overwritten, so the left one is sound
    // and the right one damaged.
    WriteWholeFile(folder + "/" + right + ".rec", "damaged");

    // From here to unsetenv the results are only collected and the checks come later. A fatal
    // check in between would leave the test early with the variable still set for the tests after
    // it.
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    const ToolRun list = Tool({"recovery", "list"});
    const std::string out = m_dir.File("back.zvd");
    const ToolRun damaged = Tool({"recovery", "restore", right, "--out", out});
    // This must be looked up now, because the next restore writes to the same path.
    const bool damagedWroteNothing = !std::filesystem::exists(out);
    const ToolRun restored = Tool({"recovery", "restore", left, "--out", out});
    // Written only as a new .zvd document in a folder that exists; an existing file only with --force.
    WriteWholeFile(m_dir.File("theirs.zvd"), "a colleague's newer document");
    struct Refused {
        std::string out;
        std::string err;
    };
    const Refused refusals[] = {
        {m_dir.File("theirs.zvd"), "already exists; give --force"},
        {m_dir.File("back.txt"), "is not a .zvd document"},
        {m_dir.File("gone/back.zvd"), "does not exist; no folder is made"},
    };
    std::vector<ToolRun> refused;
    for (const Refused &r : refusals)
        refused.push_back(Tool({"recovery", "restore", left, "--out", r.out}));
    // Read before the run with --force, which replaces this file.
    const std::string theirsAfter = ReadWholeFile(m_dir.File("theirs.zvd"));
    const ToolRun forced = Tool({"recovery", "restore", left, "--out", m_dir.File("theirs.zvd"), "--force"});
    const ToolRun discarded = Tool({"recovery", "discard", left});
    // The record is gone after the first discard, so the second must fail with status 1.
    const ToolRun again = Tool({"recovery", "discard", left});
    // The --out option is missing. The record has been discarded by now, yet the status must be 2,
    // so the command line is judged before the record is looked up.
    const ToolRun wrong = Tool({"recovery", "restore", left});
    unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("{\"id\":\"" + left + "\",\"pane\":\"left\",\"kind\":\"address\""),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("\"path\":\"/docs/a.zvd\",\"glyph-slot\":5,\"untitled\":false,\"damaged\":false"),
              std::string::npos);
    EXPECT_NE(list.out.find("{\"id\":\"" + right + "\""), std::string::npos);
    EXPECT_NE(list.out.find("\"damaged\":true"), std::string::npos);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(damagedWroteNothing);
    EXPECT_EQ(restored.status, 0) << restored.err;
    auto back = std::make_unique<MEMORYIMAGE>();
    InitImage(*back);
    ASSERT_EQ(LoadImageFile(*back, out), FILE_OK);
    // IsPresent counts slots from 0, so 2 here is the addresses[2] that the child filled.
    EXPECT_TRUE(IsPresent(*back, DATAKIND_ADDRESS, 2));
    EXPECT_TRUE(IsPresent(*back, DATAKIND_GLYPH, 4)); // the drawing in its slot
    for (size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(refused[i].status, 1) << refusals[i].out;
        EXPECT_NE(refused[i].err.find(refusals[i].err), std::string::npos) << refused[i].err;
    }
    EXPECT_EQ(theirsAfter, "a colleague's newer document");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("back.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("gone")));
    EXPECT_EQ(forced.status, 0) << forced.err;
    // Loading the file shows that --force replaced the old text with a whole document.
    ASSERT_EQ(LoadImageFile(*back, m_dir.File("theirs.zvd")), FILE_OK);
    EXPECT_EQ(discarded.status, 0);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + left + ".rec"));
}

} // namespace
} // namespace nubo
