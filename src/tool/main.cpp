// nubo-tool: the command line over the core, for scripts and checks from outside.
// Each command lives in its own file; this table names them. Adding a command is one line here.

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentCommands.h"
#include "GlyphFromTextCommand.h"
#include "ListCommands.h"
#include "PrinterCommand.h"
#include "SampleCommand.h"
#include "ToolCommand.h"
#include "app/ProcessSignals.h"

namespace {

struct Command {
    std::string_view name;
    nubo::ToolCommandFn run;
    std::string_view usage;
    bool ownHelp = false; // the command answers --help itself, with more than its usage line
};

// The name alone selects the command. The usage text is printed after "nubo-tool ", so it has to
// begin with the command word itself.
constexpr Command kCommands[] = {
    {"dump", nubo::RunDump, "dump FILE.zvd"},
    {"resave", nubo::RunResave, "resave IN.zvd OUT.zvd"},
    {"glyph", nubo::RunGlyph, "glyph FILE.zvd --slot N [--size 16|24|30|32|36|40|48]"},
    {"glyph-from-text", nubo::RunGlyphFromText,
     "glyph-from-text FILE.zvd --slot N --text 字 --reading よみ [--font FAMILY] [--bold] [--model NAME] "
     "--out OUT.zvd"},
    {"printer", nubo::RunPrinterCommand, "printer list|read|write|delete … (nubo-tool printer --help)", true},
    {"import-list", nubo::RunImportList,
     "import-list --kind address|name LIST [--encoding auto|cp932|utf-8] [--into FILE.zvd] --out FILE.zvd"},
    {"export-list", nubo::RunExportList,
     "export-list --kind address|name [--encoding cp932|utf-8] FILE.zvd OUT.(csv|txt|xls|xlsx)"},
    {"sample", nubo::RunSample, "sample [--entries LIST] OUT.zvd"},
};

void PrintUsage(std::ostream &out)
{
    out << "usage: nubo-tool --version | --help | COMMAND ARGUMENTS\ncommands:\n";
    for (const Command &c : kCommands)
        out << "  nubo-tool " << c.usage << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    nubo::IgnoreFileSizeSignal();
    // Skips the program name. With argc 0 both ends are argv, which gives an empty list instead of
    // a range that starts past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return nubo::kToolBadUsage;
    }
    if (args[0] == "--version") {
        std::cout << "nubo-tool " << NUBO_VERSION << '\n';
        return nubo::kToolOk;
    }
    // Help that was asked for goes to standard output with status 0; the same text after a mistake
    // goes to standard error with status 2.
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(std::cout);
        return nubo::kToolOk;
    }
    for (const Command &c : kCommands) {
        if (c.name != args[0])
            continue;
        // Answered here only when help is the sole argument. With anything more, as in "dump A.zvd
        // --help", the command gets the arguments and decides.
        if (!c.ownHelp && args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
            std::cout << "usage: nubo-tool " << c.usage << '\n';
            return nubo::kToolOk;
        }
        try {
            // The command word is dropped, so "sample OUT.zvd" hands over just "OUT.zvd".
            const int status = c.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
            // Buffered output may fail only when it is written out, for example on a full disk.
            // Flushing before the stream is tested turns that into status 1, even if the command
            // returned 0.
            std::cout.flush();
            return std::cout ? status : nubo::kToolFailed;
        } catch (const std::exception &e) {
            std::cerr << "nubo-tool: " << e.what() << '\n';
            return nubo::kToolFailed;
        }
    }
    // Reached only when no row matched, since a matching row returns on each path, exceptions
    // derived from std::exception included.
    std::cerr << "nubo-tool: unknown command " << args[0] << '\n';
    PrintUsage(std::cerr);
    return nubo::kToolBadUsage;
}
