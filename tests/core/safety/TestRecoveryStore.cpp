// The recovery store: what a keeping writes, what each removal takes away, which records a later start
// sees (only those of dead writers), what a restore gives back, and damaged records.

#include "TempDir.h"
#include "link/DocumentSave.h"
#include "model/ZvdFile.h"
#include "safety/CRecoveryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

// Each slot gets a valid address entry that differs only in its marker, payload byte 3, so a test
// can tell by that byte which entry came back. An empty list gives an initialised image with no
// entries.
std::unique_ptr<MEMORYIMAGE> ImageWith(std::initializer_list<std::pair<int, uint8_t>> slots)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    for (const auto &[slot, marker] : slots) {
        const uint8_t bytes[] = {0x02, 0x01, 0x82, marker, 0, 0, 0x0D, 0x0A};
        EXPECT_TRUE(SetEntryPayload(image->addresses[size_t(slot)], bytes));
    }
    return image;
}

// A folder that does not exist gives an empty list, so an empty result means either no folder or
// nothing in it. The names are sorted because a directory iterator promises no order, and the
// tests compare whole lists.
std::vector<std::string> Names(const std::string &folder)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(folder))
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The ids of the records in folder.
std::vector<std::string> RecordIds(const std::string &folder)
{
    std::vector<std::string> ids;
    // The length test comes first, as size() - 4 would wrap around for a shorter name.
    // "4242.1-left.rec" gives "4242.1-left", the form that Restore and Discard take.
    for (const std::string &name : Names(folder))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rec") == 0)
            ids.push_back(name.substr(0, name.size() - 4));
    return ids;
}

// Starts each test with a saved document and a loaded image that differs from it: the file holds
// 'a' in address slot 0, while the image has slot 0 empty and 'z' in slot 5. A restore that fell
// back to the file instead of the kept image would therefore show at once.
class RecoveryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = dir.File("doc.zvd");
        auto saved = ImageWith({{0, 'a'}});
        ASSERT_EQ(SaveImageFile(*saved, document), FILE_OK);
        // The bytes as saved, used to show that the store never wrote to the document and to build
        // a changed version of it later.
        original = ReadWholeFile(document);
        // Loaded from the file rather than reusing the saved image, because the tests need the
        // path and the disk identity that belong to a loaded document.
        loaded = std::make_unique<MEMORYIMAGE>();
        InitImage(*loaded);
        ASSERT_EQ(LoadImageFile(*loaded, document), FILE_OK);
        ClearEntry(*loaded, DATAKIND_ADDRESS, 0); // the unsaved change: an entry deleted
        const uint8_t bytes[] = {0x02, 0x01, 0x82, 'z', 0, 0, 0x0D, 0x0A};
        ASSERT_TRUE(SetEntryPayload(loaded->addresses[5], bytes));
        loaded->bModified = 1;
    }

    // Keeps the loaded image in a child process that then dies without cleaning up.
    void KeepInDeadChild(bool bothPanes)
    {
        // A real second process is needed: the store lists only records whose writer is dead, so
        // records kept by this process would not show up.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CRecoveryStore store(folder);
            bool ok = store.Keep(0, *loaded, DATAKIND_ADDRESS) == FILE_OK;
            if (bothPanes) {
                auto untitled = ImageWith({{3, 'u'}});
                untitled->bUntitled = 1;
                untitled->strPath = "無題";
                ok = ok && store.Keep(1, *untitled, DATAKIND_NAME) == FILE_OK;
            }
            // _exit skips the destructor of store and the exit handlers, so the files stay as a
            // sudden death leaves them. It also keeps the child from running on into the rest of
            // the test. The exit code carries the result, since a check that failed in the child
            // would be recorded only in the child's memory.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        // Waiting makes sure the child has ended and been reaped before any caller asks the store
        // about dead writers.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    std::string folder = CRecoveryStore::FolderIn(dir.Path().string());
    std::string document;
    std::string original;
    std::unique_ptr<MEMORYIMAGE> loaded;
};

TEST_F(RecoveryStore, EachKeepingReplacesThePanesRecordAndEachRemovalTakesItAway)
{
    CRecoveryStore store(folder);
    // The prefix of every file name this store makes: its lock, its records and its images.
    const std::string pid = store.Writer();
    ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_ADDRESS), FILE_OK);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{pid + "-left-1.zvd", pid + "-left.rec", pid + ".lock"}));
    // The pane's image is not touched by the keeping.
    EXPECT_EQ(loaded->strPath, document);
    EXPECT_EQ(loaded->bModified, 1);
    EXPECT_FALSE(loaded->identity.ChangedOnDisk(document));

    // The second keeping of the left pane writes image 2 and drops image 1, while the record keeps
    // its name. Numbers run for each pane apart, so the right pane's first image is 1.
    ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_ADDRESS), FILE_OK);
    ASSERT_EQ(store.Keep(1, *loaded, DATAKIND_FILE), FILE_OK);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{pid + "-left-2.zvd", pid + "-left.rec", pid + "-right-1.zvd",
                                        pid + "-right.rec", pid + ".lock"}));
    EXPECT_TRUE(store.ListLeft().empty()); // this process's own records are not left ones

    // Only the left pane's record and image go. The lock stays while the store is in use, and
    // RemoveAll takes it.
    store.Remove(0);
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{pid + "-right-1.zvd", pid + "-right.rec", pid + ".lock"}));
    store.RemoveAll();
    EXPECT_TRUE(Names(folder).empty());
    EXPECT_EQ(ReadWholeFile(document), original);
}

TEST_F(RecoveryStore, ARecordOfADeadWriterIsRestoredAsThePaneHadIt)
{
    KeepInDeadChild(true);
    CRecoveryStore store(folder);
    // The tests below rely on the order: the left pane's record comes before the right one's.
    const std::vector<RecoveryRecord> left = store.ListLeft();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(left[0].damaged);
    EXPECT_EQ(left[0].pane, 0);
    EXPECT_EQ(left[0].path, document);
    EXPECT_EQ(left[0].kind, DATAKIND_ADDRESS);
    EXPECT_EQ(left[1].pane, 1);
    EXPECT_EQ(left[1].path, "無題");
    EXPECT_TRUE(left[1].untitled);

    // Slot 9 is filled beforehand to show that a restore replaces the whole image: it must be
    // empty afterwards, not merged with the kept entries.
    auto into = ImageWith({{9, 'x'}});
    ASSERT_EQ(store.Restore(left[0].id, *into), FILE_OK);
    EXPECT_EQ(into->bModified, 1);
    EXPECT_EQ(into->bUntitled, 0);
    EXPECT_EQ(into->strPath, document);
    EXPECT_FALSE(IsPresent(*into, DATAKIND_ADDRESS, 0));
    EXPECT_FALSE(IsPresent(*into, DATAKIND_ADDRESS, 9));
    ASSERT_TRUE(IsPresent(*into, DATAKIND_ADDRESS, 5));
    EXPECT_EQ(into->addresses[5].Payload()[3], 'z');
    // The identity is the loaded file's: unchanged now, changed once another program writes it.
    EXPECT_TRUE(into->identity.IsKnown());
    EXPECT_FALSE(into->identity.ChangedOnDisk(document));
    // The restored image carries the identity taken when the document was first loaded, not one
    // taken at the restore, so a later write by another program can still be noticed.
    WriteWholeFile(document, original + "x");
    EXPECT_TRUE(into->identity.ChangedOnDisk(document));

    // The same image is used again, so the untitled flag and the path left by the first restore
    // must both be overwritten.
    ASSERT_EQ(store.Restore(left[1].id, *into), FILE_OK);
    EXPECT_EQ(into->bUntitled, 1);
    EXPECT_EQ(into->strPath, "無題");

    // A restore leaves the record; a discard takes it, its image and, with the last, the writer's lock.
    EXPECT_EQ(store.ListLeft().size(), 2u);
    EXPECT_TRUE(store.Discard(left[0].id));
    EXPECT_EQ(store.ListLeft().size(), 1u);
    EXPECT_TRUE(store.Discard(left[1].id));
    EXPECT_FALSE(store.Discard(left[1].id));
    EXPECT_TRUE(Names(folder).empty());
}

TEST_F(RecoveryStore, TheRecordsOfALiveWriterAreNotLeftOnes)
{
    // The pipe orders the two processes: the parent's read blocks until the child has finished its
    // keeping, so the checks never run against a half-written folder.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CRecoveryStore store(folder);
        const char ok = store.Keep(0, *loaded, DATAKIND_ADDRESS) == FILE_OK ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        // Keeps the child, and with it the store and its lock, alive until the parent kills it.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    CRecoveryStore store(folder);
    EXPECT_TRUE(store.ListLeft().empty());
    // Read from the folder itself, because ListLeft hides the record while its writer lives.
    // Restore then answers "not found" rather than the access error that a damaged record gives.
    const std::string id = RecordIds(folder).at(0);
    auto into = ImageWith({});
    EXPECT_EQ(store.Restore(id, *into), FILE_NOT_FOUND);
    EXPECT_FALSE(store.Discard(id));
    EXPECT_EQ(store.RemoveLeftovers(), 0);

    // SIGKILL cannot be caught, so the child cleans up nothing. The same files that were hidden a
    // moment ago must now be listed, and undamaged.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(store.ListLeft().size(), 1u);
    EXPECT_FALSE(store.ListLeft()[0].damaged);
}

// A dead run whose process number this one got again: its records are left ones, and this run's
// keeping never touches them. What a keeping cut short left (an image no record names) and the lock of
// a writer without records go at the next start; the images of a record that cannot be read stay.
TEST_F(RecoveryStore, AnEarlierRunOfTheSameNumberKeepsItsRecordsAndLeftoversGo)
{
    KeepInDeadChild(false);
    const std::string child = RecordIds(folder).at(0);
    CRecoveryStore store(folder);
    // Plays the writer name of an earlier run that had this process's number. The store's own name
    // must differ from it, or the keeping below would overwrite the old record.
    const std::string mine = std::to_string(getpid()) + ".1";
    for (const std::string &name : Names(folder)) {
        // The lock is the one name without a dash. It is removed rather than renamed, so the old
        // record stands without a lock and must still count as left.
        if (name.find('-') == std::string::npos) { // the dead writer's lock
            std::filesystem::remove(folder + "/" + name);
            continue;
        }
        const std::string renamed = mine + name.substr(name.find('-'));
        std::string bytes = ReadWholeFile(folder + "/" + name);
        if (name.find(".rec") != std::string::npos) {
            // The whole value up to the line end is replaced, as the two process numbers may
            // differ in length.
            bytes.replace(bytes.find("pid="), bytes.find('\n', bytes.find("pid=")) - bytes.find("pid="),
                          "pid=" + std::to_string(getpid()));
            // Skips the 6 characters of "image=" and swaps the writer part of the image name. With
            // child "4242.1-left", 11 characters less the 5 of "-left" leaves the 6 of "4242.1".
            bytes.replace(bytes.find("image=") + 6, child.size() - 5, mine);
        }
        WriteWholeFile(folder + "/" + renamed, bytes);
        std::filesystem::remove(folder + "/" + name);
    }
    ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_ADDRESS), FILE_OK);
    const std::vector<RecoveryRecord> left = store.ListLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, mine + "-left");
    EXPECT_FALSE(left[0].damaged);

    // Three of these files must go: image 7, as the old record names image 1, and the image and
    // lock of 99.5, which has no record. The image of 98.5 stays because its record cannot say
    // which image it needs.
    WriteWholeFile(folder + "/" + mine + "-left-7.zvd", "cut short");
    WriteWholeFile(folder + "/" + "99.5-right-1.zvd", "no record");
    WriteWholeFile(folder + "/" + "99.5.lock", "");
    WriteWholeFile(folder + "/" + "98.5-left.rec", "unreadable");
    WriteWholeFile(folder + "/" + "98.5-left-3.zvd", "kept");
    WriteWholeFile(folder + "/notes.txt", "not ours");
    EXPECT_EQ(store.RemoveLeftovers(), 3);
    const std::vector<std::string> names = Names(folder);
    for (const char *gone : {"-left-7.zvd", "99.5-right-1.zvd", "99.5.lock"})
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [gone](const std::string &n) { return n.find(gone) != std::string::npos; }),
                  0)
            << gone;
    for (const std::string &kept : {mine + "-left.rec", mine + "-left-1.zvd", std::string("98.5-left-3.zvd"),
                                    std::string("notes.txt"), store.Writer() + "-left.rec"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
}

// Damaged records are listed as damaged and never loaded: the image they would go into stays.
TEST_F(RecoveryStore, ADamagedRecordIsListedAndNeverLoaded)
{
    // Each damage gets the full paths of the record and its image, and works on a fresh pair left
    // by a dead child.
    struct Case {
        const char *what;
        std::function<void(const std::string &record, const std::string &image)> damage;
    } cases[] = {
        {"garbage record",
         [](const std::string &r, const std::string &) { WriteWholeFile(r, "\x01\x02 nonsense"); }},
        {"record cut short", [](const std::string &r,
                                const std::string &) { WriteWholeFile(r, ReadWholeFile(r).substr(0, 40)); }},
        {"image gone", [](const std::string &, const std::string &i) { std::filesystem::remove(i); }},
        {"image cut short", [](const std::string &,
                               const std::string &i) { WriteWholeFile(i, ReadWholeFile(i).substr(0, 100)); }},
        {"image changed, same size",
         [](const std::string &, const std::string &i) {
             std::string bytes = ReadWholeFile(i);
             // One flipped bit leaves the size as it was, so only a check of the content can find
             // it.
             bytes[bytes.size() - 3] ^= 1;
             WriteWholeFile(i, bytes);
         }},
        {"image elsewhere",
         [](const std::string &r, const std::string &) {
             std::string text = ReadWholeFile(r);
             const size_t at = text.find("image=");
             // Turns the image name into a path that leads out of the folder, which must be
             // refused.
             text.insert(at + 6, "../");
             WriteWholeFile(r, text);
         }},
    };
    for (const Case &c : cases) {
        std::filesystem::remove_all(folder);
        KeepInDeadChild(false);
        CRecoveryStore store(folder);
        std::vector<RecoveryRecord> left = store.ListLeft();
        ASSERT_EQ(left.size(), 1u) << c.what;
        c.damage(folder + "/" + left[0].id + ".rec", folder + "/" + left[0].image);
        left = store.ListLeft();
        ASSERT_EQ(left.size(), 1u) << c.what;
        EXPECT_TRUE(left[0].damaged) << c.what;
        auto into = ImageWith({{9, 'x'}});
        const FileResult restored = store.Restore(left[0].id, *into);
        EXPECT_EQ(restored, FILE_ACCESS_ERROR) << c.what;
        EXPECT_TRUE(IsPresent(*into, DATAKIND_ADDRESS, 9)) << c.what;
        // A garbage record cannot name its image, yet the discard has to leave the folder empty,
        // so it cannot depend on the record's text.
        EXPECT_TRUE(store.Discard(left[0].id)) << c.what;
        EXPECT_TRUE(Names(folder).empty()) << c.what;
    }
}

// The drawing of an open glyph editor is kept beside the pane's image and named by the same record: it
// comes back on its own (for the window to store as a change) or stored in its slot (for the tool); a
// keeping without it, a removal and a discard take its image away; a changed glyph image damages the
// record.
TEST_F(RecoveryStore, AnEditorsDrawingIsKeptWithItsPaneAndComesBack)
{
    CRecoveryStore::Glyph glyph;
    glyph.slot = 4;
    const uint8_t drawn[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    ASSERT_TRUE(SetEntryPayload(glyph.entry, drawn));
    {
        CRecoveryStore store(folder);
        const std::string pid = store.Writer();
        ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_GLYPH, &glyph), FILE_OK);
        // The pane's image and the drawing share one number, so the second keeping gives "-left-2"
        // and "-left-g2". The next one, without a drawing, goes on to 3 and drops g2.
        ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_GLYPH, &glyph), FILE_OK);
        EXPECT_EQ(Names(folder), (std::vector<std::string>{pid + "-left-2.zvd", pid + "-left-g2.zvd",
                                                           pid + "-left.rec", pid + ".lock"}));
        ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_GLYPH), FILE_OK);
        EXPECT_EQ(Names(folder),
                  (std::vector<std::string>{pid + "-left-3.zvd", pid + "-left.rec", pid + ".lock"}));
        ASSERT_EQ(store.Keep(0, *loaded, DATAKIND_GLYPH, &glyph), FILE_OK);
        store.Remove(0);
        EXPECT_EQ(Names(folder), (std::vector<std::string>{pid + ".lock"}));
        store.RemoveAll();
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CRecoveryStore store(folder);
        _exit(store.Keep(0, *loaded, DATAKIND_GLYPH, &glyph) == FILE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CRecoveryStore store(folder);
    // Nothing is a leftover here: the drawing's image is named by the record, just as the pane's
    // image is.
    EXPECT_EQ(store.RemoveLeftovers(), 0);
    const std::vector<RecoveryRecord> left = store.ListLeft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].damaged);
    EXPECT_EQ(left[0].glyphSlot, 4);

    auto apart = ImageWith({});
    CRecoveryStore::Glyph back;
    // Passing a place for the drawing keeps it apart from the image. The call further down passes
    // none, and the drawing lands in glyph slot 4 of the image.
    ASSERT_EQ(store.Restore(left[0].id, *apart, &back), FILE_OK);
    EXPECT_EQ(back.slot, 4);
    ASSERT_TRUE(back.entry.bPresent);
    EXPECT_TRUE(std::equal(back.entry.Payload().begin(), back.entry.Payload().end(), std::begin(drawn),
                           std::end(drawn)));
    EXPECT_FALSE(IsPresent(*apart, DATAKIND_GLYPH, 4)); // the pane as it was, without the drawing
    EXPECT_TRUE(IsPresent(*apart, DATAKIND_ADDRESS, 5));
    EXPECT_EQ(apart->bModified, 1);

    auto merged = ImageWith({});
    ASSERT_EQ(store.Restore(left[0].id, *merged), FILE_OK);
    ASSERT_TRUE(IsPresent(*merged, DATAKIND_GLYPH, 4));
    EXPECT_EQ(merged->glyphs[4].Payload()[2], 0x03);

    const std::string glyphImage = folder + "/" + left[0].glyphImage;
    std::string bytes = ReadWholeFile(glyphImage);
    bytes[bytes.size() - 3] ^= 1;
    WriteWholeFile(glyphImage, bytes);
    ASSERT_EQ(store.ListLeft().size(), 1u);
    EXPECT_TRUE(store.ListLeft()[0].damaged);
    // The pane's own image is still intact, but the record is refused as a whole.
    EXPECT_EQ(store.Restore(left[0].id, *merged), FILE_ACCESS_ERROR);
    EXPECT_TRUE(store.Discard(left[0].id));
    EXPECT_TRUE(Names(folder).empty());
}

TEST(RecoveryRecordText, ReadsBackWhatItWritesAndRefusesWhatIsOff)
{
    RecoveryRecord record;
    record.pane = 1;
    // The line break would end the record's line early and the percent sign is the escape
    // character, so both must be escaped for the path to come back unchanged.
    record.path = "/home/a/宛名 一覧\n100%.zvd";
    record.kind = 2;
    record.time = "2026-01-02 03:04:05";
    record.pid = 4242;
    record.image = "4242-right-7.zvd";
    record.imageSize = 1234;
    record.imageHash = 99;
    const std::string text = FormatRecoveryRecord(record);
    const auto back = ParseRecoveryRecord(text);
    ASSERT_TRUE(back);
    // Comparing the two texts covers every field that is written. The path is also compared by
    // itself, to show that it was really decoded.
    EXPECT_EQ(FormatRecoveryRecord(*back), text);
    EXPECT_EQ(back->path, record.path);

    const std::pair<std::string, std::string> damages[] = {
        {"pane=1", "pane=2"},
        {"pid=4242", "pid=0"},
        {"image=4242", "image=/tmp/4242"},
        {"kind=2", "kind=-1"},
        {"identity=-", "identity=1 2"},
        {"path=", "paht="},
        {"image-size=1234", "image-size=12x"},
        {"kind=2", "kind=4"},
        {"%0A", "%0B"},
    };
    // Whether the record text with from replaced by to is refused.
    const auto refused = [](std::string bad, const std::string &from, const std::string &to) {
        // Works on a copy, so text stays whole for the next case. If from were not in the text,
        // find would give npos and replace would throw, so a mistyped case cannot pass unnoticed.
        bad.replace(bad.find(from), from.size(), to);
        return !ParseRecoveryRecord(bad);
    };
    for (const auto &[from, to] : damages)
        EXPECT_TRUE(refused(text, from, to)) << to;
    // A key given twice is refused, even with a value that is valid in itself.
    EXPECT_FALSE(ParseRecoveryRecord(text + "pane=0\n"));
    EXPECT_FALSE(ParseRecoveryRecord("x" + text));

    // A record with a drawing: its four lines read back, all of them or none.
    record.glyphSlot = 19;
    record.glyphImage = "4242-right-g7.zvd";
    record.glyphImageSize = 10;
    record.glyphImageHash = 11;
    const std::string withGlyph = FormatRecoveryRecord(record);
    const auto glyphBack = ParseRecoveryRecord(withGlyph);
    ASSERT_TRUE(glyphBack);
    EXPECT_EQ(FormatRecoveryRecord(*glyphBack), withGlyph);
    EXPECT_FALSE(back->HasGlyph());
    // Slot 19 is accepted and 20 is not. Taking out the whole slot line leaves three of the four
    // lines, which must be refused too.
    const std::pair<std::string, std::string> glyphDamages[] = {
        {"glyph-slot=19", "glyph-slot=20"},
        {"glyph-slot=19\n", ""},
        {"glyph-image=4242", "glyph-image=../4242"},
        {"glyph-image-hash=11", "glyph-image-hash="},
    };
    for (const auto &[from, to] : glyphDamages)
        EXPECT_TRUE(refused(withGlyph, from, to)) << to;

    // A drawing kept from the printer pane says so.
    record.printerPane = true;
    const std::string fromPrinter = FormatRecoveryRecord(record);
    const auto printerBack = ParseRecoveryRecord(fromPrinter);
    ASSERT_TRUE(printerBack);
    EXPECT_TRUE(printerBack->printerPane);
    EXPECT_FALSE(glyphBack->printerPane);
    // Only the value 1 is accepted: a record that is not from the printer pane leaves the line out
    // instead of writing 0.
    EXPECT_TRUE(refused(fromPrinter, "printer-pane=1", "printer-pane=0"));
}

} // namespace
