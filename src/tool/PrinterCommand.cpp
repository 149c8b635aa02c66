#include "PrinterCommand.h"

#include "CToolCommandLine.h"
#include "ToolCommand.h"
#include "app/AppState.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "link/CDeclineOverwrite.h"
#include "link/CPrinterDiscovery.h"
#include "link/CPrinterEnvironment.h"
#include "link/CPrinterLink.h"
#include "link/DocumentSave.h"
#include "link/LinkErrorText.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"
#include "safety/CPrinterBatch.h"
#include "safety/CSnapshotStore.h"
#include "safety/SnapshotRestore.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace nubo {

namespace {

int BadUsage(std::ostream &err, std::string_view why)
{
    err << "nubo-tool printer: " << why << '\n';
    PrintCommandUsage("printer", err);
    return kToolBadUsage;
}

int LinkFailure(std::ostream &err, int code)
{
    err << "nubo-tool printer: " << LinkErrorText(code) << " (" << code << ")\n";
    if (code == LINK_SEVERAL_CONNECTED)
        err << "nubo-tool printer: name the printer with --printer NAME (nubo-tool printer list names "
               "them)\n";
    return kToolFailed;
}

int FileFailure(std::ostream &err, int code, bool saving, const std::string &path)
{
    // A message that names the file already is not prefixed with it again.
    const std::string text = ReportFileError(code, saving, path);
    err << "nubo-tool printer: " << (text.find(path) == std::string::npos ? path + ": " : "") << text << " ("
        << code << ")\n";
    return kToolFailed;
}

struct Arguments {
    CToolCommandLine line{{.options = {{.name = "--spooler"},
                                       {.name = "--kind"},
                                       {.name = "--out"},
                                       {.name = "--slots"},
                                       {.name = "--overwrite"},
                                       {.name = "--printer"},
                                       {.name = "--all", .flag = true},
                                       {.name = "--force", .flag = true}},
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

// A missing option and an empty value both become empty text, which the callers treat as not
// given.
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
        // Without a further comma, substr takes the whole rest. "1,5,7" gives the indices 0, 4 and
        // 6; "1,,7" and "1," fail, because an empty item is not a number.
        const std::string_view item = rest.substr(0, comma);
        // Text that is not a number becomes 0, which is below the first slot, so one test covers
        // bad text and numbers out of range.
        const int n = ParseWholeNumber(item).value_or(0);
        if (n < 1 || n > SlotCount(kind)) {
            why = "slot \"" + std::string(item) + "\" is not a number from 1 to " +
                  std::to_string(SlotCount(kind));
            return false;
        }
        // insert reports whether the number was new; refusing repeats keeps a batch from treating
        // one slot twice.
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

std::string ModelOf(const AppState &app, const std::string &driver)
{
    for (const auto &m : app.m_listModels) {
        // The first match in list order wins. Models without a driver name are passed over, so
        // they cannot be matched with a printer.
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
    const LinkCode r = discovery.FindPrinters();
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
            << "\tconnected: " << (discovery.IsPrinterConnected(p.strPrinterName) ? "yes" : "no")
            << "\tcurrent: " << (family && p.strPrinterName == app.m_strPrinterName ? "yes" : "no") << '\n';
    }
    out << "current: " << (app.m_strPrinterName.empty() ? "-" : app.m_strPrinterName) << '\n';
    out << "result: " << r << '\n';
    // Several connected printers are listed, not refused: the list is how the user finds their names.
    return r == LINK_OK || r == LINK_SEVERAL_CONNECTED ? kToolOk : LinkFailure(err, r);
}

// Reads the printer's entries of the current kind into image over an open link.
LinkCode ReadPrinterKind(CPrinterLink &link, MEMORYIMAGE &image, size_t *count = nullptr)
{
    std::vector<uint32_t> directory;
    LinkCode r = link.ReadDirectory(directory);
    // A printer without entries is a success: ReadEntries is skipped and the image stays as the
    // caller prepared it.
    if (r == LINK_OK && !directory.empty())
        r = link.ReadEntries(directory, image, nullptr);
    // Set even when reading fails, so the count means something only together with LINK_OK.
    if (count)
        *count = directory.size();
    return r;
}

// The command line has nobody to ask: a snapshot that cannot be kept stops the batch with its message.
class StopWithoutSnapshot : public PrinterBatchQuestions {
public:
    explicit StopWithoutSnapshot(std::ostream &err) : m_err(err) {}
    bool GoOnWithoutSnapshot(FileResult why, const std::string &folder) override
    {
        FileFailure(m_err, why, true, folder);
        return false;
    }

private:
    std::ostream &m_err;
};

// Runs a batch of command over a printer session of its own (safety/CPrinterBatch.h). True when the
// step ran: batchCode is then its code. False when the batch stopped before anything was sent: the
// message has been printed and status is the exit code.
bool RunBatch(CPrinterLink &link, const std::string &command, const std::vector<int> &slots,
              const CPrinterBatch::Step &step, std::ostream &err, int &status, LinkCode &batchCode)
{
    StopWithoutSnapshot questions(err);
    CPrinterBatch batch(link, &questions, nullptr);
    batch.SetSnapshotLimits(ReadSnapshotLimits());
    // A read-back that fails is quiet: the snapshot then names every slot of the batch.
    const LinkCode r = batch.Perform(command, slots, step);
    batchCode = batch.BatchCode();
    if (!batch.Known())
        status = LinkFailure(err, r);
    else if (batch.Declined())
        status = kToolFailed;
    return batch.Known() && !batch.Declined();
}

int RunRead(CPrinterLink &link, const Arguments &a, std::ostream &out, std::ostream &err)
{
    const std::string path = Option(a, "--out");
    if (path.empty() || !a.files.empty())
        return BadUsage(err, "read takes --kind and --out FILE.zvd");
    MEMORYIMAGE image;
    InitImage(image);
    // Opened only after the arguments have passed, so a usage error does not involve the printer.
    LinkCode r = link.Open();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    size_t count = 0;
    r = ReadPrinterKind(link, image, &count);
    // Closed before r is tested, so success and failure both release the link, and the file is
    // written without holding it.
    link.Close();
    if (r != LINK_OK)
        return LinkFailure(err, r);
    if (const FileResult f = SaveImageFile(image, path); f != FILE_OK)
        return FileFailure(err, f, true, path);
    out << "read " << count << " entries into " << path << '\n';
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

    CDeclineOverwrite decline;
    const CPrinterBatch::Step write = [&](CPrinterLink &open, MEMORYIMAGE &) {
        return policy == "all" ? open.WriteEntries(indices, image, &decline, nullptr)
                               : open.WriteEntriesConfirmed(indices, image, &decline, nullptr);
    };
    int status = kToolOk;
    LinkCode r = LINK_OK;
    if (!RunBatch(link, "write", indices, write, err, status, r))
        return status;
    out << "written: " << SnapshotSlotText(indices) << '\n';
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
    std::vector<int> deleted;
    const CPrinterBatch::Step remove = [&](CPrinterLink &open, MEMORYIMAGE &) {
        for (int i : indices) {
            if (const LinkCode d = open.DeleteEntry(i); d != LINK_OK)
                return d;
            deleted.push_back(i);
        }
        return LINK_OK;
    };
    int status = kToolOk;
    LinkCode r = LINK_OK;
    if (!RunBatch(link, "delete", indices, remove, err, status, r))
        return status;
    out << "deleted: " << SnapshotSlotText(deleted) << '\n';
    return r == LINK_OK ? kToolOk : LinkFailure(err, r);
}

std::string LocalTime(int64_t seconds)
{
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    char text[32] = "-";
    // When the time cannot be converted the text stays "-". A date with a four-digit year takes 19
    // characters and the terminating null, which fits the buffer.
    if (localtime_r(&t, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The current printer's name, found as Open finds it; empty (with the message printed) when none.
std::string CurrentPrinter(AppState &app, CPrinterEnvironment &env, std::ostream &err)
{
    const LinkCode r = env.Discovery().FindPrinters();
    if (r != LINK_OK || app.m_strPrinterName.empty()) {
        // The search can succeed and still leave no name. LINK_FAILED then stands in, so that the
        // message does not report success as the error.
        LinkFailure(err, r == LINK_OK ? LINK_FAILED : r);
        return {};
    }
    return app.m_strPrinterName;
}

// A snapshot whose file was changed after it was kept is never written back.
int ChangedSnapshot(std::ostream &err, const CSnapshotStore &store, int id)
{
    err << "nubo-tool printer: " << FormatString(IDS_SNAPSHOT_CHANGED_SINCE, {store.PathOf(id)}) << '\n';
    return kToolFailed;
}

int RunSnapshots(AppState &app, CPrinterEnvironment &env, const Arguments &a, std::ostream &out,
                 std::ostream &err)
{
    if (!a.files.empty())
        return BadUsage(err, "snapshots takes no file");
    const std::string printer = CurrentPrinter(app, env, err);
    if (printer.empty())
        return kToolFailed;
    const CSnapshotStore store(app.m_strWorkDir, printer);
    const std::vector<SnapshotRecord> records = store.List();
    // Walks the records backwards, so the last one in the store's list is printed first.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!store.IsIntact(*it)) {
            // The returned code is ignored here: a changed snapshot is reported and skipped, the
            // others are still listed, and the exit code stays kToolOk.
            ChangedSnapshot(err, store, it->nId);
            continue;
        }
        out << it->nId << '\t' << LocalTime(it->nTime) << '\t' << it->strCommand << '\t'
            << KindName(DATAKIND(it->nKind)) << '\t' << SnapshotSlotText(it->changedSlots) << '\n';
    }
    return kToolOk;
}

int RunRestore(AppState &app, CPrinterEnvironment &env, CPrinterLink &link, const Arguments &a,
               std::ostream &out, std::ostream &err)
{
    if (a.files.size() != 1)
        return BadUsage(err, "restore takes one snapshot ID");
    const int id = ParseWholeNumber(a.files[0]).value_or(0);
    if (id < 1)
        return BadUsage(err, "snapshot ID \"" + a.files[0] + "\" is not a number");
    const std::string printer = CurrentPrinter(app, env, err);
    if (printer.empty())
        return kToolFailed;
    const CSnapshotStore store(app.m_strWorkDir, printer);
    SnapshotRecord record;
    if (!store.Find(id, record)) {
        err << "nubo-tool printer: " << printer << " has no snapshot " << id << '\n';
        return kToolFailed;
    }
    if (!store.IsIntact(record))
        return ChangedSnapshot(err, store, id);
    auto saved = std::make_unique<MEMORYIMAGE>();
    InitImage(*saved);
    if (const FileResult f = store.Load(id, *saved); f != FILE_OK)
        return FileFailure(err, f, false, store.PathOf(id));
    std::vector<int> slots = record.changedSlots;
    if (const std::string chosen = Option(a, "--slots"); !chosen.empty()) {
        std::string why;
        if (!ParseSlots(chosen, record.nKind, slots, why))
            return BadUsage(err, why);
    }
    if (slots.empty()) {
        out << "nothing to restore\n";
        return kToolOk;
    }

    app.m_nKind = DATAKIND(record.nKind);
    // Slots changed since the snapshot's batch are written over only when named or forced; the check
    // runs on what the batch's own session read, so nothing can change them in between.
    const bool mayOverwriteChanged = !Option(a, "--slots").empty() || a.line.Option("--force");
    std::vector<int> since;
    const CPrinterBatch::Step restore = [&](CPrinterLink &open, MEMORYIMAGE &current) {
        since = ChangedSinceSlots(record, *saved, current, slots);
        if (!since.empty() && !mayOverwriteChanged)
            return LINK_OK;
        since.clear();
        return RestoreSnapshotSlots(open, *saved, current, record.nKind, slots, nullptr);
    };
    int status = kToolOk;
    LinkCode r = LINK_OK;
    if (!RunBatch(link, "restore", slots, restore, err, status, r))
        return status;
    if (!since.empty()) {
        err << "nubo-tool printer: slots " << SnapshotSlotText(since)
            << " were changed after the snapshot; name them with --slots or give --force\n";
        return kToolFailed;
    }
    out << "restored: " << SnapshotSlotText(slots) << '\n';
    return r == LINK_OK ? kToolOk : LinkFailure(err, r);
}

// write or delete on the open link's current printer.
int RunChange(CPrinterLink &link, int kind, const Arguments &a, std::ostream &out, std::ostream &err)
{
    return a.command == "write" ? RunWrite(link, kind, a, out, err) : RunDelete(link, kind, a, out, err);
}

bool IsFamilyPrinter(CPrinterDiscovery &discovery, const std::string &name)
{
    const std::vector<FamilyPrinter> printers = discovery.ListPrinters();
    return std::any_of(printers.begin(), printers.end(),
                       [&](const FamilyPrinter &p) { return p.strPrinterName == name; });
}

// The lines a command printed, as one line.
std::string OneLine(const std::string &text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ')
                line += "; ";
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}

// write or delete --all: the batch on every connected printer of the family in turn, each in its own
// session with its own snapshot. One line per printer; a printer that fails does not stop the others.
int RunOnEveryPrinter(CPrinterEnvironment &env, int kind, const Arguments &a, std::ostream &out,
                      std::ostream &err)
{
    CPrinterDiscovery &discovery = env.Discovery();
    std::vector<std::string> names;
    for (const FamilyPrinter &p : discovery.ListPrinters()) {
        if (p.bConnected)
            names.push_back(p.strPrinterName);
    }
    if (names.empty())
        return LinkFailure(err, discovery.FindPrinters() == LINK_NO_FAMILY_PRINTER ? LINK_NO_FAMILY_PRINTER
                                                                                   : LINK_FAILED);
    const std::string prefix = "nubo-tool printer: ";
    int status = kToolOk;
    for (const std::string &name : names) {
        std::ostringstream said;
        std::ostringstream failed;
        CPrinterLink link(discovery);
        link.SetTarget(name);
        const int r = RunChange(link, kind, a, said, failed);
        std::string why = failed.str();
        for (size_t at = why.find(prefix); at != std::string::npos; at = why.find(prefix))
            why.erase(at, prefix.size());
        if (r == kToolBadUsage) {
            err << failed.str();
            return r; // the same arguments are wrong for every printer
        }
        out << name << '\t' << (r == kToolOk ? "ok" : "failed") << '\t' << OneLine(said.str() + why) << '\n';
        if (r != kToolOk)
            status = kToolFailed;
    }
    return status;
}

} // namespace

int RunPrinterCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        PrintCommandUsage("printer", out);
        return kToolOk;
    }
    Arguments a;
    std::string why;
    if (!ParseArguments(args, a, why))
        return BadUsage(err, why);
    const bool anyKind = a.command == "list" || a.command == "snapshots" || a.command == "restore";
    if (!anyKind && a.command != "read" && a.command != "write" && a.command != "delete")
        return BadUsage(err, "unknown printer command " + a.command);

    const std::optional<DATAKIND> chosen = anyKind ? DATAKIND_FILE : ParseKind(Option(a, "--kind"));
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

    const bool all = a.line.Option("--all") != nullptr;
    if (all && a.command != "write" && a.command != "delete")
        return BadUsage(err, "--all goes with write and delete");
    if (all && a.line.Option("--printer"))
        return BadUsage(err, "--all and --printer exclude each other");
    if (const std::string *name = a.line.Option("--printer")) {
        if (!IsFamilyPrinter(env.Discovery(), *name)) {
            err << "nubo-tool printer: no printer of the family is named " << *name << '\n';
            return kToolFailed;
        }
        env.Discovery().ChoosePrinter(*name);
    }

    if (a.command == "list")
        return a.files.empty() ? RunList(app, env, out, err) : BadUsage(err, "list takes no file");
    if (a.command == "snapshots")
        return RunSnapshots(app, env, a, out, err);
    if (all)
        return RunOnEveryPrinter(env, kind, a, out, err);
    CPrinterLink link(env.Discovery());
    if (a.command == "read")
        return RunRead(link, a, out, err);
    if (a.command == "restore")
        return RunRestore(app, env, link, a, out, err);
    return RunChange(link, kind, a, out, err);
}

} // namespace nubo
