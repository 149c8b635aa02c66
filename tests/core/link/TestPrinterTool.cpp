// nubo-tool printer against the emulated printer: a .zvd goes to the printer and comes back.

#include "LinkFixture.h"
#include "app/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Runs the nubo-tool binary as a child process against an emulated printer and checks its exit
// status, its output and the printer memory it leaves behind. Tests put .zvd images on disk or
// seed the printer directly, call the fixture's Tool for each command, then compare captured text,
// reloaded images or raw memory bytes. Printer memory, knobs and kept snapshots last from one Tool
// call to the next within a test, so the order of commands matters. Exit status 0 means done, 1 a
// failed operation and 2 a usage error. Slots are 0-based in the image calls and 1-based on the
// command line.
extern char **environ;

using namespace nubo;
using namespace nubo::test;

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal, so it matches none of
    // the expected statuses 0, 1 and 2.
    int status = -1;
    std::string out;
    std::string err;
};

class PrinterTool : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so without NUBO_BIN_DIR each
    // test fails here instead of trying to start a tool with no path.
    void SetUp() override
    {
        const char *bin = std::getenv("NUBO_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        m_tool = std::string(bin) + "/nubo-tool";
        world.AddPrinter({"ORBEL-1", "ZENKOR ORBEL VX520"});
    }

    // Runs nubo-tool printer with the arguments; the world's spooler comes through NUBO_SPOOLER.
    ToolRun Tool(std::vector<std::string> args)
    {
        // The insert has to come before the pointers are collected below: it may move the strings,
        // and argv would then point at freed or shifted text. args is taken by value, so its
        // buffers are writable and live until the child has been waited for.
        args.insert(args.begin(), {m_tool, "printer"});
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        const std::string out = world.Dir().File("tool.out");
        const std::string err = world.Dir().File("tool.err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout and stderr go to two files rather than pipes, so a long output cannot
        // block it while the parent sits in waitpid. O_TRUNC drops the text of the previous run,
        // which used the same two names.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ToolRun run;
        pid_t pid = -1;
        // posix_spawn returns an error number and 0 on success. It does not search PATH, so
        // argv[0] has to be the path built in SetUp. Passing environ hands the child this
        // process's environment, NUBO_SPOOLER included.
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // WEXITSTATUS means something only after a normal exit, hence the WIFEXITED test
            // first.
            if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
                run.status = WEXITSTATUS(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Read only after waitpid, when the child has ended and its output is complete.
        run.out = ReadWholeFile(out);
        run.err = ReadWholeFile(err);
        return run;
    }

    LinkWorld world;

private:
    std::string m_tool;
};

} // namespace

TEST_F(PrinterTool, ADocumentRoundTripsThroughThePrinter)
{
    // Indices 0, 4 and 19 are slots 1, 5 and 20 for the tool, which is why the address write below
    // reports 1,5. The groups 2 and 9 differ from the slot numbers, so a group rebuilt from its
    // position would be noticed.
    MEMORYIMAGE source;
    InitImage(source);
    Put(source, DATAKIND_ADDRESS, 0, AddressEntry(0x41), 2);
    Put(source, DATAKIND_ADDRESS, 4, AddressEntry(0x45), 9);
    Put(source, DATAKIND_GLYPH, 19, AllSizesGlyph());
    const std::string src = world.Dir().File("source.zvd");
    ASSERT_EQ(SaveImageFile(source, src), 0);

    const ToolRun list = Tool({"list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("printer: ORBEL-1\tdriver: ZENKOR ORBEL VX520\tmodel: VX520\tfamily: yes"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("current: ORBEL-1"), std::string::npos) << list.out;

    ToolRun run = Tool({"write", "--kind", "address", src});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "written: 1,5\n");
    run = Tool({"write", "--kind", "glyph", src});
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string back = world.Dir().File("back.zvd");
    run = Tool({"read", "--kind", "address", "--out", back});
    ASSERT_EQ(run.status, 0) << run.err;
    MEMORYIMAGE image;
    InitImage(image);
    ASSERT_EQ(LoadImageFile(image, back), 0);
    EXPECT_EQ(PayloadOf(image, DATAKIND_ADDRESS, 0), AddressEntry(0x41));
    EXPECT_EQ(GetEntry(image, DATAKIND_ADDRESS, 0)->wGroup, 2);
    EXPECT_EQ(PayloadOf(image, DATAKIND_ADDRESS, 4), AddressEntry(0x45));
    EXPECT_EQ(GetEntry(image, DATAKIND_ADDRESS, 4)->wGroup, 9);
    // The printer holds a glyph by now, so this shows that a read brings back only the kind it was
    // asked for.
    EXPECT_FALSE(AnyPresent(image, DATAKIND_GLYPH));

    run = Tool({"read", "--kind", "glyph", "--out", back});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(LoadImageFile(image, back), 0);
    EXPECT_EQ(PayloadOf(image, DATAKIND_GLYPH, 19), AllSizesGlyph());

    // A used slot is left alone unless overwriting is asked for.
    MEMORYIMAGE changed;
    InitImage(changed);
    // The payload 0x55 differs from the 0x45 already in slot 5, so the last read of this test can
    // tell whether the overwrite reached the printer.
    Put(changed, DATAKIND_ADDRESS, 4, AddressEntry(0x55));
    const std::string second = world.Dir().File("second.zvd");
    ASSERT_EQ(SaveImageFile(changed, second), 0);
    run = Tool({"write", "--kind", "address", second});
    EXPECT_EQ(run.status, 0) << run.err;
    // The 1 is a count of slots, not a slot number: the slot left alone is 5. Leaving it alone is
    // no failure, so the status is 0.
    EXPECT_EQ(run.out, "written: -\nused slots left alone: 1\n");
    run = Tool({"write", "--kind", "address", second, "--overwrite", "all", "--slots", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "written: 5\n");

    run = Tool({"delete", "--kind", "address", "--slots", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Tool({"read", "--kind", "address", "--out", back});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(LoadImageFile(image, back), 0);
    // Slot 1 is gone while slot 5 keeps its overwritten entry, so the delete touched only the slot
    // it was given.
    EXPECT_FALSE(IsPresent(image, DATAKIND_ADDRESS, 0));
    EXPECT_EQ(PayloadOf(image, DATAKIND_ADDRESS, 4), AddressEntry(0x55));
}

TEST_F(PrinterTool, FailuresPrintTheMessageOfTheirCode)
{
    // This knob stays set to the end of the test, so the read below fails on it as well. The
    // printer's status 17 comes out as code 302 with the motor message.
    world.SetKnobs("ORBEL-1", "[Printer]\nStatus=17\n");
    ToolRun run = Tool({"delete", "--kind", "name", "--slots", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("「ORBEL」ＰＲＯ本体のモーター動作に不具合が生じました。"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("(302)"), std::string::npos) << run.err;

    const std::string out = world.Dir().File("never.zvd");
    run = Tool({"read", "--kind", "file", "--out", out});
    EXPECT_EQ(run.status, 1);
    // A failed read must not leave an output file behind that could be taken for a good one.
    EXPECT_FALSE(std::filesystem::exists(out));

    // Each of these has to end with 2, although the printer is still set to fail, which gave 1
    // above. The case with --overwrite some names a file that does not exist, and a missing file
    // gives 1 elsewhere, so the bad option has to win over it.
    const struct {
        std::vector<std::string> args;
    } usage[] = {
        {{}},
        {{"fly"}},
        {{"read", "--kind", "files", "--out", out}},
        {{"read", "--kind", "file"}},
        {{"delete", "--kind", "name", "--slots", "41"}},
        {{"delete", "--kind", "name", "--slots", "1,1"}},
        {{"delete", "--kind", "name", "--slots", "1,x"}},
        {{"write", "--kind", "name"}},
        {{"write", "--kind", "name", out, "--overwrite", "some"}},
        {{"list", "--color", "red"}},
    };
    for (const auto &u : usage) {
        run = Tool(u.args);
        EXPECT_EQ(run.status, 2) << (u.args.empty() ? "" : u.args[0]) << run.err;
    }
    // Help that was asked for is a success and goes to stdout.
    run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("nubo-tool printer write"), std::string::npos);
}

namespace {

// Entries of every kind in slots 1, 3 and 7, each with its own marker.
std::unique_ptr<MEMORYIMAGE> EveryKindImage(uint8_t base)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    for (int slot : {0, 2, 6}) {
        // Base 0x40 gives markers 0x40, 0x42 and 0x46 in the three slots, and base 0x60 gives
        // 0x60, 0x62 and 0x66. Images with these two bases therefore differ in every used slot,
        // and a payload shows which image and slot it came from.
        const uint8_t marker = uint8_t(base + slot);
        Put(*image, DATAKIND_FILE, slot, FileEntry(marker));
        Put(*image, DATAKIND_ADDRESS, slot, AddressEntry(marker), uint16_t(slot));
        Put(*image, DATAKIND_NAME, slot, NameEntry(marker));
        Put(*image, DATAKIND_GLYPH, slot, GlyphEntry({16, 24}, "\x82\xA0", marker));
    }
    return image;
}

} // namespace

TEST_F(PrinterTool, AFileMessageNamesTheFileOnce)
{
    const std::string missing = world.Dir().File("missing.zvd");
    const ToolRun run = Tool({"write", "--kind", "address", missing});
    EXPECT_EQ(run.status, 1);
    // The whole text is compared rather than searched, so a second mention of the path would fail
    // the test.
    EXPECT_EQ(run.err,
              "nubo-tool printer: " + ReportFileError(FILE_OPEN_FAILED, false, missing) + " (-11)\n");
}

// A batch keeps in its snapshot only the slots it changed; one that changed nothing leaves no entry.
TEST_F(PrinterTool, SnapshotsNameOnlyTheSlotsTheBatchChanged)
{
    auto seeded = EveryKindImage(0x40);
    world.SeedMemory("ORBEL-1", *seeded);
    auto other = EveryKindImage(0x60);
    // Index 3 is slot 4, the one address slot that this image fills and the seeded printer has
    // free.
    Put(*other, DATAKIND_ADDRESS, 3, AddressEntry(0x73));
    const std::string otherPath = world.Dir().File("other.zvd");
    ASSERT_EQ(SaveImageFile(*other, otherPath), 0);

    // Every used slot is left alone: nothing changed.
    ToolRun run = Tool({"write", "--kind", "address", otherPath, "--slots", "1,3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Tool({"snapshots"}).out, "");
    // Without --slots the used slots 1, 3, 4 and 7 of the file are all candidates. The printer
    // already holds 1, 3 and 7, so only 4 is written, and the snapshot has to name 4 alone.
    run = Tool({"write", "--kind", "address", otherPath});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Tool({"snapshots"});
    EXPECT_NE(run.out.find("\twrite\taddress\t4\n"), std::string::npos) << run.out;
}

// A snapshot whose file was changed after it was kept is not listed and not restored.
TEST_F(PrinterTool, AChangedSnapshotIsRefused)
{
    auto seeded = EveryKindImage(0x40);
    world.SeedMemory("ORBEL-1", *seeded);
    ToolRun run = Tool({"delete", "--kind", "address", "--slots", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string snapshot;
    // Looks for the first snapshot by its name and its parent directory only, so the test does not
    // depend on where the tool keeps the directory. The printer's own memory, ORBEL-1.zvd, does
    // not match.
    for (const auto &e : std::filesystem::recursive_directory_iterator(world.Dir().Path())) {
        if (e.path().filename() == "1.zvd" && e.path().parent_path().filename() == "ORBEL-1")
            snapshot = e.path().string();
    }
    ASSERT_FALSE(snapshot.empty());
    WriteWholeFile(snapshot, ReadWholeFile(snapshot) + "x");
    const std::string memory = world.StateDir() + "/ORBEL-1.zvd";
    // Taken after the delete, so the comparison at the end shows that the refused restore wrote
    // nothing.
    const std::string before = ReadWholeFile(memory);
    const std::string message = "nubo-tool printer: " + FormatString(5024, {snapshot}) + "\n";

    run = Tool({"snapshots"});
    // A listing that skips a changed snapshot still succeeds and only reports it on stderr, while
    // restoring that snapshot fails with the same message.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
    run = Tool({"restore", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadWholeFile(memory), before);
}

TEST_F(PrinterTool, DeletedAndOverwrittenSlotsComeBackByteForByteFromTheNewestSnapshot)
{
    auto seeded = EveryKindImage(0x40);
    world.SeedMemory("ORBEL-1", *seeded);
    const std::string memory = world.StateDir() + "/ORBEL-1.zvd";
    const std::string before = ReadWholeFile(memory);
    auto other = EveryKindImage(0x60);
    const std::string otherPath = world.Dir().File("other.zvd");
    ASSERT_EQ(SaveImageFile(*other, otherPath), 0);

    for (const char *kind : {"file", "address", "name", "glyph"}) {
        ToolRun run = Tool({"delete", "--kind", kind, "--slots", "3,7"});
        ASSERT_EQ(run.status, 0) << kind << run.err;
        // Without a real change by the delete, the byte comparison after the restore would prove
        // nothing.
        ASSERT_NE(ReadWholeFile(memory), before) << kind;
        run = Tool({"snapshots"});
        ASSERT_EQ(run.status, 0) << kind << run.err;
        // The newest snapshot is listed first and each line starts with its id, so the text up to
        // the first tab is the id to restore.
        const std::string newest = run.out.substr(0, run.out.find('\t'));
        EXPECT_NE(run.out.find(std::string("\tdelete\t") + kind + "\t3,7\n"), std::string::npos) << run.out;
        run = Tool({"restore", newest});
        ASSERT_EQ(run.status, 0) << kind << run.err;
        EXPECT_EQ(run.out, "restored: 3,7\n");
        EXPECT_EQ(ReadWholeFile(memory), before) << kind << " after delete";

        // An overwrite, the same way back. The printer keeps used name slots, so names stay as they are.
        run = Tool({"write", "--kind", kind, otherPath, "--slots", "3,7", "--overwrite", "all"});
        ASSERT_EQ(run.status, 0) << kind << run.err;
        run = Tool({"snapshots"});
        run = Tool({"restore", run.out.substr(0, run.out.find('\t'))});
        ASSERT_EQ(run.status, 0) << kind << run.err;
        EXPECT_EQ(ReadWholeFile(memory), before) << kind << " after overwrite";
    }

    // The restores kept snapshots of their own, and a restore can pick single slots: back to the state
    // after the last overwrite's restore, slot 3 only.
    ToolRun run = Tool({"delete", "--kind", "address", "--slots", "1,3"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Tool({"snapshots"});
    EXPECT_NE(run.out.find("\trestore\tglyph\t3,7\n"), std::string::npos) << run.out;
    // The newest snapshot is now that of the delete of slots 1 and 3. Only slot 3 is picked from
    // it, so slot 1 stays empty and slot 3 holds 0x40 + 2 = 0x42 again.
    run = Tool({"restore", run.out.substr(0, run.out.find('\t')), "--slots", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "restored: 3\n");
    MEMORYIMAGE now;
    world.ReadMemory("ORBEL-1", now);
    EXPECT_FALSE(IsPresent(now, DATAKIND_ADDRESS, 0));
    EXPECT_EQ(PayloadOf(now, DATAKIND_ADDRESS, 2), AddressEntry(0x42));

    // 999 is a well-formed id that no snapshot has, so it fails with 1. The others are malformed
    // commands and give 2, slot 0 among them because slots count from 1.
    const struct {
        std::vector<std::string> args;
        int status;
    } failures[] = {
        {{"restore", "999"}, 1},
        {{"restore", "x"}, 2},
        {{"restore"}, 2},
        {{"restore", "1", "--slots", "0"}, 2},
        {{"snapshots", "extra"}, 2},
    };
    for (const auto &f : failures) {
        run = Tool(f.args);
        EXPECT_EQ(run.status, f.status) << f.args.size() << run.err;
    }
}

// A restore does not write over a slot another batch changed after the snapshot's batch, unless the
// slot is named or the restore is forced.
TEST_F(PrinterTool, ARestoreKeepsASlotChangedSinceUnlessNamedOrForced)
{
    auto seeded = EveryKindImage(0x40);
    world.SeedMemory("ORBEL-1", *seeded);
    ASSERT_EQ(Tool({"delete", "--kind", "address", "--slots", "3,7"}).status, 0);
    auto other = EveryKindImage(0x60);
    const std::string otherPath = world.Dir().File("other.zvd");
    ASSERT_EQ(SaveImageFile(*other, otherPath), 0);
    // Slot 3 was just emptied by the delete, so this write needs no --overwrite.
    ASSERT_EQ(Tool({"write", "--kind", "address", otherPath, "--slots", "3"}).status, 0);
    const std::string memory = world.StateDir() + "/ORBEL-1.zvd";
    const std::string changed = ReadWholeFile(memory);
    ToolRun run = Tool({"snapshots"});
    const std::string list = run.out;
    // Goes back from the word delete to the start of its line. The later write is listed above it,
    // so a newline is found; were the delete on the first line, rfind would give npos, and npos +
    // 1 wraps to 0, the start of the list.
    const std::string deleted = list.substr(list.rfind('\n', list.find("\tdelete\t")) + 1);
    const std::string id = deleted.substr(0, deleted.find('\t'));

    run = Tool({"restore", id});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "nubo-tool printer: slots 3 were changed after the snapshot; name them with --slots or "
              "give --force\n");
    // Slot 7 was not changed since, yet it is not restored either: one changed slot refuses the
    // whole restore.
    EXPECT_EQ(ReadWholeFile(memory), changed);
    EXPECT_EQ(Tool({"snapshots"}).out, list) << "a refused restore keeps no snapshot";

    // The first element is spelled out as a vector because the list's element type is deduced from
    // it; the bare {"--force"} then converts to that type.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--slots", "3,7"}, {"--force"}}) {
        // Seeding resets the printer's memory but not the snapshots, so id still names the first
        // delete. Slot 3 is used again after it, hence --overwrite all below. Before each restore
        // slot 3 holds 0x62 and slot 7 is empty, so both have to change to match the seeded image.
        world.SeedMemory("ORBEL-1", *seeded);
        ASSERT_EQ(Tool({"delete", "--kind", "address", "--slots", "7"}).status, 0);
        ASSERT_EQ(
            Tool({"write", "--kind", "address", otherPath, "--slots", "3", "--overwrite", "all"}).status, 0);
        std::vector<std::string> restore = {"restore", id};
        restore.insert(restore.end(), args.begin(), args.end());
        run = Tool(restore);
        EXPECT_EQ(run.status, 0) << args[0] << run.err;
        MEMORYIMAGE now;
        world.ReadMemory("ORBEL-1", now);
        EXPECT_EQ(PayloadOf(now, DATAKIND_ADDRESS, 2), PayloadOf(*seeded, DATAKIND_ADDRESS, 2)) << args[0];
        EXPECT_EQ(PayloadOf(now, DATAKIND_ADDRESS, 6), PayloadOf(*seeded, DATAKIND_ADDRESS, 6)) << args[0];
    }
}

// Several printers of the family: listed, refused without --printer, one named with it, all with --all
// (a printer that fails does not stop the others; each keeps its own snapshot).
TEST_F(PrinterTool, SeveralPrintersAreNamedOrAllWrittenInTurn)
{
    world.AddPrinter({"ORBEL-2", "ZENKOR ORBEL VX420"});
    world.AddPrinter({"ORBEL-3", "ZENKOR ORBEL VX520"});
    MEMORYIMAGE source;
    InitImage(source);
    Put(source, DATAKIND_ADDRESS, 1, AddressEntry(0x42));
    const std::string src = world.Dir().File("source.zvd");
    ASSERT_EQ(SaveImageFile(source, src), 0);

    ToolRun run = Tool({"list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("printer: ORBEL-2\tdriver: ZENKOR ORBEL VX420\tmodel: VX420\tfamily: yes\tjobs: 0"
                           "\tconnected: yes\tcurrent: no\n"),
              std::string::npos)
        << run.out;
    // With three printers of the family and none chosen, the listing still succeeds but shows no
    // current printer and the result 305, the code the unnamed write below fails with.
    EXPECT_NE(run.out.find("current: -\nresult: 305\n"), std::string::npos) << run.out;

    run = Tool({"write", "--kind", "address", src});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "nubo-tool printer: " + LinkErrorText(305) +
                           " (305)\nnubo-tool printer: name the printer with --printer NAME (nubo-tool "
                           "printer list names them)\n");

    run = Tool({"--printer", "ORBEL-2", "write", "--kind", "address", src});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "written: 2\n");
    MEMORYIMAGE memory;
    // Only the named printer may have received the entry; the other two are read to show that they
    // were left out.
    for (const auto &[name, written] : {std::pair{"ORBEL-1", false}, {"ORBEL-2", true}, {"ORBEL-3", false}}) {
        world.ReadMemory(name, memory);
        EXPECT_EQ(IsPresent(memory, DATAKIND_ADDRESS, 1), written) << name;
    }
    run = Tool({"list", "--printer", "ORBEL-2"});
    EXPECT_NE(run.out.find("\tcurrent: yes\n"), std::string::npos) << run.out;
    run = Tool({"--printer", "ORBEL-9", "write", "--kind", "address", src});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "nubo-tool printer: no printer of the family is named ORBEL-9\n");
    EXPECT_EQ(Tool({"--all", "read", "--kind", "file", "--out", src}).status, 2);

    // ORBEL-3 is full: its write fails, the others are written.
    world.SetKnobs("ORBEL-3", "[Printer]\nMemorySize=8\n");
    // ORBEL-2 already holds slot 2 from the named write above, so without --overwrite all it would
    // be left alone and not reported as written. One failed printer is enough to make the status
    // 1.
    run = Tool({"write", "--kind", "address", src, "--all", "--overwrite", "all"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "ORBEL-1\tok\twritten: 2\nORBEL-2\tok\twritten: 2\nORBEL-3\tfailed\twritten: -; " +
                           LinkErrorText(LINK_MEMORY_FULL) + " (121)\n")
        << run.err;
    for (const char *name : {"ORBEL-1", "ORBEL-2"}) {
        run = Tool({"snapshots", "--printer", name});
        EXPECT_NE(run.out.find("\twrite\taddress\t"), std::string::npos) << name << run.out;
    }
    // ORBEL-3 holds nothing in slot 2 to delete.
    run = Tool({"delete", "--kind", "address", "--slots", "2", "--all"});
    EXPECT_EQ(run.status, 1);
    // The lines before ORBEL-3 are compared exactly, which also fixes the order of the printers.
    // For ORBEL-3 only the start of its line and the code 125 are checked, not the wording between
    // them.
    EXPECT_EQ(run.out.substr(0, run.out.find("ORBEL-3")),
              "ORBEL-1\tok\tdeleted: 2\nORBEL-2\tok\tdeleted: 2\n");
    EXPECT_NE(run.out.find("ORBEL-3\tfailed\tdeleted: -; "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(125)\n"), std::string::npos) << run.out;
}
