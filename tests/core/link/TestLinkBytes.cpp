// Byte layouts of the request and answer files, the answer checks, the glyph size filter, the packed
// paste records and the message of each link code.

#include "LinkFixture.h"
#include "TempDir.h"
#include "link/AnswerChecks.h"
#include "link/CPrinterCommand.h"
#include "link/CRequestFiles.h"
#include "link/GlyphSizeFilter.h"
#include "link/LinkErrorText.h"
#include "link/LinkProtocol.h"
#include "link/PackedEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace nubo;
using namespace nubo::test;

namespace {

// Builds answers and requests byte by byte and holds the link code's results against them. Answer
// joins a header, a reply record and an optional data block, and ReadAnswer goes through it with
// the data length in the two reply bytes; the tests then damage, cut or lengthen such answers at
// fixed offsets to see which check fires. FileBytes loads a written request file so that it can be
// compared with a hand-built one. Tests that touch the disk make their own TempDir, so they share
// no state and can run in any order.
Bytes FileBytes(const std::string &path)
{
    const std::string s = ReadWholeFile(path);
    return Bytes(s.begin(), s.end());
}

// An answer: status, 28 zero bytes, then the reply record with A and B and, when given, a data block.
Bytes Answer(int32_t status, uint8_t a = 0, uint8_t b = 0, const Bytes *data = nullptr)
{
    Bytes answer(link::kHeaderSize, 0);
    link::PutStatus(answer, status);
    const Bytes reply = link::BuildReplyRecord(a, b);
    answer.insert(answer.end(), reply.begin(), reply.end());
    if (data) {
        const Bytes block = link::BuildDataBlock(*data);
        answer.insert(answer.end(), block.begin(), block.end());
    }
    return answer;
}

// For a read, A and B carry the data length with the high byte first: 6 bytes give A = 0 and B =
// 6, 300 bytes would give 1 and 44. The length must stay within 65535, since the cast drops higher
// bits.
Bytes ReadAnswer(const Bytes &data)
{
    return Answer(0, uint8_t(data.size() >> 8), uint8_t(data.size() & 0xFF), &data);
}

} // namespace

// The check byte is the low byte of the sum from 0x4D up to the byte before it; the leading 0x1B,
// 0x7B, 0x09 and the closing 0x7D stay out. For the read command that is 0x4D + 0x02 + 0x01 + 0x05
// = 0x55.
TEST(LinkBytes, CommandRecordsCarryTheirCheckByte)
{
    const CPrinterCommand control;
    EXPECT_EQ(control.Record(),
              (std::array<uint8_t, 12>{0x1B, 0x7B, 0x09, 0x4D, 0x01, 0, 0, 0, 0, 0, 0x4E, 0x7D}));

    CPrinterCommand read;
    read.BuildCommand(0x02, PRNOP_READ, 5);
    EXPECT_EQ(read.Record(),
              (std::array<uint8_t, 12>{0x1B, 0x7B, 0x09, 0x4D, 0x02, 0x01, 0x05, 0, 0, 0, 0x55, 0x7D}));

    CPrinterCommand write;
    write.BuildCommand(0x01, PRNOP_WRITE, 1, 0, 3);
    EXPECT_EQ(write.CheckByte(), 0x54);

    // The check byte wraps at 256.
    write.BuildCommand(0x10, PRNOP_WRITE, 20, 9, 0xFFFF);
    // The sum is 634, which leaves 0x7A in one byte. The length 0xFFFF adds its two bytes
    // separately, as 0xFF twice.
    EXPECT_EQ(write.CheckByte(), uint8_t(0x4D + 0x10 + 2 + 20 + 9 + 0xFF + 0xFF));
}

// Index 0 goes out as number 1, followed by the group and the length with its high byte first. The
// record and the data block each have their own check byte.
TEST(LinkBytes, DataRequestFileHoldsHeaderRecordAndBlock)
{
    TempDir dir;
    const CRequestFiles files(dir.Path().string());
    MEMORYENTRY entry;
    ASSERT_TRUE(SetEntryPayload(entry, Bytes{0xAA, 0xBB, 0xCC}));
    entry.wGroup = 4;
    ASSERT_EQ(files.WriteDataRequest(0, DATAKIND_FILE, entry, -1), 0);

    Bytes expected(32, 0);
    expected.insert(expected.end(), {0x1B, 0x7B, 0x09, 0x4D, 0x01, 0x02, 0x01, 0x04, 0x00, 0x03,
                                     uint8_t(0x4D + 1 + 2 + 1 + 4 + 3), 0x7D});
    expected.insert(expected.end(), {'D', 'T', ';', 0xAA, 0xBB, 0xCC, ';'});
    // The block's check byte also counts the 'D', 'T' and both ';' around the data: the sum is
    // 831, so the byte is 0x3F.
    expected.push_back(uint8_t('D' + 'T' + ';' + 0xAA + 0xBB + 0xCC + ';'));
    EXPECT_EQ(FileBytes(files.RequestPath()), expected);

    struct stat st {};
    ASSERT_EQ(::stat(files.RequestPath().c_str(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LinkBytes, RequestFilesAreNeverWrittenThroughASymbolicLink)
{
    TempDir dir;
    const CRequestFiles files(dir.File("work"));
    // The work folder has to exist before the links can be placed in it. Both the request and the
    // answer path then lead to the same target file.
    std::filesystem::create_directory(dir.File("work"));
    WriteWholeFile(dir.File("target"), "keep");
    std::filesystem::create_symlink(dir.File("target"), files.RequestPath());
    std::filesystem::create_symlink(dir.File("target"), files.AnswerPath());

    EXPECT_EQ(files.WriteCommandRequest(CPrinterCommand()), LINK_FAILED);
    MEMORYENTRY entry;
    ASSERT_TRUE(SetEntryPayload(entry, Bytes{1, 2}));
    EXPECT_EQ(files.WriteDataRequest(0, DATAKIND_ADDRESS, entry, -1), LINK_REQUEST_UNWRITABLE);
    Bytes answer;
    EXPECT_EQ(files.ReadAnswerFile(answer), LINK_FAILED);
    // A write that followed the link would have replaced or truncated this text, so the unchanged
    // content proves more than the error codes above.
    EXPECT_EQ(ReadWholeFile(dir.File("target")), "keep");
}

// The record has 16 bits for the length, so 65535 bytes is the largest payload that can be
// announced; 65536 would wrap to 0.
TEST(LinkBytes, EntriesThatCannotTravelAreRefusedBeforeAnythingIsWritten)
{
    TempDir dir;
    const CRequestFiles files(dir.Path().string());
    MEMORYENTRY big;
    ASSERT_TRUE(SetEntryPayload(big, Bytes(65536, 0x41)));
    EXPECT_EQ(files.WriteDataRequest(0, DATAKIND_ADDRESS, big, -1), LINK_UNSUPPORTED);
    EXPECT_FALSE(std::filesystem::exists(files.RequestPath()));

    MEMORYENTRY largest;
    ASSERT_TRUE(SetEntryPayload(largest, Bytes(65535, 0x41)));
    EXPECT_EQ(files.WriteDataRequest(0, DATAKIND_ADDRESS, largest, -1), 0);
    // The 44 bytes are the 32-byte header and the 12-byte record. The 5 are "DT;" before the data
    // and ';' with the check byte after it.
    EXPECT_EQ(std::filesystem::file_size(files.RequestPath()), 44u + 65535u + 5u);

    MEMORYENTRY brokenGlyph;
    ASSERT_TRUE(SetEntryPayload(brokenGlyph, Bytes{0x10, 0x01, 0x82, 0xA0, 0, 0}));
    // The previous write left its request file behind; without removing it, the check that nothing
    // was written would find that file.
    std::filesystem::remove(files.RequestPath());
    EXPECT_EQ(files.WriteDataRequest(0, DATAKIND_GLYPH, brokenGlyph, -1), LINK_UNSUPPORTED);
    EXPECT_FALSE(std::filesystem::exists(files.RequestPath()));

    // Index 20 is expected to give the unwritable code, not the LINK_UNSUPPORTED that an unusable
    // glyph payload gives at index 0.
    EXPECT_EQ(files.WriteDataRequest(20, DATAKIND_GLYPH, largest, -1), LINK_REQUEST_UNWRITABLE);
}

// Reading consumes the answer, so a stale one cannot be taken for the reply to a later request.
// The 43 'x' bytes are no valid answer and still load with 0, because judging the content is left
// to the answer checks.
TEST(LinkBytes, ReadAnswerFileDeletesTheAnswer)
{
    TempDir dir;
    const CRequestFiles files(dir.Path().string());
    Bytes answer;
    EXPECT_EQ(files.ReadAnswerFile(answer), LINK_FAILED);
    WriteWholeFile(files.AnswerPath(), std::string(43, 'x'));
    ASSERT_EQ(files.ReadAnswerFile(answer), 0);
    EXPECT_EQ(answer.size(), 43u);
    EXPECT_FALSE(std::filesystem::exists(files.AnswerPath()));
}

// The checks run by length, status, marker, check byte and last the value A. An answer that ends
// before offset 42, where the check byte sits, is judged by its status alone, which is why 42 zero
// bytes pass without any marker.
TEST(LinkBytes, ChangeAndFindAnswersAreCheckedInOrder)
{
    Bytes badMarker = Answer(0, 0, 0);
    badMarker[33] = 'X';
    Bytes badCheck = Answer(0, 0, 0);
    badCheck[42] ^= 1;
    const Bytes statusOnly(42, 0);
    Bytes statusOnlyFailing(42, 0);
    link::PutStatus(statusOnlyFailing, 7);
    Bytes negativeStatus = Answer(0);
    link::PutStatus(negativeStatus, -5);

    // The three expected codes differ only in the rows for A = 255 and A = 254. A write or delete
    // takes these values as refusals, while a find reads A as a slot number and succeeds.
    const struct {
        const char *what;
        Bytes answer;
        int write;
        int remove;
        int find;
    } cases[] = {
        {"shorter than the header", Bytes(31, 0), LINK_FAILED, LINK_FAILED, LINK_FAILED},
        {"header only", Bytes(32, 0), 0, 0, 0},
        {"42 bytes, status 0", statusOnly, 0, 0, 0},
        {"status wins over everything", statusOnlyFailing, 7, 7, 7},
        {"negative status", negativeStatus, -5, -5, -5},
        {"wrong marker", badMarker, LINK_BAD_MARKER, LINK_BAD_MARKER, LINK_BAD_MARKER},
        {"wrong check byte", badCheck, LINK_BAD_CHECK, LINK_BAD_CHECK, LINK_BAD_CHECK},
        {"A = 255", Answer(0, 255), LINK_MEMORY_FULL, LINK_NOT_DELETED, 0},
        {"A = 254", Answer(0, 254), LINK_UNSUPPORTED, LINK_UNSUPPORTED, 0},
        {"A = 253", Answer(0, 253), 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckWriteAnswer(c.answer), c.write);
        EXPECT_EQ(CheckDeleteAnswer(c.answer), c.remove);
        FindResult found;
        EXPECT_EQ(CheckFindAnswer(c.answer, found), c.find);
    }
}

// A sits at offset 37 and B at offset 38. Cutting to 38 bytes loses the group and cutting to 37
// loses the number as well; each missing value becomes 0 and the result is still success.
TEST(LinkBytes, FindAnswerGivesNumberAndGroupOnlyFromBytesItHas)
{
    FindResult found;
    ASSERT_EQ(CheckFindAnswer(Answer(0, 7, 3), found), 0);
    EXPECT_EQ(found.number, 7);
    EXPECT_EQ(found.group, 3);

    Bytes cut = Answer(0, 7, 3);
    cut.resize(38); // A is there, B is not
    ASSERT_EQ(CheckFindAnswer(cut, found), 0);
    EXPECT_EQ(found.number, 7);
    EXPECT_EQ(found.group, 0);
    cut.resize(37);
    ASSERT_EQ(CheckFindAnswer(cut, found), 0);
    EXPECT_EQ(found.number, 0);
}

TEST(LinkBytes, ReadAnswersYieldExactlyTheData)
{
    // Zero bytes and a line end are in the data on purpose: text handling anywhere on the way
    // would cut or change them.
    const Bytes data = {0x02, 0x01, 0x00, 0x00, 0x0D, 0x0A};
    Bytes out;
    ASSERT_EQ(ParseReadAnswer(ReadAnswer(data), out), 0);
    EXPECT_EQ(out, data);

    Bytes empty;
    // The output still holds the six bytes of the previous parse here, so an empty result shows
    // that it is replaced and not appended to.
    ASSERT_EQ(ParseReadAnswer(ReadAnswer(empty), out), 0);
    EXPECT_TRUE(out.empty());

    Bytes wrongByte = ReadAnswer(data);
    wrongByte[46 + 2] ^= 0x01;
    EXPECT_EQ(ParseReadAnswer(wrongByte, out), LINK_BAD_CHECK);

    // The reply record's own check byte is not looked at for reads.
    Bytes replyCheck = ReadAnswer(data);
    replyCheck[42] ^= 0xFF;
    EXPECT_EQ(ParseReadAnswer(replyCheck, out), 0);

    Bytes noDataMarker = ReadAnswer(data);
    noDataMarker[44] = 'X';
    EXPECT_EQ(ParseReadAnswer(noDataMarker, out), LINK_BAD_MARKER);

    // Announcing more data than the answer holds never reads past it.
    Bytes announcesMore = ReadAnswer(data);
    // This is the high byte of the length, so the announced size goes from 6 to 0xFF06, which is
    // 65286.
    announcesMore[37] = 0xFF;
    EXPECT_EQ(ParseReadAnswer(announcesMore, out), LINK_BAD_MARKER);

    // The same 42 bytes count as success for a write, delete or find. A read needs its data block,
    // so a status alone is not enough.
    EXPECT_EQ(ParseReadAnswer(Bytes(42, 0), out), LINK_BAD_MARKER);
    EXPECT_EQ(ParseReadAnswer(Bytes(31, 0), out), LINK_FAILED);
    Bytes failing = ReadAnswer(data);
    link::PutStatus(failing, 104);
    EXPECT_EQ(ParseReadAnswer(failing, out), 104);
}

// Bits 0 to 6 of the mask stand for the sizes 16, 24, 30, 32, 36, 40 and 48. 0x29 has bits 0, 3
// and 5 set, which keeps 16, 32 and 40; -1 has every bit set and keeps all standard sizes.
TEST(LinkBytes, GlyphBlocksAreCutToTheModelsSizes)
{
    const Bytes all = AllSizesGlyph();
    const auto kept = FilterGlyphSizes(all, 0x29);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, GlyphEntry({16, 32, 40}));

    const auto unchanged = FilterGlyphSizes(all, -1);
    ASSERT_TRUE(unchanged.has_value());
    EXPECT_EQ(*unchanged, all);

    // A block of no standard size is left out under any mask; an empty reading works as well.
    const Bytes odd = GlyphEntry({16, 20}, "");
    EXPECT_EQ(FilterGlyphSizes(odd, -1), GlyphEntry({16}, ""));
    // A mask that allows no size still succeeds and gives an entry without blocks; an empty
    // optional is kept for entries that cannot be walked.
    EXPECT_EQ(FilterGlyphSizes(all, 0), GlyphEntry({}));
}

TEST(LinkBytes, GlyphEntriesThatCannotBeWalkedAreNotCut)
{
    const Bytes all = AllSizesGlyph();
    // Even a cut of the last byte alone is refused, so a shortened entry is never passed on with
    // the blocks that happen to be complete.
    for (size_t cut : {size_t(3), size_t(8), size_t(20), all.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(FilterGlyphSizes(PayloadView(all).first(cut), -1).has_value());
    }
    Bytes runaway = GlyphEntry({16});
    runaway[8 + 9] = 0xFF; // item length byte pointing far past the end
    EXPECT_FALSE(FilterGlyphSizes(runaway, -1).has_value());
}

TEST(LinkBytes, PackedEntriesAreReadInsideTheBlock)
{
    // A record is 4 bytes present flag, 2 bytes group, 4 bytes length and then the data, all
    // little-endian. The first record therefore starts at offset 4, its length at 10 and its data
    // at 14.
    const Bytes block = {2, 0, 0, 0,                               // count
                         1, 0, 0, 0, 3, 0, 2, 0, 0, 0, 0xAB, 0xCD, // present, group 3, 2 bytes
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0};            // empty record
    std::vector<PackedEntry> entries;
    ASSERT_TRUE(ParsePackedEntries(block, 2, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].wGroup, 3);
    EXPECT_EQ(Bytes(entries[0].data.begin(), entries[0].data.end()), (Bytes{0xAB, 0xCD}));
    EXPECT_TRUE(entries[1].data.empty());

    EXPECT_FALSE(ParsePackedEntries(block, 3, entries));
    // Fifteen bytes end inside the first record's data, which covers offsets 14 and 15.
    EXPECT_FALSE(ParsePackedEntries(PayloadView(block).first(15), 1, entries));
    Bytes negative = block;
    negative[13] = 0x80; // length -2147483646
    EXPECT_FALSE(ParsePackedEntries(negative, 1, entries));
}

TEST(LinkBytes, PackedBlockIsReadWholeOrRefused)
{
    const Bytes whole = {2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 2, 0, 0, 0, 0xAB, 0xCD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes longer = whole; // the first record claims 100 bytes where 12 follow
    longer[10] = 100;
    Bytes negative = whole;
    // Offset 25 is the top byte of the second record's length, so setting it to 0xFF makes the
    // length negative although the first record is intact.
    negative[25] = 0xFF;
    Bytes moreAnnounced = whole;
    moreAnnounced[0] = 3;
    const struct {
        const char *name;
        Bytes block;
        bool read;
        size_t records;
    } cases[] = {
        {"whole", whole, true, 2},
        {"no records", {0, 0, 0, 0}, true, 0},
        {"count cut short", {2, 0, 0}, false, 0},
        {"a record runs past the end", longer, false, 0},
        {"a negative length", negative, false, 0},
        {"more records announced than held", moreAnnounced, false, 0},
        {"a count no block can hold", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
    };
    for (const auto &c : cases) {
        // The list starts with one stale element, so an expected size of 0 shows that a refused
        // block clears it.
        std::vector<PackedEntry> entries(1);
        EXPECT_EQ(ParsePackedBlock(c.block, entries), c.read) << c.name;
        EXPECT_EQ(entries.size(), c.records) << c.name;
    }
    std::vector<PackedEntry> entries;
    ASSERT_TRUE(ParsePackedBlock(whole, entries));
    EXPECT_EQ(entries[0].wGroup, 3);
    EXPECT_EQ(Bytes(entries[0].data.begin(), entries[0].data.end()), (Bytes{0xAB, 0xCD}));
    EXPECT_TRUE(entries[1].data.empty());
    // The printer paste reads a fixed number of records; a failure there leaves nothing either.
    EXPECT_FALSE(ParsePackedEntries(longer, 1, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(LinkBytes, EveryCodeHasItsMessage)
{
    // This general text is also the fallback for codes without a message of their own, so it is
    // kept to compare with below.
    const std::string failed = LinkErrorText(LINK_FAILED);
    EXPECT_EQ(failed.rfind("「ORBEL」ＰＲＯ本体と通信に失敗しました。\n", 0), 0u);
    EXPECT_EQ(LinkErrorText(0), "");
    EXPECT_EQ(LinkErrorText(LINK_BUSY),
              "「ORBEL」ＰＲＯ本体が印刷中のため通信できません。\n印刷終了後、もう一度実行してください。");
    // These codes share one sentence with the number appended. Neighbouring values such as 15 and
    // 103 do not belong to the group and get the general text in the next loop.
    for (int code : {1, 14, 101, 102, 104})
        EXPECT_EQ(LinkErrorText(code), "通信中にエラーが発生しました。(" + std::to_string(code) + ")");
    for (int code : {51, 15, 103, 999, -7})
        EXPECT_EQ(LinkErrorText(code), failed) << code;
    EXPECT_EQ(LinkErrorText(121), "「ORBEL」ＰＲＯ本体の登録メモリが不足です。");
    EXPECT_EQ(
        LinkErrorText(125),
        "「ORBEL」PRO本体のデータは削除できませんでした。\n本体のデータを表示させてから実行してください。");
    EXPECT_EQ(LinkErrorText(201), "メモリ不足のため処理できませんでした。");
    EXPECT_EQ(LinkErrorText(254), "未対応のデータです。");
    EXPECT_EQ(LinkErrorText(303), "「ORBEL」ＰＲＯ本体の印刷ヘッドが過熱しています。\n印刷ヘッドを冷やすため"
                                  "、テープカートリッジを抜き取り\nしばらく放置してください。");
    EXPECT_EQ(
        LinkErrorText(304),
        "本プログラムには、専用プリンタのドライバが必要です。\n所定のドライバをインストールしてください。");
    EXPECT_EQ(LinkErrorText(305), "「ORBEL」ＰＲＯ本体を複数接続時は通信ができません。\n接続する「ORBEL」ＰＲ"
                                  "Ｏ本体を１台にしてください。");
    // For these two codes it is enough that they have a text apart from the fallback; the wording
    // itself is not pinned here.
    for (int code : {301, 302})
        EXPECT_NE(LinkErrorText(code), failed);
    EXPECT_EQ(OverwriteQuestionText(12),
              "12番のデータは、すでに登録されています。\n上書きしてよろしいですか？");
}
