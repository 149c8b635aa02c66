/*
 * Checks how AppState finds its folders, reads the printer model list and keeps the usable counts.
 * Tests that need files build them in a TempDir, and StateIn makes that folder the program folder,
 * where ReadModelList looks for printers.ini. Tests of the work and data folders first pin the
 * environment variables through ScopedEnv, because the expected paths come from them. The
 * variables belong to the whole process, so these tests must not run in parallel threads.
 */
#include "app/AppState.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace nubo;
using nubo::test::ReadWholeFile;
using nubo::test::TempDir;
using nubo::test::WriteWholeFile;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // Each old value is saved before the new one is set. An empty optional as the new value means
    // the variable is removed for the test.
    ScopedEnv(std::initializer_list<std::pair<const char *, std::optional<std::string>>> vars)
    {
        for (const auto &[name, value] : vars) {
            // The text is copied at once, since a later setenv may invalidate the pointer getenv
            // returned.
            const char *old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    // Restores in the order of saving, so a name may be listed only once per object: a second
    // entry would have saved the test's value and put that back last. Nested objects work, as the
    // inner one is destroyed first.
    ~ScopedEnv()
    {
        for (const auto &[name, value] : m_saved)
            Set(name.c_str(), value);
    }

private:
    // Keeps unset apart from set but empty, which code reading the environment may treat
    // differently.
    static void Set(const char *name, const std::optional<std::string> &value)
    {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Yields 0 when the path cannot be read, so a missing folder fails a comparison with 0700 instead
// of passing unnoticed. The mask keeps the set-id and sticky bits, so a stray one shows as well.
mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// SetProgramFolder takes the path of a program file and keeps its parent, so "nubo" need not exist
// in the folder.
AppState StateIn(const TempDir &dir)
{
    AppState app;
    app.SetProgramFolder(dir.File("nubo"));
    return app;
}

} // namespace

TEST(AppState, StartsWithTheTitleFileKindAndFullCounts)
{
    AppState app;
    EXPECT_EQ(app.m_strTitle, "DATAﾒﾓﾘｰｼｽﾃﾑ NUBO");
    EXPECT_EQ(app.m_nKind, DATAKIND_FILE);
    // The counts are indexed by DATAKIND, which the last test relies on.
    EXPECT_EQ(app.m_nUsableCount, (std::array<int32_t, 4>{100, 100, 40, 20}));
    EXPECT_TRUE(app.m_listModels.empty());
    EXPECT_TRUE(app.m_strPrinterName.empty() && app.m_strDriverName.empty() && app.m_strModelFile.empty());
}

TEST(AppState, ProgramFolderIsTheFolderOfTheProgramFile)
{
    const struct {
        const char *file;
        const char *dir;
        const char *folder;
    } cases[] = {
        {"/opt/nubo/lib/nubo", "/opt/nubo/lib", "/opt/nubo/lib/"},
        {"/nubo", "/", "/"}, // directly in the root: no doubled separator
        {"nubo", ".", "./"},
    };
    for (const auto &c : cases) {
        AppState app;
        app.SetProgramFolder(c.file);
        EXPECT_EQ(app.m_strProgramDir, c.dir) << c.file;
        EXPECT_EQ(app.GetProgramFolder(), c.folder) << c.file;
    }
    // Without an argument the folder comes from the running executable, here the test program
    // itself.
    AppState running;
    running.SetProgramFolder();
    EXPECT_EQ(running.m_strProgramDir, std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(AppState, ReadsTheModelListWithItsDefaults)
{
    TempDir dir;
    // The sections cover one case each: a key written "driver" or "Driver", a missing glyph, a
    // missing driver, and values at and above the length limit. The 2000-character driver is cut
    // to 1023, while the file name of exactly 1023 stays whole.
    WriteWholeFile(dir.File("printers.ini"), "[VX420]\n"
                                             "driver=ZENKOR ORBEL VX420\n"
                                             "filename=VX420.zvd\n"
                                             "glyph=107\n"
                                             "[NoGlyph]\n"
                                             "Driver=D\n"
                                             "[NoDriver]\n"
                                             "glyph=0x6B\n"
                                             "[Long]\n"
                                             "driver=" +
                                                 std::string(2000, 'd') +
                                                 "\nfilename=" + std::string(1023, 'f') + "\n");
    AppState app = StateIn(dir);
    app.ReadModelList();
    // A missing glyph gives -1, but one that is present and not decimal gives 0, so the two cases
    // stay distinguishable.
    const std::vector<ORBELMODELINFO> expected = {
        {"VX420", "ZENKOR ORBEL VX420", "", "VX420.zvd", 107},
        {"NoGlyph", "D", "", "", -1},
        {"NoDriver", "", "", "", 0}, // read as decimal: the leading "0"
        {"Long", std::string(1023, 'd'), "", std::string(1023, 'f'), -1},
    };
    EXPECT_EQ(app.m_listModels, expected);
    app.ReadModelList();
    EXPECT_EQ(app.m_listModels.size(), expected.size()) << "a second read replaces the list";
}

TEST(AppState, SectionNamesBeyondTheirBudgetAreNotRead)
{
    TempDir dir;
    // Each name takes 100 bytes and its terminator; with the closing terminator 20 fit in 2048 bytes.
    std::string ini;
    // Numbers from 100 to 124 have three digits, so every name is 3 + 97 = 100 bytes. Twenty names
    // take 20 * 101 + 1 = 2021 bytes; a twenty-first would need 2122, above 2048.
    for (int i = 0; i < 25; ++i) {
        std::string name = std::to_string(100 + i) + std::string(97, 'm');
        ini += "[" + name + "]\nglyph=" + std::to_string(i) + "\n";
    }
    WriteWholeFile(dir.File("printers.ini"), ini);
    AppState app = StateIn(dir);
    app.ReadModelList();
    ASSERT_EQ(app.m_listModels.size(), 20u);
    // The glyph value equals the section's index, so 19 shows that the first twenty sections were
    // kept in file order.
    EXPECT_EQ(app.m_listModels.back().nGlyphSizes, 19);
}

TEST(AppState, MissingOrEmptyModelListLeavesTheListEmpty)
{
    TempDir dir;
    AppState app = StateIn(dir);
    app.ReadModelList();
    EXPECT_TRUE(app.m_listModels.empty());
    // A key outside any section does not make a model.
    WriteWholeFile(dir.File("printers.ini"), "; nothing but a comment\nkey=value\n");
    app.ReadModelList();
    EXPECT_TRUE(app.m_listModels.empty());
}

TEST(AppState, TheShippedModelListMakesSense)
{
    // The test run has to set this variable to the source tree.
    const char *src = std::getenv("NUBO_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    AppState app;
    // Only the parent folder counts, so the path of the list itself serves as the program file.
    app.SetProgramFolder(std::string(src) + "/resources/printers.ini");
    app.ReadModelList();
    ASSERT_FALSE(app.m_listModels.empty());
    bool haveVx420 = false;
    for (const ORBELMODELINFO &m : app.m_listModels) {
        EXPECT_FALSE(m.strDriverName.empty()) << m.strModelName;
        EXPECT_FALSE(m.strFileName.empty()) << m.strModelName;
        // Catches both a missing glyph, read as -1, and one written in hexadecimal, read as 0.
        EXPECT_GE(m.nGlyphSizes, 1) << m.strModelName;
        EXPECT_LE(m.nGlyphSizes, 0x7F) << m.strModelName << ": only the seven glyph sizes have bits";
        if (m.strModelName == "VX420") {
            haveVx420 = true;
            // 0x6B is 64 + 32 + 8 + 2 + 1: five bits for five sizes. The list has to spell it as
            // the decimal 107.
            EXPECT_EQ(m.nGlyphSizes, 0x6B) << "16, 24, 32, 40 and 48 dots";
        }
    }
    EXPECT_TRUE(haveVx420);
}

TEST(AppState, WorkFolderIsMadePrivateUnderTheDataHome)
{
    TempDir dir;
    // Neither "data" nor "share" exists yet, so the whole chain has to be created.
    ScopedEnv env{{"XDG_DATA_HOME", dir.File("data/share")}};
    AppState app = StateIn(dir);
    app.SetUpWorkFolder();
    EXPECT_EQ(app.m_strWorkDir, dir.File("data/share/ZENKOR/NUBO"));
    EXPECT_EQ(ModeOf(app.m_strWorkDir), 0700u);
    EXPECT_EQ(ModeOf(dir.File("data/share/ZENKOR")), 0700u);
    app.SetUpWorkFolder();
    EXPECT_EQ(app.m_strWorkDir, dir.File("data/share/ZENKOR/NUBO")) << "an existing folder is taken";
}

TEST(AppState, WorkFolderFallsBackToAPrivateFolderNeverTheProgramFolder)
{
    TempDir dir;
    WriteWholeFile(dir.File("file"), "not a folder");
    std::filesystem::create_directories(dir.File("home"));
    std::filesystem::create_directories(dir.File("tmp"));
    // The user id in the name keeps the folders of different users apart in a shared temporary
    // folder.
    const std::string fallback = dir.File("tmp/nubo-work-" + std::to_string(::geteuid()));
    const struct {
        std::optional<std::string> dataHome;
        std::string expected;
    } cases[] = {
        {dir.File("file"), fallback}, // ZENKOR cannot be made under a file
        {dir.File("file") + "/deeper", fallback},
        {"relative/path", dir.File("home/.local/share/ZENKOR/NUBO")}, // ignored: the default is used
    };
    for (const auto &c : cases) {
        // Built anew in each round, so a case starts from the original environment and not from
        // the previous case's.
        ScopedEnv env{{"XDG_DATA_HOME", c.dataHome}, {"HOME", dir.File("home")}, {"TMPDIR", dir.File("tmp")}};
        AppState app = StateIn(dir);
        app.SetUpWorkFolder();
        EXPECT_EQ(app.m_strWorkDir, c.expected) << c.dataHome.value_or("(unset)");
        EXPECT_EQ(ModeOf(app.m_strWorkDir), 0700u);
    }
    // The fallback's name taken by a folder that is not private: another folder of the user's own.
    std::filesystem::remove_all(fallback);
    // The loop left a private folder of this name, which had to go first or mkdir would fail. Mode
    // 0755 lets others read it, so it must not be taken as the work folder.
    ASSERT_EQ(::mkdir(fallback.c_str(), 0755), 0);
    ScopedEnv env{{"XDG_DATA_HOME", dir.File("file")}, {"TMPDIR", dir.File("tmp")}};
    AppState app = StateIn(dir);
    app.SetUpWorkFolder();
    // Only the start of the name is checked, since what follows the dash is not fixed here. The
    // search at position 0 works as a "starts with" test.
    EXPECT_EQ(app.m_strWorkDir.rfind(fallback + "-", 0), 0u) << app.m_strWorkDir;
    EXPECT_EQ(ModeOf(app.m_strWorkDir), 0700u);
    // StateIn made this folder the program folder, which must not receive work files.
    EXPECT_NE(app.m_strWorkDir, dir.Path().string());
}

// The steps go from the weakest source of the root to the strongest: the default below HOME,
// user-dirs.dirs, XDG_DOCUMENTS_DIR, m_strDataRoot, then NUBO_DATA_DIR. The last two are used as
// the root itself, while "NUBO" is added below a documents folder.
TEST(AppState, DataFoldersFollowTheKindAndTheChosenRoot)
{
    TempDir dir;
    // Cleared so that settings of the user running the tests cannot change the expected paths.
    ScopedEnv env{{"NUBO_DATA_DIR", std::nullopt},
                  {"XDG_DOCUMENTS_DIR", std::nullopt},
                  {"XDG_CONFIG_HOME", dir.File("config")},
                  {"HOME", dir.File("home")}};
    AppState app = StateIn(dir);
    const std::string root = dir.File("home/Documents/NUBO");
    const struct {
        DATAKIND kind;
        const char *lists;
    } kinds[] = {{DATAKIND_FILE, "/DATA"},
                 {DATAKIND_ADDRESS, "/Adrsdata"},
                 {DATAKIND_NAME, "/Namedata"},
                 {DATAKIND_GLYPH, "/DATA"}};
    for (const auto &k : kinds) {
        app.m_nKind = k.kind;
        // With true the folder follows the kind, with false it is DATA for every kind.
        EXPECT_EQ(app.GetDataFolder(true), root + k.lists) << k.kind;
        EXPECT_EQ(app.GetDataFolder(false), root + "/DATA") << k.kind;
    }
    EXPECT_FALSE(std::filesystem::exists(root)) << "nothing is created";

    app.m_nKind = DATAKIND_NAME;
    std::filesystem::create_directories(dir.File("config"));
    // The "$HOME" in the entry has to be replaced by the value of HOME set above.
    WriteWholeFile(dir.File("config/user-dirs.dirs"), "# written by xdg-user-dirs-update\n"
                                                      "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
    EXPECT_EQ(app.GetDataFolder(true), dir.File("home/ドキュメント/NUBO/Namedata"));
    {
        // The trailing slash must not be doubled. The inner scope ends before the next step, so
        // this variable is gone again by then.
        ScopedEnv docs{{"XDG_DOCUMENTS_DIR", dir.File("docs/")}};
        EXPECT_EQ(app.GetDataFolder(true), dir.File("docs/NUBO/Namedata"));
    }
    app.m_strDataRoot = dir.File("chosen/");
    EXPECT_EQ(app.GetDataFolder(true), dir.File("chosen/Namedata"));
    {
        // The override wins although m_strDataRoot is still set.
        ScopedEnv over{{"NUBO_DATA_DIR", dir.File("override")}};
        EXPECT_EQ(app.GetDataFolder(false), dir.File("override/DATA"));
    }
}

TEST(AppState, DataFolderIsMadeWhenADialogNeedsIt)
{
    TempDir dir;
    ScopedEnv env{
        {"NUBO_DATA_DIR", std::nullopt}, {"XDG_DOCUMENTS_DIR", std::nullopt}, {"HOME", dir.File("home")}};
    AppState app = StateIn(dir);
    app.m_nKind = DATAKIND_ADDRESS;
    // A first run: neither the documents folder nor anything below it exists.
    EXPECT_EQ(app.MakeDataFolder(true), dir.File("home/Documents/NUBO/Adrsdata"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("home/Documents/NUBO/Adrsdata")));
    // The parent folders created on the way are private too, not just the last one.
    EXPECT_EQ(ModeOf(dir.File("home/Documents/NUBO")), 0700u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("home/Documents/NUBO/DATA")))
        << "only the folder asked for";
    EXPECT_EQ(app.MakeDataFolder(false), dir.File("home/Documents/NUBO/DATA"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("home/Documents/NUBO/DATA")));
    // A file in the way is left alone; the folder is still named.
    WriteWholeFile(dir.File("home/Documents/NUBO/Namedata"), "keep");
    app.m_nKind = DATAKIND_NAME;
    // The call returns the path even though no folder can be made there, so a caller cannot take
    // the result as proof that the folder exists.
    EXPECT_EQ(app.MakeDataFolder(true), dir.File("home/Documents/NUBO/Namedata"));
    EXPECT_EQ(ReadWholeFile(dir.File("home/Documents/NUBO/Namedata")), "keep");
}

TEST(AppState, UsableCountsAreResetAndLoweredForTheCurrentKind)
{
    AppState app;
    app.m_nKind = DATAKIND_ADDRESS;
    // 120 lies above the starting 100, so nothing changes. The next call with 12 lowers only the
    // slot of the current kind.
    app.LimitUsableCount(120);
    EXPECT_EQ(app.m_nUsableCount, (std::array<int32_t, 4>{100, 100, 40, 20}));
    app.LimitUsableCount(12);
    EXPECT_EQ(app.m_nUsableCount, (std::array<int32_t, 4>{100, 12, 40, 20}));
    app.LimitUsableCount(30);
    EXPECT_EQ(app.m_nUsableCount[DATAKIND_ADDRESS], 12) << "a count is only ever lowered";
    app.m_nKind = DATAKIND_GLYPH;
    // Zero is an ordinary limit and does not mean "no limit".
    app.LimitUsableCount(0);
    EXPECT_EQ(app.m_nUsableCount, (std::array<int32_t, 4>{100, 12, 40, 0}));
    // The reset covers all four kinds, not just the current one.
    app.ResetUsableCounts();
    EXPECT_EQ(app.m_nUsableCount, (std::array<int32_t, 4>{100, 100, 40, 20}));
}
