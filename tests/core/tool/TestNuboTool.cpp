// Runs the built nubo-tool as scripts do and checks its output, exit status and files.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../model/EntryFixtures.h"
#include "TempDir.h"
#include "link/DocumentSave.h"
#include "link/Vx420Conversion.h"
#include "model/ZvdFile.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class NuboTool : public testing::Test {
protected:
    // Runs a program with its output and error output caught in files, started as a shell starts it:
    // the file-size signal at its default action, so that only the program's own setting counts. With
    // a limit, no file may grow past that many bytes. The status is the exit code, or minus the signal
    // that ended the program.
    ToolRun Exec(const std::string &program, const std::vector<std::string> &args,
                 rlim_t fileSizeLimit = RLIM_INFINITY)
    {
        const std::string outPath = m_dir.File("stdout");
        const std::string errPath = m_dir.File("stderr");
        std::vector<std::string> all = {program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
                signal(SIGXFSZ, SIG_DFL) == SIG_ERR ||
                (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0))
                _exit(127);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        ToolRun run;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid)
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        run.out = ReadWholeFile(outPath);
        run.err = ReadWholeFile(errPath);
        return run;
    }

    static std::string ToolPath()
    {
        const char *bin = std::getenv("NUBO_BIN_DIR");
        return std::string(bin ? bin : ".") + "/nubo-tool";
    }

    ToolRun Tool(const std::vector<std::string> &args) { return Exec(ToolPath(), args); }

    // A summary of a dump made by Python's own JSON reader, which also proves the output is JSON.
    std::string PythonSummary(const std::string &json)
    {
        WriteWholeFile(m_dir.File("dump.json"), json);
        static const char *kScript =
            "import json,sys\n"
            "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
            "t=d['tables']\n"
            "print(d['result'],ascii(d['path']),list(t))\n"
            "for k in t: print(k,[(s['slot'],s['group'],s['length'],len(s['data'])//2,s.get('sizes')) for s "
            "in t[k]])\n";
        const ToolRun run = Exec("/usr/bin/python3", {"-c", kScript, m_dir.File("dump.json")});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    static bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

    std::string SampleFile(const std::string &name)
    {
        auto image = std::make_unique<MEMORYIMAGE>();
        test::FillSampleImage(*image);
        const std::string path = m_dir.File(name);
        EXPECT_EQ(SaveImageFile(*image, path), 0);
        return path;
    }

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
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"frobnicate"}).status, 2);
    EXPECT_EQ(Tool({"dump"}).status, 2);
    EXPECT_EQ(Tool({"resave", "a.zvd"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd", "--slot", "x"}).status, 2);
    EXPECT_EQ(Tool({"glyph", "a.zvd", "--slot", "1", "--size", "17"}).status, 2);
}

TEST_F(NuboTool, DumpListsThePresentSlotsOfAProgramWrittenFile)
{
    const char *data = std::getenv("NUBO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    for (const std::string &path : {SampleFile("s.zvd"), std::string(data) + "/zvd/sample.zvd"}) {
        const ToolRun run = Tool({"dump", path});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1); // one line
        EXPECT_EQ(run.out.rfind("{\"result\":0,\"path\":", 0), 0u);
        EXPECT_NE(run.out.find("\"caption\":\"鈴木花子\""), std::string::npos);
        EXPECT_NE(run.out.find("\"preview\":[\"ふりがな　:\",\"すずきはなこ\",\"名前　:鈴木花子\","
                               "\"ｸﾞﾙｰﾌﾟ名　:Ｇ０　グループ無\"]"),
                  std::string::npos);
        EXPECT_NE(run.out.find("\"caption\":\"東京都千代田区\""), std::string::npos);
        EXPECT_NE(run.out.find("\"data\":\"0201000000003000800100000000"), std::string::npos);
        EXPECT_NE(run.out.find("\"caption\":\"かな\",\"preview\":[\"読み　:かな\"],\"sizes\":127}"),
                  std::string::npos);
        if (HavePython()) {
            auto image = std::make_unique<MEMORYIMAGE>();
            test::FillSampleImage(*image);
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
    WriteWholeFile(bad, std::string("ORBEL PRO v3") + std::string(20, '\0'));
    ToolRun run = Tool({"dump", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"result\":-1,\"message\":\"ＮＵＢＯのファイルでは、ありません。\\nまたは、"
                       "ファイルが壊れている可能性があります。\"}\n");

    std::string cut = ReadWholeFile(SampleFile("cut.zvd"));
    cut.resize(cut.size() - 10);
    WriteWholeFile(bad, cut);
    run = Tool({"dump", bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "{\"result\":-10,\"message\":\"ファイルアクセス時に何らかのエラーが発生しました。\"}\n");

    const std::string missing = m_dir.File("missing.zvd");
    run = Tool({"dump", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "{\"result\":-11,\"message\":\"" + missing + "がみつかりませんでした。\"}\n");
}

TEST_F(NuboTool, DumpEscapesAnyPathIntoValidJson)
{
    if (!HavePython())
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const std::string odd = m_dir.File("q\"b\\s\nl\tt\x01\xff.zvd");
    WriteWholeFile(odd, ReadWholeFile(SampleFile("plain.zvd")));
    const ToolRun run = Tool({"dump", odd});
    ASSERT_EQ(run.status, 0);
    const std::string summary = PythonSummary(run.out);
    const std::string firstLine = summary.substr(0, summary.find('\n'));
    EXPECT_NE(firstLine.find("q\"b\\\\s\\nl\\tt\\x01\\ufffd.zvd"), std::string::npos) << firstLine;
}

TEST_F(NuboTool, ResaveWritesTheSameBytesAndReportsFailures)
{
    const std::string in = SampleFile("in.zvd");
    const std::string out = m_dir.File("sub/out.zvd");
    ToolRun run = Tool({"resave", in, out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(in));

    run = Tool({"resave", m_dir.File("none.zvd"), out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, m_dir.File("none.zvd") + "がみつかりませんでした。\n");

    const std::string readOnly = m_dir.File("ro.zvd");
    WriteWholeFile(readOnly, "keep");
    chmod(readOnly.c_str(), 0444);
    run = Tool({"resave", in, readOnly});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ファイルアクセス時に何らかのエラーが発生しました。\n");
    EXPECT_EQ(ReadWholeFile(readOnly), "keep");
}

// A save that would make the file larger than the process may write fails with the full-disk message;
// the program lives to say so, the old file keeps its bytes and no staging file stays behind.
TEST_F(NuboTool, ResavePastTheFileSizeLimitReportsAFullDisk)
{
    const std::string in = SampleFile("in.zvd");
    ASSERT_GT(ReadWholeFile(in).size(), 2000u);
    const std::string out = m_dir.File("out.zvd");
    WriteWholeFile(out, "old bytes");

    const ToolRun run = Exec(ToolPath(), {"resave", in, out}, 2000);
    EXPECT_EQ(run.status, 1) << "a negative status is the signal that ended the program";
    EXPECT_EQ(run.err, "ディスク容量不足のため、保存できませんでした。\n");
    EXPECT_EQ(ReadWholeFile(out), "old bytes");
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(m_dir.Path()))
        names.push_back(entry.path().filename().string());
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
        if (n != 48)
            args.insert(args.end(), {"--size", std::to_string(n)});
        const ToolRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string expected;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x)
                expected += glyphs[size_t(i)].GetDot(x, y) ? '#' : '.';
            expected += '\n';
        }
        EXPECT_EQ(run.out, expected) << n;
    }

    ToolRun run = Tool({"glyph", path, "--slot", "4"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "指定の外字データがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "21"}).err, "指定の外字データがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "0"}).status, 1);

    // A glyph as a VX420 printer keeps it has no 30-dot pattern.
    auto image = std::make_unique<MEMORYIMAGE>();
    test::FillSampleImage(*image);
    ASSERT_TRUE(ConvertGlyphDataForVX420(image->glyphs[2]));
    ASSERT_EQ(SaveImageFile(*image, path), 0);
    run = Tool({"glyph", "--slot", "3", "--size", "30", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "指定のサイズの字形パターンがありません。\n");
    EXPECT_EQ(Tool({"glyph", path, "--slot", "3", "--size", "32"}).status, 0);
}

} // namespace
} // namespace nubo
