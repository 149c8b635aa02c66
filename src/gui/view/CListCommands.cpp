#include "CListCommands.h"

#include <QFile>
#include <QFileInfo>

#include "app/AppState.h"
#include "app/CBusyPrompt.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/PathParts.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
// The list results name a field "slots", which Qt keeps as a keyword of its own.
#undef slots
#include "lists/ListCommand.h"
#include "lists/ListFile.h"
#include "view/CListImportDialog.h"
#include "view/CPaneChange.h"
#include "view/CWorkKeeper.h"

namespace nubo {

namespace {

// The save types: the four of the string table and, after them, the comma-separated list in UTF-8.
constexpr int kUtf8ExportType = 5;

QString ExportFilter()
{
    QString filter = TableText(IDS_LIST_EXPORT_FILTER);
    while (filter.endsWith(QLatin1Char('|')))
        filter.chop(1);
    return filter + QLatin1Char('|') + TableText(IDS_LIST_EXPORT_UTF8_FILTER);
}

// One box for each message, in the order of the result; a result without messages shows nothing.
void ShowMessages(const ListCommandResult &result)
{
    for (const ListMessage &message : result.messages)
        GetPrompter().Ask(ListMessageText(message), PromptButtons::Ok, PromptIcon::Exclamation);
}

} // namespace

CListCommands::CListCommands(CNUBOView &view, AppState &state) : m_view(view), m_state(state) {}

void CListCommands::Install()
{
    // A list is read into, and written from, a pane that shows a file of the list's kind; writing
    // needs an entry.
    CNUBOView &v = m_view;
    const auto reads = [&v](int kind) {
        return [&v, kind]() {
            return v.CurrentKind() == kind && !v.ActiveAddressEmpty() && !v.ActiveIsPrinter();
        };
    };
    const auto writes = [&v, reads](int kind) {
        return [&v, read = reads(kind)]() { return read() && v.ActiveHasPresentEntry(); };
    };
    v.Register({
        {.id = ID_ADDRESS_READ,
         .textId = IDS_MENU_ADDRESS_READ,
         .enabled = reads(DATAKIND_ADDRESS),
         .action = [this]() { ImportList(DATAKIND_ADDRESS); }},
        {.id = ID_ADDRESS_SAVE,
         .textId = IDS_MENU_ADDRESS_SAVE,
         .enabled = writes(DATAKIND_ADDRESS),
         .action = [this]() { ExportList(DATAKIND_ADDRESS); }},
        {.id = ID_NAME_READ,
         .textId = IDS_MENU_NAME_READ,
         .enabled = reads(DATAKIND_NAME),
         .action = [this]() { ImportList(DATAKIND_NAME); }},
        {.id = ID_NAME_SAVE,
         .textId = IDS_MENU_NAME_SAVE,
         .enabled = writes(DATAKIND_NAME),
         .action = [this]() { ExportList(DATAKIND_NAME); }},
    });
}

std::optional<QString> CListCommands::Choose(const FileDialogRequest &request)
{
    if (m_chooser)
        return m_chooser(request);
    return RunFileDialog(request, m_view.window());
}

bool CListCommands::Confirm(int kind, ListImportPlan &plan)
{
    // Another encoding is decoded from the lines read once, never from the file again: the file may
    // have changed since, and what is confirmed must be what was shown.
    const ImportReread reread = [read = plan](ListEncoding encoding) {
        ListImportPlan again = read;
        again.ok = again.preview.Decode(encoding);
        return again;
    };
    if (m_confirmer)
        return m_confirmer(kind, plan, reread);
    CListImportDialog dialog(kind, std::move(plan), reread, m_view.window());
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    plan = dialog.Plan();
    return confirmed;
}

void CListCommands::ImportList(int kind, const QString &given)
{
    const CNUBOView::Side side = m_view.ActiveSide();
    FileDialogRequest request;
    request.mode = FileDialogRequest::OpenList;
    request.title = TableText(kind == DATAKIND_ADDRESS ? IDS_ADDRESS_IMPORT_TITLE : IDS_NAME_IMPORT_TITLE);
    request.filter = TableText(IDS_LIST_IMPORT_FILTER);
    request.folder = QFile::decodeName(QByteArray::fromStdString(m_state.MakeDataFolder(true)));
    const std::optional<QString> picked = given.isEmpty() ? Choose(request) : std::optional<QString>(given);
    m_view.ActivateSide(side);
    if (!picked || picked->isEmpty() || !m_view.Image(side))
        return;
    const std::string path = QFile::encodeName(*picked).toStdString();
    ListImportPlan plan;
    {
        const CBusyPrompt busy(qobject_cast<CMainFrame *>(m_view.window()),
                               kind == DATAKIND_ADDRESS ? ID_ADDRESS_READ : ID_NAME_READ);
        plan = PrepareListImport(kind, path);
    }
    // A file that could be read is shown first; cancelling there changes nothing.
    if (plan.ok) {
        const bool confirmed = Confirm(kind, plan);
        m_view.ActivateSide(side);
        if (!confirmed)
            return;
    }
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    // The work so far is kept before the import changes many slots at once.
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->KeepNow();
    ListCommandResult result;
    {
        // The imported entries are unsaved changes like any other edit, so closing asks to save them; a
        // list that changed no slot leaves the mark as it was.
        const CPaneChange change(m_view, side);
        result = ApplyListImport(*image, plan);
    }
    m_view.ShowLines(CNUBOView::Left, 0, 0);
    m_view.ShowLines(CNUBOView::Right, 0, 0);
    ShowMessages(result);
    m_view.ActivateSide(side);
}

void CListCommands::ExportList(int kind)
{
    const CNUBOView::Side side = m_view.ActiveSide();
    const MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    std::string folder = m_state.MakeDataFolder(true);
    if (folder.empty())
        folder = m_state.GetProgramFolder();
    const std::string proposal = MakeDefaultListName(folder, kind);
    FileDialogRequest request;
    request.mode = FileDialogRequest::SaveList;
    request.title = TableText(kind == DATAKIND_ADDRESS ? IDS_ADDRESS_EXPORT_TITLE : IDS_NAME_EXPORT_TITLE);
    request.filter = ExportFilter();
    request.folder = QFile::decodeName(QByteArray::fromStdString(folder));
    request.fileName = QFile::decodeName(QByteArray::fromStdString(FileNameOf(proposal)));
    request.defaultSuffix = QStringLiteral("xls");
    int type = 0;
    request.chosenType = &type;
    const std::optional<QString> picked = Choose(request);
    m_view.ActivateSide(side);
    if (!picked || picked->isEmpty())
        return;
    if (QFileInfo::exists(*picked) &&
        !GetPrompter().AskYesNo(LoadString(IDS_FILE_EXISTS), PromptIcon::Exclamation))
        return;
    ListCommandResult result;
    {
        const CBusyPrompt busy(qobject_cast<CMainFrame *>(m_view.window()),
                               kind == DATAKIND_ADDRESS ? ID_ADDRESS_SAVE : ID_NAME_SAVE);
        result = nubo::ExportList(
            *image, kind, QFile::encodeName(*picked).toStdString(), m_state.GetProgramFolder(),
            type == kUtf8ExportType ? ListOutputEncoding::Utf8 : ListOutputEncoding::Cp932);
    }
    ShowMessages(result);
    m_view.ActivateSide(side);
}

} // namespace nubo
