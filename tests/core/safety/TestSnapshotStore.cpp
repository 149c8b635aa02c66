// Snapshots of a printer's entries: what is kept, where, for how long, and what a failure leaves.

#include "TempDir.h"
#include "link/DocumentSave.h"
#include "model/ZvdFile.h"
#include "safety/CSnapshotStore.h"
#include "safety/SnapshotRestore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <thread>

using namespace nubo;
using namespace nubo::test;

namespace {

// Drives CSnapshotStore through real files in a temporary folder and a clock that the tests set by
// hand, so age rules run without waiting. Images built by AddressImage stand for the printer's
// contents before and after a batch. Take keeps one kind of entry under a number, Settle then
// trims the recorded slots against the image as it is after the batch, and List, Load and IsIntact
// show what is left. Slots are counted from 0 in these calls but from 1 in the index text.
constexpr int64_t kDay = 24 * 60 * 60;

// Puts the marker into both the payload and the group, so two images with different markers differ
// in content and a loaded copy can be checked on both. Slots not named stay as InitImage left
// them. Giving the same slots and markers again builds equal entries, which the tests for reused
// snapshots depend on.
std::unique_ptr<MEMORYIMAGE> AddressImage(std::initializer_list<std::pair<int, uint8_t>> slots)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    for (const auto &[slot, marker] : slots) {
        MEMORYENTRY &e = image->addresses[size_t(slot)];
        const uint8_t bytes[] = {0x02, 0x01, 0x82, marker, 0, 0, 0x0D, 0x0A};
        EXPECT_TRUE(SetEntryPayload(e, bytes));
        e.wGroup = marker;
    }
    return image;
}

class SnapshotStore : public ::testing::Test {
protected:
    // The clock lambda reads the fixture's now at the moment of the call, so a test can move time
    // forward after making the store. It holds this, so the store must not outlive the fixture.
    // Calling Store() twice gives two objects over the same folder.
    CSnapshotStore Store(const std::string &printer = "ORBEL-1")
    {
        return CSnapshotStore(dir.Path().string(), printer, [this] { return now; });
    }

    TempDir dir;
    int64_t now = 1'800'000'000;
};

} // namespace

TEST_F(SnapshotStore, KeepsTheKindAsADocumentAndListsIt)
{
    CSnapshotStore store = Store();
    auto image = AddressImage({{2, 0x41}, {6, 0x47}});
    // A file entry in the image is not part of an address snapshot.
    const uint8_t file[] = {0x01, 0x01, 0x82, 0x50, 0, 0, 0x0D, 0x0A};
    ASSERT_TRUE(SetEntryPayload(image->files[0], file));

    SnapshotTaken taken;
    // The slots go in as 6, 2 and are expected back as 2, 6: the record keeps them in ascending
    // order, whatever order the caller used.
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "delete", {6, 2}, &taken), FILE_OK);
    EXPECT_EQ(taken.record.nId, 1);
    EXPECT_EQ(store.PathOf(1), dir.File("snapshots/ORBEL-1/1.zvd"));

    const std::vector<SnapshotRecord> list = store.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nTime, now);
    EXPECT_EQ(list[0].strCommand, "delete");
    EXPECT_EQ(list[0].nKind, DATAKIND_ADDRESS);
    EXPECT_EQ(list[0].changedSlots, (std::vector<int>{2, 6}));

    MEMORYIMAGE back;
    InitImage(back);
    ASSERT_EQ(store.Load(1, back), FILE_OK);
    // Walks the whole address table instead of just slots 2 and 6, so an entry that turned up in a
    // slot that was empty would fail too.
    for (int i = 0; i < kAddressSlots; ++i) {
        ASSERT_EQ(IsPresent(back, DATAKIND_ADDRESS, i), IsPresent(*image, DATAKIND_ADDRESS, i)) << i;
        if (IsPresent(back, DATAKIND_ADDRESS, i)) {
            const PayloadView a = back.addresses[size_t(i)].Payload();
            const PayloadView b = image->addresses[size_t(i)].Payload();
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
            EXPECT_EQ(back.addresses[size_t(i)].wGroup, image->addresses[size_t(i)].wGroup);
        }
    }
    EXPECT_FALSE(AnyPresent(back, DATAKIND_FILE));
}

TEST_F(SnapshotStore, TheSameEntriesAreKeptOnceAndNameEveryBatchsSlots)
{
    CSnapshotStore store = Store();
    auto image = AddressImage({{2, 0x41}});
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "delete", {2}), FILE_OK);
    now += 60;
    SnapshotTaken taken;
    // The entries equal those of snapshot 1, so no second document is made: the number stays 1 and
    // slot 4 joins slot 2 in its record. Without the merge the second batch would leave no trace
    // of what it touched.
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "paste", {4}, &taken), FILE_OK);
    EXPECT_EQ(taken.record.nId, 1);
    EXPECT_EQ(taken.record.changedSlots, (std::vector<int>{2, 4}));
    ASSERT_EQ(store.List().size(), 1u);
    EXPECT_EQ(store.List()[0].changedSlots, (std::vector<int>{2, 4}));

    // Another kind or other entries make a new snapshot.
    ASSERT_EQ(store.Take(*image, DATAKIND_NAME, "delete", {0}), FILE_OK);
    auto changed = AddressImage({{2, 0x42}});
    ASSERT_EQ(store.Take(*changed, DATAKIND_ADDRESS, "transfer", {2}, &taken), FILE_OK);
    EXPECT_EQ(taken.record.nId, 3);
    const auto entries = std::filesystem::directory_iterator(store.Folder());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 4) << "three documents and the index";
}

// After the batch only the slots it really changed stay named; a batch that changed nothing leaves no
// entry of its own.
TEST_F(SnapshotStore, SettlingKeepsOnlyTheSlotsTheBatchChanged)
{
    CSnapshotStore store = Store();
    auto image = AddressImage({{2, 0x41}, {4, 0x45}});
    SnapshotTaken first;
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "transfer", {2, 4}, &first), FILE_OK);
    auto after = AddressImage({{2, 0x42}, {4, 0x45}});
    // Slot 2 went from 0x41 to 0x42 while slot 4 kept 0x45, so 4 is dropped from the record.
    // Settle needs the SnapshotTaken of this very batch and the image as it stands afterwards.
    ASSERT_EQ(store.Settle(first, *after), FILE_OK);
    ASSERT_EQ(store.List().size(), 1u);
    EXPECT_EQ(store.List()[0].changedSlots, (std::vector<int>{2}));

    // The same entries again: the newest snapshot stands for the batch, and keeps its own slots when
    // the batch changed nothing.
    SnapshotTaken again;
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "paste", {4, 6}, &again), FILE_OK);
    EXPECT_EQ(store.List()[0].changedSlots, (std::vector<int>{2, 4, 6}));
    // Nothing differs from the snapshot now, yet slot 2 must survive, because an earlier batch put
    // it there. Comparing every recorded slot with the image would wrongly clear it; just the
    // batch's own additions, 4 and 6, may go.
    ASSERT_EQ(store.Settle(again, *image), FILE_OK);
    EXPECT_EQ(store.List()[0].changedSlots, (std::vector<int>{2}));

    // A snapshot of its own for a batch that changed nothing is removed with its file.
    SnapshotTaken nothing;
    ASSERT_EQ(store.Take(*after, DATAKIND_ADDRESS, "restore", {2}, &nothing), FILE_OK);
    EXPECT_EQ(nothing.record.nId, 2);
    EXPECT_TRUE(std::filesystem::exists(store.PathOf(2)));
    ASSERT_EQ(store.Settle(nothing, *after), FILE_OK);
    ASSERT_EQ(store.List().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store.PathOf(2)));
}

// The bounds: the newest fifty always; older ones while younger than thirty days and within the count
// and the bytes; beyond that the oldest go first. Every snapshot here has the same size.
TEST_F(SnapshotStore, KeepsTheNewestAndTheYoungOnesWithinTheBounds)
{
    const uint64_t size = [] {
        TempDir probe;
        CSnapshotStore store(probe.Path().string(), "P");
        auto image = AddressImage({{0, 1}});
        EXPECT_EQ(store.Take(*image, DATAKIND_ADDRESS, "write", {0}), FILE_OK);
        return store.List().at(0).nSize;
    }();
    const SnapshotLimits defaults;
    const auto with = [&defaults](size_t files, uint64_t bytes) {
        SnapshotLimits limits = defaults;
        limits.maxFiles = files;
        limits.maxBytes = bytes;
        return limits;
    };
    const struct {
        const char *why;
        SnapshotLimits limits;
        int taken;
        int64_t spacing;
        size_t kept;
    } cases[] = {
        {"all young: every one stays", defaults, 70, 60, 70},
        {"all old: the last fifty stay", defaults, 60, 2 * kDay, 50},
        {"young ones beyond fifty stay too", defaults, 55, kDay / 2, 55},
        {"young ones beyond the count go", with(60, defaults.maxBytes), 70, 60, 60},
        {"young ones beyond the bytes go", with(1000, 55 * size + size / 2), 70, 60, 55},
        {"the newest fifty stay beyond the count", with(10, defaults.maxBytes), 60, 60, 50},
        {"the newest fifty stay beyond the bytes", with(1000, 10 * size), 60, 60, 50},
        {"the default bounds hold", defaults, 1003, 1, 1000},
    };
    for (const auto &c : cases) {
        TempDir folder;
        int64_t clock = 1'800'000'000;
        CSnapshotStore store(
            folder.Path().string(), "P", [&clock] { return clock; }, c.limits);
        for (int i = 0; i < c.taken; ++i) {
            auto image = AddressImage({{0, uint8_t(i)}, {1, uint8_t(i / 256)}});
            ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "write", {0}), FILE_OK) << c.why;
            clock += c.spacing;
        }
        const std::vector<SnapshotRecord> list = store.List();
        ASSERT_EQ(list.size(), c.kept) << c.why;
        EXPECT_EQ(list.back().nId, c.taken) << c.why;
        EXPECT_EQ(list.front().nId, c.taken - int(c.kept) + 1) << c.why;
        // The removed documents are gone, the kept ones are there.
        EXPECT_FALSE(std::filesystem::exists(store.PathOf(list.front().nId - 1))) << c.why;
        EXPECT_TRUE(std::filesystem::exists(store.PathOf(list.front().nId))) << c.why;
    }

    // A snapshot that turns thirty days old goes at the next one once fifty newer ones exist.
    TempDir folder;
    int64_t clock = 1'800'000'000;
    CSnapshotStore store(folder.Path().string(), "P", [&clock] { return clock; });
    for (int i = 0; i < 51; ++i) {
        auto image = AddressImage({{0, uint8_t(i)}});
        ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "write", {0}), FILE_OK);
    }
    EXPECT_EQ(store.List().size(), 51u);
    clock += 30 * kDay;
    auto image = AddressImage({{1, 1}});
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "write", {0}), FILE_OK);
    EXPECT_EQ(store.List().size(), 50u);
    EXPECT_EQ(store.List().front().nId, 3);
}

TEST_F(SnapshotStore, PrinterNamesStayInsideTheSnapshotsFolder)
{
    // A slash and a leading dot are written as % and two hex digits, while later dots stay. The
    // percent sign is escaped as well, so "a/b" and "a%2Fb" end up in different folders. The empty
    // name gets a lone %, which no other name can produce because a real % becomes %25.
    const struct {
        const char *printer;
        const char *folder;
    } cases[] = {
        {"ORBEL-1", "ORBEL-1"}, {"../../etc", "%2E.%2F..%2Fetc"},
        {"..", "%2E."},         {"a/b", "a%2Fb"},
        {"a%2Fb", "a%252Fb"},   {"", "%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CSnapshotStore::FolderNameOf(c.printer), c.folder) << c.printer;
}

TEST_F(SnapshotStore, AFailedSnapshotReturnsTheFileErrorAndLeavesNothing)
{
    auto image = AddressImage({{2, 0x41}});
    // The snapshots folder cannot be made: a file stands in its place.
    WriteWholeFile(dir.File("snapshots"), "x");
    CSnapshotStore store = Store();
    EXPECT_EQ(store.Take(*image, DATAKIND_ADDRESS, "delete", {2}), FILE_FOLDER_FAILED);
    EXPECT_TRUE(store.List().empty());
}

TEST_F(SnapshotStore, AnIndexLineThatDoesNotReadIsLeftOut)
{
    const std::vector<SnapshotRecord> records = ParseSnapshotIndex(
        "# NUBO snapshots 2\n"
        "1\t100\tdelete\t1\t3,7\t120\t00000000000000ff\n"
        "2\t100\tdelete\t1\t0\t120\t00000000000000ff\n"
        "3\t100\tdelete\t9\t1\t120\t00000000000000ff\n"
        "x\t100\tdelete\t1\t1\t120\t00000000000000ff\n"
        "4\t100\t\t1\t1\t120\t00000000000000ff\n"
        "5\t100\tpaste\t2\t-\t96\tfedcba9876543210\n"
        "6\t100\tpaste\t2\t41\t120\t00000000000000ff\n"
        "7\t100\tpaste\t2\t1\n"
        "8\t100\tpaste\t2\t1\t-1\t00000000000000ff\n"
        "9\t100\tpaste\t2\t1\t120\tff\n"
        "10\t100\tpaste\t2\t1\t120\t00000000000000fg\n"
        // What the batch left: slot and entry hash, every slot once.
        "11\t100\tdelete\t1\t3,7\t120\t00000000000000ff\t7:00000000000000aa,3:0000000000000bb0\n"
        "12\t100\tdelete\t1\t3\t120\t00000000000000ff\t3:aa\n"
        "13\t100\tdelete\t1\t3\t120\t00000000000000ff\t3\n"
        "14\t100\tdelete\t1\t3\t120\t00000000000000ff\t3:00000000000000aa,3:00000000000000aa\n"
        "15\t100\tdelete\t1\t3\t120\t00000000000000ff\t0:00000000000000aa\n"
        "16\t100\tdelete\t1\t3\t120\t00000000000000ff\t\n"
        "17\t100\tdelete\t1\t3\t120\t00000000000000ff\t3:00000000000000aa\textra\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].changedSlots, (std::vector<int>{2, 6}));
    EXPECT_EQ(records[0].nHash, 0xffu);
    EXPECT_TRUE(records[0].leftBehind.empty());
    EXPECT_EQ(records[1].nId, 5);
    EXPECT_TRUE(records[1].changedSlots.empty());
    EXPECT_EQ(records[2].nId, 11);
    EXPECT_EQ(records[2].leftBehind, (std::vector<std::pair<int, uint64_t>>{{2, 0xbb0}, {6, 0xaa}}));
    EXPECT_EQ(FormatSnapshotIndex(records),
              "# NUBO snapshots 2\n1\t100\tdelete\t1\t3,7\t120\t00000000000000ff\n"
              "5\t100\tpaste\t2\t-\t96\tfedcba9876543210\n"
              "11\t100\tdelete\t1\t3,7\t120\t00000000000000ff\t3:0000000000000bb0,7:00000000000000aa\n");
}

// A snapshot opened as a document and saved over no longer holds what the printer held.
TEST_F(SnapshotStore, ASnapshotFileChangedAfterItWasKeptIsNotIntact)
{
    CSnapshotStore store = Store();
    auto image = AddressImage({{2, 0x41}});
    SnapshotTaken taken;
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "delete", {2}, &taken), FILE_OK);
    EXPECT_TRUE(store.IsIntact(taken.record));

    auto changed = AddressImage({{2, 0x42}});
    ASSERT_EQ(SaveImageFile(*changed, store.PathOf(taken.record.nId)), FILE_OK);
    EXPECT_FALSE(store.IsIntact(taken.record));
    // The next batch over the same entries keeps a snapshot of its own instead of trusting the changed one.
    SnapshotTaken next;
    // Reuse depends on the file as well as on the record: the entries equal those of snapshot 1,
    // but its document now holds 0x42, so number 2 is made.
    ASSERT_EQ(store.Take(*image, DATAKIND_ADDRESS, "delete", {2}, &next), FILE_OK);
    EXPECT_EQ(next.record.nId, 2);
    EXPECT_TRUE(store.IsIntact(next.record));

    std::filesystem::remove(store.PathOf(next.record.nId));
    EXPECT_FALSE(store.IsIntact(next.record));
}

TEST_F(SnapshotStore, TellsSnapshotFilesFromOtherDocuments)
{
    const std::string work = dir.Path().string();
    EXPECT_TRUE(CSnapshotStore::IsSnapshotFile(work, Store().PathOf(3)));
    // The path is judged after its ".." is resolved, and the file need not exist, since no
    // snapshot 3 was ever taken. "snapshots.zvd" below guards against comparing just the beginning
    // of the text, and an empty work folder matches nothing.
    EXPECT_TRUE(CSnapshotStore::IsSnapshotFile(work, work + "/data/../snapshots/ORBEL-1/3.zvd"));
    EXPECT_FALSE(CSnapshotStore::IsSnapshotFile(work, work + "/snapshots.zvd"));
    EXPECT_FALSE(CSnapshotStore::IsSnapshotFile(work, work + "/data/3.zvd"));
    EXPECT_FALSE(CSnapshotStore::IsSnapshotFile("", Store().PathOf(3)));
}

// Two programs keeping snapshots of the same printer at the same moment: every snapshot of both is
// listed once, with its own id, and holds what was kept.
TEST_F(SnapshotStore, TwoWritersAtOnceLoseAndDamageNoRecord)
{
    constexpr int kEach = 50;
    std::atomic<int> ready{0};
    std::atomic<int> failures{0};
    const auto writer = [&](uint8_t who) {
        CSnapshotStore store = Store(); // an object of its own, as in another program
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        for (int i = 0; i < kEach; ++i) {
            auto image = AddressImage({{0, uint8_t(i)}, {1, who}});
            if (store.Take(*image, DATAKIND_ADDRESS, "write", {0}) != FILE_OK)
                failures.fetch_add(1);
        }
    };
    std::thread first(writer, uint8_t(1));
    std::thread second(writer, uint8_t(2));
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);

    const CSnapshotStore store = Store();
    const std::vector<SnapshotRecord> list = store.List();
    EXPECT_EQ(list.size(), size_t(2 * kEach));
    std::set<int> ids;
    std::set<std::pair<int, int>> kept;
    for (const SnapshotRecord &r : list) {
        EXPECT_TRUE(ids.insert(r.nId).second) << "id " << r.nId << " listed twice";
        ASSERT_TRUE(store.IsIntact(r)) << r.nId;
        MEMORYIMAGE back;
        InitImage(back);
        ASSERT_EQ(store.Load(r.nId, back), FILE_OK);
        kept.emplace(back.addresses[1].wGroup, back.addresses[0].wGroup);
    }
    EXPECT_EQ(kept.size(), size_t(2 * kEach)) << "every snapshot of both writers is kept once";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.Folder()), {}), 2 * kEach + 1)
        << "no snapshot file without its record";
}

// A new snapshot never writes over a file of the folder: its id is above every listed id and every
// numbered file, also when the index is damaged or lost; when no id is left it fails with a message.
TEST_F(SnapshotStore, ANewSnapshotNeverWritesOverAnOlderFile)
{
    const struct {
        const char *why;
        std::function<void(const CSnapshotStore &, std::vector<SnapshotRecord> &)> change;
        int id; // 0: no id left
    } cases[] = {
        {"a damaged index",
         [](const CSnapshotStore &s, auto &) { WriteWholeFile(s.Folder() + "/index.txt", "\x01\t"); }, 4},
        {"no index",
         [](const CSnapshotStore &s, auto &) { std::filesystem::remove(s.Folder() + "/index.txt"); }, 4},
        {"a file the index does not list",
         [](const CSnapshotStore &s, auto &records) {
             std::filesystem::rename(s.PathOf(3), s.Folder() + "/9.zvd");
             records.pop_back();
         },
         10},
        {"the highest id listed",
         [](const CSnapshotStore &s, auto &records) {
             std::filesystem::rename(s.PathOf(3), s.PathOf(INT_MAX));
             records.back().nId = INT_MAX;
         },
         0},
        {"the highest id as an unlisted file",
         [](const CSnapshotStore &s, auto &) { WriteWholeFile(s.PathOf(INT_MAX), "x"); }, 0},
        {"a file with a number past the highest id",
         [](const CSnapshotStore &s, auto &) { WriteWholeFile(s.Folder() + "/99999999999.zvd", "x"); }, 0},
        {"one id left",
         [](const CSnapshotStore &s, auto &records) {
             std::filesystem::rename(s.PathOf(3), s.PathOf(INT_MAX - 1));
             records.back().nId = INT_MAX - 1;
         },
         INT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        TempDir folder;
        CSnapshotStore store(folder.Path().string(), "P", [this] { return now; });
        for (uint8_t i = 1; i <= 3; ++i)
            ASSERT_EQ(store.Take(*AddressImage({{0, i}}), DATAKIND_ADDRESS, "write", {0}), FILE_OK);
        std::vector<SnapshotRecord> records = store.List();
        c.change(store, records);
        if (std::filesystem::exists(store.Folder() + "/index.txt"))
            WriteWholeFile(store.Folder() + "/index.txt", FormatSnapshotIndex(records));
        std::map<std::string, std::string> before;
        for (const auto &entry : std::filesystem::directory_iterator(store.Folder()))
            before[entry.path().filename().string()] = ReadWholeFile(entry.path().string());

        SnapshotTaken taken;
        const FileResult r = store.Take(*AddressImage({{0, 0x70}}), DATAKIND_ADDRESS, "delete", {0}, &taken);
        for (const auto &[name, bytes] : before) {
            if (name != "index.txt") {
                EXPECT_TRUE(ReadWholeFile(store.Folder() + "/" + name) == bytes)
                    << name << " was written over";
            }
        }
        if (c.id == 0) {
            EXPECT_NE(r, FILE_OK);
            EXPECT_EQ(
                ReportFileError(r, true, store.Folder()),
                store.Folder() +
                    "には、これ以上本体データを保存できません。\n本体データの番号が上限に達しています。");
            EXPECT_EQ(ReadWholeFile(store.Folder() + "/index.txt"),
                      before.count("index.txt") ? before["index.txt"] : std::string());
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.Folder()), {}),
                      std::ptrdiff_t(before.size()));
            continue;
        }
        ASSERT_EQ(r, FILE_OK);
        EXPECT_EQ(taken.record.nId, c.id);
        SnapshotRecord listed;
        ASSERT_TRUE(store.Find(c.id, listed)) << "a snapshot taken is listed";
        EXPECT_TRUE(store.IsIntact(listed));
    }
}

// After the batch the record keeps what it left in the slots it changed, so that a restore can name
// the slots something else has changed since.
TEST_F(SnapshotStore, ARestoreTellsTheSlotsChangedSinceTheBatch)
{
    CSnapshotStore store = Store();
    auto before = AddressImage({{2, 0x43}, {6, 0x47}, {8, 0x49}});
    SnapshotTaken taken;
    ASSERT_EQ(store.Take(*before, DATAKIND_ADDRESS, "delete", {2, 6}, &taken), FILE_OK);
    auto after = AddressImage({{8, 0x49}});
    ASSERT_EQ(store.Settle(taken, *after), FILE_OK);
    const SnapshotRecord record = store.List().at(0);
    EXPECT_EQ(record.leftBehind.size(), 2u);

    const struct {
        const char *why;
        std::initializer_list<std::pair<int, uint8_t>> now;
        std::vector<int> changedSince;
    } cases[] = {
        {"as the batch left it", {{8, 0x49}}, {}},
        {"a slot the batch emptied holds new data", {{2, 0x63}, {8, 0x49}}, {2}},
        {"a slot the batch did not change was changed", {{6, 0x47}, {8, 0x4a}}, {8}},
        {"back as in the snapshot", {{2, 0x43}, {6, 0x47}, {8, 0x49}}, {}},
        {"a slot the batch did not change was emptied", {}, {8}},
    };
    for (const auto &c : cases) {
        auto current = AddressImage(c.now);
        EXPECT_EQ(ChangedSinceSlots(record, *before, *current, {2, 6, 8}), c.changedSince) << c.why;
    }
    // A record kept before what the batch left was recorded knows nothing of its changed slots.
    SnapshotRecord older = record;
    older.leftBehind.clear();
    EXPECT_EQ(ChangedSinceSlots(older, *before, *AddressImage({{2, 0x63}}), {2, 6, 8}),
              (std::vector<int>{8}));

    // The next batch over the same entries forgets what the first one left in its own slots until it
    // is settled itself.
    SnapshotTaken again;
    ASSERT_EQ(store.Take(*before, DATAKIND_ADDRESS, "write", {2}, &again), FILE_OK);
    EXPECT_EQ(store.List().at(0).leftBehind.size(), 1u);
    auto written = AddressImage({{2, 0x50}, {6, 0x47}, {8, 0x49}});
    ASSERT_EQ(store.Settle(again, *written), FILE_OK);
    EXPECT_EQ(ChangedSinceSlots(store.List().at(0), *before, *written, {2, 6}), std::vector<int>{});
}
