#include "ListCommands.h"

#include "app/AppState.h"
#include "link/DocumentSave.h"
#include "lists/ListCommand.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace nubo {

namespace {

constexpr char kImportUsage[] = "import-list --kind address|name LIST [--into FILE.zvd] --out FILE.zvd";
constexpr char kExportUsage[] = "export-list --kind address|name FILE.zvd OUT.(csv|txt|xls|xlsx)";

int BadUsage(std::ostream &err, const std::string &problem, const char *usage)
{
    err << "nubo-tool: " << problem << "\nusage: nubo-tool " << usage << '\n';
    return kToolBadUsage;
}

std::optional<DATAKIND> ParseKind(const std::string &text)
{
    if (text == "address")
        return DATAKIND_ADDRESS;
    if (text == "name")
        return DATAKIND_NAME;
    return std::nullopt;
}

// The options ("--name value") and the plain arguments of a command line.
struct CommandLine {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> plain;

    const std::string *Option(const std::string &name) const
    {
        for (const auto &[key, value] : options) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }
};

// False, with the problem, when an option is not one of `known`, lacks its value or comes twice.
bool ParseCommandLine(const std::vector<std::string> &args, const std::vector<std::string> &known,
                      CommandLine &line, std::string &problem)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            line.plain.push_back(a);
            continue;
        }
        if (std::find(known.begin(), known.end(), a) == known.end()) {
            problem = "unknown option " + a;
            return false;
        }
        if (i + 1 >= args.size()) {
            problem = a + " needs a value";
            return false;
        }
        if (line.Option(a)) {
            problem = a + " is given twice";
            return false;
        }
        line.options.emplace_back(a, args[++i]);
    }
    return true;
}

// Prints the messages of a list command: on standard error after a failure, else on standard output.
void PrintMessages(const ListCommandResult &result, bool failed, std::ostream &out, std::ostream &err)
{
    for (const ListMessage &m : result.messages)
        (failed ? err : out) << ListMessageText(m) << '\n';
}

bool Load(MEMORYIMAGE &image, const std::string &path, std::ostream &err)
{
    const int r = LoadImageFile(image, path);
    if (r == FILE_OK)
        return true;
    err << ReportFileError(r, false, path) << '\n';
    return false;
}

} // namespace

int RunImportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {"--kind", "--into", "--out"}, line, problem))
        return BadUsage(err, problem, kImportUsage);
    const std::string *kindText = line.Option("--kind");
    const std::string *target = line.Option("--out");
    const std::optional<DATAKIND> kind = kindText ? ParseKind(*kindText) : std::nullopt;
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kImportUsage);
    if (!target)
        return BadUsage(err, "--out is missing", kImportUsage);
    if (line.plain.size() != 1)
        return BadUsage(err, "import-list takes one list file", kImportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (const std::string *into = line.Option("--into"); into && !Load(*image, *into, err))
        return kToolFailed;
    const ListCommandResult result = ImportList(*image, *kind, line.plain[0]);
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
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(args, {"--kind"}, line, problem))
        return BadUsage(err, problem, kExportUsage);
    const std::string *kindText = line.Option("--kind");
    const std::optional<DATAKIND> kind = kindText ? ParseKind(*kindText) : std::nullopt;
    if (!kind)
        return BadUsage(err, "--kind must be address or name", kExportUsage);
    if (line.plain.size() != 2)
        return BadUsage(err, "export-list takes a document and a list file", kExportUsage);

    auto image = std::make_unique<MEMORYIMAGE>();
    if (!Load(*image, line.plain[0], err))
        return kToolFailed;
    AppState app;
    app.SetProgramFolder();
    const ListCommandResult result = ExportList(*image, *kind, line.plain[1], app.GetProgramFolder());
    const bool failed = !result.ok || !result.fileWritten;
    PrintMessages(result, failed, out, err);
    return failed ? kToolFailed : kToolOk;
}

} // namespace nubo
