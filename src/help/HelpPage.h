#pragma once

// The help of a command-line program, written once and shown two ways: as the program's --help text
// and as its manual page (roff), so that the two always say the same. The tool's bash completion is
// made from the same page.

#include <ostream>
#include <string_view>
#include <vector>

namespace nubo {

// A named item and what it does: an option, an exit status, an environment variable or a file.
struct HelpItem {
    std::string_view name;
    std::string_view text;
};

// A command word of the program, its usage lines (without the program's name) and its options.
struct HelpCommand {
    std::string_view name;
    std::vector<std::string_view> usages;
    std::string_view text;
    std::vector<HelpItem> options;
};

struct HelpPage {
    std::string_view program;
    std::string_view summary; // one line, for the manual's NAME section
    std::vector<std::string_view> synopsis;
    std::string_view description;
    std::vector<HelpItem> options;
    std::vector<HelpCommand> commands;
    std::vector<HelpItem> exitStatus;
    std::vector<HelpItem> environment;
    std::vector<HelpItem> files;
    std::vector<HelpItem> examples; // name: the command line; text: what it does
};

// The command of that name, or nullptr.
const HelpCommand *FindHelpCommand(const HelpPage &page, std::string_view name);

// "usage: <program> <usage>" for each usage line of the command.
void PrintCommandUsage(const HelpPage &page, const HelpCommand &command, std::ostream &out);

// The command's usage lines, what it does and its options: its answer to --help.
void PrintCommandHelp(const HelpPage &page, const HelpCommand &command, std::ostream &out);

// The synopsis alone: the short text for a wrong command line.
void PrintUsage(const HelpPage &page, std::ostream &out);

// Everything, wrapped for an 80-column terminal.
void PrintHelp(const HelpPage &page, std::ostream &out);

// The manual page, section 1, in roff (man macros).
void WriteManPage(const HelpPage &page, std::string_view version, std::ostream &out);

// A bash completion script: the command words, then each command's options; files otherwise.
void WriteBashCompletion(const HelpPage &page, std::ostream &out);

} // namespace nubo
