/*
 * Moves address or name entries between list files and documents, one command for each direction.
 * Both check their options before a file is opened, then hand a document image with the parsed
 * kind and encoding to ImportList or ExportList and print the messages that come back. The import
 * has to save the changed image itself afterwards, while the export has its file written within
 * ExportList.
 */
#include "ListCommands.h"

#include "CToolCommandLine.h"
#include "app/AppState.h"
#include "lists/ListCommand.h"
#include "model/ZvdFile.h"

#include <memory>
#include <optional>

namespace nubo {

namespace {

// The commands whose usage a wrong line prints.
constexpr char kImportUsage[] = "import-list";
constexpr char kExportUsage[] = "export-list";

// The list commands take the address or the name kind only.
std::optional<DATAKIND> ParseListKind(const std::string *text)
{
    // A missing option and an unknown word both leave kind empty. An empty optional is unequal to
    // either constant, so the test below refuses them together with the kinds that have no list.
    const std::optional<DATAKIND> kind = text ? ParseKind(*text) : std::nullopt;
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return std::nullopt;
    return kind;
}

std::optional<ListEncoding> ParseImportEncoding(const std::string *text)
{
    // Leaving the option out means the same as "auto". The words must match exactly, so "CP932"
    // gives none and ends as a usage error.
    if (!text || *text == "auto")
        return ListEncoding::Detect;
    if (*text == "cp932")
        return ListEncoding::Cp932;
    if (*text == "utf-8")
        return ListEncoding::Utf8;
    return std::nullopt;
}

std::optional<ListOutputEncoding> ParseExportEncoding(const std::string *text)
{
    // Writing needs a definite encoding, so the default is code page 932 and "auto" is refused.
    if (!text || *text == "cp932")
        return ListOutputEncoding::Cp932;
    if (*text == "utf-8")
        return ListOutputEncoding::Utf8;
    return std::nullopt;
}

// Prints the messages of a list command: on standard error after a failure, else on standard output.
void PrintMessages(const ListCommandResult &result, bool failed, std::ostream &out, std::ostream &err)
{
    // The caller decides what counts as failed, because an export can fail although result.ok is
    // true.
    for (const ListMessage &m : result.messages)
        (failed ? err : out) << ListMessageText(m) << '\n';
}

} // namespace

int RunImportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // The number of plain words is not limited here, so a second list file passes Parse and is
    // refused by the count below with a clearer message.
    CToolCommandLine line(
        {.options = {{.name = "--kind"}, {.name = "--encoding"}, {.name = "--into"}, {.name = "--out"}}});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kImportUsage);
    const std::string *target = line.Option("--out");
    const std::optional<DATAKIND> kind = ParseListKind(line.Option("--kind"));
    // Also catches a missing "--kind". When several things are wrong, the order of these checks
    // decides which one is reported.
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kImportUsage);
    const std::optional<ListEncoding> encoding = ParseImportEncoding(line.Option("--encoding"));
    if (!encoding)
        return BadUsage(err, "--encoding must be auto, cp932 or utf-8", kImportUsage);
    if (!target)
        return BadUsage(err, "--out is missing", kImportUsage);
    if (line.Plain().size() != 1)
        return BadUsage(err, "import-list takes one list file", kImportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    // LoadDocument runs only when "--into" was given; otherwise the list goes into the newly made
    // image.
    if (const std::string *into = line.Option("--into"); into && !LoadDocument(*image, *into, err))
        return kToolFailed;
    const ListCommandResult result = ImportList(*image, *kind, line.Plain()[0], *encoding);
    // Printed before the save, so messages of a good import can already be on standard output when
    // the save then fails.
    PrintMessages(result, !result.ok, out, err);
    // Returning here keeps the result of a failed import from being written to "--out".
    if (!result.ok)
        return kToolFailed;
    return SaveDocument(*image, *target, err);
}

int RunExportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    CToolCommandLine line({.options = {{.name = "--kind"}, {.name = "--encoding"}}});
    if (!line.Parse(args))
        return BadUsage(err, line.Problem(), kExportUsage);
    const std::optional<DATAKIND> kind = ParseListKind(line.Option("--kind"));
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kExportUsage);
    const std::optional<ListOutputEncoding> encoding = ParseExportEncoding(line.Option("--encoding"));
    if (!encoding)
        return BadUsage(err, "--encoding must be cp932 or utf-8", kExportUsage);
    if (line.Plain().size() != 2)
        return BadUsage(err, "export-list takes a document and a list file", kExportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (!LoadDocument(*image, line.Plain()[0], err))
        return kToolFailed;
    AppState app;
    // Has to come before GetProgramFolder below, which supplies the folder that ExportList gets
    // for its workbook templates.
    app.SetProgramFolder();
    const ListCommandResult result =
        ExportList(*image, *kind, line.Plain()[1], app.GetProgramFolder(), *encoding);
    // Success needs both: a result that is ok but wrote no file still exits as failed, with its
    // messages on standard error.
    const bool failed = !result.ok || !result.fileWritten;
    PrintMessages(result, failed, out, err);
    return failed ? kToolFailed : kToolOk;
}

} // namespace nubo
