/*
 * Feeds ini text to IniFile, through Parse or from disk through Load, and checks what the lookups
 * make of it. Section and key names match without regard to case, and the first value given for a
 * key wins. GetString and GetInt add a default, a length limit and number reading to such lookups,
 * while LastFileError tells how the last Load went.
 */
#include "app/CGxFile.h"
#include "app/IniFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace nubo;

TEST(IniFile, ReadsSectionsAndKeysAsTheProfileFunctionsDo)
{
    IniFile ini;
    ini.Parse("\xEF\xBB\xBF"
              "orphan=before any section\r\n"
              "; comment\r\n"
              "# comment\n"
              "[ First ]\r\n"
              "  Driver =  ZENKOR ORBEL  \r\n"
              "quoted=\"  spaced  \"\n"
              "single='x'\n"
              "half=\"open\n"
              "empty=\n"
              "DRIVER=second value is ignored\n"
              "no equals sign here\n"
              "=no key\n"
              "semi=a;b\n"
              "[second]junk after the bracket\n"
              "k=v\n"
              "[FIRST]\n"
              "late=merged into the first\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"First", "second"}));
    // Keys keep the order and spelling of their first appearance. The second DRIVER adds nothing,
    // and "late" comes last because the later [FIRST] block joins the same section.
    EXPECT_EQ(ini.KeyNames("first"),
              (std::vector<std::string>{"Driver", "quoted", "single", "half", "empty", "semi", "late"}));
    // An optional value keeps a key with empty text apart from a key that is absent. Quotes are
    // removed only as a pair, so the half-open one stays.
    const struct {
        const char *section;
        const char *key;
        std::optional<std::string> value;
    } cases[] = {
        {"first", "driver", "ZENKOR ORBEL"},
        {"FIRST", "Quoted", "  spaced  "},
        {"first", "single", "x"},
        {"first", "half", "\"open"},
        {"first", "empty", ""},
        {"first", "semi", "a;b"},
        {"first", "late", "merged into the first"},
        {"Second", "K", "v"},
        {"second", "orphan", std::nullopt},
        {"first", "missing", std::nullopt},
        {"third", "k", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.Find(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_TRUE(ini.HasSection("SECOND"));
    EXPECT_FALSE(ini.HasSection("orphan"));
}

TEST(IniFile, StringsAreCutAtWholeCharacters)
{
    IniFile ini;
    ini.Parse("[s]\nascii=abcdef\nkana=あいう\n");
    EXPECT_EQ(ini.GetString("s", "ascii", "", 4), "abcd");
    // The limit counts characters, not bytes: each kana takes three bytes in UTF-8, so a limit of
    // 2 keeps 6 of the 9 bytes.
    EXPECT_EQ(ini.GetString("s", "kana", "", 2), "あい");
    EXPECT_EQ(ini.GetString("s", "missing", "default"), "default");
    EXPECT_EQ(ini.GetString("s", "missing", "default", 3), "def");
}

TEST(IniFile, IntegersAreReadLikeGetPrivateProfileInt)
{
    // Reading stops at the first character that is no digit, so "0x6B" gives 0. Large values wrap
    // at 32 bits: 4294967295 becomes -1 and 4294967296 becomes 0.
    const struct {
        const char *value;
        int32_t expected;
    } cases[] = {
        {"107", 107},       {"0x6B", 0},       {"12abc", 12},
        {"abc", 0},         {"-1", -1},        {"+5", 5},
        {"4294967295", -1}, {"4294967296", 0}, {"2147483648", INT32_MIN},
        {"007", 7},         {"1 2", 1},
    };
    for (const auto &c : cases) {
        IniFile ini;
        ini.Parse(std::string("[m]\nglyph=") + c.value + "\n");
        // The default differs from all expected values, so text without digits is shown to give 0
        // and not the default.
        EXPECT_EQ(ini.GetInt("m", "glyph", -7), c.expected) << c.value;
    }
    IniFile ini;
    ini.Parse("[m]\nempty=\n");
    EXPECT_EQ(ini.GetInt("m", "empty", -7), -7) << "an empty value gives the default";
    EXPECT_EQ(ini.GetInt("m", "missing", -7), -7);
    // The texts have 33 and 29 digits and agree in the first 29.
    EXPECT_EQ(ProfileInt("123456789012345678901234567890123"), ProfileInt("12345678901234567890123456789"))
        << "only the first 29 characters are read";
}

TEST(IniFile, LoadReportsAMissingFileAndReadsHeadlessFiles)
{
    nubo::test::TempDir dir;
    IniFile ini;
    EXPECT_FALSE(ini.Load(dir.File("none.ini")));
    EXPECT_EQ(ini.LastFileError(), FILEERR_FILE_NOT_FOUND);
    EXPECT_TRUE(ini.SectionNames().empty());

    nubo::test::WriteWholeFile(dir.File("user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/文書\"\n");
    // The second argument names the section for lines that come before any header; Parse without
    // it dropped such a line above. The value keeps $HOME as written.
    ASSERT_TRUE(ini.Load(dir.File("user-dirs.dirs"), "dirs"));
    EXPECT_EQ(ini.GetString("dirs", "xdg_documents_dir"), "$HOME/文書");
    EXPECT_EQ(ini.LastFileError(), FILEERR_NONE);
}
