#include "PrinterCommand.h"

#include "CToolCommandLine.h"
#include "ToolCommand.h"
#include "app/AppState.h"
#include "link/CDeclineOverwrite.h"
#include "link/CPrinterDiscovery.h"
#include "link/CPrinterEnvironment.h"
#include "link/CPrinterLink.h"
#include "link/DocumentSave.h"
#include "link/LinkErrorText.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <optional>
#include <set>
#include <string_view>

namespace nubo {

namespace {

constexpr std::string_view kUsage =
    "usage: nubo-tool printer [--spooler ini:PATH|cups] list\n"
    "       nubo-tool printer read --kind file|address|name|glyph --out FILE.zvd\n"
    "       nubo-tool printer write --kind K FILE.zvd [--slots 1,5,7] [--overwrite all|none]\n"
    "       nubo-tool printer delete --kind K --slots 1,5,7\n";

int BadUsage(std::ostream &err, std::string_view why)
{
    err << "nubo-tool printer: " << why << '\n' << kUsage;
    return kToolBadUsage;
}

int LinkFailure(std::ostream &err, int code)
{
    err << "nubo-tool printer: " << LinkErrorText(code) << " (" << code << ")\n";
    return kToolFailed;
}

int FileFailure(std::ostream &err, int code, bool saving, const std::string &path)
{
    err << "nubo-tool printer: " << path << ": " << ReportFileError(code, saving, path) << " (" << code
        << ")\n";
    return kToolFailed;
}

struct Arguments {
    CToolCommandLine line{{.options = {{.name = "--spooler"},
                                       {.name = "--kind"},
                                       {.name = "--out"},
                                       {.name = "--slots"},
                                       {.name = "--overwrite"}},
                           .givenTwice = " given twice"}};
    std::string command;
    std::vector<std::string> files;
};

// Options are "--name value" anywhere; the first other word is the command, the rest are files.
bool ParseArguments(const std::vector<std::string> &args, Arguments &parsed, std::string &why)
{
    if (!parsed.line.Parse(args)) {
        why = parsed.line.Problem();
        return false;
    }
    const std::vector<std::string> &words = parsed.line.Plain();
    if (words.empty()) {
        why = "no command";
        return false;
    }
    parsed.command = words[0];
    parsed.files.assign(words.begin() + 1, words.end());
    return true;
}

std::string Option(const Arguments &a, std::string_view name)
{
    const std::string *value = a.line.Option(name);
    return value ? *value : std::string{};
}

// "1,5,7" → 0-based indices in the given order; every number within the kind's table, none twice.
bool ParseSlots(const std::string &text, int kind, std::vector<int> &indices, std::string &why)
{
    indices.clear();
    std::set<int> seen;
    std::string_view rest(text);
    while (true) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        const int n = ParseWholeNumber(item).value_or(0);
        if (n < 1 || n > SlotCount(kind)) {
            why = "slot \"" + std::string(item) + "\" is not a number from 1 to " +
                  std::to_string(SlotCount(kind));
            return false;
        }
        if (!seen.insert(n).second) {
            why = "slot " + std::to_string(n) + " given twice";
            return false;
        }
        indices.push_back(n - 1);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return true;
}

std::string SlotList(const std::vector<int> &indices)
{
    std::string s;
    for (int i : indices)
        s += (s.empty() ? "" : ",") + std::to_string(i + 1);
    return s.empty() ? "-" : s;
}

std::string ModelOf(const AppState &app, const std::string &driver)
{
    for (const auto &m : app.m_listModels) {
        if (!m.strDriverName.empty() && CPrinterDiscovery::DriverNamesMatch(m.strDriverName, driver))
            return m.strModelName;
    }
    return "-";
}

int RunList(AppState &app, CPrinterEnvironment &env, std::ostream &out, std::ostream &err)
{
    out << "spooler: " << env.GetSpooler().Describe() << '\n';
    out << "driver directory: " << (env.DriverDirectory().empty() ? "-" : env.DriverDirectory()) << '\n';
    out << "library: " << (env.Utility().IsLoaded() ? "loaded" : "not loaded") << '\n';

    CPrinterDiscovery &discovery = env.Discovery();
    std::vector<SpoolerPrinterInfo> printers;
    if (!env.GetSpooler().EnumPrinters(printers))
        out << "printers: cannot be listed\n";
    for (const auto &p : printers) {
        auto handle = env.GetSpooler().OpenPrinter(p.strPrinterName);
        const int jobs = handle ? handle->GetQueuedJobCount() : -1;
        const auto devMode = discovery.GetPrinterDevMode(p.strPrinterName);
        const bool family = CPrinterDiscovery::IsFamilyDevMode(devMode.get());
        out << "printer: " << p.strPrinterName << "\tdriver: " << p.strDriverName
            << "\tmodel: " << ModelOf(app, p.strDriverName) << "\tfamily: " << (family ? "yes" : "no")
            << "\tjobs: " << jobs
            << "\tconnected: " << (discovery.IsPrinterConnected(p.strPrinterName) ? "yes" : "no") << '\n';
    }
    const LinkCode r = discovery.FindPrinters();
    out << "current: " << (app.m_strPrinterName.empty() ? "-" : app.m_strPrinterName) << '\n';
    out << "result: " << r << '\n';
    return r == LINK_OK ? kToolOk : LinkFailure(err, r);
}

int RunRead(CPrinterLink &link, const Arguments &a, std::ostream &out, std::ostream &err)
{
    const std::string path = Option(a, "--out");
    if (path.empty() || !a.files.empty())
        return BadUsage(err, "read takes --kind and --out FILE.zvd");
    MEMORYIMAGE image;
    InitImage(image);
    LinkCode r = link.Open();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    std::vector<uint32_t> directory;
    r = link.ReadDirectory(directory);
    if (r == LINK_OK && !directory.empty())
        r = link.ReadEntries(directory, image, nullptr);
    link.Close();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    if (const FileResult f = SaveImageFile(image, path); f != FILE_OK)
        return FileFailure(err, f, true, path);
    out << "read " << directory.size() << " entries into " << path << '\n';
    return kToolOk;
}

int RunWrite(CPrinterLink &link, int kind, const Arguments &a, std::ostream &out, std::ostream &err)
{
    if (a.files.size() != 1)
        return BadUsage(err, "write takes one FILE.zvd");
    const std::string policy = Option(a, "--overwrite").empty() ? "none" : Option(a, "--overwrite");
    if (policy != "all" && policy != "none")
        return BadUsage(err, "--overwrite is all or none");
    const std::string &path = a.files[0];
    MEMORYIMAGE image;
    InitImage(image);
    if (const FileResult f = LoadImageFile(image, path); f != FILE_OK)
        return FileFailure(err, f, false, path);

    std::vector<int> indices;
    if (const std::string slots = Option(a, "--slots"); !slots.empty()) {
        std::string why;
        if (!ParseSlots(slots, kind, indices, why))
            return BadUsage(err, why);
        for (int i : indices) {
            if (!IsPresent(image, kind, i)) {
                err << "nubo-tool printer: slot " << i + 1 << " holds no entry in " << path << '\n';
                return kToolFailed;
            }
        }
    } else {
        for (int i = 0; i < SlotCount(kind); ++i) {
            if (IsPresent(image, kind, i))
                indices.push_back(i);
        }
    }
    if (indices.empty()) {
        out << "nothing to write\n";
        return kToolOk;
    }

    LinkCode r = link.Open();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    CDeclineOverwrite decline;
    r = policy == "all" ? link.WriteEntries(indices, image, &decline, nullptr)
                        : link.WriteEntriesConfirmed(indices, image, &decline, nullptr);
    link.Close();
    out << "written: " << SlotList(indices) << '\n';
    if (!decline.Asked().empty())
        out << "used slots left alone: " << decline.Asked().size() << '\n';
    return r == LINK_OK ? kToolOk : LinkFailure(err, r);
}

int RunDelete(CPrinterLink &link, int kind, const Arguments &a, std::ostream &out, std::ostream &err)
{
    std::vector<int> indices;
    std::string why;
    if (!a.files.empty() || Option(a, "--slots").empty())
        return BadUsage(err, "delete takes --kind and --slots");
    if (!ParseSlots(Option(a, "--slots"), kind, indices, why))
        return BadUsage(err, why);
    LinkCode r = link.Open();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    std::vector<int> deleted;
    for (int i : indices) {
        r = link.DeleteEntry(i);
        if (r != LINK_OK)
            break;
        deleted.push_back(i);
    }
    link.Close();
    out << "deleted: " << SlotList(deleted) << '\n';
    return r == LINK_OK ? kToolOk : LinkFailure(err, r);
}

} // namespace

int RunPrinterCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kToolOk;
    }
    Arguments a;
    std::string why;
    if (!ParseArguments(args, a, why))
        return BadUsage(err, why);
    if (a.command != "list" && a.command != "read" && a.command != "write" && a.command != "delete")
        return BadUsage(err, "unknown printer command " + a.command);

    const std::optional<DATAKIND> chosen =
        a.command == "list" ? DATAKIND_FILE : ParseKind(Option(a, "--kind"));
    if (!chosen)
        return BadUsage(err, "--kind is file, address, name or glyph");
    const DATAKIND kind = *chosen;

    AppState app;
    app.SetProgramFolder();
    app.ReadModelList();
    app.SetUpWorkFolder();
    app.m_nKind = kind;
    CPrinterEnvironment env(app);
    // An explicit --spooler wins over NUBO_SPOOLER; without it the environment or CUPS is used.
    const std::string spooler = Option(a, "--spooler");
    if (spooler.empty())
        env.BindPrinterUtility({});
    else
        env.BindChosenSpooler(spooler);

    if (a.command == "list")
        return a.files.empty() ? RunList(app, env, out, err) : BadUsage(err, "list takes no file");
    CPrinterLink link(env.Discovery());
    if (a.command == "read")
        return RunRead(link, a, out, err);
    if (a.command == "write")
        return RunWrite(link, kind, a, out, err);
    return RunDelete(link, kind, a, out, err);
}

} // namespace nubo
