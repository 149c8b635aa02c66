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

namespace nubo {

namespace {

struct ControlTemplate {
    int id;
    int textId; // 0: no text
    int x, y, w, h;
};

// The form's controls in tab order, positions in dialog units.
constexpr ControlTemplate kControls[] = {
    {IDC_KIND_FILE, IDS_FORM_KIND_FILE, 7, 10, 82, 30},
    {IDC_KIND_ADDRESS, IDS_FORM_KIND_ADDRESS, 7, 43, 82, 30},
    {IDC_KIND_NAME, IDS_FORM_KIND_NAME, 7, 76, 82, 30},
    {IDC_KIND_GLYPH, IDS_FORM_KIND_GLYPH, 7, 109, 82, 30},
    {IDC_GLYPH_EDIT, IDS_FORM_GLYPH_EDIT, 9, 154, 78, 30},
    {IDC_OPEN_LEFT, IDS_FORM_OPEN_LEFT, 99, 11, 22, 23},
    {IDC_LABEL_LEFT, IDS_FORM_ADDRESS_LABEL, 100, 40, 25, 8},
    {IDC_ADDRESS_LEFT, IDS_FORM_ADDRESS_LEFT, 127, 38, 76, 12},
    {IDC_CONTAINER_LEFT, 0, 99, 53, 104, 171},
    {IDC_LIST_LEFT, IDS_FORM_LIST_LEFT, 99, 53, 104, 108},
    {IDC_PREVIEW_LEFT, IDS_FORM_PREVIEW_LEFT, 99, 173, 104, 51},
    {IDC_TRANSFER, IDS_FORM_TRANSFER, 210, 53, 28, 30},
    {IDC_COPY, IDS_FORM_COPY, 210, 89, 28, 30},
    {IDC_PASTE, IDS_FORM_PASTE, 210, 125, 28, 30},
    {IDC_OPEN_RIGHT, IDS_FORM_OPEN_RIGHT, 244, 11, 22, 23},
    {IDC_READ_PRINTER, IDS_FORM_READ_PRINTER, 266, 11, 22, 23},
    {IDC_LABEL_RIGHT, IDS_FORM_ADDRESS_LABEL, 244, 40, 25, 8},
    {IDC_ADDRESS_RIGHT, IDS_FORM_ADDRESS_RIGHT, 271, 38, 76, 12},
    {IDC_CONTAINER_RIGHT, 0, 244, 53, 104, 171},
    {IDC_LIST_RIGHT, IDS_FORM_LIST_RIGHT, 244, 53, 104, 117},
    {IDC_PREVIEW_RIGHT, IDS_FORM_PREVIEW_RIGHT, 244, 173, 104, 51},
};

struct ButtonPictures {
    int id;
    const char *name;
    bool frame;
};

constexpr ButtonPictures kPictures[] = {
    {IDC_KIND_FILE, "kind-file", false},   {IDC_KIND_ADDRESS, "kind-address", false},
    {IDC_KIND_NAME, "kind-name", false},   {IDC_KIND_GLYPH, "kind-glyph", false},
    {IDC_GLYPH_EDIT, "glyph-edit", false}, {IDC_OPEN_LEFT, "open-file", true},
    {IDC_OPEN_RIGHT, "open-file", true},   {IDC_READ_PRINTER, "printer", true},
    {IDC_TRANSFER, "transfer", false},     {IDC_COPY, "copy", false},
    {IDC_PASTE, "paste", false},
};

// The buttons walked by the hover update, in its order.
constexpr int kHoverButtons[] = {IDC_KIND_FILE,  IDC_KIND_ADDRESS, IDC_KIND_NAME,    IDC_KIND_GLYPH,
                                 IDC_GLYPH_EDIT, IDC_OPEN_LEFT,    IDC_READ_PRINTER, IDC_OPEN_RIGHT,
                                 IDC_TRANSFER,   IDC_COPY,         IDC_PASTE};

// The layout rule: each edge is (size · m + a) / 2 of the client width or height.
struct LayoutRow {
    int id;
    int lm, la, tm, ta, rm, ra, bm, ba;
};

constexpr LayoutRow kLayout[] = {
    {IDC_ADDRESS_LEFT, 0, 448, 0, 124, 1, 75, 0, 166},
    {IDC_TRANSFER, 1, 97, 0, 172, 1, 193, 0, 268},
    {IDC_COPY, 1, 97, 0, 290, 1, 193, 0, 386},
    {IDC_PASTE, 1, 97, 0, 406, 1, 193, 0, 502},
    {IDC_OPEN_RIGHT, 1, 219, 0, 36, 1, 295, 0, 112},
    {IDC_READ_PRINTER, 1, 295, 0, 36, 1, 371, 0, 112},
    {IDC_ADDRESS_RIGHT, 1, 313, 0, 124, 2, -60, 0, 166},
    {IDC_LABEL_RIGHT, 1, 215, 0, 130, 1, 303, 0, 156},
    {IDC_CONTAINER_LEFT, 0, 346, 0, 172, 1, 71, 2, -58},
    {IDC_CONTAINER_RIGHT, 1, 215, 0, 172, 2, -60, 2, -58},
};

// Form buttons whose handlers come with the pane commands; disabled until they have one.
constexpr int kHandledButtons[] = {IDC_OPEN_LEFT, IDC_OPEN_RIGHT, IDC_READ_PRINTER, IDC_TRANSFER,
                                   IDC_COPY,      IDC_PASTE,      IDC_GLYPH_EDIT};

QString Utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString Cp932(const std::string &bytes)
{
    return QString::fromStdString(Cp932ToUtf8(bytes));
}

// The clipboard format of a kind's entries.
QString KindMimeType(int kind)
{
    return QStringLiteral("application/x-nubo-0x%1").arg(0x200 + kind, 0, 16);
}

} // namespace

CNUBOView::CNUBOView(AppState &state, QWidget *parent) : QScrollArea(parent), m_state(state)
{
    setObjectName(QStringLiteral("CNUBOView"));
    setFrameStyle(QFrame::NoFrame);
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
    m_pMetrics = std::make_unique<FormMetrics>(m_pForm->font());
    CreateControls();
    m_pForm->resize(FormSize());
    setWidget(m_pForm);
    m_pForm->installEventFilter(this);
}

CNUBOView::~CNUBOView() = default;

QSize CNUBOView::FormSize() const
{
    return m_pMetrics->MapRect(0, 0, kFormWidthDlu, kFormHeightDlu).size();
}

QSize CNUBOView::sizeHint() const
{
    return FormSize();
}

void CNUBOView::CreateControls()
{
    for (const ControlTemplate &item : kControls) {
        const QRect rect = m_pMetrics->MapRect(item.x, item.y, item.w, item.h);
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
            const int kind = item.id - IDC_KIND_FILE;
            connect(button, &QAbstractButton::clicked, this, [this, kind]() { SelectKind(kind); });
            // A button checked without a click (a screen reader's toggle action) switches the kind
            // too. Queued, so that a click, which toggles before it clicks, switches only once.
            connect(
                button, &QAbstractButton::toggled, this,
                [this, button, kind](bool checked) {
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
        control->installEventFilter(this);
        m_controls[item.id] = control;
        if (!TipText(item.id).isEmpty())
            control->setToolTip(TipText(item.id));
    }
    for (int side = 0; side < 2; ++side) {
        m_pContainers[side]->LinkPanes(m_pLists[side], m_pPreviews[side]);
        m_pContainers[side]->SetGeometry(
            m_templateRects[side == Left ? IDC_CONTAINER_LEFT : IDC_CONTAINER_RIGHT]);
    }
    m_controls[IDC_GLYPH_EDIT]->hide();
    LoadButtonPictures();
    for (int id : kHandledButtons)
        m_controls[id]->setEnabled(false);
}

void CNUBOView::LoadButtonPictures()
{
    for (const ButtonPictures &p : kPictures) {
        CNUBOButton *button = Button(p.id);
        const QString base = QStringLiteral(":/images/%1-").arg(QLatin1String(p.name));
        if (button->LoadBitmaps(base + QStringLiteral("normal.png"), base + QStringLiteral("hot.png"),
                                base + QStringLiteral("pressed.png"), p.frame))
            button->SizeToContent();
    }
}

CNUBOButton *CNUBOView::Button(int id) const
{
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
    QRect area;
    for (int id : side == Left ? std::span<const int>(kLeft) : std::span<const int>(kRight))
        area |= ControlRect(id);
    return area;
}

void CNUBOView::ShowStatusText(const QString &text)
{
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
    RegisterCommands();
}

void CNUBOView::RegisterCommands()
{
    if (!m_pFrame)
        return;
    CCommandTable &t = m_pFrame->Commands();
    const int ids[] = {ID_FILE_NEW_NUBO, ID_FILE_OPEN_PRINTER, ID_FILE_OPEN_PC,        ID_FILE_SAVE,
                       ID_FILE_SAVE_AS,  ID_VIEW_REFRESH,      ID_EDIT_DELETE,         ID_EDIT_COPY,
                       ID_EDIT_CUT,      ID_EDIT_PASTE,        ID_EDIT_TRANSFER_ALL,   ID_EDIT_SELECT_ALL,
                       ID_ADDRESS_READ,  ID_ADDRESS_SAVE,      ID_NAME_READ,           ID_NAME_SAVE,
                       ID_EDIT_UNDO,     ID_EDIT_REDO,         ID_FILE_RESTORE_PRINTER};
    for (int id : ids) {
        t.SetRule(id, [this, id]() { return IsCommandEnabled(id); });
        if (HasHandler(id))
            t.SetHandler(id, [this, id]() { RunHandler(id); });
    }
}

void CNUBOView::SetHandler(int id, Handler handler)
{
    // Each command has one handler: a second one would silently take the place of the first, so
    // whichever part of the program installed it last would decide what the command does.
    if (handler && HasHandler(id))
        qFatal("command %d has a handler already", id);
    m_handlers[id] = std::move(handler);
    if (QWidget *control = Control(id))
        control->setEnabled(static_cast<bool>(m_handlers[id]));
    if (m_pFrame && m_pFrame->Commands().Contains(id)) {
        if (m_handlers[id])
            m_pFrame->Commands().SetHandler(id, [this, id]() { RunHandler(id); });
        else
            m_pFrame->Commands().SetHandler(id, nullptr);
        m_pFrame->Commands().UpdateAll();
    }
}

bool CNUBOView::HasHandler(int id) const
{
    const auto it = m_handlers.find(id);
    return it != m_handlers.end() && static_cast<bool>(it->second);
}

void CNUBOView::SetSaveAllPrompt(Handler promptSaveAll)
{
    m_promptSaveAll = std::move(promptSaveAll);
}

void CNUBOView::RunHandler(int id)
{
    // The file commands that the frame passes on run only while the main window is visible.
    const bool forwarded = id == ID_FILE_NEW_NUBO || id == ID_FILE_OPEN_PRINTER || id == ID_FILE_OPEN_PC ||
                           id == ID_EDIT_SELECT_ALL;
    if (forwarded && m_pFrame && !m_pFrame->isVisible())
        return;
    const auto it = m_handlers.find(id);
    if (it == m_handlers.end() || !it->second)
        return;
    const Handler handler = it->second;
    handler();
}

void CNUBOView::RunCommand(int id)
{
    if (!IsCommandEnabled(id))
        return;
    if (m_pFrame && m_pFrame->Commands().Contains(id)) {
        m_pFrame->Commands().Execute(id);
        return;
    }
    RunHandler(id);
}

bool CNUBOView::ActiveIsPrinter() const
{
    return IsPrinterSide(ActiveSide());
}

bool CNUBOView::ActiveHistoryAllows(bool undo) const
{
    const Side side = ActiveSide();
    const MEMORYIMAGE *image = Image(side);
    if (!image || IsPrinterSide(side))
        return false;
    return undo ? m_histories[side].CanUndo(*image) : m_histories[side].CanRedo(*image);
}

bool CNUBOView::ActiveAddressEmpty() const
{
    return Address(ActiveSide()).empty();
}

bool CNUBOView::ActiveHasPresentEntry() const
{
    const MEMORYIMAGE *image = Image(ActiveSide());
    return image && AnyPresent(*image, CurrentKind());
}

bool CNUBOView::ClipboardOffersKind() const
{
    const QMimeData *offered = QApplication::clipboard()->mimeData();
    return offered && offered->hasFormat(KindMimeType(CurrentKind()));
}

bool CNUBOView::IsCommandEnabled(int id) const
{
    const int kind = CurrentKind();
    const CNUBOListBox *active = m_pLists[ActiveSide()];
    switch (id) {
    case ID_FILE_NEW_NUBO:
    case ID_FILE_OPEN_PC:
    case IDC_OPEN_LEFT:
    case IDC_OPEN_RIGHT:
    case IDC_READ_PRINTER:
    case IDC_COPY:
    case IDC_TRANSFER:
    case IDC_PASTE:
        return true;
    case ID_FILE_OPEN_PRINTER:
        return ActiveSide() == Right;
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        return !ActiveAddressEmpty() && !ActiveIsPrinter();
    case ID_VIEW_REFRESH:
        return ActiveSide() == Right && m_bRightIsPrinter;
    case ID_FILE_RESTORE_PRINTER:
        return m_bRightIsPrinter;
    case ID_EDIT_DELETE:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
        return !active->selectionModel()->selectedIndexes().isEmpty();
    case ID_EDIT_PASTE:
        return ClipboardOffersKind() && !ActiveAddressEmpty();
    case ID_EDIT_TRANSFER_ALL:
        return m_pLists[Left]->count() > 0 && m_pLists[Right]->count() > 0 && ActiveHasPresentEntry();
    case ID_EDIT_SELECT_ALL:
        return ActiveHasPresentEntry();
    case ID_EDIT_UNDO:
        return ActiveHistoryAllows(true);
    case ID_EDIT_REDO:
        return ActiveHistoryAllows(false);
    case IDC_GLYPH_EDIT:
        return kind == DATAKIND_GLYPH;
    case ID_ADDRESS_READ:
        return kind == DATAKIND_ADDRESS && !ActiveAddressEmpty() && !ActiveIsPrinter();
    case ID_ADDRESS_SAVE:
        return kind == DATAKIND_ADDRESS && !ActiveAddressEmpty() && !ActiveIsPrinter() &&
               ActiveHasPresentEntry();
    case ID_NAME_READ:
        return kind == DATAKIND_NAME && !ActiveAddressEmpty() && !ActiveIsPrinter();
    case ID_NAME_SAVE:
        return kind == DATAKIND_NAME && !ActiveAddressEmpty() && !ActiveIsPrinter() &&
               ActiveHasPresentEntry();
    default:
        return false;
    }
}

// ---- initial update --------------------------------------------------------------------------------

void CNUBOView::OnInitialUpdate(CNUBODocument &document)
{
    if (m_bInitialized)
        return;
    m_pImageLeft = &document.m_imageLeft;
    m_pImageRight = &document.m_imageRight;
    document.SetView(this);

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

int CNUBOView::CurrentKind() const
{
    return m_state.m_nKind;
}

void CNUBOView::SelectKind(int kind)
{
    if (!IsValidKind(kind))
        return;
    m_state.m_nKind = static_cast<DATAKIND>(kind);
    for (int side = 0; side < 2; ++side) {
        m_pLists[side]->clear();
        m_pPreviews[side]->ClearPreview();
    }
    m_controls[IDC_GLYPH_EDIT]->setVisible(kind == DATAKIND_GLYPH);
    const int h = m_pPreviews[Left]->GetLineHeight();
    int previewHeight = 8 * h;
    if (kind == DATAKIND_ADDRESS)
        previewHeight = 10 * h;
    else if (kind == DATAKIND_NAME)
        previewHeight = 5 * h;
    else if (kind == DATAKIND_GLYPH)
        previewHeight = h + 96;
    for (CStaticContainer *container : m_pContainers)
        container->SetPreviewHeight(previewHeight);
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
    const Side before = ActiveSide();
    const Side other = side == Left ? Right : Left;
    m_pAddressBoxes[side]->SetActive(true);
    m_pLists[side]->SetActive(true);
    m_pAddressBoxes[other]->SetActive(false);
    m_pLists[other]->SetActive(false);
    return before != side;
}

void CNUBOView::OnListFocus(Side side)
{
    if (ActivateSide(side)) {
        UpdateAddressBoxes();
        m_pForm->update();
    }
}

MEMORYIMAGE *CNUBOView::GetActiveImage()
{
    return Image(ActiveSide());
}

std::string CNUBOView::GetRightAddress() const
{
    if (m_bRightIsPrinter)
        return m_printerAddress ? m_printerAddress() : m_state.m_strModelFile;
    return m_pImageRight ? m_pImageRight->strPath : std::string();
}

std::string CNUBOView::Address(Side side) const
{
    if (side == Right)
        return GetRightAddress();
    return m_pImageLeft ? m_pImageLeft->strPath : std::string();
}

void CNUBOView::FillLeftList(int top)
{
    FillList(Left, top);
}

void CNUBOView::FillRightList(int top)
{
    FillList(Right, top);
}

QString CNUBOView::EntryLine(const MEMORYIMAGE &image, int kind, int slot)
{
    return QStringLiteral("%1%2 %3")
        .arg(IsPresent(image, kind, slot) ? QStringLiteral("*") : QStringLiteral(" "))
        .arg((slot + 1) % 100, 2, 10, QLatin1Char('0'))
        .arg(Cp932(GetEntryCaption(image, kind, slot)));
}

void CNUBOView::FillList(Side side, int top)
{
    CNUBOListBox *list = m_pLists[side];
    const MEMORYIMAGE *image = Image(side);
    int topIndex = top;
    int caret = top;
    if (top == -1) {
        topIndex = list->TopIndex();
        caret = list->CaretIndex();
    }
    const QSignalBlocker block(list);
    list->clear();
    if (!image || image->strPath.empty()) {
        list->SetHorizontalExtent(0);
        return;
    }
    const int kind = CurrentKind();
    const int capacity = SlotCount(kind);
    const int usable = m_state.m_nUsableCount[static_cast<size_t>(kind)];
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < capacity; ++i) {
        const bool present = IsPresent(*image, kind, i);
        const QString caption = EntryLine(*image, kind, i);
        int itemData = present ? 1 : 0;
        if (side == Left && i >= usable)
            itemData = 0;
        list->AddLine(caption, itemData);
        widest = qMax(widest, fm.horizontalAdvance(caption));
    }
    list->SetHorizontalExtent(widest);
    list->SetCaretIndex(qMax(0, caret));
    list->SetTopIndex(qMax(0, topIndex));
    ShowPreview(side);
}

void CNUBOView::ShowPreview(Side side)
{
    CStaticPreview *preview = m_pPreviews[side];
    const MEMORYIMAGE *image = Image(side);
    if (!image) {
        preview->ClearPreview();
        return;
    }
    std::vector<std::string> lines;
    MonoBitmap small;
    MonoBitmap large;
    const int kind = CurrentKind();
    GetEntryPreview(*image, kind, m_pLists[side]->CaretIndex(), lines, small, large);
    QStringList texts;
    for (const std::string &line : lines)
        texts.append(Cp932(line));
    if (kind == DATAKIND_GLYPH)
        preview->SetPreview(texts, &small, &large);
    else
        preview->SetPreview(texts, nullptr, nullptr);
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

void CNUBOView::PromptSaveAll()
{
    if (m_promptSaveAll)
        m_promptSaveAll();
}

// ---- layout, hover, keys ---------------------------------------------------------------------------

QRect CNUBOView::LayoutRect(int id, int w, int h)
{
    for (const LayoutRow &r : kLayout) {
        if (r.id != id)
            continue;
        const int left = (w * r.lm + r.la) / 2;
        const int top = (h * r.tm + r.ta) / 2;
        const int right = (w * r.rm + r.ra) / 2;
        const int bottom = (h * r.bm + r.ba) / 2;
        return QRect(left, top, right - left, bottom - top);
    }
    return QRect();
}

void CNUBOView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    m_pForm->resize(client.expandedTo(FormSize()));
    if (client.width() <= kLayoutThreshold)
        return;
    LayoutControls(client.width(), client.height());
}

void CNUBOView::LayoutControls(int w, int h)
{
    for (const LayoutRow &r : kLayout) {
        const QRect rect = LayoutRect(r.id, w, h);
        if (r.id == IDC_CONTAINER_LEFT)
            m_pContainers[Left]->SetGeometry(rect);
        else if (r.id == IDC_CONTAINER_RIGHT)
            m_pContainers[Right]->SetGeometry(rect);
        else if (QWidget *control = Control(r.id))
            control->setGeometry(rect);
    }
    m_pForm->update();
}

QWidget *CNUBOView::UpdateHover()
{
    const QPoint cursor = QCursor::pos();
    QWidget *chosen = nullptr;
    CNUBOButton *old = nullptr;
    for (int id : kHoverButtons) {
        CNUBOButton *button = Button(id);
        if (!button || !button->isVisible())
            continue;
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (global.contains(cursor))
            chosen = button;
        if (button->IsHot())
            old = button;
    }
    if (!chosen)
        chosen = QApplication::focusWidget();
    if (chosen != old) {
        if (auto *button = qobject_cast<CNUBOButton *>(chosen);
            button && m_controls.count(CCommandTable::IdOf(button)))
            button->SetHot(true);
        if (old)
            old->SetHot(false);
    }
    return chosen;
}

void CNUBOView::ShowDragStatus(const QString &text)
{
    m_bDragStatus = !text.isEmpty();
    ShowStatusText(text);
}

void CNUBOView::UpdateStatusPrompt()
{
    // The events of a drag's way over the window (enter, leave, hover) would put the hover prompt over
    // what the drag would do.
    if (m_bDragStatus)
        return;
    QWidget *chosen = UpdateHover();
    if (!m_pFrame)
        return;
    const int id = CCommandTable::IdOf(chosen);
    const QString prompt = id ? PromptText(id) : QString();
    if (prompt.isEmpty())
        m_pFrame->SetIdlePrompt();
    else
        m_pFrame->SetMessageText(prompt);
}

bool CNUBOView::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<CNUBOButton *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Enter presses the focused button, as the space bar does, instead of a default action.
        auto *key = static_cast<QKeyEvent *>(event);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            QKeyEvent space(event->type(), Qt::Key_Space, key->modifiers(), QStringLiteral(" "),
                            key->isAutoRepeat());
            QApplication::sendEvent(button, &space);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (button)
            QMetaObject::invokeMethod(
                this, [this]() { UpdateHover(); }, Qt::QueuedConnection);
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::Enter:
    case QEvent::Leave:
        UpdateStatusPrompt();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace nubo
