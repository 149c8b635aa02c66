// Printer discovery over the local INI spooler, with the emulated printer answering the connection
// check, and the family signature test on device settings.

#include "LinkFixture.h"
#include "link/CIniSpooler.h"
#include "link/LinkErrorText.h"
#include "link/SpoolerChoice.h"

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubo::test;

namespace {

// Exercises how discovery picks the current printer and what the link then does with it. A test
// adds printers to a LinkWorld, may switch some off through their knobs and calls Discover, which
// has the world make its link before it takes discovery from the world's environment; the
// reference is good only while that world lives. FindPrinters stores its result in world.app, and
// Open on a link shows whether that printer can be reached. The later tests look at the settings
// signature, the choice of spooler and the INI format by themselves.
CPrinterDiscovery &Discover(LinkWorld &world)
{
    world.Link(DATAKIND_FILE);
    return world.env->Discovery();
}

// Searches by exact model name. An unknown name throws, which fails the test at once, since a
// reference cannot stand for no match.
const ORBELMODELINFO &Model(const LinkWorld &world, const std::string &name)
{
    for (const auto &m : world.app.m_listModels) {
        if (m.strModelName == name)
            return m;
    }
    throw std::runtime_error("no model " + name);
}

} // namespace

TEST(Discovery, TheOnePrinterThatAnswersBecomesCurrent)
{
    LinkWorld world;
    world.AddPrinter({"Office 420", "ZENKOR ORBEL VX420"});
    world.AddPrinter({"Office 520", "ZENKOR ORBEL VX520"});
    world.SetKnobs("Office 420", "[Printer]\nStatus=0\n"); // switched off
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Office 520");
    EXPECT_EQ(world.app.m_strDriverName, "ZENKOR ORBEL VX520");
    EXPECT_EQ(world.app.m_strModelFile, "VX520.zvd");
    // Both models get the name of their installed printer, also the one that is switched off; only
    // the current printer depends on who answers.
    EXPECT_EQ(Model(world, "VX420").strPrinterName, "Office 420");
    EXPECT_EQ(Model(world, "VX520").strPrinterName, "Office 520");
    EXPECT_EQ(discovery.GetCurrentPrinterName(), "Office 520");

    ORBELMODELINFO current;
    ASSERT_TRUE(discovery.GetCurrentModel(current));
    EXPECT_EQ(current.strModelName, "VX520");
    EXPECT_EQ(current.nGlyphSizes, 127);
}

TEST(Discovery, TwoAnsweringPrintersWithoutAChoiceLeaveNoCurrentPrinter)
{
    LinkWorld world;
    world.AddPrinter({"First", "ZENKOR ORBEL VX300"});
    world.AddPrinter({"Second", "ZENKOR ORBEL VX520"});
    world.app.m_strPrinterName = "First"; // current before the second one was switched on
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_EQ(discovery.FindPrinters(), LINK_SEVERAL_CONNECTED);
    // First was current but never chosen through ChoosePrinter, so it gets no preference: name and
    // model file are cleared, and Open below gives the same code instead of picking one.
    EXPECT_TRUE(world.app.m_strPrinterName.empty());
    EXPECT_TRUE(world.app.m_strModelFile.empty());
    CPrinterLink link(discovery);
    EXPECT_EQ(link.Open(), LINK_SEVERAL_CONNECTED);
    EXPECT_FALSE(link.IsOpen());
}

namespace {

// Answers the choice with a fixed name and records what it was offered.
class FixedChooser : public PrinterChooser {
public:
    explicit FixedChooser(std::string answer) : m_answer(std::move(answer)) {}
    // Returns the constructor's answer even if it is not among the offers, so the table can try a
    // cancelled choice (empty) and a name that was never offered. The offers are rebuilt per call,
    // with a space after each entry.
    std::string ChoosePrinter(const std::vector<FamilyPrinter> &connected,
                              const std::string &remembered) override
    {
        ++asked;
        offered.clear();
        for (const auto &p : connected)
            offered += p.strPrinterName + "(" + p.strModelName + ") ";
        preselected = remembered;
        return m_answer;
    }
    int asked = 0;
    std::string offered;
    std::string preselected;

private:
    std::string m_answer;
};

} // namespace

// Zero to three printers, some switched off: who is asked, what becomes current, what Open says.
TEST(Discovery, TheUserChoosesAmongSeveralAnsweringPrinters)
{
    // One row is one run of discovery followed by Open. Take the row with an answer that was not
    // offered: A and C answer, B is off, so the chooser sees A(VX520) C(VX300); its answer B is
    // treated like a cancelled choice and no printer becomes current.
    const struct {
        const char *what;
        std::vector<std::pair<std::string, bool>> printers; // name, answers
        std::string chosenBefore;                           // chosen earlier in the run
        std::string answer;                                 // the chooser's answer
        LinkCode found;
        int asked;
        std::string offered;
        std::string current;
        // Separate from found because the two can differ: with A chosen earlier but switched off,
        // FindPrinters reports LINK_OK and keeps A, while Open gives LINK_FAILED.
        LinkCode opened;
    } cases[] = {
        {"none installed", {}, "", "B", LINK_NO_FAMILY_PRINTER, 0, "", "", LINK_NO_FAMILY_PRINTER},
        {"one answers", {{"A", true}}, "", "A", LINK_OK, 0, "", "A", LINK_OK},
        {"one of two answers", {{"A", false}, {"B", true}}, "", "A", LINK_OK, 0, "", "B", LINK_OK},
        {"two answer, B chosen",
         {{"A", true}, {"B", true}},
         "",
         "B",
         LINK_OK,
         1,
         "A(VX520) B(VX420) ",
         "B",
         LINK_OK},
        {"two answer, the choice cancelled",
         {{"A", true}, {"B", true}},
         "",
         "",
         LINK_SEVERAL_CONNECTED,
         1,
         "A(VX520) B(VX420) ",
         "",
         LINK_SEVERAL_CONNECTED},
        {"an answer that was not offered",
         {{"A", true}, {"B", false}, {"C", true}},
         "",
         "B",
         LINK_SEVERAL_CONNECTED,
         1,
         "A(VX520) C(VX300) ",
         "",
         LINK_SEVERAL_CONNECTED},
        {"three, two answer, C chosen",
         {{"A", true}, {"B", false}, {"C", true}},
         "",
         "C",
         LINK_OK,
         1,
         "A(VX520) C(VX300) ",
         "C",
         LINK_OK},
        {"chosen earlier, still answers", {{"A", true}, {"B", true}}, "A", "B", LINK_OK, 0, "", "A", LINK_OK},
        {"chosen earlier, switched off",
         {{"A", false}, {"B", true}},
         "A",
         "B",
         LINK_OK,
         0,
         "",
         "A",
         LINK_FAILED},
        {"chosen earlier, gone from the spooler",
         {{"B", true}, {"C", true}},
         "A",
         "B",
         LINK_OK,
         0,
         "",
         "A",
         LINK_FAILED},
    };
    // Picked by the first letter of the printer's name: C gives 'C' - 'A' = 2, the VX300. Names in
    // the table must therefore begin with A, B or C.
    const char *drivers[] = {"ZENKOR ORBEL VX520", "ZENKOR ORBEL VX420", "ZENKOR ORBEL VX300"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LinkWorld world;
        for (const auto &[name, answers] : c.printers) {
            world.AddPrinter({name, drivers[name[0] - 'A']});
            if (!answers)
                world.SetKnobs(name, "[Printer]\nStatus=0\n");
        }
        CPrinterDiscovery &discovery = Discover(world);
        FixedChooser chooser(c.answer);
        discovery.SetChooser(&chooser);
        // Only a preselection for the chooser; the rows where nobody is asked show that it does
        // not decide anything.
        discovery.SetRememberedPrinter("remembered");
        discovery.ChoosePrinter(c.chosenBefore);
        EXPECT_EQ(discovery.FindPrinters(), c.found);
        EXPECT_EQ(chooser.asked, c.asked);
        EXPECT_EQ(chooser.offered, c.offered);
        if (c.asked) {
            EXPECT_EQ(chooser.preselected, "remembered");
        }
        EXPECT_EQ(world.app.m_strPrinterName, c.current);
        // Taken away before Open, so the link has to manage with the choice already made and
        // cannot ask again. It also keeps discovery from holding a pointer to a chooser that dies
        // with this round.
        discovery.SetChooser(nullptr);
        CPrinterLink &link = *world.link;
        EXPECT_EQ(link.Open(), c.opened);
        if (c.opened == LINK_OK) {
            EXPECT_EQ(link.PrinterName(), c.current);
        }
        link.Close();
        if (c.found == LINK_OK && c.asked) {
            EXPECT_EQ(discovery.RememberedPrinter(), c.answer) << "the choice is remembered";
        }
    }
}

// A chosen printer that stops answering is never replaced by the one that still answers: the write fails
// and the other printer's memory stays as it was.
// Printer A is current — chosen by the user, or the only one answering when it was found — and is then
// switched off while B comes on: the write fails rather than land on B.
class ACurrentPrinter : public ::testing::TestWithParam<const char *> {};
INSTANTIATE_TEST_SUITE_P(Discovery, ACurrentPrinter, ::testing::Values("chosen", "alone answering"));

TEST_P(ACurrentPrinter, NeverLetsAWriteLandOnAnother)
{
    const bool chosen = std::string(GetParam()) == "chosen";
    LinkWorld world;
    world.AddPrinter({"A", "ZENKOR ORBEL VX520"});
    world.AddPrinter({"B", "ZENKOR ORBEL VX520"});
    // With both printers on and no choice made, Open would report several connected, so B is off
    // until A has become current.
    if (!chosen)
        world.SetKnobs("B", "[Printer]\nStatus=0\n");
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    CPrinterDiscovery &discovery = world.env->Discovery();
    if (chosen)
        discovery.ChoosePrinter("A");
    MEMORYIMAGE image;
    InitImage(image);
    Put(image, DATAKIND_ADDRESS, 0, AddressEntry(0x41), 1);
    ASSERT_EQ(link.Open(), LINK_OK);
    std::vector<int> slots{0};
    EXPECT_EQ(link.WriteEntries(slots, image, nullptr, nullptr), LINK_OK);
    link.Close();

    EXPECT_EQ(world.app.m_strPrinterName, "A");
    world.SetKnobs("A", "[Printer]\nStatus=0\n"); // A is switched off; only B answers now
    world.SetKnobs("B", "");
    EXPECT_EQ(link.Open(), LINK_FAILED);
    EXPECT_EQ(world.app.m_strPrinterName, "A");
    MEMORYIMAGE a, b;
    // Slot 0 holds the entry on A from the first session and is still empty on B, so the failed
    // Open sent nothing to the printer that does answer.
    world.ReadMemory("A", a);
    world.ReadMemory("B", b);
    EXPECT_TRUE(IsPresent(a, DATAKIND_ADDRESS, 0));
    EXPECT_FALSE(IsPresent(b, DATAKIND_ADDRESS, 0));
}

TEST(Discovery, DriverNamesMatchWithoutLetterCaseButTheModelNeedsTheExactName)
{
    LinkWorld world;
    world.AddPrinter({"Lower", "zenkor orbel vx300"});
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Lower");
    EXPECT_EQ(world.app.m_strModelFile, "VX300.zvd");
    // FindPrinters accepts the lower-case driver name and even finds the model file, but
    // GetCurrentModel wants the exact spelling. It then returns false and leaves the caller's
    // structure as it was.
    ORBELMODELINFO current;
    current.strModelName = "unchanged";
    EXPECT_FALSE(discovery.GetCurrentModel(current));
    EXPECT_EQ(current.strModelName, "unchanged");

    // Ignoring letter case covers ASCII letters but not full-width ones: the full-width capital
    // must be the same on both sides, and its small form counts as different.
    EXPECT_TRUE(CPrinterDiscovery::DriverNamesMatch("ZENKOR Ｏrbel", "zenkor Ｏrbel"));
    EXPECT_FALSE(CPrinterDiscovery::DriverNamesMatch("ZENKOR Ｏrbel", "zenkor ｏrbel"));
}

TEST(Discovery, APrinterWithQueuedJobsCountsAsConnectedWithoutAsking)
{
    LinkWorld world;
    // The last value is the number of waiting jobs. One job is enough to count as connected
    // without the check that Status=0 would fail; Open then turns that same job into LINK_BUSY.
    world.AddPrinter({"Busy", "ZENKOR ORBEL VX520", kFamilySignature, 56, 1});
    world.SetKnobs("Busy", "[Printer]\nStatus=0\n"); // the library would say no
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_TRUE(discovery.IsPrinterConnected("Busy"));
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Busy");
    CPrinterLink link(discovery);
    EXPECT_EQ(link.Open(), LINK_BUSY);
}

TEST(Discovery, AnInstalledPrinterThatDoesNotAnswerLeavesTheCurrentPrinter)
{
    LinkWorld world;
    world.AddPrinter({"Quiet", "ZENKOR ORBEL VX520"});
    world.SetKnobs("Quiet", "[Printer]\nStatus=0\n");
    world.app.m_strPrinterName = "Earlier";
    world.app.m_strDriverName = "ZENKOR ORBEL VX300";
    CPrinterDiscovery &discovery = Discover(world);
    // A family printer is installed, so the result is 0 even though nobody answers, and the
    // earlier name is neither replaced nor cleared.
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Earlier");
    EXPECT_EQ(Model(world, "VX520").strPrinterName, "Quiet");
    CPrinterLink link(discovery);
    EXPECT_EQ(link.Open(), LINK_FAILED); // "Earlier" is not a printer of the spooler
}

TEST(Discovery, PrintersOutsideTheFamilyAreNotInstalled)
{
    // The signature has 26 characters and needs a 27th byte for its end, so a private part of 26
    // is too short. One of 55 would hold it but is still refused, while 56 is accepted.
    const struct {
        const char *what;
        VirtualPrinter printer;
    } cases[] = {
        {"driver of no model", {"P", "Other Vendor Printer"}},
        {"wrong signature", {"P", "ZENKOR ORBEL VX520", "ZENKOR ORBEL SERIES DRIVEr"}},
        {"longer signature", {"P", "ZENKOR ORBEL VX520", "ZENKOR ORBEL SERIES DRIVER 2"}},
        {"private part too small", {"P", "ZENKOR ORBEL VX520", kFamilySignature, 55}},
        {"signature without its end inside the private part",
         {"P", "ZENKOR ORBEL VX520", kFamilySignature, 26}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LinkWorld world;
        world.AddPrinter(c.printer);
        CPrinterDiscovery &discovery = Discover(world);
        EXPECT_EQ(discovery.FindPrinters(), LINK_NO_FAMILY_PRINTER);
        EXPECT_TRUE(world.app.m_strPrinterName.empty());
    }

    LinkWorld empty;
    EXPECT_EQ(Discover(empty).FindPrinters(), LINK_NO_FAMILY_PRINTER);
}

TEST(Discovery, FamilySettingsAreRecognisedByTheirSignature)
{
    EXPECT_FALSE(CPrinterDiscovery::IsFamilyDevMode(nullptr));
    const PrinterDevMode family = MakeDevMode(kFamilySignature, 56);
    EXPECT_TRUE(CPrinterDiscovery::IsFamilyDevMode(&family));
    EXPECT_EQ(family.privatePart.size(), 56u);
    const PrinterDevMode large = MakeDevMode(kFamilySignature, 4096);
    EXPECT_TRUE(CPrinterDiscovery::IsFamilyDevMode(&large));
    const PrinterDevMode cut = MakeDevMode(kFamilySignature, 26); // no room for the terminator
    EXPECT_FALSE(CPrinterDiscovery::IsFamilyDevMode(&cut));
    // The declared size alone is not enough; the bytes really held count too, or the signature
    // would be read beyond the end of the buffer.
    PrinterDevMode lying = MakeDevMode(kFamilySignature, 56);
    lying.privatePart.resize(10); // declares 56 bytes, holds 10
    EXPECT_FALSE(CPrinterDiscovery::IsFamilyDevMode(&lying));
}

TEST(Discovery, SpoolerIsChosenByEnvironmentThenSetting)
{
    LinkWorld world;
    world.AddPrinter({"Only", "ZENKOR ORBEL VX520"});
    // The environment names the world's INI; a setting does not override it.
    EXPECT_EQ(SpoolerChoice("cups"), "ini:" + world.SpoolerIni());
    ::unsetenv("NUBO_SPOOLER");
    EXPECT_EQ(SpoolerChoice("ini:/elsewhere.ini"), "ini:/elsewhere.ini");
    EXPECT_EQ(SpoolerChoice(""), "");

    // Building an INI spooler also puts its choice into NUBO_SPOOLER: the empty result above
    // becomes the INI name again below.
    const auto spooler = MakeSpooler("ini:" + world.SpoolerIni(), "/nowhere");
    std::vector<SpoolerPrinterInfo> printers;
    ASSERT_TRUE(spooler->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].strPrinterName, "Only");
    // The emulated printer library reads the same choice from the environment.
    EXPECT_EQ(SpoolerChoice(""), "ini:" + world.SpoolerIni());
    EXPECT_EQ(MakeSpooler("cups", "/nowhere")->Describe(), "cups");

    // An unknown kind still gives an object; the failure shows when the printers are listed, so
    // the caller has no null to deal with here.
    std::vector<SpoolerPrinterInfo> none;
    EXPECT_FALSE(MakeSpooler("lpd:whatever", "/nowhere")->EnumPrinters(none));
}

TEST(Discovery, IniSpoolerKeepsItsFormat)
{
    TempDir dir;
    WriteWholeFile(dir.File("s.ini"), "[Spooler]\nDriverDirectory=drivers\nStateDirectory=/var/state\n"
                                      "[Printer2]\nName=Second\nDriver=D2\nSignature=S2\nJobs=-1\n"
                                      "[Printer10]\nName=Tenth\nDriver=D10\n"
                                      "[Printer1]\nName=First\nDriver=D1\nDriverExtra=80\nJobs=3\n"
                                      "[Printer3]\nDriver=nameless\n");
    CIniSpooler spooler(dir.File("s.ini"));
    std::vector<SpoolerPrinterInfo> printers;
    ASSERT_TRUE(spooler.EnumPrinters(printers));
    // The list follows the section number, read as a number: 1, 2, 10, where sorting as text would
    // put 10 before 2. Printer3 has no Name and is left out, so four sections give three printers.
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].strPrinterName, "First");
    EXPECT_EQ(printers[1].strPrinterName, "Second");
    EXPECT_EQ(printers[2].strPrinterName, "Tenth");
    EXPECT_EQ(printers[2].strDriverName, "D10");

    std::string driverDir;
    ASSERT_TRUE(spooler.GetDriverDirectory(driverDir));
    // A relative folder is taken from where the INI file lies; the absolute state folder stays as
    // written.
    EXPECT_EQ(driverDir, (dir.Path() / "drivers").string());
    EXPECT_EQ(CIniSpooler::StateDirectoryOf(dir.File("s.ini")), "/var/state");

    auto first = spooler.OpenPrinter("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetQueuedJobCount(), 3);
    PrinterDevMode devMode;
    ASSERT_TRUE(first->GetDevMode(devMode));
    EXPECT_EQ(devMode.nDriverExtra, 80u);
    EXPECT_EQ(spooler.OpenPrinter("Second")->GetQueuedJobCount(), -1);
    // Printer names, unlike driver names, are matched with letter case.
    EXPECT_EQ(spooler.OpenPrinter("first"), nullptr);
    EXPECT_EQ(spooler.OpenPrinter(""), nullptr);

    // A missing file makes the calls fail, so it cannot be taken for a spooler without printers.
    CIniSpooler missing(dir.File("missing.ini"));
    EXPECT_FALSE(missing.EnumPrinters(printers));
    EXPECT_FALSE(missing.GetDriverDirectory(driverDir));
    EXPECT_EQ(missing.OpenPrinter("First"), nullptr);
}
