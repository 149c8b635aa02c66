// Start-up and exit of the program: the single instance, the signal setting, the printer check's
// outcomes, a missing printer-utility library, a damaged document on the command line, the splash,
// and the printer name written at exit.

#include <QApplication>
#include <QListWidget>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppTestEnv.h"
#include "app/CEmulatedPrinter.h"
#include "app/CMainFrame.h"
#include "app/CNUBOApp.h"
#include "app/CSplashWnd.h"
#include "app/CommandIds.h"
#include "app/QtPrompter.h"
#include "app/ScriptedPrompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "controls/CNUBOListBox.h"
#include "link/CPrinterChoiceDlg.h"
#include "link/DocumentSave.h"
#include "model/CNUBODocument.h"
#include "model/ZvdFile.h"
#include "view/CFileCommands.h"
#include "view/CNUBOView.h"
#include "view/CViewCommands.h"

using namespace nubo;
using namespace nubo::test;

namespace {
// InitInstance appends this string, after a blank line, to IDS_NO_FAMILY_DRIVER when no printer of
// the family is installed; with --emulated it is left off.
constexpr int kIdsEmulatedWayOut = 5550;
}

// The tests mostly follow one pattern: an AppTestEnv gives the program its own folders and a
// spooler, InitInstance runs a start in this process, and the scripted prompter records the
// messages it would have shown. InitInstance returns false when the start must end. The env is
// declared before the app, so it is destroyed after it.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsWithOneConnectedPrinter();
    void startIgnoresTheFileSizeSignal();
    void noPrinterOfTheFamilyEnds();
    void emulatedStartPreparesTheWorkFolder();
    void emulatedLeavesAConfiguredSpoolerAlone();
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void severalConnectedPrintersAskWhichToUse();
    void installedButSwitchedOffStartsWithoutPrinter();
    void missingLibraryIsReportedAndStartGoesOn();
    void oldSystemEnds();
    void damagedDocumentOpensEmptyWithoutSplash();
    void secondStartBringsFirstToFront();
    void lockOfAnotherUserIsReported();
    void aStartHandsOverItsDocumentOrSaysWhy();
    void splashSwallowsFirstClick();
    void splashSwallowsTheKeysThatCloseIt_data();
    void splashSwallowsTheKeysThatCloseIt();
    void exitWritesPrinterName();
    void windowKeysActOnPanesFromAddressBox();
    void messageBoxesUseJapaneseCaptions();

private:
    // SetPrompter gets a bare pointer to this object, so the object must outlive its use by the
    // program; cleanup() takes the pointer back, and init() then replaces the object.
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

namespace {

// A further start on a thread of its own, while this thread's event loop lets the running copy answer;
// true when it went on to run (it must not: its windows would be on the wrong thread).
bool StartAlongside(const CNUBOApp::Options &options)
{
    // The launch policy must be given: by default std::async may defer the call until get(),
    // wait_for() would then report deferred and never ready, and the loop below would not end.
    auto started = std::async(std::launch::async, [options]() {
        CNUBOApp app;
        return app.InitInstance(options);
    });
    // A zero wait only polls. Blocking here would stop the event loop in which the running copy
    // answers, and the start would wait for an answer that cannot come.
    while (started.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return started.get();
}

// Sets an environment variable for the length of a test, or removes it (value empty).
class ScopedEnv {
public:
    // The name is kept as a pointer, so pass a string literal or something else that outlives the
    // object.
    explicit ScopedEnv(const char *name)
        : m_name(name), m_old(qgetenv(name)), m_bHad(qEnvironmentVariableIsSet(name))
    {
    }
    // Restoring in the destructor also covers a failed QVERIFY, which returns from the test
    // function early.
    ~ScopedEnv() { m_bHad ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    // Const because it changes the environment of the process and nothing in the object, which
    // lets the tests hold const guards. The value is encoded as a file name, since the variables
    // set this way hold paths.
    void Set(const QString &value) const
    {
        value.isEmpty() ? qunsetenv(m_name) : qputenv(m_name, QFile::encodeName(value));
    }

private:
    const char *m_name;
    QByteArray m_old;
    // qgetenv gives an empty array both for a variable that is not set and for one set to nothing;
    // this flag tells them apart, so that the destructor puts an empty variable back instead of
    // removing it.
    bool m_bHad;
};

} // namespace

void TestStartup::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
    SetPrompter(m_prompter.get());
}

// The prompter pointer and the splash state are shared by the whole process, so they are reset
// after each test. Without that, a splash left by a failed test, or the switch it turned on, would
// reach the next one.
void TestStartup::cleanup()
{
    SetPrompter(nullptr);
    CSplashWnd::HideSplash();
    CSplashWnd::EnableSplash(false);
}

void TestStartup::startsWithOneConnectedPrinter()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp app;
    QVERIFY(app.InitInstance(env.Options()));
    // With a single printer connected there is nothing to choose: the start takes it without a
    // question.
    QVERIFY(m_prompter->Asked().empty());
    QCOMPARE(app.State().m_strPrinterName, std::string("ORBEL VX520"));
    QCOMPARE(app.State().m_strModelFile, std::string("VX520.zvd"));
    QVERIFY(app.MainFrame()->isVisible());
    // The caption is the application title and nothing else.
    QCOMPARE(app.MainFrame()->windowTitle(), QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO"));
    QVERIFY(app.View()->HasInitialUpdate());
    // No document was given, yet the list has its 100 rows: rows stand for places in the memory,
    // not for files present. windowKeysActOnPanesFromAddressBox selects the same 100 with one file
    // in the document.
    QCOMPARE(app.View()->List(CNUBOView::Left)->count(), 100);
}

// A save past the file-size limit must fail with its message, not end the program: the start makes
// the file-size signal ignored, whatever the program was started with.
void TestStartup::startIgnoresTheFileSizeSignal()
{
    // An ignored signal stays ignored across exec, so the test may have been started that way.
    // Setting the default first makes sure that the state found below comes from InitInstance.
    QVERIFY(std::signal(SIGXFSZ, SIG_DFL) != SIG_ERR);
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp app;
    QVERIFY(app.InitInstance(env.Options()));
    struct sigaction now {};
    // With a null new action sigaction changes nothing and just reports the current one.
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &now), 0);
    QVERIFY(now.sa_handler == SIG_IGN);
}

void TestStartup::noPrinterOfTheFamilyEnds()
{
    AppTestEnv env;
    // The printer is installed, but its driver is not of the family, so the start is refused
    // although the spooler is not empty.
    env.WriteSpooler({{QStringLiteral("Office"), QStringLiteral("Some Laser Driver")}});
    CNUBOApp app;
    QVERIFY(!app.InitInstance(env.Options()));
    // The message names the way to try the program without the printer.
    QCOMPARE(m_prompter->Texts(), std::vector<std::string>{LoadString(IDS_NO_FAMILY_DRIVER) + "\n\n" +
                                                           LoadString(kIdsEmulatedWayOut)});
    // Both sides of the comparison above load the same strings and would agree on an empty one
    // too; this pins the command that the user has to read.
    QVERIFY(LoadString(kIdsEmulatedWayOut).find("nubo --emulated") != std::string::npos);
    QCOMPARE(m_prompter->Asked().front().buttons, PromptButtons::Ok);
    // The refusal comes before a main window is made, so MainFrame() is still null.
    QVERIFY(!app.MainFrame());
}

// Without a configured spooler, --emulated writes the spooler file and the printer's first memory into
// the work folder and starts on that printer; a later preparation keeps the memory.
void TestStartup::emulatedStartPreparesTheWorkFolder()
{
    AppTestEnv env;
    // The variable has to be gone for this test: a configured spooler wins over --emulated and
    // nothing would be prepared.
    ScopedEnv spooler("NUBO_SPOOLER");
    spooler.Set(QString());
    CNUBOApp::Options options = env.Options();
    options.emulated = true;
    CNUBOApp app;
    QVERIFY(app.InitInstance(options));
    QVERIFY(m_prompter->Asked().empty());
    QCOMPARE(app.State().m_strPrinterName, std::string(CEmulatedPrinter::kPrinterName));

    const QString folder = QFile::decodeName(app.State().m_strWorkDir.c_str()) + QStringLiteral("/emulated");
    QCOMPARE(folder, env.Path(QStringLiteral("share/ZENKOR/NUBO/emulated")));
    QSettings ini(folder + QStringLiteral("/spooler.ini"), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Spooler/StateDirectory")).toString(),
             folder + QStringLiteral("/printers"));
    QCOMPARE(ini.value(QStringLiteral("Spooler/DriverDirectory")).toString(), AppTestEnv::DriverDir());
    QCOMPARE(ini.value(QStringLiteral("Printer1/Name")).toString(),
             QString::fromLatin1(CEmulatedPrinter::kPrinterName));

    const std::string memory = (folder + QStringLiteral("/printers/ORBEL VX520.zvd")).toStdString();
    MEMORYIMAGE image;
    InitImage(image);
    // The memory must load as a regular document and hold at least one file and one address, so
    // that the emulated printer does not start out blank.
    QCOMPARE(LoadImageFile(image, memory), FILE_OK);
    QVERIFY(AnyPresent(image, DATAKIND_FILE) && AnyPresent(image, DATAKIND_ADDRESS));
    QFile kept(QString::fromStdString(memory));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray before = kept.readAll();
    kept.close();

    std::string why;
    // Prepare answers with the spooler's address, "ini:" followed by the path of the spooler file.
    // Run again on a folder that is already filled, it gives the same address and leaves the
    // memory file's bytes as they were.
    QCOMPARE(CEmulatedPrinter::Prepare(app.State().m_strWorkDir, app.State().GetProgramFolder(), why),
             "ini:" + ini.fileName().toStdString());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
}

// A configured spooler wins over --emulated: nothing is prepared, and the missing-driver message does not
// offer the emulated printer it was started for.
void TestStartup::emulatedLeavesAConfiguredSpoolerAlone()
{
    AppTestEnv env;
    env.WriteSpooler({{QStringLiteral("Office"), QStringLiteral("Some Laser Driver")}});
    CNUBOApp::Options options = env.Options();
    options.emulated = true;
    CNUBOApp app;
    QVERIFY(!app.InitInstance(options));
    // The whole list is compared: one message, without the added text that
    // noPrinterOfTheFamilyEnds expects.
    QCOMPARE(m_prompter->Texts(), std::vector<std::string>{LoadString(IDS_NO_FAMILY_DRIVER)});
    QVERIFY(!QFileInfo::exists(env.Path(QStringLiteral("share/ZENKOR/NUBO/emulated"))));
}

void TestStartup::parsesTheCommandLine_data()
{
    // For rows with valid = false the document and flags columns are not compared. The letter s
    // stands for --no-splash, so it means that options.splash is false: "es" expects emulated on
    // and splash off.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("document"); // the file name, without its folder
    QTest::addColumn<QString>("flags");    // h(elp) v(ersion) e(mulated) s (no splash)

    QTest::newRow("nothing") << QStringList{} << true << QString() << QString();
    QTest::newRow("document") << QStringList{"a.zvd"} << true << "a.zvd" << QString();
    QTest::newRow("-h is the help, not a file") << QStringList{"-h"} << true << QString() << "h";
    // Help does not end the parsing: the document after it is still recorded.
    QTest::newRow("--help") << QStringList{"--help", "a.zvd"} << true << "a.zvd"
                            << "h";
    QTest::newRow("-v") << QStringList{"-v"} << true << QString() << "v";
    QTest::newRow("--version") << QStringList{"--version"} << true << QString() << "v";
    QTest::newRow("emulated") << QStringList{"--emulated", "--no-splash"} << true << QString() << "es";
    // After "--" a word is a document even if it looks like an option; the next row shows that a
    // second "--" is then itself a file name.
    QTest::newRow("after --") << QStringList{"--", "-h"} << true << "-h" << QString();
    QTest::newRow("-- once") << QStringList{"--", "--"} << true << "--" << QString();
    // The parser has to know that -platform takes a value. Otherwise "offscreen" would count as
    // the document, and a.zvd as a second one, which is refused.
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "--style=Fusion", "-reverse",
                                                 "a.zvd"}
                                  << true << "a.zvd" << QString();
    QTest::newRow("unknown short") << QStringList{"-x"} << false << QString() << QString();
    QTest::newRow("unknown long") << QStringList{"--frobnicate"} << false << QString() << QString();
    // A leading dash makes a word an option, and an unknown option is an error; such a file can be
    // named after "--".
    QTest::newRow("a name like an option") << QStringList{"-draft.zvd"} << false << QString() << QString();
    QTest::newRow("two documents") << QStringList{"a.zvd", "b.zvd"} << false << QString() << QString();
}

void TestStartup::parsesTheCommandLine()
{
    QFETCH(QStringList, words);
    QFETCH(bool, valid);
    QFETCH(QString, document);
    QFETCH(QString, flags);
    CNUBOApp::Options options;
    QString error;
    // The first word is the program's own name, as in argv, and must not be taken for a document:
    // the row "nothing" expects an empty path.
    QCOMPARE(CNUBOApp::ParseArguments(QStringList{QStringLiteral("nubo")} + words, options, error), valid);
    // The error text is filled exactly when parsing fails, so a caller can rely on either one.
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
        return;
    // Just the file name is compared, as the stored path may have a folder in front. An empty path
    // gives an empty name, which suits the rows without a document.
    QCOMPARE(QFileInfo(options.documentPath).fileName(), document);
    QCOMPARE(options.help, flags.contains('h'));
    QCOMPARE(options.version, flags.contains('v'));
    QCOMPARE(options.emulated, flags.contains('e'));
    QCOMPARE(options.splash, !flags.contains('s'));
}

// Several printers answer: the start asks which one, with the one chosen last preselected; ｷｬﾝｾﾙ starts
// without a current printer. The choice is what the profile keeps at exit.
void TestStartup::severalConnectedPrintersAskWhichToUse()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520, kVX300});
    // The temporary QSettings writes its value out when it is destroyed at the end of this
    // statement, before the first start reads the profile. VX300 is second in the spooler, so
    // finding it preselected shows that the stored name was used and not simply the first row.
    QSettings(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"))
        .setValue(QStringLiteral("Printer/DeviceName"), QStringLiteral("ORBEL VX300"));
    // Both rounds share the env and its profile. The first accepts and must store VX300 again; the
    // second cancels, runs without a printer, and must still leave VX300 stored.
    for (const bool accept : {true, false}) {
        QStringList rows;
        QString preselected;
        {
            CNUBOApp app;
            // The runner takes the place of showing the dialog, which would wait for a user. It
            // reads the rows and the preselected one, then returns the answer for this round.
            app.Chooser().SetDialogRunner([&](CPrinterChoiceDlg &dialog) {
                for (int i = 0; i < dialog.List()->count(); ++i)
                    rows.append(dialog.List()->item(i)->text());
                preselected = dialog.List()->currentItem()->text();
                return accept ? QDialog::Accepted : QDialog::Rejected;
            });
            QVERIFY(app.InitInstance(env.Options()));
            QVERIFY(m_prompter->Asked().empty());
            QCOMPARE(app.State().m_strPrinterName, accept ? std::string("ORBEL VX300") : std::string());
            QCOMPARE(app.MainFrame()->PrinterPane()->text(), accept
                                                                 ? QStringLiteral("ORBEL VX300 (VX300)")
                                                                 : QString::fromStdString(LoadString(5406)));
            app.MainFrame()->close();
            app.ExitInstance();
        }
        QCOMPARE(rows,
                 QStringList({QStringLiteral("ORBEL VX520 (VX520)"), QStringLiteral("ORBEL VX300 (VX300)")}));
        QCOMPARE(preselected, QStringLiteral("ORBEL VX300 (VX300)"));
        QSettings profile(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"));
        QCOMPARE(profile.value(QStringLiteral("Printer/DeviceName")).toString(),
                 QStringLiteral("ORBEL VX300"));
    }
}

// Installed but not connected differs from not installed: there is no message and no question, and
// the program runs with an empty printer name.
void TestStartup::installedButSwitchedOffStartsWithoutPrinter()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520, kVX300});
    env.SwitchOff(kVX300.name);
    env.SwitchOff(kVX520.name);
    CNUBOApp app;
    QVERIFY(app.InitInstance(env.Options()));
    QVERIFY(m_prompter->Asked().empty());
    QVERIFY(app.State().m_strPrinterName.empty());
}

void TestStartup::missingLibraryIsReportedAndStartGoesOn()
{
    AppTestEnv env;
    // The driver folder and its subfolder exist but hold no library, so the start gets as far as
    // looking for the library and fails there.
    QDir().mkpath(env.Path(QStringLiteral("nodriver/3")));
    env.WriteSpooler({kVX520}, env.Path(QStringLiteral("nodriver")));
    CNUBOApp app;
    QVERIFY(app.InitInstance(env.Options()));
    QCOMPARE(m_prompter->Texts(), std::vector<std::string>{LoadString(IDS_PRINTER_UTILITY_MISSING)});
    QVERIFY(app.MainFrame()->isVisible());
    // The printer is connected, but without its utility library it does not become the current
    // one.
    QVERIFY(app.State().m_strPrinterName.empty());
}

void TestStartup::oldSystemEnds()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp::Options options = env.Options();
    // The override stands in for the major number of the running kernel, so that the refusal can
    // be tested on a newer system.
    options.kernelMajorOverride = 3;
    CNUBOApp app;
    QVERIFY(!app.InitInstance(options));
    QCOMPARE(m_prompter->Texts(), std::vector<std::string>{LoadString(IDS_OLD_SYSTEM)});
}

void TestStartup::damagedDocumentOpensEmptyWithoutSplash()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    const QString damaged = env.Path(QStringLiteral("damaged.zvd"));
    {
        // The block closes the file, and so writes it out, before the program opens it.
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a document of the program");
    }
    CNUBOApp::Options options = env.Options();
    options.documentPath = damaged;
    // The splash is asked for here, so that its absence below is due to the damaged document and
    // not to the option.
    options.splash = true;
    CNUBOApp app;
    QVERIFY(app.InitInstance(options));
    QCOMPARE(m_prompter->Asked().size(), size_t(1));
    QVERIFY2(m_prompter->Texts().front().find("ＮＵＢＯのファイルでは、ありません。") != std::string::npos,
             m_prompter->Texts().front().c_str());
    QVERIFY(!CSplashWnd::Current());
    QVERIFY(app.MainFrame()->isVisible());
    QVERIFY(!AnyPresent(app.Document()->m_imageLeft, DATAKIND_FILE));
    // The damaged file's name must not get into the caption, and the left image stays empty.
    QCOMPARE(app.MainFrame()->windowTitle(), QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO"));
}

void TestStartup::secondStartBringsFirstToFront()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp first;
    QVERIFY(first.InitInstance(env.Options()));
    // Minimised first, so that coming to the front can be seen as a change of state. Window states
    // change through events, which is why both checks wait with QTRY.
    first.MainFrame()->showMinimized();
    QTRY_VERIFY(first.MainFrame()->isMinimized());

    // Both starts use the same options and so the same lock path; false means that the second one
    // ended in favour of the first.
    QVERIFY(!StartAlongside(env.Options()));
    QVERIFY(m_prompter->Asked().empty());
    QTRY_VERIFY(!first.MainFrame()->isMinimized());
    QVERIFY(first.MainFrame()->isVisible());
}

void TestStartup::lockOfAnotherUserIsReported()
{
    if (::getuid() != 0)
        QSKIP("needs root to give the lock file to another user");
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    const CNUBOApp::Options options = env.Options();
    // The lock is held until this object is destroyed at the end of the test, so the start finds
    // it taken. tryLock(0) does not wait.
    QLockFile held(options.lockPath);
    QVERIFY(held.tryLock(0));
    QVERIFY(::chown(QFile::encodeName(options.lockPath).constData(), 65534, 65534) == 0);
    CNUBOApp app;
    QVERIFY(!app.InitInstance(options));
    QCOMPARE(m_prompter->Texts(), std::vector<std::string>{LoadString(IDS_OTHER_USER)});
}

// A start given a document either hands it to a running copy of the same user that took it, or says
// that a copy runs; it never ends quietly with the document dropped.
void TestStartup::aStartHandsOverItsDocumentOrSaysWhy()
{
    // Setup is what lies on the disk before the starts; Expect is how the start with the document
    // ends: taken by the first copy, reported with IDS_OTHER_USER, or running itself with the
    // document open.
    enum class Setup { Nothing, LockLeftBehind, LockOfAnotherUser, FolderTakenByAnother, OwnFolderOpened };
    enum class Expect { HandedOver, Message, Runs };
    constexpr uid_t kOther = 65534;
    const struct {
        const char *what;
        Setup setup;
        bool firstRuns;       // a copy of this user runs (in this process) before the start
        const char *firstRun; // its runtime folder ("" = none set)
        const char *startRun; // the start's runtime folder
        Expect expect;
    } cases[] = {
        {"a second start in the same session", Setup::Nothing, true, "a", "a", Expect::HandedOver},
        {"a lock left behind by a killed copy", Setup::LockLeftBehind, false, "", "a", Expect::Runs},
        {"the same user in another session", Setup::Nothing, true, "a", "b", Expect::Message},
        {"another user's copy holds the lock with a record naming this user", Setup::LockOfAnotherUser, false,
         "", "a", Expect::Message},
        {"another user made the user's folder in the temporary folder", Setup::FolderTakenByAnother, true, "",
         "", Expect::HandedOver},
        {"the user's folder in the temporary folder was opened to others", Setup::OwnFolderOpened, true, "",
         "", Expect::HandedOver},
    };
    // Declared outside the loop, so the values from before the test come back once, however the
    // loop is left.
    const ScopedEnv runtime("XDG_RUNTIME_DIR");
    const ScopedEnv temp("TMPDIR");
    for (const auto &c : cases) {
        // Giving a file or folder to another user needs root. These cases are passed over one by
        // one, as QSKIP would end the whole test and drop the rest with it.
        const bool needsRoot = c.setup == Setup::LockOfAnotherUser || c.setup == Setup::FolderTakenByAnother;
        if (needsRoot && ::geteuid() != 0) {
            qInfo("skipped without root: %s", c.what);
            continue;
        }
        // A new prompter for each case, so that Asked() and Texts() hold the messages of this case
        // alone.
        m_prompter = std::make_unique<ScriptedPrompter>();
        SetPrompter(m_prompter.get());
        AppTestEnv env;
        env.WriteSpooler({kVX520});
        // mkdir reduces the mode by the umask, so chmod sets it again in full; 01777 would
        // otherwise usually lose its write bits for others. An empty string reports failure and is
        // checked below.
        const auto folder = [&env](const QString &name, mode_t mode) {
            const QString path = env.Path(name);
            return ::mkdir(QFile::encodeName(path).constData(), mode) == 0 &&
                           ::chmod(QFile::encodeName(path).constData(), mode) == 0
                       ? path
                       : QString();
        };
        const QString runA = folder(QStringLiteral("run-a"), 0700);
        const QString runB = folder(QStringLiteral("run-b"), 0700);
        const QString tmp = folder(QStringLiteral("tmp"), 01777);
        QVERIFY(!runA.isEmpty() && !runB.isEmpty() && !tmp.isEmpty());
        // Looks at the first character only: "a" and "b" give the two folders, and "" gives an
        // empty string, with which ScopedEnv::Set removes the variable.
        const auto runtimeOf = [&](const char *name) {
            return *name == 'a' ? runA : *name == 'b' ? runB : QString();
        };
        temp.Set(tmp);
        const CNUBOApp::Options options = env.Options();
        CNUBOApp::Options withDocument = options;
        withDocument.documentPath = env.Path(QStringLiteral("handed.zvd"));
        {
            // An empty image saved under the name gives the start a document that loads, so the
            // path found in the left image later shows that it was really opened.
            MEMORYIMAGE empty;
            QCOMPARE(SaveImageFile(empty, QFile::encodeName(withDocument.documentPath).toStdString()), 0);
        }

        const QByteArray lock = QFile::encodeName(options.lockPath);
        // The place in the temporary folder for a user without a runtime folder, named after the
        // user id. The last two setups occupy it before the program gets there.
        const QByteArray own = QFile::encodeName(tmp + QStringLiteral("/nubo-%1").arg(::getuid()));
        // -1 means that no lock is held from here; the close after the start depends on it.
        int heldLock = -1;
        switch (c.setup) {
        case Setup::Nothing:
            break;
        case Setup::LockLeftBehind:
        case Setup::LockOfAnotherUser: {
            // The record names this user and, for the held lock, this running process.
            heldLock = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            QVERIFY(heldLock >= 0);
            const bool held = c.setup == Setup::LockOfAnotherUser;
            // The record is the user id, a space and the process id. INT_MAX is above the highest
            // process id Linux gives out, so for root the record left behind reads "0 2147483647"
            // and names no running process.
            const QByteArray record = QByteArray::number(::getuid()) + ' ' +
                                      QByteArray::number(held ? qint64(::getpid()) : qint64(INT_MAX)) + '\n';
            QVERIFY(::write(heldLock, record.constData(), size_t(record.size())) == record.size());
            // flock belongs to the open file and not to the process, so the start, opening the
            // file anew, is kept out although this same process holds it. Left behind means
            // unlocked: the file is closed, and the exchange sets heldLock to -1 so that it is not
            // closed a second time.
            if (held)
                QVERIFY(::fchown(heldLock, kOther, kOther) == 0 && ::flock(heldLock, LOCK_EX) == 0);
            else
                ::close(std::exchange(heldLock, -1));
            break;
        }
        case Setup::FolderTakenByAnother:
            QVERIFY(::mkdir(own.constData(), 0700) == 0 && ::chown(own.constData(), kOther, kOther) == 0);
            break;
        case Setup::OwnFolderOpened:
            // The folder belongs to the right user, but its mode lets others in, so it does not
            // count as private.
            QVERIFY(::mkdir(own.constData(), 0755) == 0 && ::chmod(own.constData(), 0755) == 0);
            break;
        }

        // Lives until the end of the round, so that it can answer the start and be asked for its
        // document afterwards. An optional is used because some cases have no first copy.
        std::optional<CNUBOApp> first;
        if (c.firstRuns) {
            runtime.Set(runtimeOf(c.firstRun));
            QVERIFY(first.emplace().InitInstance(options));
        }
        // The variable changes only after the first copy has started. In the case with "a" and "b"
        // the first copy listens in run-a while the start looks in run-b: it finds the lock held
        // and nobody to ask, hence the message.
        runtime.Set(runtimeOf(c.startRun));
        std::optional<CNUBOApp> alone;
        // With a first copy running, the start goes on its own thread so that this one can answer.
        // Without one it may go on to open windows, which Qt allows on the main thread only, so it
        // runs here and is kept in alone for the check of its document.
        const bool started =
            c.firstRuns ? StartAlongside(withDocument) : alone.emplace().InitInstance(withDocument);
        // Released only after the start has returned, as the held lock is what it had to run into.
        if (heldLock >= 0)
            ::close(heldLock);

        const std::string handed = withDocument.documentPath.toStdString();
        switch (c.expect) {
        case Expect::HandedOver:
            QVERIFY2(!started && m_prompter->Asked().empty(), c.what);
            // Opening the document may finish after the start has had its answer, so the check
            // waits for it.
            QTRY_COMPARE(first->Document()->m_imageLeft.strPath, handed);
            break;
        case Expect::Message:
            QVERIFY2(!started, c.what);
            QVERIFY2(m_prompter->Texts() == std::vector<std::string>{LoadString(IDS_OTHER_USER)}, c.what);
            // Where a copy runs, it must not have received the document either: the message and a
            // handover exclude each other.
            QVERIFY2(!first || first->Document()->m_imageLeft.strPath != handed, c.what);
            break;
        case Expect::Runs:
            QVERIFY2(started && m_prompter->Asked().empty(), c.what);
            QCOMPARE(alone->Document()->m_imageLeft.strPath, handed);
            break;
        }
    }
}

void TestStartup::splashSwallowsFirstClick()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp::Options options = env.Options();
    options.splash = true;
    CNUBOApp app;
    QVERIFY(app.InitInstance(options));
    CMainFrame *frame = app.MainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // The distance between the two centres, across plus down. The limit of 2 leaves room for
    // rounding: one pixel off in both directions gives 1 + 1 = 2 and passes.
    const auto offCentre = [](const QRect &splash, const QRect &over) {
        return (splash.center() - over.center()).manhattanLength();
    };
    // Where the program places its windows: a window of its own over the main window.
    CSplashWnd *own = CSplashWnd::Current();
    QVERIFY(own && own->isWindow());
    QVERIFY(offCentre(own->frameGeometry(), frame->frameGeometry()) <= 2);
    CNUBOButton *names = app.View()->Button(IDC_KIND_NAME);
    QTest::mouseClick(names, Qt::LeftButton);
    QTRY_VERIFY(!CSplashWnd::Current());
    QCOMPARE(app.View()->CurrentKind(), int(DATAKIND_FILE)); // the click did nothing else
    // The same click again, now without the splash, changes the kind; so the first one had no
    // effect because it was swallowed, not because the button does not work.
    QTest::mouseClick(names, Qt::LeftButton);
    QCOMPARE(app.View()->CurrentKind(), int(DATAKIND_NAME));

    // Where the window system places them: inside the main window, in its middle also once the
    // window has another size, and likewise only removed by the first click.
    CSplashWnd::ShowSplash(app.View(), true);
    CSplashWnd *inside = CSplashWnd::Current();
    QVERIFY(inside && !inside->isWindow());
    QCOMPARE(inside->window(), frame);
    QVERIFY(inside->isVisible());
    // The splash is now a child, so its geometry is relative to the main window and is compared
    // with rect(); the separate window above was compared in screen coordinates.
    QVERIFY(offCentre(inside->geometry(), frame->rect()) <= 2);
    frame->resize(frame->size() + QSize(200, 120));
    QTRY_VERIFY(offCentre(inside->geometry(), frame->rect()) <= 2);
    // The kind is now DATAKIND_NAME, so the click goes to the other button: if it got through, the
    // kind would change.
    QTest::mouseClick(app.View()->Button(IDC_KIND_FILE), Qt::LeftButton);
    QTRY_VERIFY(!CSplashWnd::Current());
    QCOMPARE(app.View()->CurrentKind(), int(DATAKIND_NAME));
    // Only one splash per run.
    CSplashWnd::ShowSplash(app.View());
    QVERIFY(CSplashWnd::Current());
    // Once switched off, ShowSplash makes no splash. The old one is hidden first, so that a null
    // Current() really speaks for the second ShowSplash.
    CSplashWnd::EnableSplash(false);
    CSplashWnd::HideSplash();
    CSplashWnd::ShowSplash(app.View());
    QVERIFY(!CSplashWnd::Current());
}

void TestStartup::splashSwallowsTheKeysThatCloseIt_data()
{
    // The keys of a chord in the order they go down; they come up in reverse order.
    QTest::addColumn<QList<int>>("keys");
    // The three chords aim at three effects that can be observed: an open menu, a call of the file
    // chooser, and a deleted entry.
    QTest::addRow("alt+f opens no menu") << QList<int>{Qt::Key_Alt, Qt::Key_F};
    QTest::addRow("ctrl+s saves nothing") << QList<int>{Qt::Key_Control, Qt::Key_S};
    QTest::addRow("delete deletes nothing") << QList<int>{Qt::Key_Delete};
}

void TestStartup::splashSwallowsTheKeysThatCloseIt()
{
    QFETCH(QList<int>, keys);
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    CNUBOApp::Options options = env.Options();
    options.splash = true;
    CNUBOApp app;
    QVERIFY(app.InitInstance(options));
    // The keys go to the main window; the splash is only a picture over it.
    QVERIFY(CSplashWnd::Current());
    QVERIFY(QTest::qWaitForWindowExposed(CSplashWnd::Current()));
    QWindow *mainWindow = app.MainFrame()->windowHandle();
    // The splash is a window of its own and may have become active, so the main window is given
    // the focus before keys are sent.
    mainWindow->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), mainWindow);
    int dialogs = 0;
    // The chooser counts its calls and returns no file, as if cancelled, so the second chord does
    // not write anything.
    CViewCommands::Of(*app.View())->Files().SetFileChooser([&dialogs](const FileDialogRequest &) {
        ++dialogs;
        return std::optional<QString>();
    });
    MEMORYIMAGE &left = app.Document()->m_imageLeft;
    const Bytes file = {0x01, 0x01, 0x82, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A};
    // Row 0 needs an entry, or the chords would have nothing to act on and the first check would
    // prove nothing. The list is filled again because the image was changed directly.
    QVERIFY(SetEntryPayload(*GetEntry(left, DATAKIND_FILE, 0), file));
    app.View()->FillLeftList(0);
    CNUBOListBox *list = app.View()->List(CNUBOView::Left);
    list->setFocus();
    list->item(0)->setSelected(true);
    // Answers for questions the second chord may raise; after the first chord Asked() must still
    // be empty.
    m_prompter->Script({IDYES, IDYES});

    auto chord = [&keys, list]() {
        // The modifiers held before a press, and those left after a release. Ctrl+S sends Ctrl
        // with none, S with Ctrl, the release of S with Ctrl, and the release of Ctrl with none.
        Qt::KeyboardModifiers held;
        for (int key : keys) {
            QTest::keyPress(list, Qt::Key(key), held);
            if (key == Qt::Key_Alt)
                held |= Qt::AltModifier;
            else if (key == Qt::Key_Control)
                held |= Qt::ControlModifier;
        }
        for (qsizetype i = keys.size() - 1; i >= 0; --i) {
            const int key = keys[i];
            if (key == Qt::Key_Alt)
                held &= ~Qt::AltModifier;
            else if (key == Qt::Key_Control)
                held &= ~Qt::ControlModifier;
            QTest::keyRelease(list, Qt::Key(key), held);
        }
    };
    // Whichever key closes the splash, the rest of the chord must be swallowed too: if Ctrl
    // removed it and S got through, a save would start.
    chord();
    QVERIFY(!CSplashWnd::Current());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(dialogs, 0);
    QVERIFY(m_prompter->Asked().empty());
    QVERIFY(IsPresent(left, DATAKIND_FILE, 0));

    // Once the keys are up, the same chord acts as always.
    chord();
    // Worked out before the menu is closed, since activePopupWidget() is null afterwards.
    const bool acted =
        QApplication::activePopupWidget() || dialogs == 1 || !IsPresent(left, DATAKIND_FILE, 0);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QVERIFY(acted);
}

void TestStartup::exitWritesPrinterName()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    {
        CNUBOApp app;
        QVERIFY(app.InitInstance(env.Options()));
        // The test performs the exit itself, window first and then ExitInstance, and the block
        // destroys the app before the profile is read.
        app.MainFrame()->close();
        app.ExitInstance();
    }
    QSettings profile(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"));
    QCOMPARE(profile.value(QStringLiteral("Printer/DeviceName")).toString(), QStringLiteral("ORBEL VX520"));
    // The position depends on where the window was placed, so just its presence is checked.
    QVERIFY(profile.contains(QStringLiteral("Settings/WindowsPosition")));
}

void TestStartup::windowKeysActOnPanesFromAddressBox()
{
    AppTestEnv env;
    env.WriteSpooler({kVX520});
    const QString path = env.Path(QStringLiteral("one.zvd"));
    {
        MEMORYIMAGE image;
        const Bytes file = {0x01, 0x01, 0x82, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A}; // a file named あ
        // The document opened must contain a file; otherwise the empty left pane after Ctrl+N
        // would prove nothing.
        QVERIFY(SetEntryPayload(*GetEntry(image, DATAKIND_FILE, 2), file));
        QCOMPARE(SaveImageFile(image, QFile::encodeName(path).toStdString()), 0);
    }
    CNUBOApp::Options options = env.Options();
    options.documentPath = path;
    CNUBOApp app;
    QVERIFY(app.InitInstance(options));
    QVERIFY(QTest::qWaitForWindowActive(app.MainFrame()));
    CNUBOEdit *address = app.View()->AddressBox(CNUBOView::Left);
    address->setFocus();
    QTRY_VERIFY(address->hasFocus());
    // The focus is in an edit field, where Ctrl+A would normally select its text; here it must
    // select the rows of the pane instead.
    QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(app.View()->List(CNUBOView::Left)->SelectedRows().size(), 100);
    // New (Ctrl+N) on the left pane: an empty untitled image with the first free name that the
    // right pane (無題1.zvd) does not show.
    QVERIFY(app.Document()->m_imageRight.strPath.ends_with("/DATA/無題1.zvd"));
    QTest::keyClick(address, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!AnyPresent(app.Document()->m_imageLeft, DATAKIND_FILE));
    QVERIFY(app.Document()->m_imageLeft.strPath.ends_with("/DATA/無題2.zvd"));
    QVERIFY(app.Document()->m_imageLeft.bUntitled);
}

void TestStartup::messageBoxesUseJapaneseCaptions()
{
    // The real prompter, as the scripted one shows no box whose captions could be read.
    QtPrompter prompter;
    QStringList captions;
    QString title;
    // Ask() does not return until the box is answered, so the timer is set first; it fires in the
    // event loop that the box runs.
    QTimer::singleShot(0, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                title = box->windowTitle();
                for (QAbstractButton *b : box->buttons())
                    captions << b->text();
                // A second loop, so that the captions are all collected before the click closes
                // the box.
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("いいえ"))
                        b->click();
            }
        }
    });
    QCOMPARE(prompter.Ask("質問", PromptButtons::YesNo, PromptIcon::Question), int(IDNO));
    // The order of the buttons depends on the platform's style, so both lists are compared sorted.
    captions.sort();
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // another macro argument.
    QCOMPARE(captions, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
    QCOMPARE(title, QStringLiteral("NUBO"));

    QTimer::singleShot(0, [&]() {
        captions.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                for (QAbstractButton *b : box->buttons())
                    captions << b->text();
                box->reject(); // Escape: the cancel answer
            }
    });
    QCOMPARE(prompter.Ask("確認", PromptButtons::OkCancel, PromptIcon::Exclamation), int(IDCANCEL));
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")}));
}

// This main creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
