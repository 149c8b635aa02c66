/*
 * Builds the two-pane form from the dialog template and keeps lists, previews and address boxes in
 * step with two memory images. Each pane has a model; when it announces a change, OnPaneChanged
 * refills the list and has the frame update its commands. Button clicks go by id to the command
 * registry. The active pane is read from the right list's flag, and the current kind lives in the
 * shared AppState. Until OnInitialUpdate has run, both image pointers are null and the panes have
 * nothing to show.
 */
#include "CNUBOView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>

#include <span>

#include "app/AppState.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "controls/CNUBOListBox.h"
#include "controls/CNUBORadioButton.h"
#include "controls/CStaticContainer.h"
#include "controls/CStaticPreview.h"
#include "controls/FormMetrics.h"
#include "glyph/GlyphPreview.h"
#include "model/CNUBODocument.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "view/PaneClipboard.h"
#include "view/PaneLines.h"

namespace nubo {

namespace {

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

CNUBOView::CNUBOView(AppState &state, QWidget *parent) : QScrollArea(parent), m_state(state)
{
    setObjectName(QStringLiteral("CNUBOView"));
    setFrameStyle(QFrame::NoFrame);
    // The form keeps a size of its own: resizeEvent sets it by hand and never below the template
    // size, so a smaller viewport scrolls.
    setWidgetResizable(false);
    // The form's controls take the focus; the scroll area around them is no stop of its own (it would
    // be an unnamed one for a screen reader) and still scrolls to the control that has the focus.
    setFocusPolicy(Qt::NoFocus);
    m_pForm = new QWidget;
    CCommandTable::SetId(m_pForm, 101);
    m_pForm->setFont(MainFormFont());
    m_pForm->setMouseTracking(true);
    m_pForm->setAutoFillBackground(true);
    m_pForm->setBackgroundRole(QPalette::Window);
    // The metrics are measured from the form's font, so the font has to be set before this.
    // CreateControls and FormSize both convert dialog units through them.
    m_pMetrics = std::make_unique<FormMetrics>(m_pForm->font());
    for (const Side side : {Left, Right}) {
        // The view is the Qt parent and deletes the models; the pointers in m_models own nothing.
        m_models[side] = new CPaneModel(this);
        connect(m_models[side], &CPaneModel::changed, this,
                [this, side](CPaneModel::What what, int kind) { OnPaneChanged(side, what, kind); });
    }
    CreateControls();
    m_pForm->resize(FormSize());
    setWidget(m_pForm);
    // Together with the mouse tracking set above, this lets eventFilter see moves over the bare
    // form while no button is held down.
    m_pForm->installEventFilter(this);
}

// Defined here because the header only forward declares FormMetrics, and the unique_ptr needs the
// complete type to delete it.
CNUBOView::~CNUBOView() = default;

QSize CNUBOView::FormSize() const
{
    return m_pMetrics->MapRect(0, 0, kFormWidthDlu, kFormHeightDlu).size();
}

// Widgets are created in the order of the template table, which is also Qt's default tab order.
void CNUBOView::CreateControls()
{
    for (const FormControl &item : FormControls()) {
        const QRect rect = m_pMetrics->MapRect(item.x, item.y, item.w, item.h);
        // Kept for every id, even one that gets no widget: the containers take their first
        // geometry from here after the loop.
        m_templateRects[item.id] = rect;
        const QString text = item.textId ? TableText(item.textId) : QString();
        QWidget *control = nullptr;
        switch (item.id) {
        case IDC_KIND_FILE:
        case IDC_KIND_ADDRESS:
        case IDC_KIND_NAME:
        case IDC_KIND_GLYPH: {
            auto *button = new CNUBORadioButton(m_pForm);
            button->setText(text);
            // The ids of the four buttons have to be consecutive and in the order of the kinds:
            // the button IDC_KIND_FILE + 2 selects kind 2.
            const int kind = item.id - IDC_KIND_FILE;
            connect(button, &QAbstractButton::clicked, this, [this, kind]() { SelectKind(kind); });
            // A button checked without a click (a screen reader's toggle action) switches the kind
            // too. Queued, so that a click, which toggles before it clicks, switches only once.
            connect(
                button, &QAbstractButton::toggled, this,
                [this, button, kind](bool checked) {
                    // After a click the kind is already current when this queued call runs, so it
                    // does nothing. The second isChecked test drops a toggle that was reversed in
                    // the meantime.
                    if (checked && button->isChecked() && kind != CurrentKind())
                        SelectKind(kind);
                },
                Qt::QueuedConnection);
            control = button;
            break;
        }
        case IDC_GLYPH_EDIT:
        case IDC_OPEN_LEFT:
        case IDC_OPEN_RIGHT:
        case IDC_READ_PRINTER:
        case IDC_TRANSFER:
        case IDC_COPY:
        case IDC_PASTE: {
            auto *button = new CNUBOButton(m_pForm);
            button->setText(text);
            // The click carries only the id to the registry, so the button can be connected before
            // a command for it is registered.
            connect(button, &QAbstractButton::clicked, this, [this, id = item.id]() { RunCommand(id); });
            control = button;
            break;
        }
        case IDC_LABEL_LEFT:
        case IDC_LABEL_RIGHT: {
            auto *label = new QLabel(text, m_pForm);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            control = label;
            break;
        }
        case IDC_ADDRESS_LEFT:
        case IDC_ADDRESS_RIGHT: {
            const Side side = item.id == IDC_ADDRESS_LEFT ? Left : Right;
            auto *edit = new CNUBOEdit(m_pForm);
            connect(edit, &CNUBOEdit::focusEntered, this, [this, side]() { OnListFocus(side); });
            m_pAddressBoxes[side] = edit;
            control = edit;
            break;
        }
        case IDC_LIST_LEFT:
        case IDC_LIST_RIGHT: {
            const Side side = item.id == IDC_LIST_LEFT ? Left : Right;
            auto *list = new CNUBOListBox(m_pForm);
            connect(list, &CNUBOListBox::focusEntered, this, [this, side]() { OnListFocus(side); });
            // Both signals are needed because in a multi-selection list the caret and the
            // selection can change independently, as when Ctrl and an arrow key move only the
            // caret.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, side]() { ShowPreview(side); });
            connect(list, &QListWidget::currentRowChanged, this, [this, side]() { ShowPreview(side); });
            m_pLists[side] = list;
            control = list;
            break;
        }
        case IDC_PREVIEW_LEFT:
        case IDC_PREVIEW_RIGHT: {
            const Side side = item.id == IDC_PREVIEW_LEFT ? Left : Right;
            auto *preview = new CStaticPreview(m_pForm);
            m_pPreviews[side] = preview;
            control = preview;
            break;
        }
        case IDC_CONTAINER_LEFT:
        case IDC_CONTAINER_RIGHT: {
            const Side side = item.id == IDC_CONTAINER_LEFT ? Left : Right;
            // A container leaves control null and so skips the shared setup below. It is not in
            // m_controls, which is why ControlRect and LayoutControls handle its two ids apart.
            auto *container = new CStaticContainer(this);
            CCommandTable::SetId(container, item.id);
            m_pContainers[side] = container;
            break;
        }
        default:
            break;
        }
        if (!control)
            continue;
        CCommandTable::SetId(control, item.id);
        control->setAccessibleName(text);
        control->setGeometry(rect);
        // A filter on the form alone would miss events that a child handles itself, so each
        // control is watched too.
        control->installEventFilter(this);
        m_controls[item.id] = control;
        if (!TipText(item.id).isEmpty())
            control->setToolTip(TipText(item.id));
    }
    // Linking waits until the loop is over, since a container needs both its list and its preview
    // and the table may name them in any order.
    for (int side = 0; side < 2; ++side) {
        m_pContainers[side]->LinkPanes(m_pLists[side], m_pPreviews[side]);
        m_pContainers[side]->SetGeometry(
            m_templateRects[side == Left ? IDC_CONTAINER_LEFT : IDC_CONTAINER_RIGHT]);
    }
    // SelectKind shows this button for the glyph kind only.
    m_controls[IDC_GLYPH_EDIT]->hide();
    LoadButtonPictures();
    for (int id : FormCommandButtons())
        m_controls[id]->setEnabled(false);
}

void CNUBOView::LoadButtonPictures()
{
    for (const FormButtonPictures &p : FormPictures()) {
        CNUBOButton *button = Button(p.id);
        // A name "x" gives ":/images/x-normal.png", "x-hot.png" and "x-pressed.png". Only a button
        // whose pictures load is resized; another keeps its template size. Each id in the picture
        // table has to belong to a CNUBOButton.
        const QString base = QStringLiteral(":/images/%1-").arg(QLatin1String(p.name));
        if (button->LoadBitmaps(base + QStringLiteral("normal.png"), base + QStringLiteral("hot.png"),
                                base + QStringLiteral("pressed.png"), p.frame))
            button->SizeToContent();
    }
}

CNUBOButton *CNUBOView::Button(int id) const
{
    // The cast gives null both for an unknown id and for a control of another class.
    return qobject_cast<CNUBOButton *>(Control(id));
}

QWidget *CNUBOView::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QRect CNUBOView::ControlRect(int id) const
{
    if (id == IDC_CONTAINER_LEFT)
        return m_pContainers[Left]->Geometry();
    if (id == IDC_CONTAINER_RIGHT)
        return m_pContainers[Right]->Geometry();
    const QWidget *control = Control(id);
    return control ? control->geometry() : QRect();
}

QRect CNUBOView::TemplateRect(int id) const
{
    const auto it = m_templateRects.find(id);
    return it == m_templateRects.end() ? QRect() : it->second;
}

QRect CNUBOView::PaneRect(Side side) const
{
    static constexpr int kLeft[] = {IDC_OPEN_LEFT, IDC_LABEL_LEFT, IDC_ADDRESS_LEFT, IDC_CONTAINER_LEFT};
    static constexpr int kRight[] = {IDC_OPEN_RIGHT, IDC_READ_PRINTER, IDC_LABEL_RIGHT, IDC_ADDRESS_RIGHT,
                                     IDC_CONTAINER_RIGHT};
    // Uniting with a null rectangle changes nothing, so an id without a control adds nothing to
    // the area.
    QRect area;
    for (int id : side == Left ? std::span<const int>(kLeft) : std::span<const int>(kRight))
        area |= ControlRect(id);
    return area;
}

void CNUBOView::ShowStatusText(const QString &text)
{
    // The pointer is null before AttachFrame and, being a QPointer, again once the frame is
    // destroyed.
    if (!m_pFrame)
        return;
    if (text.isEmpty())
        m_pFrame->SetIdlePrompt();
    else
        m_pFrame->SetMessageText(text);
}

// ---- frame and commands --------------------------------------------------------------------------

void CNUBOView::AttachFrame(CMainFrame *frame)
{
    m_pFrame = frame;
    m_registry.AttachFrame(frame);
}

bool CNUBOView::Register(Command command)
{
    // The id is copied first because the command is moved into the registry on the next line.
    const int id = command.id;
    if (!m_registry.Register(std::move(command)))
        return false;
    // This undoes the disabling at the end of CreateControls. A command without a control on the
    // form is registered all the same.
    if (QWidget *control = Control(id))
        control->setEnabled(true);
    return true;
}

void CNUBOView::Register(std::initializer_list<Command> commands)
{
    // Elements of an initializer list are const, so each command is copied. A refused one does not
    // stop those after it.
    for (const Command &command : commands)
        Register(command);
}

void CNUBOView::SetSaveAllPrompt(Handler promptSaveAll)
{
    m_promptSaveAll = std::move(promptSaveAll);
}

bool CNUBOView::ActiveHistoryAllows(bool undo) const
{
    const Side side = ActiveSide();
    const MEMORYIMAGE *image = Image(side);
    if (!image || IsPrinterSide(side))
        return false;
    // The history is asked with the current image, so the answer depends on the image as well as
    // on the recorded steps.
    return undo ? History(side).CanUndo(*image) : History(side).CanRedo(*image);
}

bool CNUBOView::ActiveHasPresentEntry() const
{
    const MEMORYIMAGE *image = Image(ActiveSide());
    return image && AnyPresent(*image, CurrentKind());
}

bool CNUBOView::ActiveHasSelection() const
{
    return !m_pLists[ActiveSide()]->selectionModel()->selectedIndexes().isEmpty();
}

bool CNUBOView::BothListsFilled() const
{
    return m_pLists[Left]->count() > 0 && m_pLists[Right]->count() > 0;
}

bool CNUBOView::ClipboardOffersKind() const
{
    const QMimeData *offered = QApplication::clipboard()->mimeData();
    // The format depends on the current kind, so the answer can change with SelectKind as well as
    // with the clipboard.
    return offered && offered->hasFormat(PaneClipMimeType(CurrentKind()));
}

// ---- initial update --------------------------------------------------------------------------------

void CNUBOView::OnInitialUpdate(CNUBODocument &document)
{
    if (m_bInitialized)
        return;
    // The view and its models keep pointers into the document, which has to outlive their use.
    // They are set before the models get them, because OnPaneChanged ignores a side whose image is
    // null.
    m_pImageLeft = &document.m_imageLeft;
    m_pImageRight = &document.m_imageRight;
    m_models[Left]->SetImage(m_pImageLeft);
    m_models[Right]->SetImage(m_pImageRight);
    document.SetView(this);

    // The left name is not yet on disk, so the second search must start after it or both panes
    // could get the same name. With no such files present, left takes 1 and right takes 2; if left
    // already has a path, right starts at 1.
    int next = 1;
    if (m_pImageLeft->strPath.empty()) {
        std::string path;
        next = MakeDefaultDocumentName(path, 1);
        m_pImageLeft->strPath = path;
        m_pImageLeft->bUntitled = 1;
    }
    if (GetRightAddress().empty()) {
        std::string path;
        MakeDefaultDocumentName(path, next);
        m_pImageRight->strPath = path;
        m_pImageRight->bUntitled = 1;
    }
    // The kind's selection fills both lists.
    UpdateAddressBoxes();
    m_pForm->update();
    SelectKind(CurrentKind());

    m_bInitialized = true;
    CSplashWnd::ShowSplash(window());
    if (auto *button = Button(IDC_KIND_FILE + CurrentKind()))
        button->setChecked(true);
    UpdateAddressBoxes();
}

// Only looks for a free name and creates no file. Starting from 1 with numbers 1 and 2 on disk,
// path gets number 3 and the result is 4.
int CNUBOView::MakeDefaultDocumentName(std::string &path, int first) const
{
    std::string folder = m_state.GetDataFolder(false);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    int n = first;
    for (;; ++n) {
        path = folder + LoadString(IDS_UNTITLED_NAME) + std::to_string(n) + ".zvd";
        if (!QFileInfo::exists(QString::fromStdString(path)))
            break;
    }
    return n + 1;
}

// ---- panes ---------------------------------------------------------------------------------------

void CNUBOView::SelectKind(int kind)
{
    if (!IsValidKind(kind))
        return;
    // Set before anything is refilled, because FillList and ShowPreview read the kind from here.
    m_state.m_nKind = static_cast<DATAKIND>(kind);
    for (int side = 0; side < 2; ++side) {
        // The list goes first: clearing it can move the current row, which calls ShowPreview and
        // would draw into a preview already cleared.
        m_pLists[side]->clear();
        m_pPreviews[side]->ClearPreview();
    }
    m_controls[IDC_GLYPH_EDIT]->setVisible(kind == DATAKIND_GLYPH);
    const int h = m_pPreviews[Left]->GetLineHeight();
    // With a line height of 16 pixels the heights are 128 for files, 160 for addresses, 80 for
    // names and 112 for glyphs, where 96 pixels are fixed and do not grow with the font.
    int previewHeight = 8 * h;
    if (kind == DATAKIND_ADDRESS)
        previewHeight = 10 * h;
    else if (kind == DATAKIND_NAME)
        previewHeight = 5 * h;
    else if (kind == DATAKIND_GLYPH)
        previewHeight = h + 96;
    for (CStaticContainer *container : m_pContainers)
        container->SetPreviewHeight(previewHeight);
    // Checking the button from code emits toggled as well, but its queued handler finds the kind
    // already current and stops there.
    if (auto *button = Button(IDC_KIND_FILE + kind))
        button->setChecked(true);
    RefreshActivePane(true);
    UpdateAddressBoxes();
    m_pForm->update();
    if (m_pFrame)
        m_pFrame->Commands().UpdateAll();
}

CNUBOView::Side CNUBOView::ActiveSide() const
{
    // The right list's active flag is the state: set means the right pane is active.
    return m_pLists[Right]->IsActive() ? Right : Left;
}

bool CNUBOView::ActivateSide(Side side)
{
    // Read before the flags change, since ActiveSide is derived from the right list's flag.
    const Side before = ActiveSide();
    const Side other = side == Left ? Right : Left;
    // The flags are written even when side is already active, because Left is also the answer
    // while neither list has its flag set. The result is then false although the frames may have
    // changed.
    m_pAddressBoxes[side]->SetActive(true);
    m_pLists[side]->SetActive(true);
    m_pAddressBoxes[other]->SetActive(false);
    m_pLists[other]->SetActive(false);
    if (before == side)
        return false;
    UpdateAddressBoxes();
    m_pForm->update();
    return true;
}

void CNUBOView::OnListFocus(Side side)
{
    ActivateSide(side);
}

std::string CNUBOView::GetRightAddress() const
{
    if (RightIsPrinter())
        return m_printerAddress ? m_printerAddress() : m_state.m_strModelFile;
    return m_pImageRight ? m_pImageRight->strPath : std::string();
}

std::string CNUBOView::Address(Side side) const
{
    if (side == Right)
        return GetRightAddress();
    return m_pImageLeft ? m_pImageLeft->strPath : std::string();
}

void CNUBOView::FillList(Side side, int top)
{
    // Only the PC pane has slots beyond the printer's usable count.
    const int kind = CurrentKind();
    const int usable = side == Left ? m_state.m_nUsableCount[static_cast<size_t>(kind)] : SlotCount(kind);
    const MEMORYIMAGE *image = Image(side);
    FillPaneList(*m_pLists[side], image, kind, usable, top);
    // An image without a path leaves the preview as it is.
    if (image && !image->strPath.empty())
        ShowPreview(side);
}

void CNUBOView::ShowPreview(Side side)
{
    // The preview follows the caret, so with several lines selected it still shows one slot.
    ShowPanePreview(*m_pPreviews[side], Image(side), CurrentKind(), m_pLists[side]->CaretIndex());
}

void CNUBOView::RefreshActivePane(bool both)
{
    if (both || ActiveSide() == Right) {
        FillRightList(0);
        m_pAddressBoxes[Right]->SetAddress(Utf8(GetRightAddress()));
    }
    if (both || ActiveSide() == Left) {
        FillLeftList(0);
        m_pAddressBoxes[Left]->SetAddress(Utf8(Address(Left)));
    }
}

void CNUBOView::OnPaneChanged(Side side, CPaneModel::What what, int kind)
{
    if (!Image(side))
        return;
    // A negative kind means entries of every kind. A change to a kind not on show needs no refill,
    // but the address boxes and commands are still brought up to date.
    if (what == CPaneModel::What::Contents)
        FillList(side, 0);
    else if (what == CPaneModel::What::Entries && (kind < 0 || kind == CurrentKind()))
        FillList(side, -1);
    UpdateAddressBoxes();
    if (m_pFrame)
        m_pFrame->Commands().UpdateAll();
}

CPaneModel *CNUBOView::ModelOf(const MEMORYIMAGE *image) const
{
    for (CPaneModel *model : m_models)
        if (image && model->Image() == image)
            return model;
    return nullptr;
}

void CNUBOView::ResetUsableCounts()
{
    m_state.ResetUsableCounts();
    // Only the left list depends on the usable counts, so the right one is not refilled.
    FillList(Left, -1);
}

void CNUBOView::LimitUsableCount(int count)
{
    m_state.LimitUsableCount(count);
    FillList(Left, -1);
}

void CNUBOView::ShowLines(Side side, int caret, int top, const QList<int> &selected)
{
    CNUBOListBox *list = m_pLists[side];
    if (list->count() == 0)
        return;
    for (int row : selected)
        if (QListWidgetItem *item = list->item(row))
            item->setSelected(true);
    list->SetCaretIndex(qMax(0, caret));
    if (top >= 0)
        list->SetTopIndex(top);
    ShowPreview(side);
}

void CNUBOView::UpdateAddressBoxes()
{
    m_pAddressBoxes[Left]->SetAddress(Utf8(Address(Left)));
    m_pAddressBoxes[Right]->SetAddress(Utf8(GetRightAddress()));
}

void CNUBOView::SelectAll()
{
    if (!ActiveHasPresentEntry())
        return;
    m_pLists[ActiveSide()]->selectAll();
}

// ---- layout, hover, keys ---------------------------------------------------------------------------

void CNUBOView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    // Each dimension is taken separately: a template of 600 by 400 in a viewport of 800 by 300
    // makes a form of 800 by 400, which scrolls vertically.
    m_pForm->resize(client.expandedTo(FormSize()));
    // A client that shrinks to the threshold keeps the last layout; nothing returns to the
    // template rectangles.
    if (client.width() <= kLayoutThreshold)
        return;
    LayoutControls(client.width(), client.height());
}

void CNUBOView::LayoutControls(int w, int h)
{
    for (int id : FormLaidOutIds()) {
        const QRect rect = FormLayoutRect(id, w, h);
        if (id == IDC_CONTAINER_LEFT)
            m_pContainers[Left]->SetGeometry(rect);
        else if (id == IDC_CONTAINER_RIGHT)
            m_pContainers[Right]->SetGeometry(rect);
        else if (QWidget *control = Control(id))
            control->setGeometry(rect);
    }
    m_pForm->update();
}

bool CNUBOView::eventFilter(QObject *watched, QEvent *event)
{
    // Null for anything but a CNUBOButton, so Enter keeps its own meaning in the lists and address
    // boxes.
    auto *button = qobject_cast<CNUBOButton *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Enter presses the focused button, as the space bar does, instead of a default action.
        auto *key = static_cast<QKeyEvent *>(event);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Press and release are both translated, as a Qt button clicks when the space bar is
            // released. The new event passes this filter again, but as a space it goes straight
            // through.
            QKeyEvent space(event->type(), Qt::Key_Space, key->modifiers(), QStringLiteral(" "),
                            key->isAutoRepeat());
            QApplication::sendEvent(button, &space);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Queued so that the hover update runs after the focus change is complete and finds the
        // control that finally has the focus.
        if (button)
            QMetaObject::invokeMethod(
                this, [this]() { m_hover.UpdateHover(); }, Qt::QueuedConnection);
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::Enter:
    case QEvent::Leave:
        m_hover.UpdateStatusPrompt();
        break;
    default:
        break;
    }
    // QScrollArea follows the form's resize events in its own filter to adjust the scroll bars, so
    // events not consumed above have to reach it.
    return QScrollArea::eventFilter(watched, event);
}

} // namespace nubo
