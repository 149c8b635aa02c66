#include "ToolCommand.h"

#include "ToolHelpPage.h"

#include <sys/stat.h>

#include "app/PathParts.h"
#include "link/DocumentSave.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {

namespace {

struct KindNameRow {
    DATAKIND kind;
    std::string_view name;
};
constexpr KindNameRow kKindNames[] = {{DATAKIND_FILE, "file"},
                                      {DATAKIND_ADDRESS, "address"},
                                      {DATAKIND_NAME, "name"},
                                      {DATAKIND_GLYPH, "glyph"}};

} // namespace

int BadUsage(std::ostream &err, const std::string &problem, std::string_view command)
{
    err << "nubo-tool: " << problem << '\n';
    PrintCommandUsage(command, err);
    return kToolBadUsage;
}

void PrintCommandUsage(std::string_view command, std::ostream &out)
{
    if (const HelpCommand *c = FindHelpCommand(ToolHelpPage(), command))
        PrintCommandUsage(ToolHelpPage(), *c, out);
}

bool LoadDocument(MEMORYIMAGE &image, const std::string &path, std::ostream &err)
{
    const int r = LoadImageFile(image, path);
    if (r == FILE_OK)
        return true;
    err << ReportFileError(r, false, path) << '\n';
    return false;
}

int SaveDocument(MEMORYIMAGE &image, const std::string &path, std::ostream &err, MissingFolder missing)
{
    const std::string folder = FolderOf(path);
    struct stat st {};
    if (missing == MissingFolder::Made && !folder.empty() && ::stat(folder.c_str(), &st) != 0)
        static_cast<void>(::mkdir(folder.c_str(), 0777));
    const FileResult saved = SaveImageFile(image, path);
    if (saved == FILE_OK)
        return kToolOk;
    err << ReportDocumentSaveError(saved, path) << '\n';
    return kToolFailed;
}

// The match is exact, case included: "file" is found, "File" gives nullopt.
std::optional<DATAKIND> ParseKind(std::string_view name)
{
    for (const KindNameRow &row : kKindNames) {
        if (row.name == name)
            return row.kind;
    }
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run; a kind without a row
// gives an empty view.
std::string_view KindName(DATAKIND kind)
{
    for (const KindNameRow &row : kKindNames) {
        if (row.kind == kind)
            return row.name;
    }
    return {};
}

} // namespace nubo
