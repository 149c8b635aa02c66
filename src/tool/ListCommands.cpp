#include "ListCommands.h"

#include "CToolCommandLine.h"
#include "app/AppState.h"
#include "link/DocumentSave.h"
#include "lists/ListCommand.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <memory>
#include <optional>

namespace nubo {

namespace {

constexpr char kImportUsage[] = "import-list --kind address|name LIST [--into FILE.zvd] --out FILE.zvd";
constexpr char kExportUsage[] = "export-list --kind address|name FILE.zvd OUT.(csv|txt|xls|xlsx)";

// The list commands take the address or the name kind only.
std::optional<DATAKIND> ParseListKind(const std::string *text)
{
    const std::optional<DATAKIND> kind = text ? ParseKind(*text) : std::nullopt;
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return std::nullopt;
    return kind;
}

// Prints the messages of a list command: on standard error after a failure, else on standard output.
void PrintMessages(const ListCommandResult &result, bool failed, std::ostream &out, std::ostream &err)
{
    for (const ListMessage &m : result.messages)
        (failed ? err : out) << ListMessageText(m) << '\n';
}

} // namespace

int RunImportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    CToolCommandLine line({.options = {{.name = "--kind"}, {.name = "--into"}, {.name = "--out"}}});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kImportUsage);
    const std::string *target = line.Option("--out");
    const std::optional<DATAKIND> kind = ParseListKind(line.Option("--kind"));
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kImportUsage);
    if (!target)
        return BadUsage(err, "--out is missing", kImportUsage);
    if (line.Plain().size() != 1)
        return BadUsage(err, "import-list takes one list file", kImportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (const std::string *into = line.Option("--into"); into && !LoadDocument(*image, *into, err))
        return kToolFailed;
    const ListCommandResult result = ImportList(*image, *kind, line.Plain()[0]);
    PrintMessages(result, !result.ok, out, err);
    if (!result.ok)
        return kToolFailed;
    const int saved = SaveImageFile(*image, *target);
    if (saved != FILE_OK) {
        err << ReportFileError(saved, true, *target) << '\n';
        return kToolFailed;
    }
    return kToolOk;
}

int RunExportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    CToolCommandLine line({.options = {{.name = "--kind"}}});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kExportUsage);
    const std::optional<DATAKIND> kind = ParseListKind(line.Option("--kind"));
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kExportUsage);
    if (line.Plain().size() != 2)
        return BadUsage(err, "export-list takes a document and a list file", kExportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, line.Plain()[0], err))
        return kToolFailed;
    AppState app;
    app.SetProgramFolder();
    const ListCommandResult result = ExportList(*image, *kind, line.Plain()[1], app.GetProgramFolder());
    const bool failed = !result.ok || !result.fileWritten;
    PrintMessages(result, failed, out, err);
    return failed ? kToolFailed : kToolOk;
}

} // namespace nubo
