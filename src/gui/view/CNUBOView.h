#pragma once

// The main view: two panes side by side, each with an address box, an entry list and a preview; four
// kind buttons choose which kind of data both panes list; between the panes stand the transfer, copy
// and paste buttons. The left pane always shows the PC-side image of the document; the right pane the
// printer's memory as last read or a second file. All commands act on the active pane, shown by the
// red frame of its list and address box.
//
// The commands and form buttons are registered by their families (pane, file, list, undo … commands),
// each as one row of id, enabling rule and action (Register); until a command is registered it stays
// disabled. The view repaints its panes from what their models (CPaneModel) announce.

#include <QPointer>
#include <QScrollArea>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "model/CDocumentView.h"
#include "model/CImageHistory.h"
#include "model/MemoryImage.h"
#include "view/CCommandRegistry.h"
#include "view/CHoverPrompt.h"
#include "view/CPaneModel.h"
#include "view/FormTemplate.h"
#include "view/PaneLines.h"

namespace nubo {

class CCommandTable;
class CMainFrame;
class CNUBOButton;
class CNUBOEdit;
class CNUBOListBox;
class CNUBODocument;
class CNUBORadioButton;
class CStaticContainer;
class CStaticPreview;
class FormMetrics;

class CNUBOView : public QScrollArea, public CDocumentView {
    Q_OBJECT
public:
    enum Side { Left = 0, Right = 1 };
    using Handler = CCommandRegistry::Handler;
    using Rule = CCommandRegistry::Rule;
    using Command = CCommandRegistry::Command;

    // The form's size in dialog units.
    static constexpr int kFormWidthDlu = 365;
    static constexpr int kFormHeightDlu = 242;
    // Client widths up to this keep the controls where they are.
    static constexpr int kLayoutThreshold = 373;

    CNUBOView(AppState &state, QWidget *parent = nullptr);
    ~CNUBOView() override;

    // Connects the view to its frame: the commands go into the frame's table; the frame shows the
    // status prompts.
    void AttachFrame(CMainFrame *frame);

    // Runs once: takes the document's images, gives untitled panes their default names, fills the
    // panes and shows the splash.
    void OnInitialUpdate(CNUBODocument &document);
    bool HasInitialUpdate() const override { return m_bInitialized; }
    void RefreshActivePane() override { RefreshActivePane(false); }
    void PromptSaveAll() override
    {
        if (m_promptSaveAll)
            m_promptSaveAll();
    }

    // ---- pane operations ----
    void SelectKind(int kind);
    int CurrentKind() const { return m_state.m_nKind; }
    // Makes side the active pane; true when the active pane changed.
    bool ActivateSide(Side side);
    Side ActiveSide() const;
    void FillLeftList(int top) { FillList(Left, top); }
    // The list line of a slot: "*" for a used one, the slot number in two digits, the caption.
    static QString EntryLine(const MEMORYIMAGE &image, int kind, int slot)
    {
        return PaneEntryLine(image, kind, slot);
    }
    void FillRightList(int top) { FillList(Right, top); }
    void RefreshActivePane(bool both);
    void UpdateAddressBoxes();
    void ShowPreview(Side side);
    MEMORYIMAGE *GetActiveImage() { return Image(ActiveSide()); }
    MEMORYIMAGE *Image(Side side) const { return side == Left ? m_pImageLeft : m_pImageRight; }
    // The right pane's address: the model file text while it shows the printer, else its path.
    std::string GetRightAddress() const;
    // What the address shows for the printer in place of the model file (null: the model file).
    void SetPrinterAddress(std::function<std::string()> address) { m_printerAddress = std::move(address); }
    // The address of a pane (its path; for the right pane GetRightAddress).
    std::string Address(Side side) const;
    // The first free default document path from number first on; returns the next number.
    int MakeDefaultDocumentName(std::string &path, int first) const;
    bool RightIsPrinter() const { return m_models[Right]->IsPrinter(); }
    void SetRightIsPrinter(bool printer) { m_models[Right]->SetPrinter(printer); }
    // True when side shows the printer's memory, whose changes go to the printer and cannot be undone.
    bool IsPrinterSide(Side side) const { return m_models[side]->IsPrinter(); }
    // The model of a pane: every change of its image goes through it, and the view repaints the pane
    // from what it announces.
    CPaneModel &Model(Side side) const { return *m_models[side]; }
    // The model of the pane that shows image, or nullptr.
    CPaneModel *ModelOf(const MEMORYIMAGE *image) const;
    // The undo and redo history of a pane's image (CPaneChange records into it).
    CImageHistory &History(Side side) { return m_models[side]->History(); }
    const CImageHistory &History(Side side) const { return m_models[side]->History(); }
    // The usable slot counts of the PC pane go back to every slot (or to the first count of them): the
    // left list shows the slots beyond them as unusable.
    void ResetUsableCounts();
    void LimitUsableCount(int count);
    // Puts the caret of a pane's list on line caret, scrolls line top to the top (top < 0: the list
    // stays where it is) and selects the lines selected: for a command that wants its lines where they
    // were after the change repainted them.
    void ShowLines(Side side, int caret, int top, const QList<int> &selected = {});

    // Selects every line of the active list when its image has an entry of the current kind.
    void SelectAll();

    // ---- commands ----
    // Registers commands (CCommandRegistry): the form's button with the id and the frame's action run
    // the action while the rule allows. A second registration of an id is refused and listed.
    bool Register(Command command);
    void Register(std::initializer_list<Command> commands);
    bool IsRegistered(int id) const { return m_registry.IsRegistered(id); }
    std::vector<int> RegisteredIds() const { return m_registry.Ids(); }
    const std::vector<int> &DuplicateIds() const { return m_registry.DuplicateIds(); }
    // The question asked for both images before the document closes.
    void SetSaveAllPrompt(Handler promptSaveAll);
    // The enabling rule of a command or button id (false for an id not registered).
    bool IsCommandEnabled(int id) const { return m_registry.IsEnabled(id); }
    // What the rules ask about the active pane.
    bool ActiveHasPresentEntry() const;
    bool ActiveIsPrinter() const { return IsPrinterSide(ActiveSide()); }
    bool ActiveAddressEmpty() const { return Address(ActiveSide()).empty(); }
    bool ActiveHasSelection() const;
    bool ActiveHistoryAllows(bool undo) const;
    bool ClipboardOffersKind() const;
    // Both lists show a document (or the printer).
    bool BothListsFilled() const;
    // Runs a command or button as its click or menu item would.
    void RunCommand(int id) { m_registry.Run(id); }

    // ---- controls ----
    QWidget *Form() const { return m_pForm; }
    CNUBOListBox *List(Side side) const { return m_pLists[side]; }
    CNUBOEdit *AddressBox(Side side) const { return m_pAddressBoxes[side]; }
    CStaticPreview *Preview(Side side) const { return m_pPreviews[side]; }
    CStaticContainer *Container(Side side) const { return m_pContainers[side]; }
    CNUBOButton *Button(int id) const;
    QWidget *Control(int id) const;
    // A control's rectangle in the form (containers included).
    QRect ControlRect(int id) const;
    // The template rectangle of a control, in pixels.
    QRect TemplateRect(int id) const;
    // The area of a pane in the form: its open button(s), address and list with preview.
    QRect PaneRect(Side side) const;
    // A text in the status bar (empty: the idle prompt again).
    void ShowStatusText(const QString &text);
    // What a drag over the panes would do, in the status bar, until it is over (empty text): meanwhile
    // the pointer's hover prompts leave it standing.
    void ShowDragStatus(const QString &text) { m_hover.ShowDragStatus(text); }

    QSize sizeHint() const override { return FormSize(); }
    QSize FormSize() const;

    // The layout rule for a client of width w and height h: the rectangle of a control of the table,
    // or an invalid rectangle for other ids.
    static QRect LayoutRect(int id, int w, int h) { return FormLayoutRect(id, w, h); }

    // The hover update: the button under the pointer (else the focused control) gets the hot look.
    QWidget *UpdateHover() { return m_hover.UpdateHover(); }
    // The hover update, then the status prompt of the chosen control.
    void UpdateStatusPrompt() { m_hover.UpdateStatusPrompt(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void LoadButtonPictures();
    void LayoutControls(int w, int h);
    void FillList(Side side, int top);
    void OnListFocus(Side side);
    void OnPaneChanged(Side side, CPaneModel::What what, int kind);

    AppState &m_state;
    QPointer<CMainFrame> m_pFrame;
    QWidget *m_pForm = nullptr;
    std::unique_ptr<FormMetrics> m_pMetrics;

    std::array<CNUBOListBox *, 2> m_pLists{};
    std::array<CNUBOEdit *, 2> m_pAddressBoxes{};
    std::array<CStaticPreview *, 2> m_pPreviews{};
    std::array<CStaticContainer *, 2> m_pContainers{};
    std::map<int, QWidget *> m_controls;
    std::map<int, QRect> m_templateRects;
    CCommandRegistry m_registry;
    Handler m_promptSaveAll;

    MEMORYIMAGE *m_pImageLeft = nullptr;
    MEMORYIMAGE *m_pImageRight = nullptr;
    std::array<CPaneModel *, 2> m_models{};
    std::function<std::string()> m_printerAddress;
    bool m_bInitialized = false;
    CHoverPrompt m_hover{*this};
};

} // namespace nubo
