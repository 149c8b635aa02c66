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

// Call this after adding the printers. The reference belongs to world.env, so a further call to
// Discover or Link on the same world invalidates it.
CPrinterDiscovery &Discover(LinkWorld &world)
{
    world.Link(DATAKIND_FILE);
    return world.env->Discovery();
}

// Returns a reference into the world's list, where discovery records the printer found for each
// model. An unknown name throws, which fails the test.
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
    // The silent printer is still recorded with its model; answering only decides which printer
    // becomes current.
    EXPECT_EQ(Model(world, "VX420").strPrinterName, "Office 420");
    EXPECT_EQ(Model(world, "VX520").strPrinterName, "Office 520");
    EXPECT_EQ(discovery.GetCurrentPrinterName(), "Office 520");

    ORBELMODELINFO current;
    ASSERT_TRUE(discovery.GetCurrentModel(current));
    EXPECT_EQ(current.strModelName, "VX520");
    EXPECT_EQ(current.nGlyphSizes, 127);
}

TEST(Discovery, TwoAnsweringPrintersAreRefusedAndTheLastBecomesCurrent)
{
    LinkWorld world;
    world.AddPrinter({"First", "ZENKOR ORBEL VX300"});
    world.AddPrinter({"Second", "ZENKOR ORBEL VX520"});
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_EQ(discovery.FindPrinters(), LINK_SEVERAL_CONNECTED);
    // The error does not undo the choice: the last printer that answered stays current.
    EXPECT_EQ(world.app.m_strPrinterName, "Second");
    CPrinterLink link(discovery);
    // Opening a link meets the same refusal, so the user cannot talk to one of two printers by
    // accident.
    EXPECT_EQ(link.Open(), LINK_SEVERAL_CONNECTED);
    EXPECT_FALSE(link.IsOpen());
}

TEST(Discovery, DriverNamesMatchWithoutLetterCaseButTheModelNeedsTheExactName)
{
    LinkWorld world;
    world.AddPrinter({"Lower", "zenkor orbel vx300"});
    CPrinterDiscovery &discovery = Discover(world);
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Lower");
    // The model file is found although the driver name is all in lower case.
    EXPECT_EQ(world.app.m_strModelFile, "VX300.zvd");
    ORBELMODELINFO current;
    // A marker value that shows whether a failed lookup touches the output.
    current.strModelName = "unchanged";
    EXPECT_FALSE(discovery.GetCurrentModel(current));
    EXPECT_EQ(current.strModelName, "unchanged");

    // Only ASCII letters are folded. Both names hold the same full-width capital here and match;
    // in the next check one is a full-width small letter, and they differ.
    EXPECT_TRUE(CPrinterDiscovery::DriverNamesMatch("ZENKOR Ｏrbel", "zenkor Ｏrbel"));
    EXPECT_FALSE(CPrinterDiscovery::DriverNamesMatch("ZENKOR Ｏrbel", "zenkor ｏrbel"));
}

TEST(Discovery, APrinterWithQueuedJobsCountsAsConnectedWithoutAsking)
{
    LinkWorld world;
    // The last value is the job count, the one before it the size of the private part.
    world.AddPrinter({"Busy", "ZENKOR ORBEL VX520", kFamilySignature, 56, 1});
    world.SetKnobs("Busy", "[Printer]\nStatus=0\n"); // the library would say no
    CPrinterDiscovery &discovery = Discover(world);
    // The queued job decides before the library is asked, so Status=0 has no effect.
    EXPECT_TRUE(discovery.IsPrinterConnected("Busy"));
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Busy");
    CPrinterLink link(discovery);
    // Being connected is not enough for a link: the waiting job makes Open report busy.
    EXPECT_EQ(link.Open(), LINK_BUSY);
}

TEST(Discovery, AnInstalledPrinterThatDoesNotAnswerLeavesTheCurrentPrinter)
{
    LinkWorld world;
    world.AddPrinter({"Quiet", "ZENKOR ORBEL VX520"});
    world.SetKnobs("Quiet", "[Printer]\nStatus=0\n");
    // Stands for a printer chosen in an earlier search, which must survive one that finds no
    // answer.
    world.app.m_strPrinterName = "Earlier";
    world.app.m_strDriverName = "ZENKOR ORBEL VX300";
    CPrinterDiscovery &discovery = Discover(world);
    // An installed family printer is enough for success, even when it is silent.
    EXPECT_EQ(discovery.FindPrinters(), 0);
    EXPECT_EQ(world.app.m_strPrinterName, "Earlier");
    EXPECT_EQ(Model(world, "VX520").strPrinterName, "Quiet");
    CPrinterLink link(discovery);
    EXPECT_EQ(link.Open(), LINK_FAILED); // "Earlier" is not a printer of the spooler
}

TEST(Discovery, PrintersOutsideTheFamilyAreNotInstalled)
{
    // Each case breaks one condition. The signature has to match in full and in letter case, and a
    // longer text that merely begins with it fails. At 55 bytes the private part is one short of
    // the accepted 56.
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
        // A new world for each case, so no printer or application state carries over from the one
        // before.
        LinkWorld world;
        world.AddPrinter(c.printer);
        CPrinterDiscovery &discovery = Discover(world);
        EXPECT_EQ(discovery.FindPrinters(), LINK_NO_FAMILY_PRINTER);
        EXPECT_TRUE(world.app.m_strPrinterName.empty());
    }

    // A spooler without printers gives the same result as one with only foreign printers.
    LinkWorld empty;
    EXPECT_EQ(Discover(empty).FindPrinters(), LINK_NO_FAMILY_PRINTER);
}

TEST(Discovery, FamilySettingsAreRecognisedByTheirSignature)
{
    EXPECT_FALSE(CPrinterDiscovery::IsFamilyDevMode(nullptr));
    const PrinterDevMode family = MakeDevMode(kFamilySignature, 56);
    EXPECT_TRUE(CPrinterDiscovery::IsFamilyDevMode(&family));
    EXPECT_EQ(family.privatePart.size(), 56u);
    // 56 bytes is a minimum, not an exact size.
    const PrinterDevMode large = MakeDevMode(kFamilySignature, 4096);
    EXPECT_TRUE(CPrinterDiscovery::IsFamilyDevMode(&large));
    // The signature has 26 characters and needs 27 bytes with its terminator.
    const PrinterDevMode cut = MakeDevMode(kFamilySignature, 26); // no room for the terminator
    EXPECT_FALSE(CPrinterDiscovery::IsFamilyDevMode(&cut));
    // The declared size alone is not believed; the bytes actually held must be enough too.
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
    // With the variable gone, the setting is returned unchanged, and an empty setting stays empty.
    EXPECT_EQ(SpoolerChoice("ini:/elsewhere.ini"), "ini:/elsewhere.ini");
    EXPECT_EQ(SpoolerChoice(""), "");

    // Making an INI spooler also puts its choice into NUBO_SPOOLER, which was unset above. That is
    // why the SpoolerChoice call further down finds the INI again with an empty setting.
    const auto spooler = MakeSpooler("ini:" + world.SpoolerIni(), "/nowhere");
    std::vector<SpoolerPrinterInfo> printers;
    ASSERT_TRUE(spooler->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].strPrinterName, "Only");
    // The emulated printer library reads the same choice from the environment.
    EXPECT_EQ(SpoolerChoice(""), "ini:" + world.SpoolerIni());
    EXPECT_EQ(MakeSpooler("cups", "/nowhere")->Describe(), "cups");

    std::vector<SpoolerPrinterInfo> none;
    // An unknown kind still gives an object, but one whose listing fails, so callers need no null
    // check.
    EXPECT_FALSE(MakeSpooler("lpd:whatever", "/nowhere")->EnumPrinters(none));
}

TEST(Discovery, IniSpoolerKeepsItsFormat)
{
    TempDir dir;
    // The sections are out of order on purpose. They are sorted by number, giving 1, 2, 10, where
    // sorting as text would put 10 before 2. Printer3 has no name and is left out, so three of the
    // four remain.
    WriteWholeFile(dir.File("s.ini"), "[Spooler]\nDriverDirectory=drivers\nStateDirectory=/var/state\n"
                                      "[Printer2]\nName=Second\nDriver=D2\nSignature=S2\nJobs=-1\n"
                                      "[Printer10]\nName=Tenth\nDriver=D10\n"
                                      "[Printer1]\nName=First\nDriver=D1\nDriverExtra=80\nJobs=3\n"
                                      "[Printer3]\nDriver=nameless\n");
    CIniSpooler spooler(dir.File("s.ini"));
    std::vector<SpoolerPrinterInfo> printers;
    ASSERT_TRUE(spooler.EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0].strPrinterName, "First");
    EXPECT_EQ(printers[1].strPrinterName, "Second");
    EXPECT_EQ(printers[2].strPrinterName, "Tenth");
    EXPECT_EQ(printers[2].strDriverName, "D10");

    std::string driverDir;
    ASSERT_TRUE(spooler.GetDriverDirectory(driverDir));
    // A relative directory is taken from the folder of the INI, not from the current directory;
    // the absolute state directory is kept as written.
    EXPECT_EQ(driverDir, (dir.Path() / "drivers").string());
    EXPECT_EQ(CIniSpooler::StateDirectoryOf(dir.File("s.ini")), "/var/state");

    auto first = spooler.OpenPrinter("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetQueuedJobCount(), 3);
    PrinterDevMode devMode;
    ASSERT_TRUE(first->GetDevMode(devMode));
    EXPECT_EQ(devMode.nDriverExtra, 80u);
    // A negative count is passed on as it stands, not raised to zero.
    EXPECT_EQ(spooler.OpenPrinter("Second")->GetQueuedJobCount(), -1);
    // Printer names have to match in letter case, unlike driver names in discovery.
    EXPECT_EQ(spooler.OpenPrinter("first"), nullptr);
    EXPECT_EQ(spooler.OpenPrinter(""), nullptr);

    // A missing file makes every query fail, which differs from an INI that lists no printers.
    CIniSpooler missing(dir.File("missing.ini"));
    EXPECT_FALSE(missing.EnumPrinters(printers));
    EXPECT_FALSE(missing.GetDriverDirectory(driverDir));
    EXPECT_EQ(missing.OpenPrinter("First"), nullptr);
}
