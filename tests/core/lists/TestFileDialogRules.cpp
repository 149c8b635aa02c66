/*
 * Checks the helpers behind the file dialogs: naming the kinds of data a document holds from its
 * 28-byte header, and switching the extension of a typed list name. Unreadable or foreign files
 * give an empty text.
 */
#include "TempDir.h"
#include "lists/FileDialogRules.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nubo;

namespace {

std::vector<uint8_t> Header(uint8_t flags, const char *magic = "ORBEL PRO V3")
{
    // The magic is copied without its terminator, and the zeros around it matter: "V3x" puts a
    // character where a zero is expected and is refused. The flags sit at byte 20, so a magic must
    // not be longer than that.
    std::vector<uint8_t> header(28, 0);
    std::memcpy(header.data(), magic, std::strlen(magic));
    header[20] = flags;
    return header;
}

} // namespace

TEST(FileDialogRules, TheContentsFieldNamesTheKindsInTheirOrder)
{
    EXPECT_EQ(ContentsTextFromHeader(Header(0x08)), "名前");
    // The text order is not the bit order: 0x04 is named last, after 0x08.
    EXPECT_EQ(ContentsTextFromHeader(Header(0x05)), "ファイル／外字");
    EXPECT_EQ(ContentsTextFromHeader(Header(0x0F)), "ファイル／あて名／名前／外字");
    EXPECT_EQ(ContentsTextFromHeader(Header(0x00)), "");
    EXPECT_EQ(ContentsTextFromHeader(Header(0x0F, "ORBEL PRO V2")), "");
    EXPECT_EQ(ContentsTextFromHeader(Header(0x0F, "ORBEL PRO V3x")), "");
    const auto full = Header(0x0F);
    EXPECT_EQ(ContentsTextFromHeader(std::span(full).first(27)), "");
}

TEST(FileDialogRules, TheContentsOfAFileComeFromItsFirstBytes)
{
    test::TempDir dir;
    const auto header = Header(0x03);
    test::WriteWholeFile(dir.File("a.zvd"), std::string(header.begin(), header.end()) + "rest");
    test::WriteWholeFile(dir.File("b.txt"), "plain text that is long enough to fill a header");
    EXPECT_EQ(GetDocumentContentsText(dir.File("a.zvd")), "ファイル／あて名");
    EXPECT_EQ(GetDocumentContentsText(dir.File("b.txt")), "");
    EXPECT_EQ(GetDocumentContentsText(dir.File("missing.zvd")), "");
    EXPECT_EQ(GetDocumentContentsText(dir.Path().string()), "");
    EXPECT_EQ(GetDocumentContentsText(""), "");
}

TEST(FileDialogRules, TheSaveDialogSwitchesTheTypedExtension)
{
    EXPECT_EQ(SwitchListExtension("a.b", 2), "a.xlsx");
    EXPECT_EQ(SwitchListExtension("", 4), ".csv");
    EXPECT_EQ(SwitchListExtension("Address1.xls", 3), "Address1.txt");
    // The name is cut at its first dot, not its last, but dots in the folder part are left alone.
    EXPECT_EQ(SwitchListExtension("my.list.csv", 1), "my.xls");
    EXPECT_EQ(SwitchListExtension("name", 1), "name.xls");
    EXPECT_EQ(SwitchListExtension("a.xls", 5), "a.csv"); // the comma-separated list in UTF-8
    EXPECT_EQ(SwitchListExtension("a.b", 6), "a");
    EXPECT_EQ(SwitchListExtension("dir.v2/list.csv", 2), "dir.v2/list.xlsx");
}
