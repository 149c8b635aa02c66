#include "CFileCommands.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "app/AppState.h"
#include "app/CRecentFiles.h"
#include "app/CommandIds.h"
#include "app/PathParts.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/CNUBOListBox.h"
#include "link/CPrinterKindRead.h"
#include "link/CPrinterLink.h"
#include "link/DocumentSave.h"
#include "link/LinkErrorText.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"
#include "safety/CSnapshotStore.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"
#include "view/CReloadCommands.h"
#include "view/CWorkKeeper.h"

namespace nubo {

namespace {

std::string Local(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString FromLocal(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

bool EndsWithZvd(const std::string &path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char &c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".zvd";
}

// Whether two paths name one file: the same device and file number. A link or a ".." in either path
// is seen through, and names that differ only in letter case are different files.
bool SameFile(const std::string &a, const std::string &b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

CFileCommands::CFileCommands(CNUBOView &view, AppState &state, CPaneCommands &panes)
    : m_view(view), m_state(state), m_panes(panes), m_locks(view, state),
      m_pReload(std::make_unique<CReloadCommands>(view, *this))
{
}

CFileCommands::~CFileCommands() = default;

void CFileCommands::Install()
{
    CNUBOView &v = m_view;
    const CNUBOView::Rule savable = [&v]() { return !v.ActiveAddressEmpty() && !v.ActiveIsPrinter(); };
    v.Register({
        {.id = ID_FILE_NEW_NUBO,
         .textId = IDS_MENU_FILE_NEW,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_N),
         .picture = 0,
         .action = [this]() { NewImage(); }},
        {.id = ID_FILE_OPEN_PRINTER,
         .textId = IDS_MENU_OPEN_PRINTER,
         .enabled = [&v]() { return v.ActiveSide() == Side::Right; },
         .action = [this]() { ReadPrinter(); }},
        {.id = IDC_READ_PRINTER, .action = [this]() { ReadPrinterButton(); }},
        {.id = ID_FILE_OPEN_PC,
         .textId = IDS_MENU_OPEN_PC,
         .action = [this]() { OpenFileInto(m_view.ActiveSide()); }},
        {.id = IDC_OPEN_LEFT,
         .action =
             [this]() {
                 m_view.ActivateSide(CNUBOView::Left);
                 OpenFileInto(CNUBOView::Left);
             }},
        {.id = IDC_OPEN_RIGHT,
         .action =
             [this]() {
                 m_view.ActivateSide(CNUBOView::Right);
                 OpenFileInto(CNUBOView::Right);
             }},
        {.id = ID_FILE_SAVE,
         .textId = IDS_MENU_FILE_SAVE,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
         .picture = 1,
         .enabled = savable,
         .action = [this]() { SaveActive(); }},
        {.id = ID_FILE_SAVE_AS,
         .textId = IDS_MENU_FILE_SAVE_AS,
         .enabled = savable,
         .action = [this]() { SaveActiveAs(); }},
        {.id = ID_VIEW_REFRESH,
         .textId = IDS_MENU_VIEW_REFRESH,
         .shortcut = QKeySequence(Qt::Key_F5),
         .enabled = [&v]() { return v.ActiveSide() == Side::Right && v.RightIsPrinter(); },
         .action = [this]() { Refresh(); }},
    });
    // The recent files' items: their texts are the files' paths, set when the menu opens.
    for (int i = 0; i < CRecentFiles::kSize; ++i)
        v.Register({.id = ID_FILE_MRU_FILE1 + i, .promptId = IDS_RECENT_ITEM_PROMPT, .action = [this, i]() {
                        OpenRecentFile(i);
                    }});
    m_view.SetSaveAllPrompt([this]() { PromptSaveAll(); });
    m_pReload->Install();
}

std::optional<QString> CFileCommands::Choose(const FileDialogRequest &request)
{
    if (m_chooser)
        return m_chooser(request);
    return RunFileDialog(request, m_view.window());
}

// ---- questions ----

bool CFileCommands::PromptSaveActive()
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    if (!image || !image->bModified)
        return true;
    if (!GetPrompter().AskYesNo(LoadString(IDS_SAVE_CHANGES), PromptIcon::Question)) {
        if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
            keeper->Declined(m_view.ActiveSide());
        return true;
    }
    return SaveImagePrompted(*image);
}

void CFileCommands::PromptSaveAll()
{
    static_cast<void>(AskSaveAll(false));
}

bool CFileCommands::PromptSaveAllOrCancel()
{
    return AskSaveAll(true);
}

bool CFileCommands::AskSaveAll(bool cancellable)
{
    const PromptButtons buttons = cancellable ? PromptButtons::YesNoCancel : PromptButtons::YesNo;
    for (const Side side : {CNUBOView::Right, CNUBOView::Left}) {
        MEMORYIMAGE *image = m_view.Image(side);
        if (!image || image->strPath.empty() || !image->bModified)
            continue;
        // The program closes after this, so a save that was asked for and did not happen is offered
        // again: the changes are only dropped when the user answers No.
        while (image->bModified) {
            const std::string name = FileNameOf(image->strPath);
            const int answer =
                GetPrompter().Ask(FormatString(IDS_SAVE_CHANGES_TO, {name}), buttons, PromptIcon::Question);
            if (cancellable && answer == IDCANCEL)
                return false;
            if (answer != IDYES) {
                if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
                    keeper->Declined(side);
                break;
            }
            if (SaveImagePrompted(*image))
                break;
        }
    }
    return true;
}

void CFileCommands::ReloadChangedFiles()
{
    m_pReload->ReloadChangedFiles();
}

void CFileCommands::SyncLocks()
{
    m_locks.Sync();
    // The kept work of a pane goes with its unsaved changes (saved, or another document shown).
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->Sync();
}

CFileCommands::ChangedFileAnswer CFileCommands::AskChangedFile(const MEMORYIMAGE &image) const
{
    const std::string name = FileNameOf(image.strPath);
    const QFileInfo target(FromLocal(image.strPath));
    // Deleted or moved since it was opened: saved at the old place only when its folder is still there
    // (a save never makes folders), and only when the user says so. A folder at its path takes no save.
    const bool gone = !target.exists() && !target.isSymLink();
    const bool folderGone = gone && !QFileInfo(FromLocal(FolderOf(image.strPath))).isDir();
    if (folderGone || (target.exists() && !target.isFile()))
        return GetPrompter().AskYesNo(
                   FormatString(folderGone ? IDS_ORIGINAL_FOLDER_GONE : IDS_ORIGINAL_NOT_A_FILE, {name}),
                   PromptIcon::Exclamation)
                   ? ChangedFileAnswer::SaveAs
                   : ChangedFileAnswer::Cancel;
    if (!gone && !image.identity.ChangedOnDisk(image.strPath))
        return ChangedFileAnswer::Overwrite;
    const int answer =
        GetPrompter().AskThree(FormatString(gone ? IDS_ORIGINAL_GONE : IDS_CHANGED_ON_DISK, {name}),
                               {LoadString(gone ? IDS_SAVE_HERE_BUTTON : IDS_OVERWRITE_BUTTON),
                                LoadString(IDS_SAVE_AS_BUTTON), LoadString(IDS_CANCEL_BUTTON)},
                               PromptIcon::Exclamation);
    if (answer == IDYES)
        return ChangedFileAnswer::Overwrite;
    return answer == IDNO ? ChangedFileAnswer::SaveAs : ChangedFileAnswer::Cancel;
}

bool CFileCommands::IsSnapshotFile(const std::string &path) const
{
    return CSnapshotStore::IsSnapshotFile(m_state.m_strWorkDir, path);
}

bool CFileCommands::RunSaveDialog(const std::string &path, std::string &chosen)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::SaveDocument;
    request.title = TableText(IDS_SAVE_AS_TITLE);
    request.filter = TableText(IDS_SAVE_FILTER) + QStringLiteral("|*.zvd||");
    const std::string name = FileNameOf(path);
    request.fileName = FromLocal(name);
    // A folder that is gone (moved or removed since the document was opened) would leave the dialog
    // wherever the toolkit chooses: the documents' data folder is offered instead.
    std::string folder = FolderOf(path);
    if (!QFileInfo(FromLocal(folder)).isDir())
        folder = m_state.GetDataFolder(false);
    request.folder = FromLocal(folder);
    // An untitled image's name lies in the documents' data folder, which may not exist yet.
    if (folder == m_state.GetDataFolder(false))
        m_state.MakeDataFolder(false);
    if (name.size() >= 3)
        request.defaultSuffix = FromLocal(name.substr(name.size() - 3));
    const std::optional<QString> picked = Choose(request);
    if (!picked || picked->isEmpty())
        return false;
    chosen = Local(*picked);
    if (!EndsWithZvd(chosen))
        chosen += ".zvd";
    if (IsSnapshotFile(chosen)) {
        GetPrompter().Ask(LoadString(IDS_SNAPSHOT_NOT_SAVED), PromptButtons::Ok, PromptIcon::Exclamation);
        return false;
    }
    for (const Side side : {CNUBOView::Left, CNUBOView::Right}) {
        const std::string &readOnly = m_locks.ReadOnly(side);
        if (!readOnly.empty() && SameFile(readOnly, chosen)) {
            GetPrompter().Ask(FormatString(IDS_READ_ONLY_PANE, {FileNameOf(chosen)}), PromptButtons::Ok,
                              PromptIcon::Exclamation);
            return false;
        }
    }
    // A document that someone else has open is not written over from here: their program would keep
    // its own copy and save it back over ours.
    if (QFileInfo::exists(FromLocal(chosen)) && CDocumentLock::HeldByOthers(chosen)) {
        GetPrompter().Ask(FormatString(IDS_LOCKED_TARGET, {FileNameOf(chosen)}), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return false;
    }
    if (QFileInfo::exists(FromLocal(chosen))) {
        if (!GetPrompter().AskYesNo(LoadString(IDS_FILE_EXISTS), PromptIcon::Question))
            return false;
        if (::access(chosen.c_str(), W_OK) != 0 || PrepareSaveTarget(chosen) == FILE_READ_ONLY) {
            GetPrompter().Ask(LoadString(IDS_READ_ONLY), PromptButtons::Ok, PromptIcon::Exclamation);
            return false;
        }
    }
    return true;
}

bool CFileCommands::SaveImagePrompted(MEMORYIMAGE &image)
{
    std::string path = image.strPath;
    if (path.empty())
        m_view.MakeDefaultDocumentName(path, 1);
    bool askName = image.bUntitled || IsSnapshotFile(path) || m_locks.IsReadOnly(image);
    if (!askName) {
        const ChangedFileAnswer answer = AskChangedFile(image);
        if (answer == ChangedFileAnswer::Cancel)
            return false;
        askName = answer == ChangedFileAnswer::SaveAs;
    }
    if (askName) {
        std::string chosen;
        if (!RunSaveDialog(path, chosen))
            return false;
        path = chosen;
    }
    // Only a save that succeeded names the image after the new file: a failed one keeps the name of
    // the file that still holds its data.
    if (SaveImageReported(image, path))
        return true;
    // The image's own file refused the save (read-only, its folder gone …): the changes can still be
    // kept under another name, so the question that asked for the save does not come back to the
    // same refusal.
    std::string chosen;
    return !askName && RunSaveDialog(path, chosen) && SaveImageReported(image, chosen);
}

bool CFileCommands::SaveImageReported(MEMORYIMAGE &image, const std::string &path)
{
    const FileResult code = SaveImageFile(image, path);
    if (code != FILE_OK) {
        GetPrompter().Ask(ReportDocumentSaveError(code, FileNameOf(path)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return false;
    }
    if (CPaneModel *model = m_view.ModelOf(&image))
        model->MarkSaved();
    SyncLocks();
    CRecentFiles::Add(FromLocal(path));
    return true;
}

// ---- commands ----

void CFileCommands::NewImage()
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    if (!image || !PromptSaveActive())
        return;
    const Side side = m_view.ActiveSide();
    const std::string other =
        side == CNUBOView::Left ? m_view.GetRightAddress() : m_view.Address(CNUBOView::Left);
    std::string path;
    int n = 1;
    do {
        n = m_view.MakeDefaultDocumentName(path, n);
    } while (path == other);
    if (side == CNUBOView::Right)
        m_view.SetRightIsPrinter(false);
    ClearImage(*image);
    image->strPath = path;
    image->bUntitled = 1;
    m_view.Model(side).ContentsReplaced();
    SyncLocks();
}

void CFileCommands::OpenFileInto(Side side)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::OpenDocument;
    request.title = TableText(IDS_OPEN_TITLE);
    request.filter = TableText(IDS_OPEN_FILTER) + QStringLiteral("|*.zvd||");
    request.fileName = QStringLiteral("*.zvd");
    request.folder = FromLocal(m_state.MakeDataFolder(false));
    const std::optional<QString> picked = Choose(request);
    m_view.ActivateSide(side);
    if (!picked || picked->isEmpty())
        return;
    OpenPathInto(side, *picked);
}

void CFileCommands::OpenPathInto(Side side, const QString &chosen)
{
    m_view.ActivateSide(side);
    const std::string path = Local(chosen);
    const Side otherSide = side == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left;
    const MEMORYIMAGE *other = m_view.Image(otherSide);
    const bool otherIsPrinter = otherSide == CNUBOView::Right && m_view.RightIsPrinter();
    if (other && !otherIsPrinter && SameFile(other->strPath, path)) {
        GetPrompter().Ask(FormatString(IDS_ALREADY_OPEN, {FileNameOf(path)}), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return;
    }
    bool readOnly = false;
    if (!m_locks.Ask(path, readOnly) || !PromptSaveActive())
        return;
    // The file is loaded beside the pane: a file that cannot be read leaves the pane exactly as it was
    // (entries, path, marks), so a later save cannot put an empty document in place of the shown file.
    auto loaded = std::make_unique<MEMORYIMAGE>();
    const FileResult code = LoadImageFile(*loaded, path);
    if (code != FILE_OK) {
        GetPrompter().Ask(ReportFileError(code, false, FileNameOf(path)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        SyncLocks();
        return;
    }
    m_view.ResetUsableCounts();
    TakeImage(*m_view.Image(side), *loaded);
    if (side == CNUBOView::Right)
        m_view.SetRightIsPrinter(false);
    m_locks.SetReadOnly(side, readOnly ? path : std::string());
    m_view.Model(side).ContentsReplaced();
    SyncLocks();
    CRecentFiles::Add(FromLocal(path));
}

void CFileCommands::OpenRecentFile(int index)
{
    const QStringList entries = CRecentFiles::Entries();
    if (index < 0 || index >= entries.size())
        return;
    const QString path = entries[index];
    if (!QFileInfo(path).isFile()) {
        // Gone since: said before anything else is asked, and off the list.
        CRecentFiles::Remove(path);
        GetPrompter().Ask(ReportFileError(FILE_OPEN_FAILED, false, Local(path)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return;
    }
    OpenPathInto(m_view.ActiveSide(), path);
}

void CFileCommands::AdoptStartDocument()
{
    const MEMORYIMAGE *image = m_view.Image(CNUBOView::Left);
    if (image && !image->bUntitled && !image->strPath.empty()) {
        bool readOnly = false;
        if (!m_locks.Ask(image->strPath, readOnly)) {
            m_view.ActivateSide(CNUBOView::Left);
            NewImage();
            return;
        }
        if (readOnly)
            m_locks.SetReadOnly(CNUBOView::Left, image->strPath);
        CRecentFiles::Add(FromLocal(image->strPath));
    }
    SyncLocks();
}

void CFileCommands::ReadPrinter()
{
    if (m_view.ActiveSide() != CNUBOView::Right)
        return;
    if (!PromptSaveActive())
        return;
    CPrinterLink *link = m_panes.Link();
    // The entries are read beside the pane, which takes them only once it is clear what they replace.
    auto read = std::make_unique<MEMORYIMAGE>();
    bool emptyPrinter = false;
    LinkCode r = LINK_FAILED;
    bool opened = false;
    if (link) {
        const CPrinterKindRead::Result got = CPrinterKindRead::Run(*link, *read);
        r = got.code;
        opened = got.bOpened;
        emptyPrinter = got.bEmpty;
        m_view.repaint();
        if (emptyPrinter)
            GetPrompter().Ask(LoadString(IDS_PRINTER_EMPTY), PromptButtons::Ok, PromptIcon::None);
    }
    if (!opened) {
        CPaneCommands::ShowLinkError(r);
        SyncLocks();
        return;
    }
    if (r != LINK_OK && !ShowsPrinter()) {
        // The pane showed a file: it goes on showing that file, unchanged and not taken for the
        // printer, so nothing done on it afterwards can reach printer slots it never showed.
        CPaneCommands::ShowLinkError(r);
        SyncLocks();
        return;
    }
    TakePrinterKind(*read);
    if (r != LINK_OK) {
        // The printer pane shows what the failed read really brought, and nothing it did not.
        CPaneCommands::ShowLinkError(r);
    } else {
        m_view.ResetUsableCounts();
        m_view.Image(CNUBOView::Right)->strPath = m_state.m_strModelFile;
    }
    m_view.Model(CNUBOView::Right).ContentsReplaced();
    SyncLocks();
}

bool CFileCommands::ShowsPrinter() const
{
    return m_view.RightIsPrinter() && !m_view.Image(CNUBOView::Right)->strPath.empty();
}

void CFileCommands::TakePrinterKind(MEMORYIMAGE &read)
{
    MEMORYIMAGE &right = *m_view.Image(CNUBOView::Right);
    // A pane that showed a file starts empty; the printer pane keeps the kinds read before.
    if (!ShowsPrinter())
        ClearImage(right);
    TakeTable(right, read, m_view.CurrentKind());
    m_view.SetRightIsPrinter(true);
}

void CFileCommands::ReadPrinterButton()
{
    m_view.ActivateSide(CNUBOView::Right);
    ReadPrinter();
}

void CFileCommands::SaveActive()
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    if (!image || image->strPath.empty())
        return;
    if (m_view.ActiveSide() == CNUBOView::Right && m_view.RightIsPrinter()) {
        std::vector<int> indexes = m_panes.CollectSlots(CNUBOView::Right, true);
        LinkCode r = LINK_OK;
        {
            const CPaneChange change(m_view, CNUBOView::Right);
            r = m_panes.WriteSlotsToPrinter(indexes, *image, true, CSnapshotKeeper::kWrite);
        }
        m_view.ShowLines(CNUBOView::Right, 0, 0);
        if (r == LINK_UNSUPPORTED) {
            const int leftTop = m_view.List(CNUBOView::Left)->TopIndex();
            m_view.ShowLines(CNUBOView::Left, leftTop, leftTop);
        }
        CPaneCommands::ShowLinkError(r);
        return;
    }
    // A snapshot of the printer keeps what the printer held, and a document opened read-only what its
    // owner saved: changes to them go to a file of their own.
    if (image->bUntitled || IsSnapshotFile(image->strPath) || m_locks.IsReadOnly(*image)) {
        SaveActiveAs();
        return;
    }
    switch (AskChangedFile(*image)) {
    case ChangedFileAnswer::Overwrite:
        break;
    case ChangedFileAnswer::SaveAs:
        SaveActiveAs();
        return;
    case ChangedFileAnswer::Cancel:
        return;
    }
    const FileResult code = SaveImageFile(*image, image->strPath);
    if (code == FILE_OK) {
        m_view.Model(m_view.ActiveSide()).MarkSaved();
        if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
            keeper->Sync();
        CRecentFiles::Add(FromLocal(image->strPath));
    } else {
        GetPrompter().Ask(ReportDocumentSaveError(code, FileNameOf(image->strPath)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
    }
}

void CFileCommands::SaveActiveAs()
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    if (!image)
        return;
    const Side side = m_view.ActiveSide();
    std::string path = image->strPath;
    std::string proposal = path;
    if (FileNameOf(path).empty()) {
        std::string fallback;
        m_view.MakeDefaultDocumentName(fallback, 1);
        proposal = FolderOf(path).empty() ? fallback : FolderOf(path) + "/" + FileNameOf(fallback);
    }
    std::string chosen;
    const bool go = RunSaveDialog(proposal, chosen);
    m_view.ActivateSide(side);
    if (!go)
        return;
    // The image takes the new name only when the save succeeds (SaveImageFile sets it then), so a
    // failed save keeps showing the file that really holds the data.
    const FileResult code = SaveImageFile(*image, chosen);
    if (code != FILE_OK) {
        GetPrompter().Ask(ReportDocumentSaveError(code, FileNameOf(chosen)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
    } else {
        m_view.Model(side).MarkSaved();
        CRecentFiles::Add(FromLocal(chosen));
    }
    SyncLocks();
}

void CFileCommands::Refresh()
{
    if (m_view.ActiveSide() == CNUBOView::Right && m_view.RightIsPrinter() &&
        !m_view.Image(CNUBOView::Right)->strPath.empty())
        ReadPrinter();
}

} // namespace nubo
