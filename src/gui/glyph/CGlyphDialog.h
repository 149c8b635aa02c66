#pragma once

// "外字編集": the modal window in which one glyph entry is edited, the same character at each standard
// size that the chosen printer model supports, plus its reading.
//
// The opener (the main view) constructs it, calls LoadGlyphEntry, SetModels, SetSaveDisabled and
// SetReading, and runs it with exec(). Only "次へ" past the last size, followed by a confirmed reading,
// ends it with Accepted, and that path always rebuilds Entry() from the edited glyphs and the reading
// first. Every other way out (the close box, "外字編集画面を閉じる", Escape) ends it with Rejected, after
// the warning string 212 when something is unsaved; Enter alone never ends it.
//
// "上書き保存" rebuilds the entry and hands it to the host (IGlyphEditorHost::SaveGlyphFromEditor);
// a reply of 0 marks everything saved.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCharacterDialog.h"
#include "CGlyphEditState.h"
#include "GlyphToolTable.h"
#include "app/ORBELMODELINFO.h"
#include "glyph/CGlyph.h"
#include "model/MemoryImage.h"

class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QToolBar;

namespace nubo {

class CCommandTable;
class CGlyphCharacterDrawer;
class CGlyphDialogCommands;
class CGlyphEditCtrl;
class CGlyphListBox;
class IGlyphEditorHost;

// Command ids of the editor window that the main window does not have.
enum GlyphDialogId : int {
    IDC_GLYPH_MODEL = 1010,
    IDC_GLYPH_BACK = 1011,
    IDC_GLYPH_NEXT = 1012,
    IDC_GLYPH_SCROLL = 1079,
    ID_GLYPH_INVERT = 32781,
    ID_GLYPH_ROTATE_RIGHT = 32782,
    ID_GLYPH_ROTATE_LEFT = 32783,
    ID_GLYPH_SCALE_PASTE = 32835,
    ID_GLYPH_FROM_CHARACTER = 32850,
    ID_GLYPH_TRACE = 32851,
    ID_FILE_CLOSE = 57602,
};

class CGlyphDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for the reading after the last size; the answer in code page 932 bytes, or none when the
    // user cancelled. By default the reading dialog ("読み入力画面") asks.
    using ReadingAsker =
        std::function<std::optional<std::string>(QWidget *parent, const std::string &current)>;

    // The help topic of the window itself.
    static constexpr unsigned kHelpTopic = 0x20083;
    // The layout rule moves the controls only for client areas at least this large.
    static constexpr int kLayoutMinWidth = 354;
    static constexpr int kLayoutMinHeight = 301;

    // host may be null (no saving, no main-window commands).
    explicit CGlyphDialog(IGlyphEditorHost *host, QWidget *parent = nullptr);
    ~CGlyphDialog() override;

    // Opening sequence.
    // Copies the entry and decodes each standard size from it; a size the entry lacks starts blank.
    void LoadGlyphEntry(const MEMORYENTRY &entry);
    // The printer models offered in the model box (name and glyph size mask are used).
    void SetModels(std::vector<ORBELMODELINFO> models) { m_models = std::move(models); }
    // Set when the entry belongs to the live printer: changes reach it only through "次へ".
    void SetSaveDisabled(bool disabled) { m_bSaveDisabled = disabled; }
    // The reading in code page 932 bytes.
    void SetReading(std::string cp932) { m_state.LoadReading(std::move(cp932)); }

    // Results.
    // True when the dots of a size differ from the entry as it was loaded or last saved (drawn or
    // filled from the first size), or the reading was changed.
    bool IsModified() const { return m_state.IsModified(); }
    // The entry the editor would store now, while it holds something unsaved; none otherwise or when
    // it cannot be built.
    std::optional<MEMORYENTRY> UnsavedEntry() const { return m_state.UnsavedEntry(); }
    // The entry rebuilt from the glyphs and the reading (after Accepted, or after a save).
    const MEMORYENTRY &Entry() const { return m_entry; }
    const std::string &Reading() const { return m_state.Reading(); }

    void SetReadingAsker(ReadingAsker asker) { m_askReading = std::move(asker); }

    // The glyphs of the seven standard sizes (16 … 48), in that order.
    const std::array<CGlyph, kGlyphSizeCount> &Glyphs() const { return m_state.Glyphs(); }
    CGlyphEditCtrl *Canvas() const { return m_pCanvas; }
    CGlyphListBox *SizeList() const { return m_pList; }
    QComboBox *ModelCombo() const { return m_pModelCombo; }
    QPushButton *BackButton() const { return m_pBack; }
    QPushButton *NextButton() const { return m_pNext; }
    QScrollBar *ScrollBar() const { return m_pScroll; }
    QToolBar *ToolBar() const { return m_pToolBar; }
    QMenuBar *MenuBar() const { return m_pMenuBar; }
    QWidget *Client() const { return m_pClient; }
    CCommandTable &Commands() const { return *m_pCommands; }

    // "戻る" and "次へ".
    void OnBack();
    void OnNext();
    // "上書き保存", and whether it can be chosen.
    void OnSave();
    bool CanSave() const { return !m_bSaveDisabled && m_pHost != nullptr; }

    // "文字から作成...": asks for a character in its dialog and draws it.
    void OnFromCharacter();
    // Draws a character as that dialog's OK does: into the size on the canvas (its selection, else
    // the whole glyph) as one command, and with allSizes over each other size offered, each undoable
    // once its size is shown. The program's message, and nothing changed, when it cannot be drawn.
    std::optional<std::string> DrawCharacter(const CharacterRequest &request);
    // The last character drawn (the next opening of the dialog starts from it); none before the first.
    const std::optional<CharacterRequest> &LastCharacter() const;
    // "下絵": the last character shown behind the dots of the size on the canvas.
    bool IsTraceShown() const;
    void SetTraceShown(bool shown);

    // OK: only after the entry has been rebuilt.
    void accept() override;
    // With something unsaved, asks whether it may be lost (OK); true also when nothing is unsaved.
    bool MayDiscardDrawing();
    // Cancel, the close box and Escape: asks first when something is unsaved.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void InitDialog();
    void FillModelCombo();
    void FillSizeList();
    void ShowSelectedSize();
    void UpdateScrollBar();
    void OnScrollAction(int action);
    void OnCanvasChanged();
    // Tells the host that what the editor holds unsaved may have changed.
    void TellChanged();
    void LayoutControls(int cw, int ch);
    // Fills a blank glyph from the first offered size, stretched to its size.
    void FillFromFirst(CGlyph &target);
    // Rebuilds m_entry; shows a message and answers false when that fails.
    bool BuildEntry();
    void Unregister();

    IGlyphEditorHost *m_pHost;
    CGlyphEditState m_state;
    std::vector<ORBELMODELINFO> m_models;
    bool m_bSaveDisabled = false;
    MEMORYENTRY m_entry;
    bool m_bInitialised = false;
    bool m_bRegistered = false;
    ReadingAsker m_askReading;
    std::unique_ptr<CGlyphCharacterDrawer> m_pCharacters;

    CCommandTable *m_pCommands = nullptr;
    std::unique_ptr<CGlyphDialogCommands> m_pCommandSet;
    QMenuBar *m_pMenuBar = nullptr;
    QWidget *m_pClient = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QFrame *m_pEtched = nullptr;
    QLabel *m_pModelLabel = nullptr;
    QComboBox *m_pModelCombo = nullptr;
    CGlyphEditCtrl *m_pCanvas = nullptr;
    CGlyphListBox *m_pList = nullptr;
    QPushButton *m_pBack = nullptr;
    QPushButton *m_pNext = nullptr;
    QScrollBar *m_pScroll = nullptr;
};

} // namespace nubo
