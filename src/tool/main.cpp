// nubo-tool: the command line over the core, for scripts and checks from outside.
// Each command lives in its own file; this table names them. Adding a command is one line here and
// its entry in the help page, which also makes the manual page and the bash completion.

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentCommands.h"
#include "GlyphFromTextCommand.h"
#include "ListCommands.h"
#include "PrinterCommand.h"
#include "RecoveryCommand.h"
#include "SampleCommand.h"
#include "SetEntryCommand.h"
#include "ToolCommand.h"
#include "ToolHelpPage.h"
#include "app/ProcessSignals.h"

namespace {

struct Command {
    std::string_view name;
    nubo::ToolCommandFn run;
    bool ownHelp = false; // the command answers --help itself
};

// The usage and help of each command are in the tool's help page (help/ToolHelpPage.cpp).
constexpr Command kCommands[] = {
    {"dump", nubo::RunDump},
    {"resave", nubo::RunResave},
    {"glyph", nubo::RunGlyph},
    {"glyph-from-text", nubo::RunGlyphFromText},
    {"printer", nubo::RunPrinterCommand, true},
    {"import-list", nubo::RunImportList},
    {"export-list", nubo::RunExportList},
    {"set-entry", nubo::RunSetEntry},
    {"sample", nubo::RunSample},
    {"recovery", nubo::RunRecovery},
};

} // namespace

int main(int argc, char *argv[])
{
    nubo::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        nubo::PrintUsage(nubo::ToolHelpPage(), std::cerr);
        return nubo::kToolBadUsage;
    }
    if (args[0] == "--version") {
        std::cout << "nubo-tool " << NUBO_VERSION << '\n';
        return nubo::kToolOk;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        nubo::PrintHelp(nubo::ToolHelpPage(), std::cout);
        return nubo::kToolOk;
    }
    for (const Command &c : kCommands) {
        if (c.name != args[0])
            continue;
        if (!c.ownHelp && args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
            if (const nubo::HelpCommand *help = nubo::FindHelpCommand(nubo::ToolHelpPage(), c.name))
                nubo::PrintCommandHelp(nubo::ToolHelpPage(), *help, std::cout);
            return nubo::kToolOk;
        }
        try {
            const int status = c.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
            std::cout.flush();
            return std::cout ? status : nubo::kToolFailed;
        } catch (const std::exception &e) {
            std::cerr << "nubo-tool: " << e.what() << '\n';
            return nubo::kToolFailed;
        }
    }
    std::cerr << "nubo-tool: unknown command " << args[0] << '\n';
    nubo::PrintUsage(nubo::ToolHelpPage(), std::cerr);
    return nubo::kToolBadUsage;
}
