// SetUp's pass from start to end: which questions it asks in which situation, and what it runs.

#include "RecordingRunner.h"
#include "ScriptedPrompter.h"
#include "SetUpApp.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace nubo::setup;

namespace {

// Held as bytes because WriteRecord() puts it into the record unchanged.
const QByteArray kNuboName = QByteArrayLiteral("「ORBEL」PRO DATAメモリーシステム NUBO");
const QString kMedium = QStringLiteral("/media/cdrom");
// Lies below kMedium, so the two constants have to change together.
const QString kInstaller = QStringLiteral("/media/cdrom/Application/Setup");
const SYSTEMVERSION kLinux = CSystemVersion::FromRelease(QStringLiteral("Linux"), QStringLiteral("6.1.0"));

// Builds the line that CScriptedPrompter::Ask() records for a string id; the "ask: " prefix must
// stay the same in both places.
QString Ask(int nId)
{
    return QStringLiteral("ask: ") + CSetUpStrings::Load(nId);
}

} // namespace

class TestSetUpApp : public QObject {
    Q_OBJECT

private:
    // One directory serves the whole test object, so init() has to empty it between tests.
    QTemporaryDir m_records;

    // Writes strKey.ini with the two values exactly as given. Quotes and blanks are not escaped,
    // which lets a test hand SetUp a malformed uninstall command.
    void WriteRecord(const QString &strKey, const QByteArray &strDisplayName, const QByteArray &strUninstall,
                     QFile::Permissions extra = {})
    {
        QFile file(m_records.filePath(strKey + QStringLiteral(".ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("DisplayName=" + strDisplayName + "\nUninstallString=" + strUninstall + "\n");
        file.close();
        // Set explicitly so that the umask has no say. The base is 0644; with a umask of 002 a new
        // file would be 0664, and SetUp ignores a record its group can write to.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther | extra));
    }

    // Copies of what a pass leaves behind, because the prompter, the runner and the app are locals
    // of RunSetUp() and end with it.
    struct PASS {
        int nExitCode;
        QStringList questions;
        QList<QStringList> calls;
        QByteArray strUninstallCommand;
        bool bInstalled;
    };

    // Runs one whole pass over the records now in m_records. The default result makes every
    // recorded command count as started and successful; tests of failures pass their own.
    PASS RunSetUp(const QList<int> &answers, const SYSTEMVERSION &system = kLinux,
                  const RUNRESULT &result = {true, true, 0, {}})
    {
        CScriptedPrompter prompter(answers);
        CRecordingRunner runner;
        runner.m_result = result;
        CSetUpApp app(prompter, runner, *CProductList::Load(), CProductRecords(m_records.path()), system,
                      kMedium);
        // Has to come before the return line, which collects the questions and calls this run
        // produces.
        const int nExitCode = app.Run();
        return {nExitCode, prompter.Questions(), runner.m_calls, app.UninstallCommand(), app.IsInstalled()};
    }

private slots:
    // Qt Test calls this before each test function and each data row. Without it the V420 record
    // of one row would still be there for the V400 row, and a pass could stop at the wrong
    // product.
    void init()
    {
        QVERIFY(m_records.isValid());
        for (const QString &strName : QDir(m_records.path()).entryList(QDir::Files)) {
            QVERIFY(QFile::remove(m_records.filePath(strName)));
        }
    }

    // Only OK on page 145 runs the installer. Cancelling on page 133 ends the pass before the
    // agreement is shown, and refusing the agreement ends it after both pages.
    void installationSequence_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("bRunsInstaller");
        QTest::newRow("agree") << QList<int>{ID_GO_TO_AGREEMENT, IDOK}
                               << QStringList{QStringLiteral("page 133"), QStringLiteral("page 145")} << true;
        QTest::newRow("cancel first page")
            << QList<int>{IDCANCEL} << QStringList{QStringLiteral("page 133")} << false;
        QTest::newRow("disagree") << QList<int>{ID_GO_TO_AGREEMENT, IDCANCEL}
                                  << QStringList{QStringLiteral("page 133"), QStringLiteral("page 145")}
                                  << false;
    }

    void installationSequence()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, bRunsInstaller);
        const PASS pass = RunSetUp(answers);
        QCOMPARE(pass.questions, questions);
        // A first installation starts the installer with no arguments, unlike removal, which adds
        // "/@DELETE".
        QCOMPARE(pass.calls, bRunsInstaller ? QList<QStringList>{{kInstaller}} : QList<QStringList>{});
        // Cancelling or disagreeing is a normal end, so all three rows expect 0.
        QCOMPARE(pass.nExitCode, 0);
        // Holds for the "agree" row too: the recorded run installs nothing, and no record exists.
        QVERIFY(!pass.bInstalled);
    }

    void removalSequence_data()
    {
        QTest::addColumn<int>("nAnswer");
        QTest::addColumn<bool>("bRunsRemoval");
        QTest::newRow("remove") << ID_REMOVE << true;
        QTest::newRow("cancel") << IDCANCEL << false;
    }

    void removalSequence()
    {
        QFETCH(int, nAnswer);
        QFETCH(bool, bRunsRemoval);
        // The key without a version suffix marks the current product, which leads to page 134
        // instead of page 133.
        WriteRecord(QStringLiteral("ZENKOR_NUBO"), kNuboName, "'/opt/nubo/lib/nubo/Setup'");
        const PASS pass = RunSetUp({nAnswer});
        QCOMPARE(pass.questions, QStringList{QStringLiteral("page 134")});
        // Removal runs the installer on the medium with "/@DELETE", not the command stored in the
        // record.
        const QList<QStringList> expected{{kInstaller, QStringLiteral("/@DELETE")}};
        QCOMPARE(pass.calls, bRunsRemoval ? expected : QList<QStringList>{});
        QVERIFY(pass.bInstalled);
        // The stored command comes back unparsed, still in its single quotes.
        QCOMPARE(pass.strUninstallCommand, QByteArray("'/opt/nubo/lib/nubo/Setup'"));
    }

    // Each row registers one product that has to go first. The memory tool has another key and
    // name but gets the same question as an older NUBO, while the data link product has a question
    // of its own.
    void earlierProductIsUninstalledFirst_data()
    {
        QTest::addColumn<QString>("strKey");
        QTest::addColumn<QByteArray>("strDisplayName");
        QTest::addColumn<int>("nQuestion");
        QTest::addColumn<int>("nAnswer");
        QTest::newRow("older NUBO, OK")
            << QStringLiteral("ZENKOR_NUBO_V420") << kNuboName << IDS_OLD_VERSION << IDOK;
        QTest::newRow("older NUBO, cancel")
            << QStringLiteral("ZENKOR_NUBO_V400") << kNuboName << IDS_OLD_VERSION << IDCANCEL;
        QTest::newRow("memory tool") << QStringLiteral("ZENKOR_MEMTOOL_V390")
                                     << QByteArray("「ORBEL」PRO DATAメモリーツール Ver3.90")
                                     << IDS_OLD_VERSION << IDOK;
        QTest::newRow("product to remove first")
            << QStringLiteral("ZENKOR_DATALINK") << QByteArray("「ORBEL」PRO DATAリンクユーティリティ")
            << IDS_OTHER_PRODUCT << IDOK;
    }

    void earlierProductIsUninstalledFirst()
    {
        QFETCH(QString, strKey);
        QFETCH(QByteArray, strDisplayName);
        QFETCH(int, nQuestion);
        QFETCH(int, nAnswer);
        // The current NUBO is registered too, but the pass never gets that far.
        WriteRecord(QStringLiteral("ZENKOR_NUBO"), kNuboName, "/opt/nubo/lib/nubo/Setup");
        // The quoted path contains a space, so this checks the splitting: the quotes go, "/opt/old
        // nubo/uninstall" stays one argument, "--quiet" is the second, and SetUp appends
        // "/@DELETE" as the third.
        WriteRecord(strKey, strDisplayName, "\"/opt/old nubo/uninstall\" --quiet");
        const PASS pass = RunSetUp({nAnswer});
        // One question is the whole pass: after the uninstaller has run, SetUp neither installs
        // nor shows page 134.
        QCOMPARE(pass.questions, QStringList{Ask(nQuestion)});
        const QList<QStringList> expected{{QStringLiteral("/opt/old nubo/uninstall"),
                                           QStringLiteral("--quiet"), QStringLiteral("/@DELETE")}};
        QCOMPARE(pass.calls, nAnswer == IDOK ? expected : QList<QStringList>{});
        QCOMPARE(pass.nExitCode, 0);
    }

    void productToRemoveFirstIsAskedBeforeOlderVersions()
    {
        // Both kinds of earlier product are registered. Only the data link product may be asked
        // about and uninstalled; V410 stays untouched in this pass.
        WriteRecord(QStringLiteral("ZENKOR_NUBO_V410"), kNuboName, "/opt/v410/uninstall");
        WriteRecord(QStringLiteral("ZENKOR_DATALINK"), "「ORBEL」PRO DATAリンクユーティリティ",
                    "/opt/link/uninstall");
        const PASS pass = RunSetUp({IDOK});
        QCOMPARE(pass.questions, QStringList{Ask(IDS_OTHER_PRODUCT)});
        QCOMPARE(pass.calls,
                 (QList<QStringList>{{QStringLiteral("/opt/link/uninstall"), QStringLiteral("/@DELETE")}}));
    }

    void recordsThatDoNotMatchAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("strDisplayName");
        QTest::addColumn<int>("nExtraPermissions");
        // One extra byte at the end is enough to make the name differ.
        QTest::newRow("trailing space") << kNuboName + ' ' << 0;
        QTest::newRow("half-width name") << QByteArray("｢ORBEL｣PRO DATAﾒﾓﾘｰｼｽﾃﾑ NUBO") << 0;
        // In this row and the next the name matches, so the mode alone decides: 0644 becomes 0646
        // here and 0664 for the group.
        QTest::newRow("writable by others") << kNuboName << static_cast<int>(QFile::WriteOther);
        QTest::newRow("writable by the group") << kNuboName << static_cast<int>(QFile::WriteGroup);
    }

    void recordsThatDoNotMatchAreIgnored()
    {
        QFETCH(QByteArray, strDisplayName);
        QFETCH(int, nExtraPermissions);
        // Both an older and the current key are written, so a record accepted by mistake would
        // show up as the old version message or as page 134.
        WriteRecord(QStringLiteral("ZENKOR_NUBO_V425"), strDisplayName, "/opt/v425/uninstall",
                    QFile::Permissions(nExtraPermissions));
        WriteRecord(QStringLiteral("ZENKOR_NUBO"), strDisplayName, "/opt/nubo/uninstall",
                    QFile::Permissions(nExtraPermissions));
        const PASS pass = RunSetUp({IDCANCEL});
        // Page 133 is what a machine without any product gets, so neither record counted.
        QCOMPARE(pass.questions, QStringList{QStringLiteral("page 133")});
        QVERIFY(pass.calls.isEmpty());
    }

    void systemThatIsNotTargetedEndsAtOnce()
    {
        // This record would normally bring up the old version question. Its absence shows that the
        // system is checked first.
        WriteRecord(QStringLiteral("ZENKOR_NUBO_V420"), kNuboName, "/opt/v420/uninstall");
        const PASS pass = RunSetUp(
            {IDOK}, CSystemVersion::FromRelease(QStringLiteral("Linux"), QStringLiteral("3.16.0-4")));
        QCOMPARE(pass.questions, QStringList{Ask(IDS_NOT_TARGET_OS)});
        QVERIFY(pass.calls.isEmpty());
    }

    void unusableUninstallCommandIsReported_data()
    {
        QTest::addColumn<QByteArray>("strUninstall");
        // The key is still written, with nothing after the equals sign.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("blank") << QByteArray("   ");
        QTest::newRow("unterminated quote") << QByteArray("'/opt/old/uninstall");
    }

    void unusableUninstallCommandIsReported()
    {
        QFETCH(QByteArray, strUninstall);
        WriteRecord(QStringLiteral("ZENKOR_NUBO_V420"), kNuboName, strUninstall);
        // The first OK agrees to the uninstall, the second closes the error message that follows.
        const PASS pass = RunSetUp({IDOK, IDOK});
        QCOMPARE(pass.questions, (QStringList{Ask(IDS_OLD_VERSION), Ask(IDS_CANNOT_START)}));
        // The command is rejected before it reaches the runner, so this pass fails without a call.
        QVERIFY(pass.calls.isEmpty());
        QCOMPARE(pass.nExitCode, 1);
    }

    void installerThatCannotStartOrFailsIsReported()
    {
        // A default RUNRESULT stands for a program that did not start. The third answer closes the
        // error message.
        const PASS notStarted = RunSetUp({ID_GO_TO_AGREEMENT, IDOK, IDOK}, kLinux, RUNRESULT{});
        QCOMPARE(notStarted.questions.last(), Ask(IDS_CANNOT_START));
        QCOMPARE(notStarted.nExitCode, 1);

        // Started but failed: the text in the result is shown to the user below the general
        // message, after a blank line.
        const RUNRESULT failed{true, false, 1, QStringLiteral("Setup: /opt/nubo に書き込めません。")};
        const PASS pass = RunSetUp({ID_GO_TO_AGREEMENT, IDOK, IDOK}, kLinux, failed);
        // Page 133, page 145 and the error message.
        QCOMPARE(pass.questions.size(), 3);
        QCOMPARE(pass.questions.last(),
                 Ask(IDS_INSTALLER_FAILED) + QStringLiteral("\n\nSetup: /opt/nubo に書き込めません。"));
        QCOMPARE(pass.nExitCode, 1);
    }

    void embeddingRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("bEmbedding");
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("-Embedding") << QStringList{QStringLiteral("-Embedding")} << true;
        QTest::newRow("/automation") << QStringList{QStringLiteral("/automation")} << true;
        // The switch counts at any position, not just as the first argument.
        QTest::newRow("after a file")
            << QStringList{QStringLiteral("x.txt"), QStringLiteral("/Embedding")} << true;
        // Without a leading "-" or "/" the word is no switch, and in the next row a longer word
        // that merely begins with it does not count either.
        QTest::newRow("plain word") << QStringList{QStringLiteral("Embedding")} << false;
        QTest::newRow("longer switch") << QStringList{QStringLiteral("-Embeddings")} << false;
    }

    void embeddingRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, bEmbedding);
        QCOMPARE(CSetUpApp::AsksForEmbedding(arguments), bEmbedding);
    }
};

// No GUI application is needed, since the prompter and the runner are both replaced by recording
// classes.
QTEST_GUILESS_MAIN(TestSetUpApp)
#include "TestSetUpApp.moc"
