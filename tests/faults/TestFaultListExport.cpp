// Exporting an address list as text, .xls or .xlsx when the disk fills up, a flush or the final rename
// fails, the file-size limit is reached, the folder cannot take new files, or the process dies while
// writing. A failure keeps the previous list byte for byte, leaves no temporary file in its folder or
// in the temporary folder, and the user gets the save message; a folder that takes no new files gets
// the list written in place.

#include "FaultInjection.h"
#include "TempDir.h"

#include "app/CTempFile.h"
#include "app/ProcessSignals.h"
#include "app/StringIds.h"
#include "lists/ListCommand.h"
#include "model/Cp932Codec.h"
#include "safety/LeftTemporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

constexpr uid_t kNobody = 65534;

std::unique_ptr<MEMORYIMAGE> AddressImage(const char *surname)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const std::string sjis = Utf8ToCp932(surname).bytes;
    const std::string street = Utf8ToCp932("東京都港区芝公園四丁目二番八号").bytes;
    for (int i = 0; i < kAddressSlots; ++i)
        BuildAddressEntry(image->addresses[size_t(i)], {"", street, "", "", "", sjis, ""});
    return image;
}

// Sets a file's times the given minutes back, as if it had been left that long ago.
void SetMinutesBack(const std::filesystem::path &file, int minutes)
{
    const timespec when{time(nullptr) - 60 * minutes, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << file;
}

std::string TemplateFolder()
{
    const char *bin = std::getenv("NUBO_BIN_DIR");
    return bin ? bin : "";
}

// Runs the export as the program does, after the program's own start-up settings.
std::string ExportAndReport(const std::string &path)
{
    IgnoreFileSizeSignal();
    auto image = AddressImage("新しい");
    const ListCommandResult result = ExportList(*image, DATAKIND_ADDRESS, path, TemplateFolder());
    std::ostringstream out;
    out << result.ok << result.fileWritten;
    for (const ListMessage &m : result.messages)
        out << '|' << ListMessageText(m);
    return out.str();
}

std::string FailureReport()
{
    return "00|" + ListMessageText({IDS_ADDRESS_SAVE_FAILED, {}});
}

class ListExportFaults : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TemplateFolder().empty()) << "NUBO_BIN_DIR is not set";
        folder = dir.Path() / "lists";
        temp = dir.Path() / "tmp";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(temp);
        path = (folder / (std::string("Address1.") + GetParam())).string();
        auto old = AddressImage("古い");
        const ListCommandResult saved = ExportList(*old, DATAKIND_ADDRESS, path, TemplateFolder());
        ASSERT_TRUE(saved.ok);
        before = ReadWholeFile(path);
        setenv("TMPDIR", temp.c_str(), 1);
        // The work folder of the program, which the child may use as another user too.
        const std::filesystem::path share = dir.Path() / "share";
        workFolder = share / "ZENKOR" / "NUBO";
        std::filesystem::create_directories(workFolder);
        std::filesystem::permissions(share, std::filesystem::perms::all);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(workFolder.c_str(), kNobody, kNobody), 0);
        }
        setenv("XDG_DATA_HOME", share.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TMPDIR");
        unsetenv("XDG_DATA_HOME");
    }

    // The bytes an export of the new list writes.
    std::string ExportedBytes() const
    {
        const std::string scratch = (dir.Path() / (std::string("scratch.") + GetParam())).string();
        auto image = AddressImage("新しい");
        EXPECT_TRUE(ExportList(*image, DATAKIND_ADDRESS, scratch, TemplateFolder()).ok);
        const std::string bytes = ReadWholeFile(scratch);
        std::filesystem::remove(scratch);
        return bytes;
    }

    // Exports in a child killed at random moments, eight times; after each, check(round).
    void KillExportsAtRandomMoments(const MEMORYIMAGE &image, const std::function<void(int)> &check)
    {
        std::mt19937 random(20261215);
        for (int round = 0; round < 8; ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (;;)
                    ExportList(image, DATAKIND_ADDRESS, path, TemplateFolder());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
            kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            check(round);
        }
    }

    void ExpectPreviousListAlone()
    {
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{std::filesystem::path(path).filename().string()});
        EXPECT_TRUE(FilesIn(temp).empty());
    }

    TempDir dir;
    std::filesystem::path folder;
    std::filesystem::path temp;
    std::filesystem::path workFolder;
    std::string path;
    std::string before;
};

TEST_P(ListExportFaults, FailuresKeepThePreviousListAndShowTheSaveMessage)
{
    if (!SyscallFaultsAvailable())
        GTEST_SKIP() << "system call faults cannot be injected here";
    const struct {
        const char *what;
        ChildSetup setup;
    } cases[] = {
        {"disk full while writing", {WritesFail(ENOSPC)}},
        {"hardware error while writing", {WritesFail(EIO)}},
        {"disk full when flushing", {FlushesFail(ENOSPC)}},
        {"the rename over the old list fails", {RenamesFail(EIO)}},
        {"the file-size limit", {{}, 1500, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = RunInChild(c.setup, [this] { return ExportAndReport(path); });
        ASSERT_TRUE(outcome.exited) << outcome.report;
        EXPECT_EQ(outcome.report, FailureReport());
        ExpectPreviousListAlone();
    }
}

// The folder takes no new files, but the list may be written: it is written in place, and nothing is
// left in its folder, the temporary folder or the work folder.
TEST_P(ListExportFaults, AFolderThatTakesNoNewFilesIsWrittenInPlace)
{
    const std::string expected = ExportedBytes();
    MakeLockedFolder(folder, std::filesystem::path(path).filename().string(), before);
    ChildSetup setup;
    setup.unprivileged = true;
    std::filesystem::permissions(temp, std::filesystem::perms::all);
    const ChildOutcome outcome = RunInChild(setup, [this] { return ExportAndReport(path); });
    ASSERT_TRUE(outcome.exited) << outcome.report;
    EXPECT_EQ(outcome.report, "11");
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{std::filesystem::path(path).filename().string()});
    EXPECT_TRUE(FilesIn(temp).empty());
    EXPECT_TRUE(FilesIn(workFolder).empty());
}

TEST_P(ListExportFaults, AKillAtAnyMomentLeavesOneWholeVersion)
{
    auto image = AddressImage("二番目の名前");
    const std::string newPath = (dir.Path() / (std::string("new.") + GetParam())).string();
    ASSERT_TRUE(ExportList(*image, DATAKIND_ADDRESS, newPath, TemplateFolder()).ok);
    const std::string after = ReadWholeFile(newPath);

    KillExportsAtRandomMoments(*image, [&](int round) {
        const std::string now = ReadWholeFile(path);
        EXPECT_TRUE(now == before || now == after) << "round " << round;
    });
}

// After killed exports, the next export cleans its folder and the next start the temporary and work
// folders: no temporary of the program a minute old is left, but one a live writer holds, one of
// another user and files that only look like the program's all stay.
TEST_P(ListExportFaults, KilledExportsLeaveNothingBehindAfterTheNextExportAndStart)
{
    auto image = AddressImage("二番目の名前");
    KillExportsAtRandomMoments(*image, [](int) {});
    CTempFile held;
    ASSERT_EQ(held.Create(folder.string(), 0600), 0);
    const std::vector<std::filesystem::path> lookAlikes = {folder / ".~nubo-abcdefgh", temp / "~Gxab12cd",
                                                           workFolder / ".~nubo-1-2-abc.zvd"};
    for (const auto &p : lookAlikes)
        WriteWholeFile(p.string(), "x");
    const std::filesystem::path othersFile =
        temp / (std::string(CTempFile::kPrefix) + std::to_string(geteuid()) + "-1-abc123");
    if (geteuid() == 0) {
        WriteWholeFile(othersFile.string(), "x");
        ASSERT_EQ(chown(othersFile.c_str(), kNobody, kNobody), 0);
    }
    for (const auto &place : {folder, temp, workFolder})
        for (const std::string &name : FilesIn(place))
            SetMinutesBack(place / name, 2);

    ASSERT_TRUE(ExportList(*image, DATAKIND_ADDRESS, path, TemplateFolder()).ok);
    RemoveLeftTemporaries(workFolder.string(), "");
    // Exactly these stay: libzip's own temporaries would show here as well.
    const auto name = [](const std::filesystem::path &p) { return p.filename().string(); };
    std::vector<std::string> inFolder = {name(path), name(held.Path()), name(lookAlikes[0])};
    std::vector<std::string> inTemp = {name(lookAlikes[1])};
    if (geteuid() == 0)
        inTemp.push_back(name(othersFile));
    std::sort(inFolder.begin(), inFolder.end());
    std::sort(inTemp.begin(), inTemp.end());
    EXPECT_EQ(FilesIn(folder), inFolder);
    EXPECT_EQ(FilesIn(temp), inTemp);
    EXPECT_EQ(FilesIn(workFolder), std::vector<std::string>{name(lookAlikes[2])});
}

INSTANTIATE_TEST_SUITE_P(Formats, ListExportFaults, ::testing::Values("csv", "xls", "xlsx"));

} // namespace
