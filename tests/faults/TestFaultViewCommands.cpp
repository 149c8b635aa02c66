// The save and list-save commands of the main window when the file cannot grow (the file-size limit,
// which the program sees as a full disk): the user sees the message of the failure, the image stays
// marked modified, and the file on the disk is the previous one. Each command runs in a child process
// of the started program, under the limit, with the signal settings the program's start made.
//
// The limit, not a failing write call, makes the fault here: the sanitizer build's type checks of a
// window program probe memory by writing to a pipe, which a filter on write calls would break.

#include "FaultInjection.h"
#include "PaneTestEnv.h"
#include "TempDir.h"

#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "link/DocumentSave.h"
#include "model/FileErrors.h"

#include <QTest>

#include <sstream>

using namespace nubo;
using namespace nubo::test;

namespace {

// "ファイルはすでに存在します。\n上書きしますか？", asked before an existing list is replaced.
constexpr int kFileExistsId = 4305;

// No file may grow past 4 bytes (less than the one-line list); the write that would gets EFBIG.
const ChildSetup kFileCannotGrow{{}, 4, false, false};

// Every question the prompter was asked, then the left image's modified flag.
std::string Outcome(PaneTestEnv &t)
{
    std::ostringstream out;
    for (const std::string &text : t.prompter.Texts())
        out << text << '|';
    out << t.Left().bModified;
    return out.str();
}

} // namespace

class TestFaultViewCommands : public QObject {
    Q_OBJECT
private slots:
    void saveThatCannotGrowTheFileShowsTheMessageAndKeepsTheFile()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string path = t.DataFile(QStringLiteral("kept.zvd"));
        PutAddress(t.Left(), 0, "\x82\x60");
        QCOMPARE(SaveImageFile(t.Left(), path), 0);
        const std::string before = ReadWholeFile(path);

        PutAddress(t.Left(), 1, "\x82\x61");
        t.Left().bModified = 1;
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        const ChildOutcome outcome = RunInChild(kFileCannotGrow, [&t] {
            t.Files().SaveActive();
            return Outcome(t);
        });
        QVERIFY2(outcome.exited, outcome.report.c_str());
        QCOMPARE(QString::fromStdString(outcome.report),
                 QStringLiteral("ディスク容量不足のため、保存できませんでした。|1"));
        QCOMPARE(ReadWholeFile(path), before);
        QCOMPARE(FilesIn(std::filesystem::path(path).parent_path()), std::vector<std::string>{"kept.zvd"});
    }

    void listSaveThatCannotGrowTheFileShowsTheMessageAndKeepsTheList()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PutAddress(t.Left(), 0, "\x82\x60");
        t.Left().bModified = 1;
        const QString list = t.env.Path(QStringLiteral("out.csv"));
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old list\r\n");
        }
        t.commands->Lists().SetFileChooser([list](const FileDialogRequest &) { return list; });
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        t.prompter.Script({IDYES}); // replace the existing list
        const ChildOutcome outcome = RunInChild(kFileCannotGrow, [&t] {
            t.view->RunCommand(ID_ADDRESS_SAVE);
            return Outcome(t);
        });
        QVERIFY2(outcome.exited, outcome.report.c_str());
        QCOMPARE(QString::fromStdString(outcome.report),
                 QString::fromStdString(LoadString(kFileExistsId) + "|" +
                                        LoadString(IDS_ADDRESS_SAVE_FAILED) + "|1"));
        QCOMPARE(ReadWholeFile(list.toStdString()), std::string("old list\r\n"));
    }
};

QTEST_MAIN(TestFaultViewCommands)
#include "TestFaultViewCommands.moc"
