// The pieces SetUp's pass is made of: command-line splitting, product records, the built-in product
// list and texts, the system check, starting processes and the program's signal setting.

#include "CommandLineSplitter.h"
#include "ProcessRunner.h"
#include "ProductList.h"
#include "ProductRecords.h"
#include "SetUpStrings.h"
#include "SystemVersion.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace nubo::setup;

// Checks SetUp's building blocks with tables and with real files and processes, without a window.
// Qt Test feeds the rows of a slot ending in _data one by one to the slot of the same name; the
// other slots build what they need in temporary folders. The slots share no fixture fields, but
// the environment variable and the signal action some of them change belong to the whole process,
// so those slots reset them themselves. The last slot also needs nubo-setup in the folder named by
// NUBO_BIN_DIR. The metatype declared here lets an optional word list be a table column.
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Gives a braced word list the exact type of the expected column, since Qt Test refuses a cell
// whose type differs from its column's.
std::optional<QStringList> W(const QStringList &words)
{
    return words;
}

// Sets the mode exactly, because chmod, unlike file creation, is not reduced by the umask. True
// means the change took effect.
bool ChangeMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Uses the same number for owner and group. lchown would change a link itself and not the file it
// points to.
bool ChangeOwner(const QString &path, uid_t owner)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, owner) == 0;
}

} // namespace

class TestSetUpParts : public QObject {
    Q_OBJECT

private slots:
    // The expected value has three forms: words, an empty list for a line that is valid but holds
    // none, and no value for a line that cannot be split.
    void splitCommandLine_data()
    {
        using Words = std::optional<QStringList>;
        QTest::addColumn<QString>("strLine");
        QTest::addColumn<Words>("expected");
        QTest::newRow("plain") << QStringLiteral("/opt/nubo/lib/nubo/Setup")
                               << Words(QStringList{QStringLiteral("/opt/nubo/lib/nubo/Setup")});
        QTest::newRow("single quotes")
            << QStringLiteral("'/opt/my nubo/Setup' --quiet")
            << W({QStringLiteral("/opt/my nubo/Setup"), QStringLiteral("--quiet")});
        // Without the C++ escapes the line is '/opt/it'\''s/Setup'. The first quoted piece ends,
        // an escaped quote follows outside quotes, a second quoted piece begins, and all of them
        // join into one word.
        QTest::newRow("quote in single quotes")
            << QStringLiteral("'/opt/it'\\''s/Setup'") << W({QStringLiteral("/opt/it's/Setup")});
        // Inside double quotes a backslash disappears before a quote, a backslash or a dollar
        // sign, but stays before other characters such as n, so \n remains two characters and is
        // no line break.
        QTest::newRow("double quotes") << QStringLiteral("\"/opt/a \\\"b\\\" \\\\ \\$HOME \\n\"")
                                       << W({QStringLiteral("/opt/a \"b\" \\ $HOME \\n")});
        QTest::newRow("backslash outside quotes")
            << QStringLiteral("/opt/my\\ nubo/Setup") << W({QStringLiteral("/opt/my nubo/Setup")});
        // Only blanks outside quotes end a word: a, "b c", 'd e' and f touch each other and become
        // the single word "ab cd ef".
        QTest::newRow("joined pieces") << QStringLiteral("a\"b c\"'d e'f") << W({QStringLiteral("ab cd ef")});
        // Shell characters are plain text here. The semicolon does not even end a word, so
        // "$HOME/x;rm" stays whole and the line gives five words.
        QTest::newRow("nothing expands")
            << QStringLiteral("$HOME/x;rm -rf ~/* `id` |cat")
            << W({QStringLiteral("$HOME/x;rm"), QStringLiteral("-rf"), QStringLiteral("~/*"),
                  QStringLiteral("`id`"), QStringLiteral("|cat")});
        QTest::newRow("blanks and tabs")
            << QStringLiteral(" \t a \t  b  ") << W({QStringLiteral("a"), QStringLiteral("b")});
        // A pair of quotes with nothing between them still counts as a word, so the result has
        // three entries and not one.
        QTest::newRow("empty argument")
            << QStringLiteral("prog '' \"\"") << W({QStringLiteral("prog"), QString(), QString()});
        // An empty line succeeds with zero words, unlike the unfinished lines below, which give no
        // value at all.
        QTest::newRow("empty line") << QString() << Words(QStringList{});
        QTest::newRow("unterminated single") << QStringLiteral("'/opt/nubo") << Words();
        QTest::newRow("unterminated double") << QStringLiteral("\"/opt/nubo") << Words();
        // The line ends in one backslash with nothing after it to escape, which is refused just
        // like an open quote.
        QTest::newRow("trailing backslash") << QStringLiteral("/opt/nubo\\") << Words();
        QTest::newRow("Japanese path")
            << QStringLiteral("'/opt/ラベル ソフト/削除'") << W({QStringLiteral("/opt/ラベル ソフト/削除")});
    }

    void splitCommandLine()
    {
        QFETCH(QString, strLine);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(SplitCommandLine(strLine), expected);
    }

    void findRecordValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("strName");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("DisplayName=NUBO\nUninstallString=/x\n")
                               << QByteArray("UninstallString") << QByteArray("/x");
        // The carriage return belongs to the line end and not to the value, while the blanks in
        // the next row do belong to it.
        QTest::newRow("CRLF lines") << QByteArray("DisplayName=NUBO\r\n") << QByteArray("DisplayName")
                                    << QByteArray("NUBO");
        QTest::newRow("spaces kept") << QByteArray("DisplayName= NUBO  \n") << QByteArray("DisplayName")
                                     << QByteArray(" NUBO  ");
        // The text also has no final line break, so the last line must count without one.
        QTest::newRow("name in any case")
            << QByteArray("displayname=NUBO") << QByteArray("DisplayName") << QByteArray("NUBO");
        // Only the first equals sign separates name and value; later ones are part of the value.
        QTest::newRow("equals in value") << QByteArray("UninstallString=/x --a=b")
                                         << QByteArray("UninstallString") << QByteArray("/x --a=b");
        QTest::newRow("first wins") << QByteArray("A=1\nA=2") << QByteArray("A") << QByteArray("1");
        QTest::newRow("comments skipped")
            << QByteArray("#A=1\n;A=2\nA=3") << QByteArray("A") << QByteArray("3");
        // The whole name must match: DisplayNameX merely begins with the name looked for.
        QTest::newRow("missing") << QByteArray("DisplayNameX=1\n") << QByteArray("DisplayName")
                                 << QByteArray();
        // 1023 bytes is the longest value accepted. One byte more, in the next row, gives an empty
        // result and not a shortened value.
        QTest::newRow("longest value")
            << "A=" + QByteArray(1023, 'x') << QByteArray("A") << QByteArray(1023, 'x');
        QTest::newRow("value too long") << "A=" + QByteArray(1024, 'x') << QByteArray("A") << QByteArray();
    }

    void findRecordValue()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, strName);
        QFETCH(QByteArray, expected);
        // An empty and a null QByteArray compare equal, so this does not tell a missing name from
        // an empty value.
        QCOMPARE(CProductRecords::FindValue(text, strName), expected);
    }

    void readRecordFiles()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The file is closed when the lambda returns, so its text is on disk before a record is
        // read.
        auto write = [&folder](const QString &strName, const QByteArray &text) {
            QFile file(folder.filePath(strName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(QStringLiteral("GOOD.ini"), "DisplayName=NUBO\n");
        // The DisplayName line at the top is valid by itself, but with the padding the file
        // exceeds kMaxRecordBytes. A record that is too large is dropped whole, not read up to the
        // limit.
        write(QStringLiteral("HUGE.ini"),
              "DisplayName=NUBO\n" + QByteArray(CProductRecords::kMaxRecordBytes, '#'));
        write(QStringLiteral("OUTSIDE.ini"), "DisplayName=NUBO\n");
        // A folder that bears a record's file name must read as no record.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("FOLDER.ini")));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("inner")));

        // Seen from this inner folder, ../OUTSIDE names a file that exists and holds a
        // DisplayName, so an empty answer below can only come from refusing the key.
        const CProductRecords records(folder.filePath(QStringLiteral("inner")));
        const CProductRecords top(folder.path());
        QCOMPARE(top.ReadUninstallValue(QStringLiteral("GOOD"), "DisplayName"), QByteArray("NUBO"));
        QCOMPARE(top.ReadUninstallValue(QStringLiteral("MISSING"), "DisplayName"), QByteArray());
        QCOMPARE(top.ReadUninstallValue(QStringLiteral("HUGE"), "DisplayName"), QByteArray());
        QCOMPARE(top.ReadUninstallValue(QStringLiteral("FOLDER"), "DisplayName"), QByteArray());
        // A key never reaches outside the records folder.
        QCOMPARE(records.ReadUninstallValue(QStringLiteral("../OUTSIDE"), "DisplayName"), QByteArray());
    }

    // SetUp may run a record's command as root: a record counts only when nobody else could have
    // written it or put it in place, checked on the file it then reads.
    void recordsAreBelievedOnlyWhereNobodyElseCouldWriteThem()
    {
        // The skip ends the whole slot, including the cases that change no owner.
        if (::geteuid() != 0) {
            QSKIP("needs root to give files to another user");
        }
        constexpr uid_t kOther = 65534;
        struct Layout {
            QString parent;  // <base>/parent
            QString records; // <base>/parent/records
            QString record;  // <base>/parent/records/NUBO.ini
            QString spare;   // <base>/spare.ini, a trusted record outside the folder
        };
        // Each case changes one thing in a layout that is otherwise believed. In a sticky parent
        // other users cannot rename or remove the records folder, so that is accepted; in a sticky
        // records folder they could still add records of their own, so that is refused.
        const struct {
            const char *what;
            std::function<bool(const Layout &)> spoil;
            bool believed;
        } cases[] = {
            {"a plain record", [](const Layout &) { return true; }, true},
            {"a sticky parent writable by all", [](const Layout &l) { return ChangeMode(l.parent, 01777); },
             true},
            {"a records folder reached through a link",
             [](const Layout &l) {
                 // The real folder must move away first to free its path for the link. QFile::link
                 // takes the target first and the link's name second.
                 return QFile::rename(l.records, l.records + QStringLiteral(".real")) &&
                        QFile::link(l.records + QStringLiteral(".real"), l.records);
             },
             true},
            {"a link in the record's place",
             [](const Layout &l) { return QFile::remove(l.record) && QFile::link(l.spare, l.record); },
             false},
            {"a record of another user", [](const Layout &l) { return ChangeOwner(l.record, kOther); },
             false},
            {"a record the group may write", [](const Layout &l) { return ChangeMode(l.record, 0664); },
             false},
            {"a records folder of another user",
             [](const Layout &l) { return ChangeOwner(l.records, kOther); }, false},
            {"a records folder writable by all", [](const Layout &l) { return ChangeMode(l.records, 0777); },
             false},
            {"a sticky records folder writable by all",
             [](const Layout &l) { return ChangeMode(l.records, 01777); }, false},
            {"a parent of another user", [](const Layout &l) { return ChangeOwner(l.parent, kOther); },
             false},
            {"a parent writable by all", [](const Layout &l) { return ChangeMode(l.parent, 0777); }, false},
        };
        for (const auto &c : cases) {
            // A fresh folder for each case keeps one case's owners, modes and links from reaching
            // the next.
            QTemporaryDir base;
            QVERIFY(base.isValid());
            const Layout layout{base.filePath(QStringLiteral("parent")),
                                base.filePath(QStringLiteral("parent/records")),
                                base.filePath(QStringLiteral("parent/records/NUBO.ini")),
                                base.filePath(QStringLiteral("spare.ini"))};
            QVERIFY(QDir(base.path()).mkpath(QStringLiteral("parent/records")));
            // The modes are set explicitly because those mkpath gives depend on the umask, and a
            // group-writable folder would spoil each case.
            QVERIFY(ChangeMode(layout.parent, 0755) && ChangeMode(layout.records, 0755));
            // The spare record gets the same text and mode as the real one, so the link case can
            // fail only because of the link.
            for (const QString &path : {layout.record, layout.spare}) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("DisplayName=NUBO\n");
                // Closing writes out the buffered text before the record is read.
                file.close();
                QVERIFY(ChangeMode(path, 0644));
            }
            // A change that did not take effect fails the case by name; otherwise the check below
            // would judge an unspoiled layout.
            QVERIFY2(c.spoil(layout), c.what);
            const QByteArray value =
                CProductRecords(layout.records).ReadUninstallValue(QStringLiteral("NUBO"), "DisplayName");
            // A record that is not believed reads as empty, the same answer as for one that does
            // not exist.
            QVERIFY2(value == (c.believed ? QByteArray("NUBO") : QByteArray()), c.what);
        }
    }

    void recordsFolderFromEnvironment()
    {
        // The blank in the path shows that the variable's value is taken whole.
        qputenv("NUBO_PRODUCT_RECORDS", "/tmp/records here");
        QCOMPARE(CProductRecords::DefaultFolder(), QStringLiteral("/tmp/records here"));
        // Unsetting the variable brings out the built-in folder and also keeps the value from
        // later tests.
        qunsetenv("NUBO_PRODUCT_RECORDS");
        QCOMPARE(CProductRecords::DefaultFolder(), QStringLiteral("/var/lib/nubo/products"));
    }

    void builtInProductList()
    {
        QString strError;
        const std::optional<CProductList> list = CProductList::Load(&strError);
        QVERIFY2(list, qPrintable(strError));
        QCOMPARE(list->Group(1).size(), size_t(1));
        QCOMPARE(list->Group(2).size(), size_t(26));
        QCOMPARE(list->Group(3).size(), size_t(1));
        const QByteArray nubo("「ORBEL」PRO DATAメモリーシステム NUBO");
        QCOMPARE(list->Group(3).front().strKey, QStringLiteral("ZENKOR_NUBO"));
        QCOMPARE(list->Group(3).front().strDisplayName, nubo);
        int nOlderNubo = 0;
        QSet<QString> keys;
        for (int nGroup = 1; nGroup <= 3; ++nGroup) {
            for (const PRODUCTKEY &product : list->Group(nGroup)) {
                keys.insert(product.strKey);
                // Counts the group 2 products that carry the same display name as the one in group
                // 3. Names may repeat in the list; keys may not.
                nOlderNubo += nGroup == 2 && product.strDisplayName == nubo ? 1 : 0;
            }
        }
        QCOMPARE(nOlderNubo, 4);
        // 1 + 26 + 1 entries give 28 different keys, so no key occurs twice, even across groups.
        QCOMPARE(keys.size(), 28);
    }

    void productListErrors_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The smallest text with the required 1, 26 and 1 entries. Each row below spoils a copy,
        // because replace changes the array it is called on.
        QByteArray valid("1\tA\ta\n");
        for (int i = 0; i < 26; ++i) {
            valid += "2\tB" + QByteArray::number(i) + "\tb\n";
        }
        valid += "3\tC\tc\n";
        // The tab after B0 keeps the pattern from matching other keys, so exactly one line goes
        // and group 2 has 25 entries.
        QTest::newRow("too few") << QByteArray(valid).replace("2\tB0\tb\n", "");
        // A key becomes part of a record's file name, so one with path parts is refused.
        QTest::newRow("bad key") << QByteArray(valid).replace("\tA\t", "\t../A\t");
        QTest::newRow("out of order") << "3\tD\td\n" + valid;
        QTest::newRow("missing name") << QByteArray(valid).replace("\tA\ta", "\tA\t");
        QTest::newRow("no group") << QByteArray(valid).replace("1\tA\ta", "x\tA\ta");
        // Shows that the unspoiled text is accepted, so each row fails because of its own change.
        QVERIFY(CProductList::Parse(valid));
    }

    void productListErrors()
    {
        QFETCH(QByteArray, data);
        QString strError;
        QVERIFY(!CProductList::Parse(data, &strError));
        QVERIFY(!strError.isEmpty());
    }

    void stringTable()
    {
        const QHash<int, QString> table =
            CSetUpStrings::Parse("# comment\n1\tIDS_A\ta\\nb\\tc\\\\n\\x\r\n2\tIDS_B\t\nnot a line\n"
                                 "4\tno name\n3\tIDS_C\tlast");
        QCOMPARE(table.value(1), QStringLiteral("a\nb\tc\\n\\x"));
        QCOMPARE(table.value(2), QString());
        QCOMPARE(table.value(3), QStringLiteral("last"));
        // value(2) would be empty for a missing entry too; the count proves that number 2 is
        // present with an empty text and that the comment and the two malformed lines added
        // nothing.
        QCOMPARE(table.size(), 3);
        QCOMPARE(CSetUpStrings::Load(2),
                 QStringLiteral("インストール対象外のOSです。\nインストールを中断します。"));
        QCOMPARE(CSetUpStrings::Load(4), QStringLiteral("アプリケーションのインストーラを起動できません。"));
        QCOMPARE(CSetUpStrings::Load(100),
                 QStringLiteral("「ORBEL」PRO DATAメモリーシステム NUBO インストーラ"));
        QVERIFY(CSetUpStrings::Load(9999).isEmpty());
    }

    void targetSystem_data()
    {
        QTest::addColumn<QString>("strSystem");
        QTest::addColumn<QString>("strRelease");
        QTest::addColumn<bool>("bTarget");
        QTest::newRow("Debian 12") << QStringLiteral("Linux") << QStringLiteral("6.1.0-18-amd64") << true;
        // The lowest release accepted, written without a patch number or suffix. In the next row
        // 3.16 is refused despite its higher minor number.
        QTest::newRow("oldest") << QStringLiteral("Linux") << QStringLiteral("4.0") << true;
        QTest::newRow("too old") << QStringLiteral("Linux") << QStringLiteral("3.16.0-4-amd64") << false;
        QTest::newRow("other system") << QStringLiteral("FreeBSD") << QStringLiteral("13.2-RELEASE") << false;
        // A Linux release that cannot be read counts as a target, so an odd version text does not
        // stop the installation.
        QTest::newRow("unreadable") << QStringLiteral("Linux") << QStringLiteral("unknown") << true;
    }

    void targetSystem()
    {
        QFETCH(QString, strSystem);
        QFETCH(QString, strRelease);
        QFETCH(bool, bTarget);
        QCOMPARE(CSystemVersion::IsTargetSystem(CSystemVersion::FromRelease(strSystem, strRelease)), bTarget);
    }

    void runProcesses()
    {
        CProcessRunner runner;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        const RUNRESULT ok = runner.RunAndWait({QStringLiteral("/bin/true")});
        QVERIFY(ok.bStarted && ok.bSucceeded);

        // bStarted separates a program that never ran from one that ran and failed. A missing
        // file, an empty command line and a file without execute permission all count as not
        // started.
        QVERIFY(!runner.RunAndWait({folder.filePath(QStringLiteral("missing"))}).bStarted);
        QVERIFY(!runner.RunAndWait({}).bStarted);
        QFile plain(folder.filePath(QStringLiteral("not-executable")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\nexit 0\n");
        plain.close();
        QVERIFY(!runner.RunAndWait({plain.fileName()}).bStarted);

        // Arguments arrive as they are, the input is empty, the error output's end is kept.
        const QString strOut = folder.filePath(QStringLiteral("out"));
        // Blanks, a semicolon, a command substitution, a star and both kinds of quotes: any shell
        // between the runner and the program would alter this text.
        const QString strArgument = QStringLiteral("a b;$(id) *'\"");
        // The word after the script becomes $0, so strArgument is $1 and strOut is $2. cat first
        // copies the standard input to the output file, then printf appends the argument without a
        // line break; the file equals the argument only if the input was empty.
        const RUNRESULT failed = runner.RunAndWait(
            {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
             QStringLiteral("cat >\"$2\"; printf '%s' \"$1\" >>\"$2\"; printf 'one\\ntwo\\n' >&2; exit 3"),
             QStringLiteral("sh"), strArgument, strOut});
        QVERIFY(failed.bStarted);
        QVERIFY(!failed.bSucceeded);
        QCOMPARE(failed.nExitCode, 3);
        // The line break at the end of the error output is not part of the tail.
        QCOMPARE(failed.strErrorTail, QStringLiteral("one\ntwo"));
        QFile out(strOut);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), strArgument);

        // $$ is the shell's own process number, so the shell dies by a signal: it started, yet
        // that is no success.
        const RUNRESULT crashed = runner.RunAndWait(
            {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("kill -KILL $$")});
        QVERIFY(crashed.bStarted);
        QVERIFY(!crashed.bSucceeded);
    }

    void errorTailKeepsTheLastLines()
    {
        QByteArray output;
        for (int i = 1; i <= 10; ++i) {
            output += "line " + QByteArray::number(i) + "\n";
        }
        // Of ten lines the last six remain, 5 to 10, and the final line break does not count as a
        // line of its own.
        QCOMPARE(CProcessRunner::ErrorTail(output),
                 QStringLiteral("line 5\nline 6\nline 7\nline 8\nline 9\nline 10"));
    }

    // SetUp, started with the file-size signal at its default action, ignores it like every program of
    // the product; a program it starts gets the default back.
    void fileSizeSignalIgnoredButNotForStartedPrograms()
    {
        QProcess setUp;
        setUp.setProgram(QString::fromLocal8Bit(qgetenv("NUBO_BIN_DIR")) + QStringLiteral("/nubo-setup"));
        setUp.setArguments({QStringLiteral("-Embedding")});
        // Runs in the child before the program is loaded. An ignored signal stays ignored across
        // exec, so without this reset a test process that already ignores it would make the check
        // pass without SetUp doing anything.
        setUp.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
        setUp.start();
        QVERIFY(setUp.waitForStarted());
        const QString status = QStringLiteral("/proc/%1/status").arg(setUp.processId());
        // A started process may not have set its signals yet, so its status is read again until
        // the bit shows or 20 seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(IgnoresFileSizeSignal(status), 20000);
        setUp.kill();
        setUp.waitForFinished();

        // The started shell would inherit this setting unless the runner puts the default back.
        std::signal(SIGXFSZ, SIG_IGN);
        QTemporaryDir folder;
        const QString strOut = folder.filePath(QStringLiteral("status"));
        // The shell replaces $$ with its own number before cat runs, so the status saved is that
        // of the program the runner started.
        const RUNRESULT run = CProcessRunner().RunAndWait({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                           QStringLiteral("cat /proc/$$/status >\"$1\""),
                                                           QStringLiteral("sh"), strOut});
        // Restored before the checks, because a failing QVERIFY leaves the function and later
        // tests would run with the signal ignored.
        std::signal(SIGXFSZ, SIG_DFL);
        // Must come before the next check, which would also hold if the status file had not been
        // written.
        QVERIFY(run.bSucceeded);
        QVERIFY(!IgnoresFileSizeSignal(strOut));
    }

private:
    // Whether the SigIgn mask of a /proc status text holds SIGXFSZ.
    static bool IgnoresFileSizeSignal(const QString &statusFile)
    {
        QFile file(statusFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The mask is hexadecimal and signal n is bit n - 1. Where SIGXFSZ is 25, a mask of
            // 0000000001000000 shifted right by 24 gives 1, so the signal is ignored.
            if (line.startsWith("SigIgn:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1;
        }
        // Without a SigIgn line the answer is the same as for an unreadable file: not ignored.
        return false;
    }
};

// Creates only a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSetUpParts)
#include "TestSetUpParts.moc"
