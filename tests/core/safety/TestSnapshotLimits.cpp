// The snapshot bounds as profile settings: the defaults, values the user set, and values that are no
// positive whole number (which give the default rather than keeping no snapshot at all).

#include "TempDir.h"
#include "app/IniFile.h"
#include "safety/SnapshotLimits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace nubo;

namespace {

// Feeds profile text through IniFile in memory, then has ReadSnapshotLimits find a real file
// through XDG_CONFIG_HOME, a process-wide variable that the second test must put back. Ages are in
// seconds, so KeepDays=7 is expected as 7 * 86400 = 604800.
constexpr int64_t kDay = 24 * 60 * 60;

TEST(SnapshotLimits, ReadFromTheProfileWithTheirDefaults)
{
    const SnapshotLimits defaults;
    EXPECT_EQ(defaults.keepCount, 50u);
    EXPECT_EQ(defaults.keepAge, 30 * kDay);
    EXPECT_EQ(defaults.maxFiles, 1000u);
    EXPECT_EQ(defaults.maxBytes, 256u * 1024 * 1024);
    const struct {
        const char *value;
        bool valid;
    } cases[] = {{nullptr, false},
                 {"7", true},
                 {" 7 ", true},
                 {"\"7\"", true},
                 {"0", false},
                 {"-3", false},
                 {"abc", false},
                 {"7.5", false},
                 {"7x", false},
                 {"", false},
                 {"99999999999999999999999", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        std::string text = "[Snapshots]\n";
        // A null value writes no key at all, while "" writes "KeepNewest=" with nothing after it;
        // both must give the defaults.
        if (c.value) {
            for (const char *key : {"KeepNewest", "KeepDays", "MaxFiles", "MaxMegabytes"})
                text += std::string(key) + "=" + c.value + "\n";
        }
        IniFile profile;
        profile.Parse(text);
        const SnapshotLimits limits = SnapshotLimitsFrom(profile);
        // "7.5" and "7x" must fall back to 50 here, not be read as a leading 7.
        EXPECT_EQ(limits.keepCount, c.valid ? 7u : defaults.keepCount);
        EXPECT_EQ(limits.keepAge, c.valid ? 7 * kDay : defaults.keepAge);
        EXPECT_EQ(limits.maxFiles, c.valid ? 7u : defaults.maxFiles);
        EXPECT_EQ(limits.maxBytes, c.valid ? 7u * 1024 * 1024 : defaults.maxBytes);
    }
}

// The user's profile is the file the window program keeps its settings in.
TEST(SnapshotLimits, TheUsersProfileIsTheProgramsSettingsFile)
{
    nubo::test::TempDir dir;
    const char *old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(ReadSnapshotLimits().keepCount, 50u); // no profile yet
    std::filesystem::create_directories(dir.Path() / "ZENKOR");
    nubo::test::WriteWholeFile(dir.File("ZENKOR/NUBO.conf"),
                               "[Printer]\nSpooler=cups\n\n[Snapshots]\nKeepNewest=3\nMaxMegabytes=1\n");
    // The same call gave 50 before the file existed, so the profile must be read anew each time.
    const SnapshotLimits limits = ReadSnapshotLimits();
    EXPECT_EQ(limits.keepCount, 3u);
    EXPECT_EQ(limits.maxBytes, 1024u * 1024);
    // MaxFiles is absent from the section, so its default stands beside the keys that are set.
    EXPECT_EQ(limits.maxFiles, 1000u);
    // Here old only tells an unset variable from an empty one. The checks above are EXPECT, not
    // ASSERT, so a failed one still reaches this restore.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace
