/*
 * Exercises the template container, the compound-file and workbook classes, and the list import
 * and export built on them. The helpers at the top build known inputs: a repeating byte pattern
 * and a compound file laid out by hand. The tests first check the good case, then alter single
 * fields, cut the data short or scatter random bytes, and expect a refusal. Tests that need files
 * from outside take their folders from environment variables and skip themselves when these are
 * unset.
 */
#include "ListTestHelpers.h"
#include "app/CByteReader.h"
#include "lists/CBiffWorkbook.h"
#include "lists/CCompoundFile.h"
#include "lists/CZipArchive.h"
#include "lists/ListCommand.h"
#include "lists/ListTemplates.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <sys/wait.h>

using namespace nubo;
using nubo::test::TempDir;

namespace {

std::string SourceDir()
{
    const char *dir = std::getenv("NUBO_SOURCE_DIR");
    return dir ? dir : "";
}

// Since 7 is odd, the bytes take all 256 values before they repeat, so the first four 64-byte mini
// sectors differ and reading a wrong one shows.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return bytes;
}

std::vector<uint8_t> AsBytes(const std::string &text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A compound file whose 100-byte stream "Workbook" lives in the mini stream: sector 0 the allocation
// table, 1 the directory, 2 the mini allocation table, 3 the mini stream.
std::vector<uint8_t> MiniStreamFile()
{
    std::vector<uint8_t> f = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    f.resize(0x18, 0);
    // The last two values are shifts: 9 gives sectors of 512 bytes, 6 gives mini sectors of 64.
    for (uint16_t v : {0x3E, 3, 0xFFFE, 9, 6})
        PutU16(f, v);
    f.resize(0x2C, 0);
    // The cutoff of 4096 is what sends the 100-byte stream to the mini stream: a stream shorter
    // than that is looked up through the mini allocation table.
    for (uint32_t v : {1u, 1u, 0u, 4096u, 2u, 1u, 0xFFFFFFFEu, 0u, 0u})
        PutU32(f,
               v); // FAT sectors, directory, transaction, cutoff, mini FAT, its count, DIFAT, count, DIFAT[0]
    while (f.size() < 512)
        PutU32(f, 0xFFFFFFFF);
    // The table marks its own sector with 0xFFFFFFFD. The other three sectors are chains of one,
    // each ended by 0xFFFFFFFE.
    for (uint32_t v : {0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFEu}) // sector 0: allocation table
        PutU32(f, v);
    while (f.size() < 1024)
        PutU32(f, 0xFFFFFFFF);
    // Appends one directory entry of 128 bytes. It must start at the current end of the file,
    // because the padding is counted from `base`.
    const auto entry = [&](const std::u16string &name, uint8_t type, uint32_t child, uint32_t start,
                           uint32_t size) {
        const size_t base = f.size();
        for (char16_t c : name)
            PutU16(f, c);
        f.resize(base + 64, 0);
        // The length is in bytes and includes the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
        PutU16(f, uint16_t((name.size() + 1) * 2));
        f.push_back(type);
        f.push_back(1);
        PutU32(f, 0xFFFFFFFF);
        PutU32(f, 0xFFFFFFFF);
        PutU32(f, child);
        f.resize(base + 0x74, 0);
        PutU32(f, start);
        PutU32(f, size);
        PutU32(f, 0);
    };
    // The root's start and size describe the mini stream itself, sector 3 with 512 bytes. For the
    // entry after it, the start counts mini sectors, and 100 bytes need two of them.
    entry(u"Root Entry", 5, 1, 3, 512); // sector 1: directory
    entry(u"Workbook", 2, 0xFFFFFFFF, 0, 100);
    f.resize(1536, 0);
    PutU32(f, 1); // sector 2: mini allocation table, mini sectors 0 → 1 → end
    PutU32(f, 0xFFFFFFFE);
    while (f.size() < 2048)
        PutU32(f, 0xFFFFFFFF);
    const std::vector<uint8_t> data = Pattern(512); // sector 3: the mini stream
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

} // namespace

TEST(WorkbookFiles, TheKeptTemplatesAreWhatTheirSourcesMake)
{
    if (SourceDir().empty())
        GTEST_SKIP() << "NUBO_SOURCE_DIR is not set";
    const std::string folder = SourceDir() + "/resources/templates";
    EXPECT_EQ(AsBytes(test::ReadWholeFile(folder + "/Template.dat")), MakeXlsTemplateContainer())
        << "run: cmake --build <build> --target nubo-list-templates";

    CZipArchive kept;
    ASSERT_TRUE(kept.Open(folder + "/TemplateXLSX.dat", false));
    for (const std::string &part : XlsxTemplateParts()) {
        std::string text;
        // A failed part does not end the loop, so one run names every part that differs.
        EXPECT_TRUE(kept.ReadPart(part, text, 1 << 20)) << part;
        EXPECT_EQ(text, test::ReadWholeFile(folder + "/xlsx/" + part)) << part;
    }
}

TEST(WorkbookFiles, ExtractTemplateWritesTheWorkbookNamedByItsNumber)
{
    TempDir dir;
    const std::vector<uint8_t> container = MakeXlsTemplateContainer();
    test::WriteWholeFile(dir.File("Template.dat"), std::string(container.begin(), container.end()));
    CByteReader reader(container);
    // The container starts with its count; then each template k has its offset at 8k - 4 and its
    // length at 8k. For template 7 these are bytes 52 and 56.
    ASSERT_EQ(reader.U32(0), 7u);

    ASSERT_TRUE(ExtractTemplate(dir.File("Template.dat"), dir.File("a.xls"), 7));
    const std::string book = test::ReadWholeFile(dir.File("a.xls"));
    EXPECT_EQ(book.size(), reader.U32(8 * 7));
    EXPECT_EQ(AsBytes(book),
              std::vector<uint8_t>(container.begin() + reader.U32(8 * 7 - 4),
                                   container.begin() + reader.U32(8 * 7 - 4) + reader.U32(8 * 7)));
    EXPECT_FALSE(ExtractTemplate(dir.File("Template.dat"), dir.File("b.xls"), 8)); // N < k
    EXPECT_FALSE(ExtractTemplate(dir.File("Template.dat"), dir.File("b.xls"), 0));
    EXPECT_FALSE(ExtractTemplate(dir.File("missing.dat"), dir.File("b.xls"), 1));
    EXPECT_FALSE(ExtractTemplate(dir.File("Template.dat"), dir.File("no/folder/b.xls"), 4));

    // Entries that point outside the container, or a container cut short, are refused.
    std::vector<uint8_t> broken = container;
    SetU32(broken, 8 * 4, uint32_t(container.size())); // template 4 claims the whole file as length
    test::WriteWholeFile(dir.File("broken.dat"), std::string(broken.begin(), broken.end()));
    EXPECT_FALSE(ExtractTemplate(dir.File("broken.dat"), dir.File("b.xls"), 4));
    // Thirty bytes end inside the table, before the entry of template 7 at byte 52.
    test::WriteWholeFile(dir.File("short.dat"), std::string(container.begin(), container.begin() + 30));
    EXPECT_FALSE(ExtractTemplate(dir.File("short.dat"), dir.File("b.xls"), 7));
}

TEST(WorkbookFiles, CompoundFilesRoundTripTheirStream)
{
    // 4096 is exactly the usual cutoff, and 70000 bytes fill 137 sectors, more than the 128
    // entries one allocation sector holds.
    for (size_t size : {size_t{100}, size_t{4096}, size_t{70000}}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> stream = Pattern(size);
        CCompoundFile file;
        ASSERT_TRUE(file.Load(CCompoundFile::MakeSingleStream("Workbook", stream)));
        std::vector<uint8_t> back;
        ASSERT_TRUE(file.ReadStream("WORKBOOK", back));
        // The stream may come back longer than it was given, so only its leading bytes are
        // compared.
        ASSERT_GE(back.size(), stream.size());
        EXPECT_TRUE(std::equal(stream.begin(), stream.end(), back.begin()));
        EXPECT_FALSE(file.ReadStream("Book", back));
    }
    CCompoundFile mini;
    ASSERT_TRUE(mini.Load(MiniStreamFile()));
    std::vector<uint8_t> back;
    ASSERT_TRUE(mini.ReadStream("Workbook", back));
    const std::vector<uint8_t> data = Pattern(512);
    // The two mini sectors hold 128 bytes; the result must be trimmed to the 100 of the directory
    // entry.
    EXPECT_EQ(back, std::vector<uint8_t>(data.begin(), data.begin() + 100));
}

TEST(WorkbookFiles, DamagedCompoundFilesAreRefusedWithoutReadingOutside)
{
    const std::vector<uint8_t> good = CCompoundFile::MakeSingleStream("Workbook", Pattern(9000));
    CCompoundFile file;
    std::vector<uint8_t> stream;
    // 300 bytes are less than the 512-byte header.
    EXPECT_FALSE(file.Load(std::vector<uint8_t>(good.begin(), good.begin() + 300)));

    std::vector<uint8_t> loop = good; // the stream's first sector points to itself
    // The header field at 0x4C names the first allocation sector. Sector n starts at (n + 1) *
    // 512, as the header takes the first 512 bytes.
    const size_t fatStart = (size_t(CByteReader(good).U32(0x4C)) + 1) * 512;
    SetU32(loop, fatStart, 0);
    // Loading succeeds because the loop lies in the stream's own chain, which shows only when the
    // stream is read.
    EXPECT_TRUE(file.Load(loop));
    EXPECT_FALSE(file.ReadStream("Workbook", stream));

    std::vector<uint8_t> farDir = good; // the directory beyond the end of the file
    SetU32(farDir, 0x30, 5000);
    EXPECT_FALSE(file.Load(farDir));

    // Random damage: whatever happens, no read leaves the buffer (the sanitizer build checks).
    std::mt19937 random(42);
    // The fixed seed repeats the same damage in every run, so a failing round can be reproduced.
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = MiniStreamFile();
        for (int n = 0; n < 8; ++n)
            bytes[random() % bytes.size()] = uint8_t(random());
        if (file.Load(bytes))
            file.ReadStream("Workbook", stream);
    }
}

TEST(WorkbookFiles, WorkbookStreamsThatAreNoTemplateAreRefused)
{
    CBiffWorkbook book;
    EXPECT_FALSE(book.Parse(Pattern(300)));
    EXPECT_FALSE(book.Parse({}));
    const std::vector<uint8_t> stream = CBiffWorkbook::MakeTemplate({256}).Serialize();
    // An end record is four bytes, so cutting six also removes the tail of what precedes it.
    std::vector<uint8_t> cut(stream.begin(), stream.begin() + long(stream.size() - 6));
    EXPECT_FALSE(book.Parse(cut)); // the sheet's end record is missing

    ASSERT_TRUE(book.Parse(stream));
    EXPECT_FALSE(book.FillSheet("Sheet2", {{"a"}}));
    // A sheet of this format has at most 65536 rows.
    EXPECT_FALSE(book.FillSheet("Sheet1", std::vector<SheetRow>(70000)));
    // The sheet name matches without regard to case, and the two refused fills before it leave the
    // book usable.
    ASSERT_TRUE(book.FillSheet("sheet1", {{"a", "", "b"}}));
    // Filled once, the workbook holds shared strings and is no empty template any more.
    CBiffWorkbook filled;
    ASSERT_TRUE(filled.Parse(book.Serialize()));
    EXPECT_FALSE(filled.FillSheet("Sheet1", {{"c"}}));
}

TEST(WorkbookFiles, DamagedWorkbooksAreReadSafely)
{
    const char *bin = std::getenv("NUBO_BIN_DIR");
    if (!bin)
        GTEST_SKIP() << "NUBO_BIN_DIR is not set";
    TempDir dir;
    MEMORYIMAGE image;
    for (int i = 0; i < 20; ++i)
        test::PutAddress(image, i,
                         {"１００－０００１", "東京都", "千代田区", "会社", "部署", "氏名", "Ａ１"});
    std::mt19937 random(7);
    for (const char *name : {"good.xls", "good.xlsx"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, dir.File(name), bin).ok);
        const std::string good = test::ReadWholeFile(dir.File(name));
        for (int round = 0; round < 150; ++round) {
            std::string bytes = good;
            for (int n = 0; n < 6; ++n)
                bytes[random() % bytes.size()] = char(random());
            // Every tenth round also shortens the file, possibly to nothing.
            if (round % 10 == 0)
                bytes.resize(random() % bytes.size());
            const std::string damaged = dir.File(std::string("damaged-") + name);
            test::WriteWholeFile(damaged, bytes);
            MEMORYIMAGE into;
            const ListCommandResult r = ImportList(into, DATAKIND_ADDRESS, damaged);
            // Success and message must agree: a failed import has 4401 as its first message, and a
            // successful one does not.
            EXPECT_EQ(r.ok, r.messages.empty() || r.messages[0].id != 4401);
        }
    }
}

TEST(WorkbookFiles, WorkbooksThatCrashedTheXlsReaderFailTheImportOnly)
{
    const char *data = std::getenv("NUBO_TEST_DATA");
    if (!data)
        GTEST_SKIP() << "NUBO_TEST_DATA is not set";
    for (const char *name : {"damaged-freexl-1.xls", "damaged-freexl-2.xls"}) {
        MEMORYIMAGE image;
        test::PutName(image, 0, {"山田"});
        const ListCommandResult r = ImportList(image, DATAKIND_NAME, std::string(data) + "/lists/" + name);
        // Either outcome is accepted, but a failure must give exactly one message and leave the
        // name already in the image untouched.
        if (!r.ok) {
            EXPECT_EQ(r.messages.size(), 1u) << name;
            EXPECT_EQ(test::FieldOf(image, DATAKIND_NAME, 0, 0), "山田") << name;
        }
    }
    // Every reader started has been reaped.
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}
