// The file and printer commands and the list commands, driven through the main window: the .zvd
// files, list files and the printer's memory are checked afterwards. File dialogs are answered by
// the test; every question by the scripted prompter.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include "PaneTestEnv.h"
#include "app/CommandIds.h"
#include "app/PathParts.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "link/DocumentSave.h"
#include "model/CDocumentLock.h"
#include "view/CGlyphBridge.h"
#include "view/COpenFileDialog.h"
#include "view/CPaneChange.h"
#include "view/CSaveFileDialog.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Answers every file dialog with the given paths in turn (nothing = cancel), recording the requests.
struct Chooser {
    // With no list given, the first request already finds no answer, so a default Chooser cancels
    // every dialog.
    explicit Chooser(std::vector<std::optional<QString>> given = {}) : answers(std::move(given)) {}
    std::vector<std::optional<QString>> answers;
    std::vector<FileDialogRequest> requests;
    // The returned function keeps a pointer to this Chooser, not a copy. A test can therefore read
    // requests, or set new answers, after the function was handed over, but the Chooser has to
    // stay alive and in place for as long as a command may ask it.
    FileChooser Get()
    {
        return [this](const FileDialogRequest &request) -> std::optional<QString> {
            requests.push_back(request);
            // The request is recorded before this test, so the size is its number counted from 1.
            // With one answer, the first request gives 1 > 1, false, and takes answers[0]; the
            // second gives 2 > 1 and is a cancel.
            if (requests.size() > answers.size())
                return std::nullopt;
            return answers[requests.size() - 1];
        };
    }
};

// Document paths are std::string bytes in the file system's encoding while Qt's file calls take
// QString. Going through decodeName keeps names that are not ASCII intact, which a plain
// fromStdString, reading the bytes as UTF-8, would not promise under another encoding.
QString Q(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Runs act on the program's next file dialog as soon as it is shown (looking for it for 5 s).
void WhenFileDialogShows(std::function<void(QFileDialog *)> act, int tries = 250)
{
    // A modal dialog holds up the command that opened it, so this has to be armed before the
    // command runs; the timer then fires inside the dialog's own event loop. Each try waits 20 ms,
    // and 250 of them make the 5 s. After the last one nothing is reported, so a caller needs its
    // own flag to know that act ran.
    QTimer::singleShot(20, [act, tries]() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            act(dialog);
        else if (tries > 1)
            WhenFileDialogShows(act, tries - 1);
    });
}

// A user's steps in a file dialog: a name typed over the proposed one, a file type picked in the
// type box with the keyboard (entry 1 is the first), and the accept button pressed with the mouse.
void TypeName(QFileDialog *dialog, const QString &name)
{
    // The check in this helper leaves only the helper when it fails: the test is marked as failed,
    // but its caller runs on.
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    // Ctrl+A selects the proposed name so that the first typed key replaces it. Without it the
    // keys would go into the text already there.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
}

// Entries count from 1 and currentIndex from 0, so entry 3 is reached at index 2, two Down keys
// from the top. The box is only moved downwards: an entry above the current one leaves it where it
// is. Real key presses are used so that the dialog sees the change as it would from a user.
void PickType(QFileDialog *dialog, int entry)
{
    auto *box = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(box);
    box->setFocus();
    while (box->currentIndex() < entry - 1)
        QTest::keyClick(box, Qt::Key_Down);
}

// Serves both kinds of dialog: a box with a Save button is taken as the save dialog, and otherwise
// the Open button is pressed.
void PressAccept(QFileDialog *dialog)
{
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    QPushButton *accept = buttons->button(QDialogButtonBox::Save);
    if (!accept)
        accept = buttons->button(QDialogButtonBox::Open);
    QTest::mouseClick(accept, Qt::LeftButton);
}

// A glyph entry of blank glyphs at every size, read "あ".
void BlankGlyphEntry(MEMORYENTRY &entry)
{
    // The glyph array needs one bitmap for each size in kGlyphSizes, in the same order. Every one
    // is sized before it is cleared, so the entry is built from bitmaps of known size and content.
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        glyphs[static_cast<size_t>(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyphs[static_cast<size_t>(i)].Clear();
    }
    QVERIFY(BuildGlyphEntry(entry, glyphs, "\x82\xa0"));
}

// Another program saves the document file with one address in slot, the safe way: a new file
// renamed over it.
void SaveAsAnotherProgram(const std::string &file, int slot)
{
    // The image holds nothing but the one address, so the slot number tells afterwards whose
    // version is on disk or in a pane: the tests keep their own data in slots 0 and 1 and pass 5
    // or 6 here.
    MEMORYIMAGE theirs;
    PutAddress(theirs, slot, kB);
    // The rename puts a different file under the same name instead of changing the old one in
    // place. The program under test therefore has to notice a replaced file, not just a rewritten
    // one.
    QCOMPARE(SaveImageFile(theirs, file + ".new"), 0);
    QCOMPARE(::rename((file + ".new").c_str(), file.c_str()), 0);
}

// Gives at most size bytes, and an empty array when the file can't be opened, so a missing file
// compares unequal to any content that isn't empty. Callers that want a whole document pass 1 <<
// 20, which compares up to the first 1 MiB.
QByteArray Head(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test, and one with a partner ending in _data once for each
// row added there. Tests that drive the window build a new PaneTestEnv, so no pane, file or answer
// is carried over to the next. They mostly compare the full list of prompter texts, which makes a
// question too many fail as surely as a missing one.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    // The second row has the extension in capitals: it has to be recognised as it is, so the name
    // stays LIST.ZVD and neither grows a second extension nor changes case.
    void saveAsAddsTheExtensionOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addRow("lower") << "list"
                               << "list.zvd";
        QTest::addRow("upper") << "LIST.ZVD"
                               << "LIST.ZVD";
    }
    void saveAsAddsTheExtensionOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        PaneTestEnv t;
        QVERIFY(t.Start());
        // The tests write straight into the pane's image and set bModified themselves, which makes
        // the image look like one the user has changed.
        PutAddress(t.Left(), 0, kA);
        t.Left().bModified = 1;
        Chooser chooser{{Q(t.DataFile(typed))}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->ActivateSide(CNUBOView::Left);
        t.Files().SaveActiveAs();
        QCOMPARE(Q(t.Left().strPath), Q(t.DataFile(stored)));
        QVERIFY(!t.Left().bModified && !t.Left().bUntitled);
        MEMORYIMAGE loaded;
        QCOMPARE(LoadImageFile(loaded, t.DataFile(stored)), 0);
        QCOMPARE(PresentSlots(loaded, DATAKIND_ADDRESS), std::vector<int>({0}));
        // Looks for the doubled name, list.zvd.zvd or LIST.ZVD.zvd, which would show that the
        // extension was added to a name that already had it.
        QVERIFY(!QFile::exists(Q(t.DataFile(stored + QStringLiteral(".zvd")))));
    }

    void saveAsAsksBeforeReplacingAndRefusesReadOnly()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string target = t.DataFile(QStringLiteral("old.zvd"));
        {
            QFile file(Q(target));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The content is plain text and no document, so any write by the program, even of an
            // empty image, would change it.
            file.write("keep");
        }
        Chooser chooser{{Q(target), Q(target)}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->ActivateSide(CNUBOView::Left);
        // No to the replace question has to end the command. If it led back to the dialog instead,
        // the chooser's second answer would name the same file again and a second 4305 would
        // appear in the list below.
        t.prompter.Script({IDNO});
        t.Files().SaveActiveAs();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4305)}));

        QFile::setPermissions(Q(target), QFileDevice::ReadOwner);
        t.prompter.Clear();
        // Only the replace question has an answer here. The read-only message 4306 must come after
        // the Yes, and the file must still read "keep", so the refusal comes before anything is
        // written.
        t.prompter.Script({IDYES});
        t.Files().SaveActiveAs();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4305), LoadString(4306)}));
        QFile file(Q(target));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }

    void failedSaveAsKeepsTheFileThatHoldsTheData()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string kept = t.DataFile(QStringLiteral("B.zvd"));
        PutAddress(t.Left(), 0, kA);
        // The checks further down count on this call making the pane a titled document at kept.
        // The disk then holds slot 0 alone, and slot 1 is added afterwards, so the two versions
        // can be told apart.
        QCOMPARE(SaveImageFile(t.Left(), kept), 0);
        PutAddress(t.Left(), 1, kB);
        t.Left().bModified = 1;
        // A "folder" that is really a file takes no file, whoever runs the test.
        Chooser chooser{{Q(kept + "/C.zvd")}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->ActivateSide(CNUBOView::Left);
        t.prompter.Script({IDOK});
        t.Files().SaveActiveAs();
        QCOMPARE(t.prompter.Texts().size(), size_t(1));
        // A failed save under a new name must not move the pane to that name. The path still
        // points at the file with the last good data, and the image stays marked, so a later save
        // goes to the right place.
        QCOMPARE(t.Left().strPath, kept);
        QVERIFY(t.Left().bModified && !t.Left().bUntitled);
        MEMORYIMAGE onDisk;
        QCOMPARE(LoadImageFile(onDisk, kept), 0);
        QCOMPARE(PresentSlots(onDisk, DATAKIND_ADDRESS), std::vector<int>({0}));
        // A folder where no file can be made at all: the message names the file it could not write.
        Chooser system{{QStringLiteral("/proc/C.zvd")}};
        // The prompter isn't cleared between the two saves, so its list grows to two texts and the
        // new message is the one at index 1.
        t.Files().SetFileChooser(system.Get());
        t.prompter.Script({IDOK});
        t.Files().SaveActiveAs();
        QCOMPARE(t.prompter.Texts().size(), size_t(2));
        QCOMPARE(QString::fromStdString(t.prompter.Texts()[1]),
                 QStringLiteral("C.zvdがみつかりませんでした。"));
        QCOMPARE(t.Left().strPath, kept);
    }

    void cancelledNameLeavesTheImageModified()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PutAddress(t.Left(), 0, kA);
        t.Left().bModified = 1;
        // An untitled image already has a path, the one it would get by default. It is kept here
        // to show that a cancelled dialog neither changes it nor creates a file there.
        const std::string before = t.Left().strPath;
        Chooser chooser; // cancels
        t.Files().SetFileChooser(chooser.Get());
        t.view->ActivateSide(CNUBOView::Left);
        t.Files().SaveActive();
        QCOMPARE(chooser.requests.size(), size_t(1));
        QCOMPARE(chooser.requests[0].mode, FileDialogRequest::SaveDocument);
        QVERIFY(t.Left().bModified && t.Left().bUntitled);
        QCOMPARE(t.Left().strPath, before);
        QVERIFY(!QFile::exists(Q(before)));
    }

    void closingOffersAFailedSaveAgain()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PutAddress(t.Left(), 0, kA);
        t.Left().bModified = 1;
        const std::string name = FileNameOf(t.Left().strPath);
        // The first dialog is cancelled and the second gets a name. PromptSaveAll has to go Yes,
        // cancel, the same question again, Yes, save; the two equal texts checked below prove that
        // the cancel did not count as permission to drop the changes.
        Chooser chooser({std::nullopt, Q(t.DataFile(QStringLiteral("kept.zvd")))});
        t.Files().SetFileChooser(chooser.Get());
        t.prompter.Script({IDYES, IDYES});
        t.Files().PromptSaveAll();
        const std::string question = FormatString(4302, {name});
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({question, question}));
        MEMORYIMAGE loaded;
        QCOMPARE(LoadImageFile(loaded, t.DataFile(QStringLiteral("kept.zvd"))), 0);
        QCOMPARE(PresentSlots(loaded, DATAKIND_ADDRESS), std::vector<int>({0}));

        // No lets the changes go, asked once.
        t.Left().bModified = 1;
        // The script and the texts of the first round are dropped, so that the count below covers
        // the second round alone.
        t.prompter.Clear();
        t.prompter.Script({IDNO});
        t.Files().PromptSaveAll();
        QCOMPARE(t.prompter.Texts().size(), size_t(1));
    }

    void sameFileIsNeverOpenInBothPanes_data()
    {
        // How the right pane's file is named, relative to the data folder, and whether that is the
        // left pane's doc.zvd itself.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("same");
        // In these rows the program has to compare the files themselves, since four names lead to
        // one document. The last row is the opposite case, a name that differs only in letter case
        // and is a file of its own.
        QTest::addRow("same path") << "doc.zvd" << true;
        QTest::addRow("symbolic link") << "link.zvd" << true;
        QTest::addRow("hard link") << "hard.zvd" << true;
        QTest::addRow("through ..") << "sub/../doc.zvd" << true;
        QTest::addRow("other letter case, another file") << "DOC.ZVD" << false;
    }
    void sameFileIsNeverOpenInBothPanes()
    {
        QFETCH(QString, name);
        QFETCH(bool, same);
        PaneTestEnv t;
        QVERIFY(t.Start());
        MEMORYIMAGE doc;
        PutAddress(doc, 3, kA);
        const std::string path = t.DataFile(QStringLiteral("doc.zvd"));
        QCOMPARE(SaveImageFile(doc, path), 0);
        // The second document differs from the first by its slot, 5 against 3. This needs a file
        // system that keeps letter case apart; otherwise this save would replace doc.zvd and the
        // slot 3 check on the left pane would fail.
        MEMORYIMAGE other;
        PutAddress(other, 5, kB);
        QCOMPARE(SaveImageFile(other, t.DataFile(QStringLiteral("DOC.ZVD"))), 0);
        // QFile::link makes a symbolic link, so the hard link needs the system call. A hard link
        // has no target path to resolve: it can be recognised only by the identity of the file,
        // not by its name.
        QVERIFY(QFile::link(Q(path), Q(t.DataFile(QStringLiteral("link.zvd")))));
        QCOMPARE(::link(path.c_str(), t.DataFile(QStringLiteral("hard.zvd")).c_str()), 0);
        // The folder has to exist, because the system resolves sub/../doc.zvd only through a real
        // sub.
        QVERIFY(QDir().mkpath(Q(t.DataFile(QStringLiteral("sub")))));

        Chooser chooser{{Q(path), Q(t.DataFile(name))}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->RunCommand(IDC_OPEN_LEFT);
        QCOMPARE(t.Left().strPath, path);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({3}));
        t.view->RunCommand(IDC_OPEN_RIGHT);
        if (same) {
            // The message names the file as it was chosen for the right pane, link.zvd for the
            // symbolic link, and not by the name the left pane has it open under.
            const std::string shown = FileNameOf(t.DataFile(name));
            QCOMPARE(t.prompter.Texts(), std::vector<std::string>({FormatString(4307, {shown})}));
            QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());
        } else {
            QVERIFY(t.prompter.Texts().empty());
            QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({5}));
        }
    }

    void openAfterAFailedSaveStops()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        MEMORYIMAGE doc;
        const std::string path = t.DataFile(QStringLiteral("doc.zvd"));
        QCOMPARE(SaveImageFile(doc, path), 0);
        PutAddress(t.Left(), 0, kA);
        t.Left().bModified = 1;
        // The single answer fixes the order: the open dialog comes first and gets doc.zvd, then
        // question 4301 is answered Yes, and the save of the untitled image asks for a name as the
        // second request, which is a cancel. The open must then be given up.
        Chooser chooser{{Q(path)}}; // the open dialog; the name dialog of the save is cancelled
        t.Files().SetFileChooser(chooser.Get());
        t.prompter.Script({IDYES});
        t.view->RunCommand(IDC_OPEN_LEFT);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4301)}));
        // The document on disk is empty, so slot 0 being present proves that it was not loaded
        // over the unsaved image.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0})); // kept
        QVERIFY(t.Left().bModified);
    }

    void newImageSkipsTheNameOfTheOtherPane()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        // The right pane takes its name first, so the left pane has to avoid a name that exists
        // only in the other pane and not yet as a file.
        t.view->ActivateSide(CNUBOView::Right);
        t.Files().NewImage();
        const std::string right = t.Right().strPath;
        t.view->ActivateSide(CNUBOView::Left);
        t.Files().NewImage();
        QVERIFY(t.Left().strPath != right);
        QVERIFY(t.Left().bUntitled && !t.Left().bModified);
        // On the printer pane it makes the pane a file pane again.
        t.view->SetRightIsPrinter(true);
        t.view->ActivateSide(CNUBOView::Right);
        t.Files().NewImage();
        QVERIFY(!t.view->RightIsPrinter());
        // The left pane has a different name, so the right pane can have its earlier one again;
        // its time as the printer pane has used up no name.
        QCOMPARE(t.Right().strPath, right);
    }

    void readingAnotherKindKeepsTheFirst()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 1, kA);
        QVERIFY(BuildNameEntry(*GetEntry(seed, DATAKIND_NAME, 4), {kB, "", "", ""}));
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        // Slot 7 belongs to the file image and must be gone after the read. The pane then shows
        // slot 1 alone, the printer's content, and not a mixture of the two.
        PutAddress(t.Right(), 7, kB); // the file the right pane showed
        t.ReadPrinter(DATAKIND_ADDRESS);
        QVERIFY(t.view->RightIsPrinter());
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({1}));
        // The second read adds its kind to the image already read. Both checks are needed: the
        // addresses have to survive, and the names have to arrive.
        t.ReadPrinter(DATAKIND_NAME);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({1}));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_NAME), std::vector<int>({4}));
    }

    void failedReadKeepsTheOtherKindsAndShowsWhatWasRead()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 1, kA);
        PutAddress(seed, 2, kA);
        QVERIFY(BuildNameEntry(*GetEntry(seed, DATAKIND_NAME, 4), {kB, "", "", ""}));
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        // Names are read first and addresses last, so the read that is made to fail repeats the
        // addresses while the names are the other kind that must survive.
        t.ReadPrinter(DATAKIND_NAME);
        t.ReadPrinter(DATAKIND_ADDRESS);
        // The next read fails in the middle: after the directory, at the second entry.
        t.PrinterIni("[Fault]\nExchange=5\nShortAnswer=3\n");
        t.prompter.Clear();
        t.Files().ReadPrinter();
        QCOMPARE(t.prompter.Texts().size(), size_t(1));
        QVERIFY(t.view->RightIsPrinter());
        // Before the failure slots 1 and 2 were both shown. Only 1 is left, so the kind being read
        // is replaced by what came through this time, and slot 2 is not kept from the earlier
        // read.
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({1})); // read before the fault
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_NAME), std::vector<int>({4}));
    }

    void emptyPrinterIsReported()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_FILE);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4308)}));
        QCOMPARE(t.view->GetRightAddress(), std::string("VX520.zvd"));
    }

    void saveOnThePrinterPaneAsksForUsedSlots()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 1, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        // Slot 1 is filled in the printer and now holds another name in the pane, so saving would
        // overwrite printer data. That is what the question is about.
        PutAddress(t.Right(), 1, kB);
        t.prompter.Clear();
        t.prompter.Script({IDNO});
        t.Files().SaveActive();
        // The slots are counted from 0 in the code and from 1 in the text, so slot 1 is named "2".
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({FormatString(33011, {"2"})}));
        // Looks in the printer's memory rather than in the pane: after No it still has the old
        // name, although the pane already shows the new one.
        QVERIFY(NameOf(*t.Printer(), 1).find(kA) != std::string::npos);
    }

    void editorSaveOnUntitledImageWithCancelledName()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_GLYPH);
        t.Left().bModified = 1;
        t.view->ActivateSide(CNUBOView::Left);
        // The caret decides where the editor's glyph goes, which is why slot 4 is the one checked
        // below.
        t.view->List(CNUBOView::Left)->SetCaretIndex(4);
        Chooser chooser; // cancels the name question
        t.Files().SetFileChooser(chooser.Get());
        MEMORYENTRY edited;
        BlankGlyphEntry(edited);
        // An untitled image needs a name before the editor's save can finish. The cancel gives the
        // value 65537 instead of 0, and the glyph is not left in the pane either.
        QCOMPARE(t.commands->Glyphs().SaveGlyphFromEditor(edited), 65537u);
        QVERIFY(!IsPresent(t.Left(), DATAKIND_GLYPH, 4));

        // With a name the image is saved and the answer is 0.
        chooser.answers = {std::nullopt, Q(t.DataFile(QStringLiteral("glyphs.zvd")))};
        // The chooser has one request on record from the cancelled try, so the next is number 2
        // and takes answers[1]. The leading nullopt only fills the place of the request already
        // made.
        QCOMPARE(t.commands->Glyphs().SaveGlyphFromEditor(edited), 0u);
        MEMORYIMAGE loaded;
        QCOMPARE(LoadImageFile(loaded, t.DataFile(QStringLiteral("glyphs.zvd"))), 0);
        QCOMPARE(PresentSlots(loaded, DATAKIND_GLYPH), std::vector<int>({4}));
    }

    // Each way a titled document is saved, on a file that may not be written: the read-only text,
    // the file as it was, and the pane still holding its change, marked, so that it is asked for again.
    void readOnlyDocumentOnEverySavePath_data()
    {
        QTest::addColumn<QString>("path");
        // The four values choose the way the save is started in the test body: the save command,
        // the glyph editor, PromptSaveActive and PromptSaveAll. The checks at the end are shared,
        // so they must hold for all four.
        QTest::addRow("上書き保存") << "save";
        QTest::addRow("外字編集の上書き保存") << "editor";
        QTest::addRow("question before another image") << "replace";
        QTest::addRow("question before closing") << "close";
    }
    void readOnlyDocumentOnEverySavePath()
    {
        QFETCH(QString, path);
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string file = t.DataFile(QStringLiteral("a.zvd"));
        PutAddress(t.Left(), 0, kA);
        // Makes the pane a titled document with slot 0 on disk. The permissions are taken away
        // only afterwards, since the file has to be written once.
        QCOMPARE(SaveImageFile(t.Left(), file), 0);
        QVERIFY(QFile::setPermissions(Q(file), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray before = Head(Q(file), 1 << 20);
        t.view->SelectKind(DATAKIND_GLYPH);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->List(CNUBOView::Left)->SetCaretIndex(4);
        std::vector<std::string> expected = {LoadString(4306)};
        Chooser chooser; // the name question offered after the refusal is cancelled
        t.Files().SetFileChooser(chooser.Get());
        // The editor's way is the one where the test neither adds an address nor sets bModified.
        // The mark expected at the end therefore has to come from the glyph save itself.
        if (path == "editor") {
            MEMORYENTRY edited;
            BlankGlyphEntry(edited);
            QVERIFY(t.commands->Glyphs().SaveGlyphFromEditor(edited) != 0); // the editor stays unsaved
        } else {
            PutAddress(t.Left(), 1, kB);
            t.Left().bModified = 1;
            if (path == "save") {
                t.view->RunCommand(ID_FILE_SAVE);
            } else if (path == "replace") {
                // One Yes for question 4301; the refusal 4306 follows, and then the cancelled name
                // dialog. The result must be false, so that the caller doesn't replace an image
                // that was not saved.
                t.prompter.Script({IDYES});
                QVERIFY(!t.Files().PromptSaveActive());
                expected.insert(expected.begin(), LoadString(4301));
            } else {
                t.prompter.Script({IDYES}); // はい, the message, then いいえ
                t.Files().PromptSaveAll();
                const std::string question = FormatString(4302, {"a.zvd"});
                // The close question stands on both sides of the refusal: the changes are still
                // unsaved after the cancelled name dialog, so it is asked once more.
                expected = {question, LoadString(4306), question};
            }
        }
        QCOMPARE(t.prompter.Texts(), expected);
        QCOMPARE(Head(Q(file), 1 << 20), before);
        QVERIFY(t.Left().bModified && !t.Left().bUntitled);
        QCOMPARE(t.Left().strPath, file);
        // Unlike the cancelled name of an untitled image, a refused write leaves the edited glyph
        // in the pane, where it can still be saved under another name.
        if (path == "editor")
            QVERIFY(IsPresent(t.Left(), DATAKIND_GLYPH, 4));
        // A save question does not come back to the same refusal: it offers another name at once.
        const size_t offered = path == "replace" || path == "close" ? 1 : 0;
        // The save command and the editor stop at the message with 0 dialogs; the two question
        // paths make exactly 1 request.
        QCOMPARE(chooser.requests.size(), offered);
    }

    // The save questions before closing: a document whose file refuses the save is kept under the
    // name chosen in the dialog offered after the message, and nothing is asked again. The dialog opens
    // in the data folder when the document's own folder is gone.
    void aRefusedSaveOffersAnotherName_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::addRow("read-only file") << false;
        QTest::addRow("folder gone") << true;
    }
    void aRefusedSaveOffersAnotherName()
    {
        QFETCH(bool, folderGone);
        PaneTestEnv t;
        QVERIFY(t.Start());
        // Two levels are used so that the row with the folder gone can remove shared as a whole,
        // which leaves neither the document's folder nor the one above it.
        const QString folder = t.env.Path(QStringLiteral("shared/2026"));
        QVERIFY(QDir().mkpath(folder));
        const std::string file = QFile::encodeName(folder + QStringLiteral("/a.zvd")).toStdString();
        PutAddress(t.Left(), 0, kA);
        QCOMPARE(SaveImageFile(t.Left(), file), 0);
        if (folderGone)
            QVERIFY(QDir(t.env.Path(QStringLiteral("shared"))).removeRecursively());
        else
            QVERIFY(QFile::setPermissions(Q(file), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        PutAddress(t.Left(), 1, kB);
        t.Left().bModified = 1;
        const std::string elsewhere = t.DataFile(QStringLiteral("b.zvd"));
        Chooser chooser({Q(elsewhere)});
        t.Files().SetFileChooser(chooser.Get());
        // A folder gone is said before the save is tried (はい: another name); a read-only file refuses.
        t.prompter.Script({IDYES, IDYES});
        t.Files().PromptSaveAll();
        QCOMPARE(t.prompter.Texts().size(), size_t(2)); // the question and the file's message only
        // The message depends on the cause: 5762, with the document's name, when the folder is
        // gone, and 4306 when the file is read-only. After either one the same single name dialog
        // must follow.
        QCOMPARE(t.prompter.Texts()[1], folderGone ? FormatString(5762, {"a.zvd"}) : LoadString(4306));
        QCOMPARE(chooser.requests.size(), size_t(1));
        if (folderGone)
            QCOMPARE(chooser.requests[0].folder, Q(FolderOf(elsewhere)));
        MEMORYIMAGE saved;
        QCOMPARE(LoadImageFile(saved, elsewhere), 0);
        // Slot 1 was never on disk at the old place, so finding both slots shows that the pane's
        // current content was written and not a copy of the old file.
        QCOMPARE(PresentSlots(saved, DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        // The read-only file stays where it was, and a folder that is gone is not made again for
        // the document's sake.
        QCOMPARE(QFileInfo::exists(Q(file)), !folderGone);
    }

    // Ctrl+S on a document whose file went while it was open: its own question, naming it; the file is
    // written at its old place only when asked and only into a folder that is still there (no folder is
    // ever made), and a folder standing at its path turns the save to another name.
    void documentGoneOnSave_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::addColumn<int>("answer");
        QTest::addRow("deleted, 保存") << "deleted" << int(IDYES);
        QTest::addRow("deleted, ｷｬﾝｾﾙ") << "deleted" << int(IDCANCEL);
        QTest::addRow("deleted, 名前を付けて保存") << "deleted" << int(IDNO);
        QTest::addRow("folder gone, いいえ") << "folder" << int(IDNO);
        QTest::addRow("folder gone, はい") << "folder" << int(IDYES);
        QTest::addRow("a folder at its path, はい") << "not a file" << int(IDYES);
    }
    void documentGoneOnSave()
    {
        QFETCH(QString, gone);
        QFETCH(int, answer);
        PaneTestEnv t;
        QVERIFY(t.Start());
        const QString folder = t.env.Path(QStringLiteral("shared/2026"));
        QVERIFY(QDir().mkpath(folder));
        const std::string file = QFile::encodeName(folder + QStringLiteral("/a.zvd")).toStdString();
        const std::string elsewhere = t.DataFile(QStringLiteral("b.zvd"));
        PutAddress(t.Left(), 0, kA);
        QCOMPARE(SaveImageFile(t.Left(), file), 0);
        PutAddress(t.Left(), 1, kB);
        t.Left().bModified = 1;
        // The file goes in all rows, also where a folder is put at its path next: mkpath can't
        // make a folder where a file still stands.
        QVERIFY(QFile::remove(Q(file)));
        if (gone == "folder")
            QVERIFY(QDir(t.env.Path(QStringLiteral("shared"))).removeRecursively());
        if (gone == "not a file")
            QVERIFY(QDir().mkpath(Q(file)));
        Chooser chooser{{Q(elsewhere)}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->ActivateSide(CNUBOView::Left);
        t.prompter.Script({answer});
        t.view->RunCommand(ID_FILE_SAVE);

        // Each cause has its own question, and the buttons do not mean the same in all of them.
        // For a deleted file Yes writes it again at its place and No asks for another name; in the
        // other two cases Yes leads to another name and No gives the save up.
        const int question = gone == "deleted" ? 5761 : gone == "folder" ? 5762 : 5763;
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({FormatString(question, {"a.zvd"})}));
        // For example, a deleted file with No gives here false and asName true, so b.zvd must
        // exist and the mark is gone. A missing folder with No gives false for both: nothing is
        // written, and the pane stays modified.
        const bool here = gone == "deleted" && answer == IDYES;
        const bool asName = gone == "deleted" ? answer == IDNO : answer == IDYES;
        // Asks for a regular file and not just for something at the path, because in the last row
        // a folder named a.zvd stands there and must not count as a save.
        QCOMPARE(QFileInfo(Q(file)).isFile(), here);
        QCOMPARE(QFileInfo::exists(t.env.Path(QStringLiteral("shared"))), gone != "folder");
        QCOMPARE(QFileInfo::exists(Q(elsewhere)), asName);
        QCOMPARE(bool(t.Left().bModified), !here && !asName);
        if (here || asName) {
            MEMORYIMAGE saved;
            QCOMPARE(LoadImageFile(saved, here ? file : elsewhere), 0);
            QCOMPARE(PresentSlots(saved, DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        }
    }

    // Each way a titled document is saved, after another program saved that file anew: the question
    // first; ｷｬﾝｾﾙ leaves the other program's file as it is and the pane marked, 名前を付けて保存 saves the
    // pane into the file chosen instead.
    void changedDocumentOnEverySavePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("answer");
        // Four ways and two answers give eight rows. The value cancel must leave everything as it
        // was; the other must end in b.zvd.
        for (const char *path : {"save", "editor", "replace", "close"}) {
            QTest::addRow("%s, ｷｬﾝｾﾙ", path) << path << int(IDCANCEL);
            QTest::addRow("%s, 名前を付けて保存", path) << path << int(IDNO);
        }
    }
    void changedDocumentOnEverySavePath()
    {
        QFETCH(QString, path);
        QFETCH(int, answer);
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string file = t.DataFile(QStringLiteral("a.zvd"));
        const std::string elsewhere = t.DataFile(QStringLiteral("b.zvd"));
        PutAddress(t.Left(), 0, kA);
        QCOMPARE(SaveImageFile(t.Left(), file), 0);
        SaveAsAnotherProgram(file, 5);
        // Taken after the other program's save, so the comparison at the end protects that version
        // and not the one this pane wrote first.
        const QByteArray before = Head(Q(file), 1 << 20);
        Chooser chooser{{Q(elsewhere)}};
        t.Files().SetFileChooser(chooser.Get());
        t.view->SelectKind(DATAKIND_GLYPH);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->List(CNUBOView::Left)->SetCaretIndex(4);
        const std::string changed = FormatString(5450, {"a.zvd"});
        std::vector<std::string> expected = {changed};
        if (path == "editor") {
            t.prompter.Script({answer});
            MEMORYENTRY edited;
            BlankGlyphEntry(edited);
            // The editor gets a value other than 0 only for the cancel. With another name chosen
            // the glyph counts as saved, although it went to a different file.
            QCOMPARE(t.commands->Glyphs().SaveGlyphFromEditor(edited) != 0, answer == IDCANCEL);
        } else {
            PutAddress(t.Left(), 1, kB);
            t.Left().bModified = 1;
            if (path == "save") {
                t.prompter.Script({answer});
                t.view->RunCommand(ID_FILE_SAVE);
            } else if (path == "replace") {
                t.prompter.Script({IDYES, answer});
                QCOMPARE(t.Files().PromptSaveActive(), answer != IDCANCEL);
                expected.insert(expected.begin(), LoadString(4301));
            } else {
                t.prompter.Script({IDYES, answer}); // then いいえ after a cancel
                t.Files().PromptSaveAll();
                const std::string question = FormatString(4302, {"a.zvd"});
                expected = {question, changed};
                // After a cancel the image is still unsaved, so closing asks its own question
                // again. After a save under another name there is nothing left to ask.
                if (answer == IDCANCEL)
                    expected.push_back(question);
            }
        }
        QCOMPARE(t.prompter.Texts(), expected);
        QCOMPARE(Head(Q(file), 1 << 20), before);
        QVERIFY(!t.Left().bUntitled);
        if (answer == IDCANCEL) {
            QVERIFY(t.Left().bModified);
            QCOMPARE(t.Left().strPath, file);
            QVERIFY(chooser.requests.empty());
            QVERIFY(!QFileInfo::exists(Q(elsewhere)));
        } else {
            QVERIFY(!t.Left().bModified);
            QCOMPARE(t.Left().strPath, elsewhere);
            MEMORYIMAGE saved;
            QCOMPARE(LoadImageFile(saved, elsewhere), 0);
            // Only slot 0 is checked, since it is the address present in all four ways; the
            // editor's way never adds slot 1.
            QVERIFY(IsPresent(saved, DATAKIND_ADDRESS, 0));
        }
    }

    // A modified pane whose file another program saved: asked when the window is active again; いいえ
    // keeps the pane (and is not asked again for the same file), はい reads the file, which undo takes back.
    void modifiedPaneOfAChangedFileIsReadAgainOnlyWhenAsked()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string file = t.DataFile(QStringLiteral("a.zvd"));
        {
            MEMORYIMAGE ours;
            PutAddress(ours, 0, kA);
            QCOMPARE(SaveImageFile(ours, file), 0);
        }
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.Files().OpenPathInto(CNUBOView::Left, Q(file));
        {
            // The edit is made while a CPaneChange exists, in a block of its own, so that the
            // change is closed before the file is replaced and undo is used further down.
            const CPaneChange change(*t.view, CNUBOView::Left);
            PutAddress(t.Left(), 1, kB);
            t.Left().bModified = 1;
        }
        QWidget *window = t.view->window();
        window->show();
        window->activateWindow();
        // The question belongs to an active window, so the test waits for that state before it
        // calls ReloadChangedFiles itself.
        QVERIFY(QTest::qWaitForWindowActive(window));
        SaveAsAnotherProgram(file, 5);
        const std::string question = FormatString(5455, {"a.zvd"});
        t.prompter.Script({IDNO});
        t.Files().ReloadChangedFiles();
        // The second call sees the same file as the first. The single text below shows that a No
        // is remembered for that version of the file.
        t.Files().ReloadChangedFiles();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({question}));
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QVERIFY(t.Left().bModified);

        // A further save by the other program is a new version, so the earlier No must not silence
        // the question. Slot 6 tells it from the version with slot 5.
        SaveAsAnotherProgram(file, 6);
        t.prompter.Clear();
        t.prompter.Script({IDYES});
        t.Files().ReloadChangedFiles();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({question}));
        // Slot 6 alone: the file replaces the pane's content, and slots 0 and 1 are not merged
        // into it. Undo has to bring back both slots together with the modified mark.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({6}));
        QVERIFY(!t.Left().bModified);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->RunCommand(ID_EDIT_UNDO);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QVERIFY(t.Left().bModified);
    }

    // Opening a document beside a lock: the question only for a lock of another user, PC or live
    // program; the pane's own lock afterwards unless opened read-only, and none once the pane shows
    // another document.
    void openingALockedDocument_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("answer");
        // The answer 0 belongs to rows in which no question may appear; the empty list of expected
        // texts checks that.
        QTest::addRow("no lock") << "" << 0;
        QTest::addRow("stale lock of this PC") << "stale" << 0;
        QTest::addRow("damaged lock, 開く") << "damaged" << int(IDNO);
        QTest::addRow("other PC, 開く") << "other" << int(IDNO);
        QTest::addRow("other PC, 読み取り専用で開く") << "other" << int(IDYES);
        QTest::addRow("other PC, ｷｬﾝｾﾙ") << "other" << int(IDCANCEL);
    }
    void openingALockedDocument()
    {
        QFETCH(QString, lock);
        QFETCH(int, answer);
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string file = t.DataFile(QStringLiteral("a.zvd"));
        const std::string lockFile = t.DataFile(QStringLiteral(".~lock.a.zvd#"));
        {
            MEMORYIMAGE ours;
            PutAddress(ours, 0, kA);
            QCOMPARE(SaveImageFile(ours, file), 0);
        }
        LockOwner owner = CDocumentLock::Self();
        // The fixed time makes this lock differ from one the program writes for itself, even where
        // user and PC are the same. The comparison of the lock's bytes below depends on that.
        owner.time = "2027-01-03 09:15";
        if (lock == "stale") {
            // A child that has ended and been waited for gives a process number that really
            // existed and is no longer running. The child leaves by _exit, so it doesn't run the
            // exit handlers or flush the buffers it got from the test program.
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit(0);
            ::waitpid(child, nullptr, 0);
            owner.pid = child;
        } else if (lock == "other") {
            owner.host = "pc-2";
        }
        const QByteArray theirs = lock == "damaged" ? QByteArray("user=\x01\n")
                                                    : QByteArray::fromStdString(CDocumentLock::Format(owner));
        if (!lock.isEmpty()) {
            QFile out(Q(lockFile));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(theirs);
        }
        Chooser chooser; // the save dialog is cancelled
        t.Files().SetFileChooser(chooser.Get());
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.prompter.Script({answer});
        t.Files().OpenPathInto(CNUBOView::Left, Q(file));
        std::vector<std::string> asked;
        if (lock == "other")
            asked.push_back(FormatString(5456, {"a.zvd", owner.user, "pc-2", "2027-01-03 09:15"}));
        if (lock == "damaged")
            asked.push_back(FormatString(5460, {"a.zvd"}));
        QCOMPARE(t.prompter.Texts(), asked);
        // Cancel is the only answer that keeps the document out of the pane; opening it beside
        // another's lock is allowed.
        QCOMPARE(t.Left().strPath == file, answer != IDCANCEL);
        // Another's lock, or one that does not read, is never replaced: 開く opens the document unlocked.
        const bool theirsKept = lock == "other" || lock == "damaged";
        // The program takes its own lock in the first two rows only, with no lock or a stale one.
        // For "other" with IDNO the document opens, but theirsKept is true and the lock file must
        // still hold the same bytes.
        const bool oursNow = answer != IDCANCEL && !theirsKept;
        QCOMPARE(Head(Q(lockFile), 4096) == theirs, !oursNow);
        if (oursNow) {
            // The lock is read back through the program's own functions, which shows that a lock
            // it has written is recognised as its own.
            QCOMPARE(CDocumentLock::Classify(CDocumentLock::ReadOwner(file), CDocumentLock::Self()),
                     CDocumentLock::Holder::Self);
        }
        if (answer == IDYES) {
            // Read-only: 上書き保存 asks for another name instead.
            PutAddress(t.Left(), 1, kB);
            t.Left().bModified = 1;
            t.view->RunCommand(ID_FILE_SAVE);
            QCOMPARE(chooser.requests.size(), size_t(1));
            MEMORYIMAGE loaded;
            QCOMPARE(LoadImageFile(loaded, file), 0);
            // Slot 1 exists only in the pane. The document still holding slot 0 alone proves that
            // the save command did not write to a file opened read-only.
            QCOMPARE(PresentSlots(loaded, DATAKIND_ADDRESS), std::vector<int>({0}));
            // The change has served its purpose; with the mark cleared there is nothing to save
            // when NewImage replaces the image below.
            t.Left().bModified = 0;
        }
        // Another document in the pane: this program's lock goes, another's stays.
        t.view->ActivateSide(CNUBOView::Left);
        t.Files().NewImage();
        QCOMPARE(QFileInfo::exists(Q(lockFile)), theirsKept);
    }

    // 名前を付けて保存 onto a document another PC has open, or whose lock does not read, is refused
    // before anything is written, and their lock stays.
    void saveAsOverADocumentSomeoneHasOpenIsRefused_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addRow("another PC's lock") << true;
        QTest::addRow("a lock that does not read") << false;
    }
    void saveAsOverADocumentSomeoneHasOpenIsRefused()
    {
        QFETCH(bool, readable);
        PaneTestEnv t;
        QVERIFY(t.Start());
        const std::string theirs = t.DataFile(QStringLiteral("b.zvd"));
        {
            MEMORYIMAGE image;
            PutAddress(image, 5, kC);
            QCOMPARE(SaveImageFile(image, theirs), 0);
        }
        // Only the PC differs from this program's own identity, and that has to be enough to make
        // it somebody else's lock.
        LockOwner other = CDocumentLock::Self();
        other.host = "pc-2";
        const QByteArray lock = readable ? QByteArray::fromStdString(CDocumentLock::Format(other))
                                         : QByteArray(",tanaka,pc-2,03.01.2027 09:15,;");
        const QString lockFile = Q(t.DataFile(QStringLiteral(".~lock.b.zvd#")));
        {
            QFile out(lockFile);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(lock);
        }
        const QByteArray before = Head(Q(theirs), 1 << 20);
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        PutAddress(t.Left(), 0, kA);
        t.Left().bModified = 1;
        Chooser chooser({Q(theirs)});
        t.Files().SetFileChooser(chooser.Get());
        // The Yes is there for whatever is asked first. The expected list has only 5461, so the
        // question about replacing b.zvd must not appear, although that file exists.
        t.prompter.Script({IDYES});
        t.Files().SaveActiveAs();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({FormatString(5461, {"b.zvd"})}));
        QCOMPARE(Head(Q(theirs), 1 << 20), before);
        QCOMPARE(Head(lockFile, 4096), lock);
        QVERIFY(t.Left().bModified);
    }

    void listsFromTheMenu()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const QString csv = t.env.Path(QStringLiteral("in.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "100-0001,\x93\x8c\x8b\x9e\x93\x73,,,,\x8e\x52\x93\x63,A1-2\r\n,,,,,\x92\x86\x91\xba,\r\n");
        }
        // The first path answers the read command and the second the save command. The proposed
        // name is Address1.xls, but the chosen one ends in .csv, and the text checks below show
        // that the chosen name decides the format.
        Chooser chooser{{csv, t.env.Path(QStringLiteral("out.csv"))}};
        t.commands->Lists().SetFileChooser(chooser.Get());
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->RunCommand(ID_ADDRESS_READ);
        // The second line has one filled field and still becomes an entry, so the two lines fill
        // slots 0 and 1.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QVERIFY(t.Left().bModified);
        t.view->RunCommand(ID_ADDRESS_SAVE);
        QCOMPARE(chooser.requests.size(), size_t(2));
        QCOMPARE(chooser.requests[1].fileName, QStringLiteral("Address1.xls"));
        QFile out(t.env.Path(QStringLiteral("out.csv")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray text = out.readAll();
        // The first field is not written as the ASCII text 100-0001 that was read in, while the
        // second comes back with the same bytes.
        QVERIFY(text.startsWith("\x82\x50\x82\x4f\x82\x4f\x81\x7c\x82\x4f\x82\x4f\x82\x4f\x82\x50,"
                                "\x93\x8c\x8b\x9e\x93\x73,"));
        // Two line ends for two addresses, so the list has no heading line and no empty line at
        // its end.
        QCOMPARE(text.count('\n'), 2);
        QVERIFY(t.prompter.Texts().empty());
    }

    void openDialogShowsTheContents()
    {
        PaneTestEnv t;
        MEMORYIMAGE doc;
        QVERIFY(BuildNameEntry(*GetEntry(doc, DATAKIND_NAME, 0), {kA, "", "", ""}));
        const std::string path = t.DataFile(QStringLiteral("names.zvd"));
        QCOMPARE(SaveImageFile(doc, path), 0);
        COpenFileDialog dialog;
        // The window isn't started in this test: the dialog is made alone and told which path is
        // selected.
        dialog.ShowContents(Q(path));
        QCOMPARE(dialog.ContentsField()->text(), QStringLiteral("名前"));
        QVERIFY(dialog.ContentsField()->isReadOnly());
        // A folder has no contents to name, so the field has to be emptied and must not keep the
        // text of the file selected before.
        dialog.ShowContents(t.env.Path(QStringLiteral("documents")));
        QCOMPARE(dialog.ContentsField()->text(), QString());
    }

    void listSaveDialogWritesTheChosenType_data()
    {
        QTest::addColumn<QString>("typedFirst"); // typed before the type is picked
        QTest::addColumn<int>("type");           // entry of the type box; 0 = left as proposed
        QTest::addColumn<QString>("typedAfter");
        QTest::addColumn<QString>("written");
        // The first bytes of the written file. They show that the format itself changed with the
        // type and not merely the extension.
        QTest::addColumn<QByteArray>("head");
        const QByteArray text(",,,,,\x82\x60,");
        QTest::addRow("xls as proposed") << "" << 0 << ""
                                         << "Address1.xls" << QByteArray("\xD0\xCF\x11\xE0");
        // Entry 3 is picked while Address1.xls is still proposed, so the name in the field has to
        // become Address1.txt.
        QTest::addRow("txt for the proposed name") << "" << 3 << ""
                                                   << "Address1.txt" << text;
        QTest::addRow("csv for a typed name") << "list" << 4 << ""
                                              << "list.csv" << text;
        // Here the type is chosen before the name is typed. The typed name replaces the one with
        // the extension, so the extension has to be added again when the dialog is accepted: book
        // becomes book.xlsx.
        QTest::addRow("xlsx, then a name without extension") << "" << 2 << "book"
                                                             << "book.xlsx" << QByteArray("PK\x03\x04");
    }
    void listSaveDialogWritesTheChosenType()
    {
        QFETCH(QString, typedFirst);
        QFETCH(int, type);
        QFETCH(QString, typedAfter);
        QFETCH(QString, written);
        QFETCH(QByteArray, head);
        PaneTestEnv t;
        QVERIFY(t.Start());
        QVERIFY(QDir().mkpath(t.env.Path(QStringLiteral("documents/Adrsdata"))));
        PutAddress(t.Left(), 0, kA);
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        bool driven = false;
        // The function uses the test's variables by reference. That works because RunCommand does
        // not return before the dialog is closed, so they are still there when the steps run.
        WhenFileDialogShows([&](QFileDialog *dialog) {
            if (!typedFirst.isEmpty())
                TypeName(dialog, typedFirst);
            if (type > 0)
                PickType(dialog, type);
            if (!typedAfter.isEmpty())
                TypeName(dialog, typedAfter);
            PressAccept(dialog);
            driven = true;
        });
        t.view->RunCommand(ID_ADDRESS_SAVE);
        // Without this check a dialog that never appeared would go unnoticed here, since the steps
        // would simply not have run.
        QVERIFY(driven);
        QVERIFY(t.prompter.Texts().empty());
        const QDir folder(t.env.Path(QStringLiteral("documents/Adrsdata")));
        // The whole folder is compared, so a file left under the proposed name beside the chosen
        // one would fail the test as well.
        QCOMPARE(folder.entryList(QDir::Files), QStringList({written}));
        QCOMPARE(Head(folder.filePath(written), static_cast<int>(head.size())), head);
    }

    void dialogsStartInADataFolderMadeForThem_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("folder"); // below the data root
        QTest::addRow("open") << int(ID_FILE_OPEN_PC) << "DATA";
        QTest::addRow("save as") << int(ID_FILE_SAVE_AS) << "DATA";
        QTest::addRow("read addresses") << int(ID_ADDRESS_READ) << "Adrsdata";
        QTest::addRow("save addresses") << int(ID_ADDRESS_SAVE) << "Adrsdata";
    }
    void dialogsStartInADataFolderMadeForThem()
    {
        QFETCH(int, command);
        QFETCH(QString, folder);
        PaneTestEnv t;
        // A first run: nothing below the data root exists yet, the root itself neither.
        const QString root = t.env.Path(QStringLiteral("documents"));
        // This has to stand between making the environment and Start, so that the program meets
        // the missing folders from its very beginning.
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(t.Start());
        PutAddress(t.Left(), 0, kA);
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        QString shown;
        WhenFileDialogShows([&](QFileDialog *dialog) {
            // The folder is noted while the dialog is open, before it is accepted or rejected.
            shown = dialog->directory().absolutePath();
            // The proposed name is saved where the dialog starts.
            if (command == ID_FILE_SAVE_AS)
                PressAccept(dialog);
            else
                dialog->reject();
        });
        t.view->RunCommand(command);
        const QString expected = QDir(root).filePath(folder);
        QCOMPARE(shown, expected);
        // The folder has to exist also after a cancelled dialog: it is made for the dialog to
        // start in, not by the save.
        QVERIFY(QFileInfo(expected).isDir());
        QVERIFY(t.prompter.Texts().empty());
        if (command == ID_FILE_SAVE_AS)
            QVERIFY(QFile::exists(QDir(expected).filePath(QStringLiteral("無題1.zvd"))));
    }

    void saveDialogFollowsTheFileType()
    {
        CSaveFileDialog dialog;
        dialog.setNameFilters(DialogNameFilters(QString::fromStdString(LoadString(232))));
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        field->setText(QStringLiteral("a.b"));
        // The filter list counts from 0 and OnTypeChange from 1, so at(1) and 2 both mean the
        // second type.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        dialog.OnTypeChange(2);
        // Whatever follows the last dot is taken as the extension, known or not: a.b becomes
        // a.xlsx and not a.b.xlsx.
        QCOMPARE(dialog.TypedName(), QStringLiteral("a.xlsx"));
        field->setText(QString());
        dialog.OnTypeChange(4);
        // An empty name is no special case: it gets the extension alone.
        QCOMPARE(dialog.TypedName(), QStringLiteral(".csv"));
        QCOMPARE(dialog.nameFilters().size(), 4);
    }
};

// Makes main with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestFileCommands)
#include "TestFileCommands.moc"
