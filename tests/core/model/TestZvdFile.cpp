/*
 * Saves and loads whole documents through real files in temporary folders and checks the images,
 * the result codes and the raw bytes. The bytes follow one layout: a 28-byte header with the magic
 * text, a mask of the stored tables and the number of directory entries, then 12-byte entries
 * holding flag, group, length and offset, then the payloads, from whose start the offsets count.
 * The typical path is to fill an image, save it, patch bytes or change permissions, then load and
 * compare. A file that cannot be opened leaves the target image alone, while one that opens but
 * proves damaged leaves it empty.
 */
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EntryFixtures.h"
#include "TempDir.h"
#include "app/CGxFile.h"
#include "app/ProcessSignals.h"
#include "link/DocumentSave.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// The cast to uint8_t comes first because a plain char may be signed: 0xF0 would otherwise widen
// to 0xFFFFFFF0 and fill the higher bytes with ones. Reading through at() turns a file that is too
// short into an exception instead of a read past its end.
uint32_t Le32(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes.at(at + i))) << (8 * i);
    return v;
}

// The low byte comes first, so the bytes 07 00 read as 7.
uint16_t Le16(const std::string &bytes, size_t at)
{
    return uint16_t(uint8_t(bytes.at(at)) | uint8_t(bytes.at(at + 1)) << 8);
}

// Overwrites four existing bytes and never lengthens the string, so offsets computed before a
// patch stay valid after it. The value 259, for instance, is written as 03 01 00 00.
void PutLe32(std::string &bytes, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = char(uint8_t(v >> (8 * i)));
}

std::unique_ptr<MEMORYIMAGE> NewImage()
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    return image;
}

// Covers the slots alone; path and flags have to be checked by the caller. EXPECT lets the loop
// run on after a difference, and the trace names the kind and slot of each one.
void ExpectSameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b)
{
    for (DATAKIND kind : kImageTableOrder) {
        const auto ta = Table(a, kind);
        const auto tb = Table(b, kind);
        for (size_t i = 0; i < ta.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " slot " << i);
            EXPECT_EQ(ta[i].bPresent, tb[i].bPresent);
            EXPECT_EQ(ta[i].wGroup, tb[i].wGroup);
            EXPECT_EQ(ta[i].nLength, tb[i].nLength);
            const PayloadView pa = ta[i].Payload();
            const PayloadView pb = tb[i].Payload();
            // The form of std::equal with both end iterators also compares the lengths, so
            // payloads of different size fail here without a read past the shorter one.
            EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end()));
        }
    }
}

// Looks at presence, not at path or flags, which a failed load treats differently from the
// entries.
bool IsEmptyImage(const MEMORYIMAGE &image)
{
    for (DATAKIND kind : kImageTableOrder) {
        if (AnyPresent(image, kind))
            return false;
    }
    return true;
}

// Counts subfolders as well but does not descend into them. A folder that does not exist makes the
// iterator throw, so a result of 0 also proves that the folder is there.
size_t FilesIn(const std::filesystem::path &folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(ZvdFile, SaveThenLoadReproducesEveryEntryAndSetsPathAndFlags)
{
    TempDir dir;
    const std::string path = dir.File("sample.zvd");
    auto image = NewImage();
    test::FillSampleImage(*image);
    // Both flags start at 1 so that the zeros checked after the save can only come from the save
    // itself.
    image->bModified = 1;
    image->bUntitled = 1;

    ASSERT_EQ(SaveImageFile(*image, path), FILE_OK);
    EXPECT_EQ(image->strPath, path);
    EXPECT_EQ(image->bModified, 0);
    EXPECT_EQ(image->bUntitled, 0);

    auto loaded = NewImage();
    loaded->bModified = 1;
    loaded->bUntitled = 1;
    ASSERT_EQ(LoadImageFile(*loaded, path), FILE_OK);
    ExpectSameEntries(*image, *loaded);
    EXPECT_EQ(loaded->strPath, path);
    EXPECT_EQ(loaded->bModified, 0);
    EXPECT_EQ(loaded->bUntitled, 0);

    // Saving what was loaded writes the same bytes again.
    const std::string again = dir.File("again.zvd");
    ASSERT_EQ(SaveImageFile(*loaded, again), FILE_OK);
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(path));
    EXPECT_EQ(FilesIn(dir.Path()), 2u); // no temporary file stays behind
}

// Names come last in the directory and have 40 slots. With no other table stored, the payloads
// start at 28 + 12 * 40 = 508.
TEST(ZvdFile, OnlyTheLastNameSlotGivesFlags8AndItsPayloadAtByte508)
{
    TempDir dir;
    auto image = NewImage();
    BuildNameEntry(image->names[39], {test::Sjis("姓"), test::Sjis("名")});
    image->names[39].wGroup = 7;
    ASSERT_EQ(SaveImageFile(*image, dir.File("n.zvd")), FILE_OK);

    const std::string bytes = ReadWholeFile(dir.File("n.zvd"));
    const size_t length = size_t(image->names[39].nLength);
    ASSERT_EQ(bytes.size(), 508 + length);
    EXPECT_EQ(bytes.substr(0, 16), std::string("ORBEL PRO V3\0\0\0\0", 16));
    EXPECT_EQ(Le32(bytes, 16), 0u);
    EXPECT_EQ(Le32(bytes, 20), 8u);
    // The count covers the whole table up to its last slot, and tables without entries take no
    // room in the directory.
    EXPECT_EQ(Le32(bytes, 24), 40u);
    for (size_t slot = 0; slot < 39; ++slot) {
        const size_t at = 28 + 12 * slot;
        // Offsets are running sums, so with no payload before them these empty slots have offset 0
        // and are zero throughout.
        EXPECT_EQ(bytes.substr(at, 12), std::string(12, '\0')) << slot;
    }
    // The entry of slot 39 starts at 28 + 468 = 496 and ends right where the payloads begin.
    const size_t last = 28 + 12 * 39;
    EXPECT_EQ(Le16(bytes, last), 1u); // names are never converted
    EXPECT_EQ(Le16(bytes, last + 2), 7u);
    EXPECT_EQ(Le32(bytes, last + 4), length);
    // Offset 0 means byte 508 of the file, because offsets count from the start of the payload
    // area.
    EXPECT_EQ(Le32(bytes, last + 8), 0u);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 508, image->names[39].pData.get(), length));
}

TEST(ZvdFile, AnImageWithoutEntriesIsTheBareHeader)
{
    TempDir dir;
    auto image = NewImage();
    // A present slot without payload is stored as empty and comes back empty.
    image->addresses[3].bPresent = 1;
    ASSERT_EQ(SaveImageFile(*image, dir.File("e.zvd")), FILE_OK);
    const std::string bytes = ReadWholeFile(dir.File("e.zvd"));
    // The one present slot is enough to store its whole table of 100 entries, even though it has
    // no payload and its own entry is written as zeros.
    ASSERT_EQ(bytes.size(), 28u + 12u * 100u);
    EXPECT_EQ(Le32(bytes, 20), 2u);
    EXPECT_EQ(bytes.substr(28), std::string(1200, '\0'));

    ClearImage(*image);
    ASSERT_EQ(SaveImageFile(*image, dir.File("e.zvd")), FILE_OK);
    // With no table stored, the mask and the count are 0 too. The 12 characters of the magic and
    // 16 zero bytes make up the full 28-byte header.
    EXPECT_EQ(ReadWholeFile(dir.File("e.zvd")), std::string("ORBEL PRO V3", 12) + std::string(16, '\0'));

    auto loaded = NewImage();
    // The target is filled first, so finding it empty shows that a successful load replaces the
    // old entries instead of adding to them.
    test::FillSampleImage(*loaded);
    EXPECT_EQ(LoadImageFile(*loaded, dir.File("e.zvd")), FILE_OK);
    EXPECT_TRUE(IsEmptyImage(*loaded));
}

TEST(ZvdFile, GlyphAndFileEntriesAreMarkedWhenTheVx420ConversionWouldChangeThem)
{
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    // A label file whose print setting (tag 0 = 9) is outside what a VX420 accepts.
    test::SetEntry(
        image->files[5],
        test::PayloadBuilder(0x01, test::Sjis("設定")).Control(0x00, {0x00, 0x02, 0x09, 0x00}).End());
    ASSERT_EQ(SaveImageFile(*image, dir.File("f.zvd")), FILE_OK);
    const std::string bytes = ReadWholeFile(dir.File("f.zvd"));
    ASSERT_EQ(Le32(bytes, 20), 0x0Fu);
    // The four tables together have 100 + 100 + 20 + 40 = 260 slots.
    ASSERT_EQ(Le32(bytes, 24), 260u);
    // Takes an index into the whole directory: label files start at 0, addresses at 100, glyphs at
    // 200 and names at 220. The flag is 0 for an empty slot, 1 for a present one and 2 for a
    // present one the conversion would change.
    auto flagsOf = [&](size_t dirIndex) { return Le16(bytes, 28 + 12 * dirIndex); };
    EXPECT_EQ(flagsOf(100 + 4), 1u); // address
    EXPECT_EQ(flagsOf(200 + 2), 2u); // a glyph with all seven sizes
    EXPECT_EQ(flagsOf(220 + 0), 1u); // name
    EXPECT_EQ(flagsOf(0), 1u);       // a plain label file needs no change
    EXPECT_EQ(flagsOf(1), 0u);       // empty slot
    EXPECT_EQ(flagsOf(5), 2u);       // a label file the conversion changes

    // Offsets are the running sum of the lengths, empty slots included.
    uint32_t sum = 0;
    for (size_t d = 0; d < 260; ++d) {
        // An empty slot has length 0, so it repeats the sum reached so far and the next present
        // slot has the same offset.
        EXPECT_EQ(Le32(bytes, 28 + 12 * d + 8), sum) << d;
        sum += Le32(bytes, 28 + 12 * d + 4);
    }
    EXPECT_EQ(bytes.size(), 28 + 12 * 260 + sum);

    // Both flag values load as present.
    auto loaded = NewImage();
    ASSERT_EQ(LoadImageFile(*loaded, dir.File("f.zvd")), FILE_OK);
    ExpectSameEntries(*image, *loaded);
}

TEST(ZvdFile, WrongMagicInAnyCharacterOrCaseIsNotOurFile)
{
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    const std::string path = dir.File("m.zvd");
    ASSERT_EQ(SaveImageFile(*image, path), FILE_OK);
    const std::string good = ReadWholeFile(path);

    std::vector<std::string> magics;
    // Each pass spoils one character: letters become lower case, while the spaces and the digit
    // become X. At i = 5 the text is ORBELXPRO V3.
    for (size_t i = 0; i < 12; ++i) {
        std::string m = "ORBEL PRO V3";
        m[i] = std::isalpha(uint8_t(m[i])) ? char(std::tolower(uint8_t(m[i]))) : 'X';
        magics.push_back(m);
    }
    magics.push_back("orbel pro v3");
    magics.push_back("ORBEL PRO V3X");
    magics.push_back("ORBEL PRO V");
    magics.push_back("ORBEL PRO V3XXXX"); // 16 characters, no terminator
    for (const std::string &magic : magics) {
        std::string bytes = good;
        // The whole field is zeroed first, so a shorter text such as the one without its digit
        // ends in zeros and keeps nothing of the good magic.
        std::fill_n(bytes.begin(), 16, '\0');
        std::copy(magic.begin(), magic.end(), bytes.begin());
        WriteWholeFile(path, bytes);
        auto loaded = NewImage();
        test::FillSampleImage(*loaded);
        EXPECT_EQ(LoadImageFile(*loaded, path), FILE_BAD_MAGIC) << magic;
        EXPECT_TRUE(IsEmptyImage(*loaded)) << magic;
    }

    // Bytes after the terminator inside the 16-byte field are not part of the text.
    std::string bytes = good;
    // The text takes bytes 0 to 11 and byte 12 ends it, so byte 14 lies behind the terminator.
    bytes[14] = 'Z';
    WriteWholeFile(path, bytes);
    auto loaded = NewImage();
    EXPECT_EQ(LoadImageFile(*loaded, path), FILE_OK);
}

// Damaged files, made from a good one. Each fails with -10 before anything large is allocated,
// leaves an empty image and clears the flags.
TEST(ZvdFile, DamagedFilesFailWithoutReadingPastTheirEnd)
{
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    const std::string path = dir.File("d.zvd");
    ASSERT_EQ(SaveImageFile(*image, path), FILE_OK);
    const std::string good = ReadWholeFile(path);
    // Within an entry the length is at +4 and the offset at +8, which is where the cases below
    // patch.
    const size_t firstFile = 28;           // directory entry of files[0]
    const size_t lastName = 28 + 12 * 259; // directory entry of names[39]

    struct Case {
        const char *what;
        std::function<void(std::string &)> damage;
    };
    // The count for the directory just past the end is the smallest that does not fit. In a file
    // of 3248 bytes, (3248 - 28) / 12 gives 268, and 269 entries would end at byte 3256.
    const Case cases[] = {
        {"shorter than a header", [](std::string &b) { b.resize(27); }},
        {"directory cut short", [](std::string &b) { b.resize(28 + 12 * 100); }},
        {"last payload cut short", [](std::string &b) { b.pop_back(); }},
        {"fewer entries than the tables", [](std::string &b) { PutLe32(b, 24, 259); }},
        {"huge directory", [](std::string &b) { PutLe32(b, 24, 0xFFFFFFFF); }},
        {"directory just past the end",
         [](std::string &b) { PutLe32(b, 24, uint32_t((b.size() - 28) / 12 + 1)); }},
        {"huge payload length", [&](std::string &b) { PutLe32(b, firstFile + 4, 0xFFFFFFF0); }},
        {"length over 2 GB", [&](std::string &b) { PutLe32(b, firstFile + 4, 0x80000000); }},
        {"offset past the end", [&](std::string &b) { PutLe32(b, lastName + 8, 0xFFFFFFF0); }},
        {"offset plus length past the end",
         [&](std::string &b) { PutLe32(b, lastName + 8, Le32(b, lastName + 8) + 1); }},
        {"a payload overlaps the one before by a byte",
         [&](std::string &b) { PutLe32(b, lastName + 8, Le32(b, lastName + 8) - 1); }},
        // Every slot a copy of the same bytes: the lengths add up to 260 times the payload area.
        {"every slot points at the same payload",
         [&](std::string &b) {
             // Each entry taken alone lies within the file here, so a check of offset and length
             // per slot would accept them. What has to be refused is 260 slots sharing one
             // payload.
             const uint32_t length = Le32(b, firstFile + 4);
             // The file is cut or padded so that its payload area holds exactly one payload of
             // this length.
             b.resize(28 + 12 * 260 + length, 'x');
             for (size_t d = 0; d < 260; ++d) {
                 const size_t at = 28 + 12 * d;
                 b.replace(at, 4, std::string("\x01\x00\x00\x00", 4));
                 PutLe32(b, at + 4, length);
                 PutLe32(b, at + 8, 0);
             }
         }},
    };
    for (const Case &c : cases) {
        // Each case damages its own copy of the good file, so the damage does not add up from case
        // to case.
        std::string bytes = good;
        c.damage(bytes);
        WriteWholeFile(path, bytes);
        auto loaded = NewImage();
        // Entries, flags and path all start with values a fresh image would not have. This
        // separates what a failed load clears, the entries and both flags, from the path, which it
        // must keep.
        test::FillSampleImage(*loaded);
        loaded->bModified = 1;
        loaded->bUntitled = 1;
        loaded->strPath = "before";
        EXPECT_EQ(LoadImageFile(*loaded, path), FILE_ACCESS_ERROR) << c.what;
        EXPECT_TRUE(IsEmptyImage(*loaded)) << c.what;
        EXPECT_EQ(loaded->bModified, 0) << c.what;
        EXPECT_EQ(loaded->bUntitled, 0) << c.what;
        EXPECT_EQ(loaded->strPath, "before") << c.what;
    }
}

TEST(ZvdFile, DirectoryEntriesBeyondTheTablesAreIgnored)
{
    TempDir dir;
    auto image = NewImage();
    BuildNameEntry(image->names[2], {test::Sjis("姓")});
    ASSERT_EQ(SaveImageFile(*image, dir.File("x.zvd")), FILE_OK);
    std::string bytes = ReadWholeFile(dir.File("x.zvd"));
    // Two extra (garbage) directory entries push the payload area back by 24 bytes.
    PutLe32(bytes, 24, 42);
    // The entries go in at byte 508, right behind the 40 real ones. The stored offsets need no
    // patch because they count from the end of the directory, which moves along with the new
    // count. Read as an entry, the garbage has a length of 0x7F7F7F7F, so checking it like a real
    // one would refuse the file.
    bytes.insert(28 + 12 * 40, std::string(24, '\x7F'));
    WriteWholeFile(dir.File("x.zvd"), bytes);
    auto loaded = NewImage();
    ASSERT_EQ(LoadImageFile(*loaded, dir.File("x.zvd")), FILE_OK);
    ExpectSameEntries(*image, *loaded);
}

// Another writer may put the payloads in any order, with gaps, and a payload may be larger than the
// pieces the loader reads at a time.
TEST(ZvdFile, PayloadsInAnyOrderAndOfAnySizeLoad)
{
    TempDir dir;
    auto image = NewImage();
    BuildNameEntry(image->names[0], {test::Sjis("最初")});
    BuildNameEntry(image->names[1], {test::Sjis("二番目")});
    ASSERT_EQ(SaveImageFile(*image, dir.File("x.zvd")), FILE_OK);
    const std::string saved = ReadWholeFile(dir.File("x.zvd"));
    const size_t payloads = 28 + 12 * 40; // names only: 40 directory entries
    // The entries of slots 1, 2 and 3 start at bytes 28, 40 and 52.
    const std::string first = saved.substr(payloads + Le32(saved, 28 + 8), Le32(saved, 28 + 4));
    const std::string second = saved.substr(payloads + Le32(saved, 40 + 8), Le32(saved, 40 + 4));

    // Payload area: a 300 000-byte payload for slot 3, a gap, slot 2's payload, then slot 1's.
    const std::string big(300000, 'Z');
    std::string bytes = saved.substr(0, payloads) + big + "gap" + second + first;
    // The big payload takes 0 to 299999 and the gap 300000 to 300002, so slot 2's payload starts
    // at 300003 and slot 1's directly after it.
    PutLe32(bytes, 28 + 8, uint32_t(big.size() + 3 + second.size()));
    PutLe32(bytes, 40 + 8, uint32_t(big.size() + 3));
    bytes[52] = 1; // slot 3 present, group 0
    PutLe32(bytes, 52 + 4, uint32_t(big.size()));
    // The save gave this empty slot the running sum as its offset, so the offset has to be set
    // back to 0, where the big payload now lies.
    PutLe32(bytes, 52 + 8, 0);
    WriteWholeFile(dir.File("x.zvd"), bytes);

    auto loaded = NewImage();
    ASSERT_EQ(LoadImageFile(*loaded, dir.File("x.zvd")), FILE_OK);
    // Builds the expected slot 3 by hand: the entry is made as a name first, then its payload is
    // swapped for the big one. Length and data must be changed together, since the comparison
    // reads the payload through both.
    BuildNameEntry(image->names[2], {});
    image->names[2].nLength = int32_t(big.size());
    image->names[2].pData.reset(new uint8_t[big.size()]);
    std::memcpy(image->names[2].pData.get(), big.data(), big.size());
    ExpectSameEntries(*image, *loaded);
}

// The open comes before anything in the image is touched, so a mistyped path does not cost the
// user the current document. This differs from a damaged file, which empties the image.
TEST(ZvdFile, AMissingFileCannotBeOpenedAndLeavesTheImageAlone)
{
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    image->bModified = 1;
    image->strPath = "kept";
    EXPECT_EQ(LoadImageFile(*image, dir.File("missing.zvd")), FILE_OPEN_FAILED);
    EXPECT_TRUE(AnyPresent(*image, DATAKIND_GLYPH));
    EXPECT_EQ(image->bModified, 1);
    EXPECT_EQ(image->strPath, "kept");
    EXPECT_EQ(LoadImageFile(*image, dir.Path().string()), FILE_OPEN_FAILED); // a folder
}

TEST(ZvdFile, PrepareSaveTargetMakesNoFolderAndRefusesReadOnlyFiles)
{
    TempDir dir;
    EXPECT_EQ(PrepareSaveTarget(dir.File("new/a.zvd")), FILE_FOLDER_FAILED);
    EXPECT_EQ(PrepareSaveTarget(dir.File("x/y/a.zvd")), FILE_FOLDER_FAILED);
    // A plain file in the place of the folder gives the same result as a folder that is missing.
    WriteWholeFile(dir.File("plain"), "a file");
    EXPECT_EQ(PrepareSaveTarget(dir.File("plain/a.zvd")), FILE_FOLDER_FAILED);
    EXPECT_EQ(PrepareSaveTarget(dir.File("a.zvd")), FILE_OK);

    auto image = NewImage();
    test::FillSampleImage(*image);
    EXPECT_EQ(SaveImageFile(*image, dir.File("made/a.zvd")), FILE_FOLDER_FAILED);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "made"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new"));

    const std::string readOnly = dir.File("ro.zvd");
    WriteWholeFile(readOnly, "old bytes");
    // The folder stays writable, so replacing the file by a new one would work; the refusal has to
    // come from the mode of the file itself.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    image->bModified = 1;
    image->strPath = "before";
    EXPECT_EQ(PrepareSaveTarget(readOnly), FILE_READ_ONLY);
    EXPECT_EQ(SaveImageFile(*image, readOnly), FILE_READ_ONLY);
    EXPECT_EQ(ReadWholeFile(readOnly), "old bytes");
    EXPECT_EQ(image->bModified, 1);
    EXPECT_EQ(image->strPath, "before");
    EXPECT_EQ(PrepareSaveTarget(dir.Path().string()), FILE_READ_ONLY); // a folder is no file to write
}

TEST(ZvdFile, ReplacingAFileKeepsItsPermissionsAndAnySymbolicLinkToIt)
{
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    const std::string real = dir.File("real.zvd");
    const std::string link = dir.File("link.zvd");
    WriteWholeFile(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, link);

    // Renaming a new file onto the link's own name would turn the link into a regular file and
    // leave the real document old. The save therefore has to replace what the link points to.
    ASSERT_EQ(SaveImageFile(*image, link), FILE_OK);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions. A new file would not have 0640
    // by itself under the usual umask, so the mode must have been carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    auto loaded = NewImage();
    ASSERT_EQ(LoadImageFile(*loaded, real), FILE_OK);
    ExpectSameEntries(*image, *loaded);
    // The image remembers the path it was given, not the resolved target.
    EXPECT_EQ(image->strPath, link);
}

// A save that fails part-way (the process's file-size limit is reached while the payloads are
// written) must leave the previous file byte for byte, remove its temporary file and keep the
// image's flags and path. It runs in a child process so the limit does not touch the test runner.
TEST(ZvdFile, ASaveThatFailsPartWayLeavesThePreviousFileIntact)
{
    TempDir dir;
    const std::string path = dir.File("keep.zvd");
    {
        auto small = NewImage();
        BuildNameEntry(small->names[0], {test::Sjis("古い")});
        ASSERT_EQ(SaveImageFile(*small, path), FILE_OK);
    }
    const std::string before = ReadWholeFile(path);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed EXPECT in the child would be recorded only in the child's memory, so the verdict
    // travels as the exit code. Leaving by _exit keeps the child from running on into the parent's
    // checks and from cleaning up the folder the parent still looks at.
    if (child == 0) {
        auto image = NewImage();
        test::FillSampleImage(*image);
        image->bModified = 1;
        image->bUntitled = 1;
        image->strPath = "untitled";
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an error instead, and the save can clean up and
        // report FILE_DISK_FULL.
        IgnoreFileSizeSignal();         // as the programs start
        // Header and directory end at 28 + 12 * 260 = 3148, so the limit is reached 852 bytes into
        // the payloads.
        const rlimit limit{4000, 4000}; // past the directory, inside the payloads
        setrlimit(RLIMIT_FSIZE, &limit);
        const int r = SaveImageFile(*image, path);
        const bool flagsKept = image->bModified == 1 && image->bUntitled == 1 && image->strPath == "untitled";
        _exit(r == FILE_DISK_FULL && flagsKept ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells a child ended by a signal from one that finished and reported its own result.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report -12 or changed the flags";
    EXPECT_EQ(ReadWholeFile(path), before);
    // Only the old document is left, so the unfinished temporary file is gone.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// A writable file in a folder that takes no new files is written in place; its old bytes wait in the
// work folder only while the new ones are written. (As root every folder takes new files: the fault
// tests run this case as another user.)
// Only a regular file is opened as a document (a named pipe or a device is refused at once), and
// only up to the largest document there is.
TEST(ZvdFile, OnlyARegularFileOfADocumentsSizeIsLoaded)
{
    TempDir dir;
    // Opening a pipe for reading normally waits for a writer. No one writes here, so a loader that
    // opened it that way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(dir.File("pipe.zvd").c_str(), 0600), 0);
    auto image = NewImage();
    ASSERT_EQ(SaveImageFile(*image, dir.File("empty.zvd")), FILE_OK); // the bare header
    std::filesystem::copy_file(dir.File("empty.zvd"), dir.File("largest.zvd"));
    // Growing the file adds zero bytes. The header lists no entries, so these bytes belong to no
    // payload and the file still loads at exactly the limit.
    std::filesystem::resize_file(dir.File("largest.zvd"), kZvdMaxFileSize);
    std::filesystem::copy_file(dir.File("empty.zvd"), dir.File("larger.zvd"));
    std::filesystem::resize_file(dir.File("larger.zvd"), kZvdMaxFileSize + 1);
    const struct {
        std::string path;
        FileResult result;
    } cases[] = {
        {dir.File("pipe.zvd"), FILE_OPEN_FAILED},
        {"/dev/zero", FILE_OPEN_FAILED},
        {dir.File("larger.zvd"), FILE_ACCESS_ERROR},
        {dir.File("largest.zvd"), FILE_OK},
        {dir.File("empty.zvd"), FILE_OK},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoadImageFile(*image, c.path), c.result) << c.path;
    // The limit is 17,042,248 bytes, room for 65535 bytes in each of the 260 slots. It bounds the
    // whole file and not one slot, which is why a single payload of 300,000 bytes loads elsewhere
    // in these tests.
    EXPECT_EQ(kZvdMaxFileSize, 28u + 260u * (12 + 65535));
}

TEST(ZvdFile, AFileInAFolderThatTakesNoNewFilesIsWrittenInPlace)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "a.zvd").string();
    WriteWholeFile(path, "old");
    // Without write permission on the folder no file can be created in it or renamed into it,
    // while the existing file can still be opened for writing.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string dataHome = dir.File("share");
    // Moves the work folder for the old bytes below the temporary folder, so the test leaves the
    // user's own data folder alone and can look inside it.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    auto image = NewImage();
    test::FillSampleImage(*image);
    image->bModified = 1;
    const int r = SaveImageFile(*image, path);
    // Environment and permissions are put back before the first assertion on the result. A failed
    // ASSERT returns at once, which would leave the variable set for later tests and the folder
    // locked against removal.
    unsetenv("XDG_DATA_HOME");
    chmod(folder.c_str(), 0755);
    ASSERT_EQ(r, FILE_OK);
    EXPECT_EQ(image->bModified, 0);
    auto loaded = NewImage();
    ASSERT_EQ(LoadImageFile(*loaded, path), FILE_OK);
    ExpectSameEntries(*image, *loaded);
    EXPECT_EQ(FilesIn(folder), 1u);
    // The folder must exist for this count to work, so it shows both that the save made its work
    // folder and that it removed the old bytes afterwards.
    EXPECT_EQ(FilesIn(dataHome + "/ZENKOR/NUBO"), 0u);
}

TEST(ZvdFile, MessagesOfTheResultCodes)
{
    EXPECT_EQ(ReportFileError(FILE_OK, false), "");
    EXPECT_EQ(ReportFileError(FILE_NOT_FOUND, true), "指定のファイルが見つかりませんでした。");
    EXPECT_EQ(ReportFileError(FILE_DISK_FULL, true), "ディスク容量不足のため、保存できませんでした。");
    // The second argument tells saving from loading, and the lack of memory is worded differently
    // for each.
    EXPECT_EQ(ReportFileError(FILE_NO_MEMORY, true), "メモリ不足のため、保存できません。");
    EXPECT_EQ(ReportFileError(FILE_NO_MEMORY, false), "メモリ不足のため、読み込みできません。");
    EXPECT_EQ(ReportFileError(FILE_BAD_MAGIC, false),
              "ＮＵＢＯのファイルでは、ありません。\nまたは、ファイルが壊れている可能性があります。");
    EXPECT_EQ(ReportFileError(FILE_OPEN_FAILED, false, "a.zvd"), "a.zvdがみつかりませんでした。");
    EXPECT_EQ(ReportFileError(FILE_OPEN_FAILED, true, "b.zvd"), "b.zvdがみつかりませんでした。");
    // Codes without a message of their own share the general one, including -99, which stands for
    // an unknown code.
    for (int code : {int(FILE_ACCESS_ERROR), int(FILE_FOLDER_FAILED), int(FILE_READ_ONLY), -99})
        EXPECT_EQ(ReportFileError(code, true), "ファイルアクセス時に何らかのエラーが発生しました。") << code;

    EXPECT_EQ(MapFileErrorCause(FILEERR_NONE), 0);
    EXPECT_EQ(MapFileErrorCause(FILEERR_FILE_NOT_FOUND), FILE_NOT_FOUND);
    EXPECT_EQ(MapFileErrorCause(FILEERR_DIRECTORY_FULL), FILE_DISK_FULL);
    EXPECT_EQ(MapFileErrorCause(FILEERR_DISK_FULL), FILE_DISK_FULL);
    EXPECT_EQ(MapFileErrorCause(FILEERR_ACCESS_DENIED), FILE_ACCESS_ERROR);
}

// The stored sample is the program's own output; the writer must keep producing it byte for byte.
TEST(ZvdFile, WriterMatchesTheStoredSample)
{
    const char *data = std::getenv("NUBO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string sample = std::string(data) + "/zvd/sample.zvd";
    TempDir dir;
    auto image = NewImage();
    test::FillSampleImage(*image);
    ASSERT_EQ(SaveImageFile(*image, dir.File("s.zvd")), FILE_OK);
    // A run with this variable set stores the fresh output as the new sample and then compares it
    // with itself. Set it only to accept an intended change of the format, then run again without
    // it.
    if (std::getenv("NUBO_WRITE_FIXTURES"))
        WriteWholeFile(sample, ReadWholeFile(dir.File("s.zvd")));
    EXPECT_EQ(ReadWholeFile(dir.File("s.zvd")), ReadWholeFile(sample));
}

} // namespace
} // namespace nubo
