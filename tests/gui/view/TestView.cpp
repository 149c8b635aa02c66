// The two-pane view: default names, list captions and grey lines, kind buttons, the active pane, the
// layout rule, the Enter key on buttons and the enabling rules of the commands.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppState.h"
#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "controls/CNUBOListBox.h"
#include "controls/CStaticContainer.h"
#include "controls/CStaticPreview.h"
#include "model/CNUBODocument.h"
#include "view/CNUBOView.h"
#include "view/CViewCommands.h"

using namespace nubo;

namespace {

// A file entry whose title is the given code-page-932 text.
void MakeFileEntry(MEMORYIMAGE &image, int slot, const std::string &title = "\x82\xa0")
{
    // The title sits between a two-byte head and a six-byte tail, so the default two-byte title
    // makes a payload of 2 + 2 + 6 = 10 bytes.
    Bytes bytes = {0x01, 0x00};
    bytes.insert(bytes.end(), title.begin(), title.end());
    bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00, 0x0D, 0x0A});
    // The pointer is tested before it is used. QVERIFY leaves by a plain return, which is why
    // these helpers return void; a failure here ends the helper alone, and the calling test runs
    // on with the failure recorded.
    MEMORYENTRY *entry = GetEntry(image, DATAKIND_FILE, slot);
    QVERIFY(entry && SetEntryPayload(*entry, bytes));
}

// Fills some of the seven texts and leaves the rest empty. They are code-page-932 bytes, and
// previewFollowsCaret looks for two of them in Unicode form in the preview, so a change here needs
// the same change there.
void MakeAddressEntry(MEMORYIMAGE &image, int slot)
{
    MEMORYENTRY *entry = GetEntry(image, DATAKIND_ADDRESS, slot);
    QVERIFY(entry && BuildAddressEntry(*entry, {"\x82\x50\x82\x4f\x82\x4f", "\x93\x8c\x8b\x9e", "", "", "",
                                                "\x8e\x52\x93\x63", ""}));
}

// A view on a fresh document in an empty data folder.
struct Fixture {
    // Members are destroyed from the last to the first: the window goes first and takes its child
    // view along, while the document and the state the view was given still exist. The folder goes
    // last.
    QTemporaryDir data;
    AppState state;
    CNUBODocument document;
    QWidget window;
    CNUBOView *view = nullptr;

    // Passing false leaves out OnInitialUpdate, so a test can first put files in the folder or
    // entries in the images and then start the view itself.
    explicit Fixture(bool initialise = true)
    {
        // Default names are looked for below this folder, so it is set before the view exists. The
        // variable belongs to the whole process and outlives the fixture; the next fixture
        // overwrites it with its own folder.
        qputenv("NUBO_DATA_DIR", QFile::encodeName(data.path()));
        QDir(data.path()).mkpath(QStringLiteral("DATA"));
        view = new CNUBOView(state, &window);
        // The window has no layout that would size its child, so the view gets the form size
        // separately.
        window.resize(view->FormSize());
        view->resize(view->FormSize());
        if (initialise)
            view->OnInitialUpdate(document);
    }
    // Builds a path inside the DATA folder; it creates nothing there.
    QString DataFile(const QString &name) const
    {
        return QDir(data.path()).filePath(QStringLiteral("DATA/") + name);
    }
};

} // namespace

// Each test builds its own Fixture, so the tests share only what belongs to the process: the data
// folder variable and the clipboard.
class TestView : public QObject {
    Q_OBJECT
private slots:
    void defaultNamesInEmptyFolder();
    void defaultNamesSkipExistingFiles();
    void captionsShowMarkAndSlotNumber();
    void linesPastUsableCountAreGrey();
    void kindButtonsSwitchPanesAndGlyphButton();
    void previewFollowsCaret();
    void focusMakesPaneActive();
    void layoutRuleAbove373Pixels();
    void enterPressesFocusedButton();
    void buttonsWaitForTheirHandlers();
    void aCommandIsRegisteredOnce();
    // Qt Test finds this slot by its "_data" ending and calls it to fill the table for
    // enablingRules; it does not run as a test of its own.
    void enablingRules_data();
    void enablingRules();
    void pasteNeedsKindOnClipboard();
    void selectAllNeedsPresentEntry();
};

void TestView::defaultNamesInEmptyFolder()
{
    Fixture f;
    // Neither name exists on disk, so a search of the folder alone would give both panes number 1.
    // The right pane has to be searched from the number after the left one's.
    QVERIFY(f.document.m_imageLeft.strPath.ends_with("DATA/無題1.zvd"));
    QVERIFY(f.document.m_imageRight.strPath.ends_with("DATA/無題2.zvd"));
    QVERIFY(f.document.m_imageLeft.bUntitled);
    QVERIFY(f.document.m_imageRight.bUntitled);
    QCOMPARE(f.view->AddressBox(CNUBOView::Left)->text(),
             QString::fromStdString(f.document.m_imageLeft.strPath));
    QCOMPARE(f.view->AddressBox(CNUBOView::Right)->text(),
             QString::fromStdString(f.document.m_imageRight.strPath));
    QVERIFY(f.view->HasInitialUpdate());
}

void TestView::defaultNamesSkipExistingFiles()
{
    Fixture f(false);
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(f.DataFile(QStringLiteral("無題1.zvd"))).open(QIODevice::WriteOnly);
    QDir().mkpath(f.DataFile(QStringLiteral("無題3.zvd"))); // a folder of that name counts too
    std::string path;
    // The return value is the next number to try, not the one used: from 1, number 1 is taken and
    // 2 is free, so the path gets 2 and the result is 3.
    QCOMPARE(f.view->MakeDefaultDocumentName(path, 1), 3);
    QVERIFY(path.ends_with("/DATA/無題2.zvd"));
    // Passing the former result on continues the search: 3 is taken by the folder, 4 is free, and
    // the result is 5.
    QCOMPARE(f.view->MakeDefaultDocumentName(path, 3), 5);
    QVERIFY(path.ends_with("/DATA/無題4.zvd"));
}

void TestView::captionsShowMarkAndSlotNumber()
{
    Fixture f(false);
    // The entries are in place before OnInitialUpdate, so the first filling of the list already
    // shows them.
    MakeFileEntry(f.document.m_imageLeft, 0, "\x82\xa0\x82\xa2"); // あい
    MakeFileEntry(f.document.m_imageLeft, 99);
    f.view->OnInitialUpdate(f.document);
    CNUBOListBox *list = f.view->List(CNUBOView::Left);
    QCOMPARE(list->count(), 100);
    // A caption is a mark ('*' for a present entry, a blank for an empty slot), the slot number
    // counted from 1 in two digits, a blank and the title. Only the last two digits are shown, so
    // row 99, the hundredth slot, reads "00".
    QCOMPARE(list->item(0)->text(), QStringLiteral("*01 あい"));
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral(" 02 ")));
    QVERIFY(list->item(99)->text().startsWith(QStringLiteral("*00 ")));
    // The item data carries the text colour: 1 is normal and 0 is grey. Here an empty slot is grey
    // even though no usable count was set by the test.
    QCOMPARE(list->ItemData(0), 1);
    QCOMPARE(list->ItemData(1), 0);

    // Forty name slots, twenty glyph slots.
    f.view->SelectKind(DATAKIND_NAME);
    // The same list widget is refilled for the new kind, so the pointer taken above stays good.
    QCOMPARE(list->count(), 40);
    f.view->SelectKind(DATAKIND_GLYPH);
    QCOMPARE(list->count(), 20);
    QCOMPARE(list->item(19)->text(), QStringLiteral(" 20 "));
}

void TestView::linesPastUsableCountAreGrey()
{
    Fixture f(false);
    // Every slot of both panes is filled, so an empty slot cannot be the cause of a grey line
    // below.
    for (int i = 0; i < 100; ++i) {
        MakeFileEntry(f.document.m_imageLeft, i);
        MakeFileEntry(f.document.m_imageRight, i);
    }
    f.view->OnInitialUpdate(f.document);
    // The count takes effect when a list is filled, so both lists are filled again after it is
    // set.
    f.state.m_nUsableCount[DATAKIND_FILE] = 30;
    f.view->FillLeftList(-1);
    f.view->FillRightList(-1);
    CNUBOListBox *left = f.view->List(CNUBOView::Left);
    CNUBOListBox *right = f.view->List(CNUBOView::Right);
    QCOMPARE(left->ItemData(0), 1);
    // With 30 usable slots, row 29 is the last normal line and row 30 the first grey one, though
    // both hold an entry.
    QCOMPARE(left->ItemData(29), 1);
    QCOMPARE(left->ItemData(30), 0);
    QCOMPARE(left->ItemData(99), 0);
    // The right pane shows what the printer holds: every present entry in normal text.
    QCOMPARE(right->ItemData(99), 1);
}

void TestView::kindButtonsSwitchPanesAndGlyphButton()
{
    Fixture f;
    // isVisible() is true only when the parents are shown as well, so without this the glyph
    // button would count as hidden for every kind.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QWidget *glyphEdit = f.view->Control(IDC_GLYPH_EDIT);
    QVERIFY(!glyphEdit->isVisible());
    QVERIFY(f.view->Button(IDC_KIND_FILE)->isChecked());

    QTest::mouseClick(f.view->Button(IDC_KIND_GLYPH), Qt::LeftButton);
    // The kind is held in the view and in the shared state; a click must change both.
    QCOMPARE(f.view->CurrentKind(), int(DATAKIND_GLYPH));
    QCOMPARE(f.state.m_nKind, DATAKIND_GLYPH);
    QVERIFY(glyphEdit->isVisible());
    // The expected heights are built from the measured line height and scroll bar height, as both
    // depend on font and style. With h = 16 and s = 15, glyphs give 16 + 96 + 15 + 2 = 129, names
    // 5 * 16 + 17 = 97 and addresses 10 * 16 + 17 = 177.
    const int h = f.view->Preview(CNUBOView::Left)->GetLineHeight();
    const int s = CStaticContainer::ScrollBarHeight();
    QCOMPARE(f.view->Preview(CNUBOView::Left)->height(), h + 96 + s + 2);
    QCOMPARE(f.view->Preview(CNUBOView::Right)->height(), h + 96 + s + 2);

    QTest::mouseClick(f.view->Button(IDC_KIND_NAME), Qt::LeftButton);
    QCOMPARE(f.view->CurrentKind(), int(DATAKIND_NAME));
    QVERIFY(!glyphEdit->isVisible());
    // The four kind buttons exclude each other: checking one must release the other three, not
    // just the one pressed before.
    QVERIFY(f.view->Button(IDC_KIND_NAME)->isChecked());
    QVERIFY(!f.view->Button(IDC_KIND_FILE)->isChecked());
    QVERIFY(!f.view->Button(IDC_KIND_ADDRESS)->isChecked());
    QVERIFY(!f.view->Button(IDC_KIND_GLYPH)->isChecked());
    QCOMPARE(f.view->Preview(CNUBOView::Left)->height(), 5 * h + s + 2);

    QTest::mouseClick(f.view->Button(IDC_KIND_ADDRESS), Qt::LeftButton);
    QCOMPARE(f.view->Preview(CNUBOView::Left)->height(), 10 * h + s + 2);
    QVERIFY(!glyphEdit->isVisible());
}

void TestView::previewFollowsCaret()
{
    Fixture f(false);
    MakeAddressEntry(f.document.m_imageLeft, 2);
    f.view->OnInitialUpdate(f.document);
    f.view->SelectKind(DATAKIND_ADDRESS);
    CNUBOListBox *list = f.view->List(CNUBOView::Left);
    // The preview must be blank before the caret moves; otherwise the texts found afterwards would
    // not prove that the move brought them. No lines and lines of blanks both count as blank.
    QVERIFY(f.view->Preview(CNUBOView::Left)->Lines().isEmpty() ||
            f.view->Preview(CNUBOView::Left)->Lines().join(QString()).trimmed().isEmpty());
    // Moving the caret from code is enough, with no click or focus. The preview is read straight
    // afterwards without running the event loop, so it has to be updated within this call.
    list->setCurrentRow(2);
    const QString shown = f.view->Preview(CNUBOView::Left)->Lines().join(QLatin1Char('\n'));
    QVERIFY2(shown.contains(QStringLiteral("東京")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("山田")));
}

void TestView::focusMakesPaneActive()
{
    Fixture f;
    f.window.show();
    // Waits for an active window, not merely an exposed one, because a widget gets keyboard focus
    // only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCOMPARE(f.view->ActiveSide(), CNUBOView::Left);

    // Clicking into the right address box activates the right pane as the right list would.
    f.view->AddressBox(CNUBOView::Right)->setFocus();
    // Focus may arrive through the event loop, so the side is polled. The checks after it need no
    // polling, since list and address box change together with the side.
    QTRY_COMPARE(f.view->ActiveSide(), CNUBOView::Right);
    QVERIFY(f.view->List(CNUBOView::Right)->IsActive());
    QVERIFY(f.view->AddressBox(CNUBOView::Right)->IsActive());
    QVERIFY(!f.view->List(CNUBOView::Left)->IsActive());

    f.view->List(CNUBOView::Left)->setFocus();
    QTRY_COMPARE(f.view->ActiveSide(), CNUBOView::Left);
    QVERIFY(!f.view->AddressBox(CNUBOView::Right)->IsActive());

    // Only the active list keeps a selection.
    f.view->List(CNUBOView::Left)->item(4)->setSelected(true);
    // Row 4 was selected while the left list was active; moving the focus away must clear that
    // selection.
    f.view->List(CNUBOView::Right)->setFocus();
    QTRY_COMPARE(f.view->ActiveSide(), CNUBOView::Right);
    QVERIFY(f.view->List(CNUBOView::Left)->SelectedRows().isEmpty());
}

void TestView::layoutRuleAbove373Pixels()
{
    Fixture f;
    // Without a parent the view is a window of its own and can be given an exact size. It also no
    // longer belongs to the fixture's window, hence the delete at the end.
    f.view->setParent(nullptr);
    // Scroll bars would take room from the viewport, and the rule is tested to the pixel against
    // the viewport's width.
    f.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int ids[] = {IDC_ADDRESS_LEFT,   IDC_TRANSFER,       IDC_COPY,          IDC_PASTE,
                       IDC_OPEN_RIGHT,     IDC_READ_PRINTER,   IDC_ADDRESS_RIGHT, IDC_LABEL_RIGHT,
                       IDC_CONTAINER_LEFT, IDC_CONTAINER_RIGHT};
    // 373 is the widest viewport that still keeps the template positions; one pixel more, below,
    // brings LayoutRect into force.
    f.view->resize(373, 500);
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view));
    QCOMPARE(f.view->viewport()->width(), 373);
    for (int id : ids)
        QCOMPARE(f.view->ControlRect(id).topLeft(), f.view->TemplateRect(id).topLeft());
    QCOMPARE(f.view->ControlRect(IDC_CONTAINER_LEFT), f.view->TemplateRect(IDC_CONTAINER_LEFT));

    f.view->resize(374, 500);
    QApplication::processEvents();
    QCOMPARE(f.view->viewport()->width(), 374);
    // The height is measured rather than assumed to be 500, because LayoutRect has to be given
    // what the view itself works with.
    const int h = f.view->viewport()->height();
    for (int id : ids)
        QCOMPARE(f.view->ControlRect(id), CNUBOView::LayoutRect(id, 374, h));
    // Halves round toward zero; the containers end 29 pixels above the bottom.
    QCOMPARE(CNUBOView::LayoutRect(IDC_TRANSFER, 374, h), QRect(235, 86, 48, 48));
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the edge. For a
    // height of 500 the container's edge is 500 - 29 = 471, and bottom() itself is 470.
    QCOMPARE(CNUBOView::LayoutRect(IDC_ADDRESS_RIGHT, 375, h).right() + 1, 345);
    QCOMPARE(CNUBOView::LayoutRect(IDC_CONTAINER_RIGHT, 374, 500).bottom() + 1, 471);
    // Lists and previews follow their containers.
    const QRect container = f.view->ControlRect(IDC_CONTAINER_RIGHT);
    // The list begins at the container's top and the preview ends at its bottom. Both sides of
    // each comparison are inclusive pixels, so nothing is added here.
    QCOMPARE(f.view->List(CNUBOView::Right)->geometry().top(), container.top());
    QCOMPARE(f.view->Preview(CNUBOView::Right)->geometry().bottom(), container.bottom());
    delete f.view;
}

void TestView::enterPressesFocusedButton()
{
    Fixture f;
    int transfers = 0;
    // Registered before the focus is set: a button without a handler is disabled, as
    // buttonsWaitForTheirHandlers shows for the copy button, and a disabled button takes no focus.
    f.view->Register({.id = IDC_TRANSFER, .action = [&transfers]() { ++transfers; }});
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    CNUBOButton *transfer = f.view->Button(IDC_TRANSFER);
    transfer->setFocus();
    QTRY_VERIFY(transfer->hasFocus());
    // Key_Return is the main key and Key_Enter the one on the keypad; each must press the button
    // exactly once.
    QTest::keyClick(transfer, Qt::Key_Return);
    QCOMPARE(transfers, 1);
    QTest::keyClick(transfer, Qt::Key_Enter);
    QCOMPARE(transfers, 2);
}

void TestView::buttonsWaitForTheirHandlers()
{
    Fixture f;
    QVERIFY(!f.view->Button(IDC_COPY)->isEnabled());
    f.view->Register({.id = IDC_COPY, .action = []() {}});
    QVERIFY(f.view->Button(IDC_COPY)->isEnabled());
    // The kind buttons work from the start, with nothing registered for them by the test.
    QVERIFY(f.view->Button(IDC_KIND_FILE)->isEnabled());
}

// A command registered twice would do whatever was registered last: the second registration is
// refused and named, in the view's list and in the frame's table.
void TestView::aCommandIsRegisteredOnce()
{
    Fixture f;
    int first = 0;
    QVERIFY(f.view->Register({.id = IDC_COPY, .action = [&first]() { ++first; }}));
    // Should the refused action ever replace the first one, RunCommand below would run into its
    // QFAIL.
    QVERIFY(!f.view->Register({.id = IDC_COPY, .action = []() { QFAIL("the second registration ran"); }}));
    f.view->RunCommand(IDC_COPY);
    QCOMPARE(first, 1);
    QCOMPARE(f.view->DuplicateIds(), std::vector<int>{IDC_COPY});

    CCommandTable table(&f.window);
    QAction *copy =
        table.Add({.id = ID_EDIT_COPY, .textId = IDS_MENU_EDIT_COPY, .action = [&first]() { ++first; }});
    QVERIFY(copy);
    // A second row for the id makes no second menu item and leaves the first action in place.
    QVERIFY(!table.Add(
        {.id = ID_EDIT_COPY, .textId = IDS_MENU_EDIT_CUT, .action = []() { QFAIL("the second row ran"); }}));
    // SetHandler does not replace a handler that is already there either; it keeps the first and
    // notes the id again.
    table.SetHandler(ID_EDIT_COPY, []() { QFAIL("the second handler ran"); });
    QVERIFY(table.Execute(ID_EDIT_COPY));
    // The counter is shared by both halves of the test: 1 from the view's command, 2 after the
    // table's.
    QCOMPARE(first, 2);
    QCOMPARE(table.Action(ID_EDIT_COPY), copy);
    QCOMPARE(copy->text(), QStringLiteral("ｺﾋﾟｰ(&O)"));
    // The id is listed once for each refusal: one for the second Add and one for SetHandler.
    QCOMPARE(table.DuplicateIds(), (std::vector<int>{ID_EDIT_COPY, ID_EDIT_COPY}));
    // A handler taken away may be given again.
    table.SetHandler(ID_EDIT_COPY, nullptr);
    // Clearing the handler first makes this a fresh registration, so the list of duplicates stays
    // at two.
    table.SetHandler(ID_EDIT_COPY, []() {});
    QCOMPARE(table.DuplicateIds().size(), size_t(2));
}

// Each row: the pane state, then the command and whether it is enabled.
void TestView::enablingRules_data()
{
    // The values of each row must follow the order of these columns. Kinds run 0 file, 1 address,
    // 2 name, 3 glyph.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("rightActive");
    QTest::addColumn<bool>("rightIsPrinter");
    QTest::addColumn<bool>("presentEntry");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("enabled");

    // The ids are cast to int because Qt Test requires the type of each value to match its column.
    QTest::newRow("new always") << 0 << false << false << false << false << int(ID_FILE_NEW_NUBO) << true;
    QTest::newRow("open always") << 0 << true << true << false << false << int(ID_FILE_OPEN_PC) << true;
    QTest::newRow("read printer, left")
        << 0 << false << false << false << false << int(ID_FILE_OPEN_PRINTER) << false;
    // Reading asks only for the active right pane, which need not show the printer yet:
    // rightIsPrinter is false here.
    QTest::newRow("read printer, right")
        << 0 << true << false << false << false << int(ID_FILE_OPEN_PRINTER) << true;
    QTest::newRow("save, left") << 0 << false << false << false << false << int(ID_FILE_SAVE) << true;
    QTest::newRow("save, printer") << 0 << true << true << false << false << int(ID_FILE_SAVE) << false;
    QTest::newRow("save as, right file")
        << 0 << true << false << false << false << int(ID_FILE_SAVE_AS) << true;
    // These three refresh rows separate the two conditions: right pane active without the printer,
    // both together, and the printer there while the left pane is active. Only both together
    // enable it.
    QTest::newRow("refresh, right file")
        << 0 << true << false << false << false << int(ID_VIEW_REFRESH) << false;
    QTest::newRow("refresh, printer") << 0 << true << true << false << false << int(ID_VIEW_REFRESH) << true;
    QTest::newRow("refresh, left") << 0 << false << true << false << false << int(ID_VIEW_REFRESH) << false;
    QTest::newRow("delete, nothing selected")
        << 0 << false << false << true << false << int(ID_EDIT_DELETE) << false;
    // Delete goes by the selection alone: it is on with a selection and no entry, and off in the
    // row before with an entry and no selection.
    QTest::newRow("delete, selection") << 0 << false << false << false << true << int(ID_EDIT_DELETE) << true;
    QTest::newRow("copy, selection") << 0 << true << true << false << true << int(ID_EDIT_COPY) << true;
    QTest::newRow("cut, nothing") << 0 << true << true << true << false << int(ID_EDIT_CUT) << false;
    QTest::newRow("select all, empty")
        << 0 << false << false << false << false << int(ID_EDIT_SELECT_ALL) << false;
    QTest::newRow("select all, entry")
        << 0 << false << false << true << false << int(ID_EDIT_SELECT_ALL) << true;
    QTest::newRow("transfer all, entry")
        << 0 << false << false << true << false << int(ID_EDIT_TRANSFER_ALL) << true;
    QTest::newRow("transfer all, empty")
        << 0 << false << false << false << false << int(ID_EDIT_TRANSFER_ALL) << false;
    QTest::newRow("address read, file kind")
        << 0 << false << false << true << false << int(ID_ADDRESS_READ) << false;
    QTest::newRow("address read") << 1 << false << false << false << false << int(ID_ADDRESS_READ) << true;
    // Reading addresses from a file needs the address kind and an active pane that is not the
    // printer's.
    QTest::newRow("address read, printer")
        << 1 << true << true << false << false << int(ID_ADDRESS_READ) << false;
    QTest::newRow("address save, empty")
        << 1 << false << false << false << false << int(ID_ADDRESS_SAVE) << false;
    QTest::newRow("address save") << 1 << false << false << true << false << int(ID_ADDRESS_SAVE) << true;
    QTest::newRow("name read, address kind")
        << 1 << false << false << false << false << int(ID_NAME_READ) << false;
    QTest::newRow("name read") << 2 << false << false << false << false << int(ID_NAME_READ) << true;
    QTest::newRow("name save") << 2 << true << false << true << false << int(ID_NAME_SAVE) << true;
    QTest::newRow("glyph editor, glyphs")
        << 3 << false << false << false << false << int(IDC_GLYPH_EDIT) << true;
    QTest::newRow("glyph editor, files")
        << 0 << false << false << false << false << int(IDC_GLYPH_EDIT) << false;
    // The buttons' own ids are on with neither an entry nor a selection, unlike the menu's cut,
    // which needs a selection.
    QTest::newRow("transfer button") << 0 << false << false << false << false << int(IDC_TRANSFER) << true;
    QTest::newRow("copy button") << 0 << false << false << false << false << int(IDC_COPY) << true;
    QTest::newRow("printer button") << 0 << false << false << false << false << int(IDC_READ_PRINTER) << true;
}

void TestView::enablingRules()
{
    QFETCH(int, kind);
    QFETCH(bool, rightActive);
    QFETCH(bool, rightIsPrinter);
    QFETCH(bool, presentEntry);
    QFETCH(bool, selection);
    QFETCH(int, command);
    QFETCH(bool, enabled);

    Fixture f;
    // The pointer is not kept: the object is created for the commands it brings to the view, which
    // is asked about them below.
    new CViewCommands(*f.view, f.state, nullptr, nullptr);
    f.state.m_strModelFile = "VX520.zvd";
    const CNUBOView::Side side = rightActive ? CNUBOView::Right : CNUBOView::Left;
    if (presentEntry) {
        // The entry goes to slot 5 while the selection below takes row 3, so a selected row does
        // not imply a present entry. Kinds without a branch of their own get a file entry; the row
        // for kind 3 asks for none.
        MEMORYIMAGE *image = f.view->Image(side);
        if (kind == DATAKIND_ADDRESS)
            MakeAddressEntry(*image, 5);
        else if (kind == DATAKIND_NAME)
            QVERIFY(BuildNameEntry(*GetEntry(*image, DATAKIND_NAME, 5), {"\x8e\x52", "", "", ""}));
        else
            MakeFileEntry(*image, 5);
    }
    // The selection comes last because changing the kind refills the lists and changing the active
    // pane clears the other list's selection.
    f.view->SetRightIsPrinter(rightIsPrinter);
    f.view->SelectKind(kind);
    f.view->ActivateSide(side);
    if (selection)
        f.view->List(side)->item(3)->setSelected(true);
    QCOMPARE(f.view->IsCommandEnabled(command), enabled);
}

void TestView::pasteNeedsKindOnClipboard()
{
    Fixture f;
    new CViewCommands(*f.view, f.state, nullptr, nullptr);
    // The clipboard is not part of the fixture and may still hold something from elsewhere, so the
    // test starts by emptying it.
    QApplication::clipboard()->clear();
    QVERIFY(!f.view->IsCommandEnabled(ID_EDIT_PASTE));
    auto *data = new QMimeData;
    // The format name tells the kind of the data. Four zero bytes are enough as content, since the
    // command becomes enabled with them once the kind matches.
    data->setData(QStringLiteral("application/x-nubo-0x201"), QByteArray(4, '\0'));
    // The clipboard takes over the data object, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    QVERIFY(!f.view->IsCommandEnabled(ID_EDIT_PASTE)); // address data while files are shown
    f.view->SelectKind(DATAKIND_ADDRESS);
    QVERIFY(f.view->IsCommandEnabled(ID_EDIT_PASTE));
    // A pane without an address takes no paste.
    f.document.m_imageLeft.strPath.clear();
    // The kind still matches the clipboard here, so the cleared path alone turns the command off.
    QVERIFY(!f.view->IsCommandEnabled(ID_EDIT_PASTE));
    QApplication::clipboard()->clear();
}

void TestView::selectAllNeedsPresentEntry()
{
    Fixture f;
    CNUBOListBox *left = f.view->List(CNUBOView::Left);
    f.view->SelectAll();
    QVERIFY(left->SelectedRows().isEmpty());
    // The entry is written straight into the image, past the view, so the list has to be filled
    // again before SelectAll.
    MakeFileEntry(f.document.m_imageLeft, 7);
    f.view->FillLeftList(-1);
    f.view->SelectAll();
    // One present entry is enough to allow the command, which then takes all 100 rows and not just
    // row 7.
    QCOMPARE(left->SelectedRows().size(), 100); // empty slots included
}

QTEST_MAIN(TestView)
#include "TestView.moc"
