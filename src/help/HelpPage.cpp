/*
 * Turns one HelpPage into usage and help texts for the terminal, a manual page in roff and a bash
 * completion script, so that they agree on commands and options. Descriptions for the terminal go
 * through Wrap, which fills lines to a fixed width; the manual's go through Roff, and the
 * formatter does the filling. The completion takes just the option words out of the same names.
 * Nothing is kept between calls.
 */
#include "HelpPage.h"

#include <set>
#include <string>

namespace nubo {

namespace {

constexpr size_t kWidth = 79;

// Writes text as lines of at most kWidth columns, each starting with indent spaces. Words are never
// split; a word longer than the line stands alone on its line.
void Wrap(std::ostream &out, std::string_view text, size_t indent)
{
    // 0 means that nothing stands on the current line yet, not even the indent.
    size_t column = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the space before the word: at column 73 a word of 5 letters ends at 79 and
        // stays, one of 6 would reach 80 and moves down. At column 0 the test is skipped, so an
        // overlong word gets no empty line before it.
        if (column > 0 && column + 1 + word.size() > kWidth) {
            out << '\n';
            column = 0;
        }
        if (column == 0) {
            out << std::string(indent, ' ');
            column = indent;
        } else {
            out << ' ';
            ++column;
        }
        out << word;
        column += word.size();
        pos = end;
    }
    // Empty text or mere spaces print nothing, not even a line end.
    if (column > 0)
        out << '\n';
}

void PrintItems(std::ostream &out, std::string_view heading, const std::vector<HelpItem> &items)
{
    if (items.empty())
        return;
    out << '\n' << heading << ":\n";
    for (const HelpItem &item : items) {
        out << "  " << item.name << '\n';
        Wrap(out, item.text, 6);
    }
}

// Text for roff: backslashes and hyphens escaped, and a line never starts with a control character.
std::string Roff(std::string_view text)
{
    std::string r;
    for (const char c : text) {
        if (c == '\\')
            r += "\\e";
        else if (c == '-')
            r += "\\-";
        else
            r += c;
    }
    // \& prints nothing itself; it keeps a text such as .profile from being read as a roff
    // request.
    if (!r.empty() && (r[0] == '.' || r[0] == '\''))
        r.insert(0, "\\&");
    return r;
}

void ManItems(std::ostream &out, std::string_view heading, const std::vector<HelpItem> &items)
{
    if (items.empty())
        return;
    out << ".SH " << heading << '\n';
    for (const HelpItem &item : items)
        out << ".TP\n.B " << Roff(item.name) << '\n' << Roff(item.text) << '\n';
}

std::string UpperCase(std::string_view text)
{
    std::string r(text);
    for (char &c : r) {
        // ASCII only, whatever the locale; the \- that Roff puts in a name passes unchanged.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return r;
}

// The option words in an option's name: "--size 16|24" gives "--size", "-h, --help" both.
void OptionWords(std::string_view name, std::set<std::string> &words)
{
    size_t pos = 0;
    while (pos < name.size()) {
        const size_t end = std::min(name.find_first_of(" ,", pos), name.size());
        const std::string_view word = name.substr(pos, end - pos);
        // Between the comma and the space of "-h, --help" lies an empty word, which the length
        // test drops along with a lone hyphen.
        if (word.size() > 1 && word[0] == '-')
            words.insert(std::string(word));
        pos = end + 1;
    }
}

// "usage: <program> <line>", then each further line aligned below the first.
void PrintSynopsis(const HelpPage &page, std::ostream &out)
{
    const char *lead = "usage: ";
    for (const std::string_view line : page.synopsis) {
        out << lead << page.program << ' ' << line << '\n';
        lead = "       ";
    }
}

// The command's usage lines, indented under "commands:".
void PrintUsageLines(const HelpPage &page, const HelpCommand &command, std::ostream &out)
{
    for (const std::string_view usage : command.usages)
        out << "  " << page.program << ' ' << usage << '\n';
}

} // namespace

// The match is exact. The result points into page.commands, so it is good only while the page
// lives unchanged.
const HelpCommand *FindHelpCommand(const HelpPage &page, std::string_view name)
{
    for (const HelpCommand &command : page.commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

void PrintCommandUsage(const HelpPage &page, const HelpCommand &command, std::ostream &out)
{
    for (const std::string_view usage : command.usages)
        out << "usage: " << page.program << ' ' << usage << '\n';
}

void PrintCommandHelp(const HelpPage &page, const HelpCommand &command, std::ostream &out)
{
    PrintCommandUsage(page, command, out);
    out << '\n';
    Wrap(out, command.text, 0);
    PrintItems(out, "options", command.options);
}

void PrintUsage(const HelpPage &page, std::ostream &out)
{
    PrintSynopsis(page, out);
    if (!page.commands.empty()) {
        out << "commands:\n";
        for (const HelpCommand &command : page.commands)
            PrintUsageLines(page, command, out);
    }
}

void PrintHelp(const HelpPage &page, std::ostream &out)
{
    PrintSynopsis(page, out);
    out << '\n';
    Wrap(out, page.description, 0);
    PrintItems(out, "options", page.options);
    if (!page.commands.empty()) {
        out << "\ncommands:\n";
        for (const HelpCommand &command : page.commands) {
            PrintUsageLines(page, command, out);
            Wrap(out, command.text, 6);
            for (const HelpItem &option : command.options) {
                out << "      " << option.name << '\n';
                Wrap(out, option.text, 10);
            }
        }
    }
    PrintItems(out, "exit status", page.exitStatus);
    PrintItems(out, "environment", page.environment);
    PrintItems(out, "files", page.files);
    PrintItems(out, "examples", page.examples);
}

void WriteManPage(const HelpPage &page, std::string_view version, std::ostream &out)
{
    const std::string name = Roff(page.program);
    out << ".TH " << UpperCase(name) << " 1 \"\" \"NUBO " << Roff(version) << "\" \"User Commands\"\n";
    out << ".SH NAME\n" << name << " \\- " << Roff(page.summary) << '\n';
    out << ".SH SYNOPSIS\n";
    for (const std::string_view line : page.synopsis)
        out << ".B " << name << '\n' << Roff(line) << "\n.br\n";
    out << ".SH DESCRIPTION\n" << Roff(page.description) << '\n';
    ManItems(out, "OPTIONS", page.options);
    if (!page.commands.empty()) {
        out << ".SH COMMANDS\n";
        for (const HelpCommand &command : page.commands) {
            out << ".TP\n";
            // The first usage is the tag that .TP takes from the next line. Further ones need .br
            // in front, or roff would join them into running text.
            const char *macro = ".B ";
            for (const std::string_view usage : command.usages) {
                out << macro << name << ' ' << Roff(usage) << '\n';
                macro = ".br\n.B ";
            }
            out << Roff(command.text) << '\n';
            if (!command.options.empty()) {
                // .RS indents the option list under its command; .RE must close it, or the next
                // command would be indented too.
                out << ".RS\n";
                for (const HelpItem &option : command.options)
                    out << ".TP\n.B " << Roff(option.name) << '\n' << Roff(option.text) << '\n';
                out << ".RE\n";
            }
        }
    }
    ManItems(out, "EXIT STATUS", page.exitStatus);
    ManItems(out, "ENVIRONMENT", page.environment);
    ManItems(out, "FILES", page.files);
    // Unlike in ManItems, the item's text leads and its name follows, between .nf and .fi so that
    // roff does not refill it.
    if (!page.examples.empty()) {
        out << ".SH EXAMPLES\n";
        for (const HelpItem &example : page.examples)
            out << Roff(example.text) << "\n.PP\n.RS\n.nf\n" << Roff(example.name) << "\n.fi\n.RE\n.PP\n";
    }
}

void WriteBashCompletion(const HelpPage &page, std::ostream &out)
{
    // A set, so that a word found in two options appears once and the output has a fixed, sorted
    // order.
    std::set<std::string> top;
    for (const HelpItem &option : page.options)
        OptionWords(option.name, top);
    std::string words;
    for (const HelpCommand &command : page.commands)
        words += std::string(command.name) + ' ';
    for (const std::string &option : top)
        words += option + ' ';
    // Drops the trailing space. The page must have given a command or an option word by now, as
    // pop_back needs a string that is not empty.
    words.pop_back();

    // Hyphens become underscores: a program named a-b gets the function _a_b.
    std::string functionName = "_" + std::string(page.program);
    for (char &c : functionName) {
        if (c == '-')
            c = '_';
    }
    out << "# bash completion for " << page.program << "; made from its help, as its manual page is.\n";
    out << functionName << "()\n{\n    local cur=${COMP_WORDS[COMP_CWORD]}\n";
    // The first argument may be a command or a global option; from the second on, the choice
    // depends on the first.
    out << "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n";
    out << "        mapfile -t COMPREPLY < <(compgen -W \"" << words << "\" -- \"$cur\")\n";
    out << "        return\n    fi\n";
    out << "    local options=\n    case ${COMP_WORDS[1]} in\n";
    for (const HelpCommand &command : page.commands) {
        // --help is offered for each command whether its options list it or not, so the list is
        // not empty when its last space is dropped.
        std::set<std::string> options = {"--help"};
        for (const HelpItem &option : command.options)
            OptionWords(option.name, options);
        std::string list;
        for (const std::string &option : options)
            list += option + ' ';
        list.pop_back();
        out << "    " << command.name << ") options=\"" << list << "\" ;;\n";
    }
    // A first word that is no command matches no case and leaves options empty, so no option is
    // offered after it.
    out << "    esac\n";
    out << "    if [[ $cur == -* ]]; then\n";
    out << "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n";
    out << "    else\n";
    // mapfile -t takes one candidate a line, so file names with spaces stay whole; the filenames
    // option lets readline add a slash to directories and quote special characters.
    out << "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n";
    out << "        compopt -o filenames\n";
    out << "    fi\n}\n";
    out << "complete -F " << functionName << ' ' << page.program << '\n';
}

} // namespace nubo
