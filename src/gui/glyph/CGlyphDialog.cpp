/*
 * Runs the glyph editing window: it builds the controls, keeps canvas, size list and scroll bar on
 * the same size, and turns the edited state into an entry. The entry and the models have to be set
 * before the first show, because InitDialog then fills the boxes and the canvas from them once.
 * After that ShowSelectedSize carries the selected glyph to the canvas, and OnCanvasChanged
 * carries edits back into m_state, which the size list draws from. OnSave and accept rebuild
 * m_entry from m_state first; done remembers the model and signs off from the host.
 */
#include "CGlyphDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "CGlyphCharacterDrawer.h"
#include "CGlyphDialogCommands.h"
#include "CGlyphEditCtrl.h"
#include "CGlyphListBox.h"
#include "CInputHiraDialog.h"
#include "IGlyphEditorHost.h"
#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/Profile.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/FormMetrics.h"
#include "glyph/CharacterFont.h"
#include "glyph/MonoBitmap.h"
#include "glyph/MonoStretch.h"

namespace nubo {

namespace {

constexpr int kResourceId = 131;
// The model box's first item, offering every size.
constexpr int kAllSizesItemMask = kAllGlyphSizesMask;

// Template rectangles in dialog units (before the toolbar moves everything right).
constexpr QRect kModelLabelRect(7, 9, 16, 8);
constexpr QRect kModelComboRect(26, 7, 48, 144);
constexpr QRect kListRect(212, 25, 38, 216);
constexpr QRect kBackRect(67, 254, 50, 14);
constexpr QRect kNextRect(133, 254, 50, 14);
constexpr QRect kCanvasRect(7, 25, 199, 216);
constexpr QRect kScrollRect(250, 25, 10, 216);
constexpr QSize kTemplateSize(267, 275);
// The smallest first client area: enough for the 288-pixel canvas.
constexpr QSize kFirstClientSize(442, 389);
// The layout rule's canvas left edge assumes a toolbar this wide.
constexpr int kDesignToolBarWidth = 25;

// Right and bottom are exclusive here, while QRect's two-point constructor includes both corners,
// hence the - 1: Edges(35, 38, 335, 338) is 300 by 300.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The default reading asker. No value means cancelled, which OnNext tells apart from a reading
// that was confirmed empty.
std::optional<std::string> AskReadingDialog(QWidget *parent, const std::string &current)
{
    CInputHiraDialog dialog(parent);
    dialog.SetReading(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Reading();
}

} // namespace

CGlyphDialog::CGlyphDialog(IGlyphEditorHost *host, QWidget *parent)
    : QDialog(parent), m_pHost(host), m_askReading(AskReadingDialog)
{
    CCommandTable::SetId(this, kResourceId);
    setWindowTitle(TableText(IDS_GLYPH_EDITOR_TITLE));
    setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text
    setSizeGripEnabled(false);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Modal to the window that opened it, not to the whole program, so that the help window opened
    // from its menus can be read and used while the editor stays open.
    setWindowModality(Qt::WindowModal);

    m_pCommands = new CCommandTable(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pMenuBar = new QMenuBar(this);
    layout->setMenuBar(m_pMenuBar);
    m_pClient = new QWidget(this);
    m_pClient->installEventFilter(this);
    layout->addWidget(m_pClient, 1);

    // The order counts: CreateControls measures dialog units with the font set above and shifts
    // the controls by the toolbar's width, so both must be there before it runs.
    m_pCommandSet = std::make_unique<CGlyphDialogCommands>(*this, *m_pCommands, host);
    m_pCommandSet->Add();
    m_pCommandSet->CreateMenus(*m_pMenuBar, this);
    m_pToolBar = m_pCommandSet->CreateToolBar(m_pClient);
    CreateControls();
}

CGlyphDialog::~CGlyphDialog()
{
    // Covers a dialog destroyed while still registered, so the host is not left with a pointer to
    // a command table that dies with its parent. After done() this does nothing, because the flag
    // is already cleared.
    Unregister();
}

// ---- construction ----

void CGlyphDialog::CreateControls()
{
    const FormMetrics dlu(font());
    const int dx = m_pToolBar->sizeHint().width();
    // Turns a template rectangle in dialog units into pixels, then moves it right by the toolbar's
    // width, which is already in pixels.
    const auto place = [&dlu, dx](QWidget *w, const QRect &r) {
        w->setGeometry(dlu.MapRect(r.x(), r.y(), r.width(), r.height()).translated(dx, 0));
    };

    m_pEtched = new QFrame(m_pClient);
    m_pEtched->setFrameShape(QFrame::VLine);
    m_pEtched->setFrameShadow(QFrame::Sunken);

    m_pModelLabel = new QLabel(TableText(IDS_GLYPH_MODEL_LABEL), m_pClient);
    place(m_pModelLabel, kModelLabelRect);
    m_pModelLabel->adjustSize();
    m_pModelCombo = new QComboBox(m_pClient);
    CCommandTable::SetId(m_pModelCombo, IDC_GLYPH_MODEL);
    m_pModelCombo->setAccessibleName(TableText(IDS_GLYPH_MODEL));
    m_pModelLabel->setBuddy(m_pModelCombo);
    // The template's height of 144 is not used. The final height is the box's own size hint, and
    // the width is the larger of template and hint.
    const QRect combo = dlu.MapRect(kModelComboRect.x(), kModelComboRect.y(), kModelComboRect.width(), 12);
    m_pModelCombo->setGeometry(combo.translated(dx, 0).adjusted(0, 0, 0, 0));
    m_pModelCombo->resize(std::max(combo.width(), m_pModelCombo->sizeHint().width()),
                          m_pModelCombo->sizeHint().height());
    // activated comes only from the user's choice, not from setCurrentIndex, so InitDialog has to
    // call FillSizeList itself after it has selected the remembered model.
    connect(m_pModelCombo, &QComboBox::activated, this, [this]() { FillSizeList(); });

    m_pCanvas = new CGlyphEditCtrl(m_pClient);
    place(m_pCanvas, kCanvasRect);
    connect(m_pCanvas, &CGlyphEditCtrl::glyphChanged, this, &CGlyphDialog::OnCanvasChanged);

    m_pList = new CGlyphListBox(m_pClient);
    // The list reads the glyphs of m_state through this pointer, so after a glyph changes there a
    // repaint of the list is enough to show it.
    m_pList->SetGlyphs(&m_state.Glyphs());
    place(m_pList, kListRect);
    m_pCharacters = std::make_unique<CGlyphCharacterDrawer>(*m_pCanvas, *m_pList, m_state);

    m_pScroll = new QScrollBar(Qt::Vertical, m_pClient);
    CCommandTable::SetId(m_pScroll, IDC_GLYPH_SCROLL);
    m_pScroll->setAccessibleName(TableText(IDS_GLYPH_SIZE_SCROLL));
    m_pScroll->setSingleStep(1);
    place(m_pScroll, kScrollRect);
    m_pScroll->hide();
    connect(m_pScroll, &QScrollBar::actionTriggered, this, &CGlyphDialog::OnScrollAction);
    connect(m_pScroll, &QScrollBar::valueChanged, this, [this](int value) { m_pList->SetTopIndex(value); });

    m_pBack = new QPushButton(TableText(IDS_GLYPH_BACK), m_pClient);
    CCommandTable::SetId(m_pBack, IDC_GLYPH_BACK);
    m_pBack->setAutoDefault(true);
    place(m_pBack, kBackRect);
    connect(m_pBack, &QPushButton::clicked, this, &CGlyphDialog::OnBack);
    m_pNext = new QPushButton(TableText(IDS_GLYPH_NEXT), m_pClient);
    CCommandTable::SetId(m_pNext, IDC_GLYPH_NEXT);
    m_pNext->setAutoDefault(true);
    place(m_pNext, kNextRect);
    connect(m_pNext, &QPushButton::clicked, this, &CGlyphDialog::OnNext);

    setTabOrder(m_pModelCombo, m_pCanvas);
    setTabOrder(m_pCanvas, m_pBack);
    setTabOrder(m_pBack, m_pNext);

    // The first size: the template's area and the toolbar, and at least room for the 288 canvas.
    const QSize client(std::max(dx + dlu.MapX(kTemplateSize.width()), kFirstClientSize.width()),
                       std::max(dlu.MapY(kTemplateSize.height()), kFirstClientSize.height()));
    m_pClient->resize(client);
    resize(client.width(), client.height() + m_pMenuBar->sizeHint().height());
    // Called directly because a hidden widget gets its resize event only when it is about to be
    // shown.
    LayoutControls(client.width(), client.height());
}

// ---- opening ----

void CGlyphDialog::LoadGlyphEntry(const MEMORYENTRY &entry)
{
    // When the copy fails m_entry is cleared, but the state is still loaded from the caller's
    // entry.
    if (!CopyEntry(m_entry, entry))
        ClearEntry(m_entry);
    m_state.Load(entry);
    m_pCharacters->Forget();
}

void CGlyphDialog::showEvent(QShowEvent *event)
{
    // Show events can come again, for instance after hiding. Without the flag a later one would
    // refill the boxes, go back to the first size and register again.
    if (!m_bInitialised) {
        m_bInitialised = true;
        InitDialog();
    }
    QDialog::showEvent(event);
}

// The model box is filled first because FillSizeList reads its mask from the chosen item. The host
// gets the command table only here, so an editor that is never shown never registers.
void CGlyphDialog::InitDialog()
{
    FillModelCombo();
    m_pCommandSet->SelectTool(ID_GLYPH_TOOL_PENCIL);
    FillSizeList();
    m_pBack->setEnabled(false);
    if (m_pHost) {
        m_pHost->SetGlyphDialog(m_pCommands);
        m_bRegistered = true;
    }
    m_pCommands->UpdateAll();
}

void CGlyphDialog::FillModelCombo()
{
    m_pModelCombo->clear();
    m_pModelCombo->addItem(TableText(IDS_GLYPH_ALL_SIZES_ITEM), kAllSizesItemMask);
    for (const ORBELMODELINFO &model : m_models)
        m_pModelCombo->addItem(QString::fromStdString(model.strModelName), int(model.nGlyphSizes));
    const auto profile = OpenProfile();
    const QString remembered = profile->value(QStringLiteral("Glyph/SelectPrinter")).toString();
    // The lookup goes by the text that done() stored and ignores case. When nothing is stored, or
    // the model is no longer offered, item 0 with all sizes is chosen.
    const int found = remembered.isEmpty() ? -1 : m_pModelCombo->findText(remembered, Qt::MatchFixedString);
    m_pModelCombo->setCurrentIndex(found >= 0 ? found : 0);
    m_pModelCombo->resize(std::max(m_pModelCombo->width(), m_pModelCombo->sizeHint().width()),
                          m_pModelCombo->height());
}

// ---- sizes ----

void CGlyphDialog::FillSizeList()
{
    int mask = m_pModelCombo->currentData().toInt();
    // A model that offers none of the standard sizes could not be edited at all: it offers all.
    if ((mask & kAllGlyphSizesMask) == 0)
        mask = kAllGlyphSizesMask;
    m_pList->clear();
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        // Bit i offers size index i, so rows and indexes can differ: mask 5 (binary 101) puts
        // index 0 in row 0 and index 2 in row 1. Use GlyphIndexAt to get from a row to an index of
        // m_state.
        if (mask & (1 << i))
            m_pList->AddGlyph(i);
    }
    m_pList->setCurrentRow(0);
    UpdateScrollBar();
    ShowSelectedSize();
}

// Has to follow every change of the current row made in this class, since it alone brings canvas,
// back button, scroll bar and trace in line with the new row.
void CGlyphDialog::ShowSelectedSize()
{
    int row = m_pList->currentRow();
    if (row < 0 && m_pList->count() > 0) {
        row = 0;
        m_pList->setCurrentRow(0);
    }
    m_pBack->setEnabled(row > 0);
    const CGlyph *glyph = m_pList->GlyphAt(row);
    if (glyph) {
        m_pCharacters->ShowSize(m_pList->GlyphIndexAt(row), *glyph);
        m_pList->SetTopIndex(row);
        m_pScroll->setValue(row);
    }
    // Comes after ShowSize because the trace is rendered at the width of the glyph now on the
    // canvas.
    m_pCharacters->UpdateTrace();
    m_pList->viewport()->update();
    m_pCommands->UpdateAll();
}

void CGlyphDialog::UpdateScrollBar()
{
    const int itemHeight = std::max(1, m_pList->ItemHeight());
    const int count = m_pList->count();
    const int client = m_pList->ClientHeight();
    if (count > 0 && client < count * itemHeight) {
        // The range ends at the last row, not at the last full page, because the value is the
        // selected row. Seven items of 60 pixels need 420; in a list 300 high the bar appears with
        // range 0 to 6 and page step 5.
        m_pScroll->setRange(0, count - 1);
        m_pScroll->setPageStep(std::max(1, client / itemHeight));
        m_pScroll->setValue(0);
        m_pScroll->show();
    } else {
        m_pScroll->hide();
    }
}

void CGlyphDialog::OnScrollAction(int action)
{
    // A page step moves by one item, as a line step does.
    const int value = m_pScroll->value();
    // The signal arrives when the slider position has moved but the value has not, so the position
    // can still be corrected: from 2 with a page step of 5, the bar goes to 3 instead of 7.
    if (action == QAbstractSlider::SliderPageStepAdd)
        m_pScroll->setSliderPosition(std::min(value + 1, m_pScroll->maximum()));
    else if (action == QAbstractSlider::SliderPageStepSub)
        m_pScroll->setSliderPosition(std::max(value - 1, m_pScroll->minimum()));
}

void CGlyphDialog::OnCanvasChanged()
{
    const int index = m_pList->GlyphIndexAt(m_pList->currentRow());
    if (index < 0)
        return;
    // The current row alone decides which size receives the dots. Row and canvas glyph must
    // therefore be changed together, or an edit would overwrite another size.
    m_state.Replace(index, m_pCanvas->Glyph());
    TellChanged();
    m_pList->viewport()->update();
}

void CGlyphDialog::TellChanged()
{
    if (m_pHost)
        m_pHost->EditorChanged();
}

void CGlyphDialog::OnBack()
{
    const int row = m_pList->currentRow();
    if (row <= 0)
        return;
    // Read before ShowSelectedSize, which disables this button on row 0 and so takes its focus
    // away. Going from row 1 to row 0 by keyboard then continues on the next button.
    const bool hadFocus = m_pBack->hasFocus();
    m_pList->setCurrentRow(row - 1);
    ShowSelectedSize();
    if (row - 1 == 0 && hadFocus)
        m_pNext->setFocus();
}

void CGlyphDialog::OnNext()
{
    const int next = m_pList->currentRow() + 1;
    // Past the last size the reading is asked for. Cancelling leaves the editor open and
    // unchanged; otherwise the reading is stored before accept(), which builds the entry from it.
    if (next >= m_pList->count()) {
        const std::optional<std::string> reading = m_askReading(this, m_state.Reading());
        if (!reading)
            return;
        m_state.SetReading(*reading);
        TellChanged();
        accept();
        return;
    }
    const int index = m_pList->GlyphIndexAt(next);
    // Only a blank size is filled, so existing dots stay. This happens before the size is shown,
    // and not through the canvas, so comparing and telling the host must be done here.
    if (index >= 0 && m_state.Glyph(index).IsBlank()) {
        FillFromFirst(m_state.Glyph(index));
        m_state.Compare(index);
        TellChanged();
    }
    m_pList->setCurrentRow(next);
    ShowSelectedSize();
}

// The source is row 0 of the list, the first size the model offers, which need not be index 0.
// From 16 by 16 to 48 by 48 the picture is enlarged threefold. When the source is the target
// itself, or the bitmap cannot be created, the target stays as it was.
void CGlyphDialog::FillFromFirst(CGlyph &target)
{
    const CGlyph *first = m_pList->GlyphAt(0);
    if (!first || first == &target)
        return;
    MonoBitmap scaled;
    if (!scaled.Create(target.Width(), target.Height()))
        return;
    StretchMono(MonoBitmap::FromGlyph(*first), {0, 0, first->Width(), first->Height()}, scaled,
                {0, 0, target.Width(), target.Height()}, StretchMode::Copy);
    target.SetBitsFromBitmap(scaled);
}

// ---- characters ----

void CGlyphDialog::OnFromCharacter()
{
    const CharacterRequest preset = LastCharacter().value_or(CharacterRequest{});
    CCharacterDialog dialog(
        CCharacterDialog::OfferedFamilies(JapaneseFontFamilies()), preset,
        [this](const CharacterRequest &request) { return DrawCharacter(request); }, this);
    // The result is not needed: the drawing happens in the callback while the dialog is still
    // open, and a message returned from there keeps it open.
    dialog.exec();
}

std::optional<std::string> CGlyphDialog::DrawCharacter(const CharacterRequest &request)
{
    std::optional<std::string> problem = m_pCharacters->Draw(request);
    // Sizes other than the one on the canvas are changed without a canvas edit, so the host and
    // the list are told here. After a refusal these calls merely refresh.
    TellChanged();
    m_pList->viewport()->update();
    m_pCommands->UpdateAll();
    return problem;
}

const std::optional<CharacterRequest> &CGlyphDialog::LastCharacter() const
{
    return m_pCharacters->LastCharacter();
}

bool CGlyphDialog::IsTraceShown() const
{
    return m_pCharacters->IsTraceShown();
}

void CGlyphDialog::SetTraceShown(bool shown)
{
    m_pCharacters->SetTraceShown(shown);
    m_pCommands->UpdateAll();
}

// ---- commands ----

bool CGlyphDialog::BuildEntry()
{
    if (m_state.Build(m_entry))
        return true;
    GetPrompter().Message(LoadString(IDS_GLYPH_BUILD_FAILED), PromptIcon::Exclamation);
    return false;
}

void CGlyphDialog::OnSave()
{
    // BuildEntry stands last so that its failure message cannot appear when saving is not possible
    // anyway.
    if (m_bSaveDisabled || !m_pHost || !BuildEntry())
        return;
    // Any reply but 0 leaves the state marked as modified, so closing still asks.
    if (m_pHost->SaveGlyphFromEditor(m_entry) != 0)
        return;
    m_state.MarkSaved();
    TellChanged();
}

// ---- ending ----

void CGlyphDialog::accept()
{
    // A failed build has already shown its message; the window stays open with the drawing intact.
    if (!BuildEntry())
        return;
    QDialog::accept();
}

bool CGlyphDialog::MayDiscardDrawing()
{
    // The question appears only for unsaved changes, and any answer other than OK keeps the editor
    // open.
    return !m_state.IsModified() || GetPrompter().Ask(LoadString(IDS_CLOSE_WARNING), PromptButtons::OkCancel,
                                                      PromptIcon::Exclamation) == IDOK;
}

void CGlyphDialog::reject()
{
    if (MayDiscardDrawing())
        QDialog::reject();
}

// Both accept and reject end here through QDialog, so the model is remembered after a cancel too.
void CGlyphDialog::done(int result)
{
    const auto profile = OpenProfile();
    profile->setValue(QStringLiteral("Glyph/SelectPrinter"), m_pModelCombo->currentText());
    Unregister();
    QDialog::done(result);
}

void CGlyphDialog::Unregister()
{
    if (m_bRegistered && m_pHost)
        m_pHost->SetGlyphDialog(nullptr);
    m_bRegistered = false;
}

// ---- events ----

void CGlyphDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter ends nothing: a focused button takes it itself, anywhere else it is ignored, so the
    // editor never ends as OK without rebuilding the entry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CGlyphDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pClient && event->type() == QEvent::Resize) {
        LayoutControls(m_pClient->width(), m_pClient->height());
        // Not consumed, so the client area still handles its own resize.
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            // F1 in an open menu: the topic of the item under the highlight, else the window's.
            const int id = CCommandTable::IdOf(menu->activeAction());
            // IdOf gives a positive id for a command, which selects its own topic; otherwise the
            // window's topic is shown. The key is consumed even without a host.
            if (m_pHost)
                m_pHost->ShowHelp(id > 0 ? kHelpCommandBase + unsigned(id) : kHelpTopic);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CGlyphDialog::LayoutControls(int cw, int ch)
{
    const int toolBarWidth = m_pToolBar->sizeHint().width();
    m_pToolBar->setGeometry(0, 0, toolBarWidth, ch);
    m_pEtched->setGeometry(toolBarWidth, 0, 2, ch);
    // In a smaller client area only the toolbar and the line beside it follow the size; the other
    // controls keep their last place.
    if (cw < kLayoutMinWidth || ch < kLayoutMinHeight)
        return;
    // Each edge is (a × size + b) / 2; the canvas keeps its left edge clear of a wider toolbar.
    const int canvasLeft = 35 + std::max(0, toolBarWidth - kDesignToolBarWidth);
    // For a client area of 442 by 389 and a toolbar of 25, the canvas spans 35 to (884 - 214) / 2
    // = 335 across and 38 to (778 - 102) / 2 = 338 down, 300 by 300. A toolbar of 40 moves the
    // left edge to 50 and leaves the right edge alone, so the canvas gets narrower.
    m_pCanvas->setGeometry(Edges(canvasLeft, 76 / 2, (2 * cw - 214) / 2, (2 * ch - 102) / 2));
    m_pBack->setGeometry(Edges((cw - 210) / 2, (2 * ch - 64) / 2, (cw - 34) / 2, (2 * ch - 22) / 2));
    m_pNext->setGeometry(Edges((cw + 22) / 2, (2 * ch - 64) / 2, (cw + 198) / 2, (2 * ch - 22) / 2));
    m_pList->setGeometry(Edges((2 * cw - 192) / 2, 38, (2 * cw - 58) / 2, (2 * ch - 102) / 2));
    m_pScroll->setGeometry(Edges((2 * cw - 58) / 2, 38, (2 * cw - 22) / 2, (2 * ch - 102) / 2));
    // Must follow the list's new geometry, because its height decides whether the bar is needed.
    UpdateScrollBar();
    // Keep the selected size in view after the scroll bar starts again at the top.
    const int row = m_pList->currentRow();
    if (row > 0 && m_pScroll->isVisible())
        m_pScroll->setValue(row);
}

} // namespace nubo
