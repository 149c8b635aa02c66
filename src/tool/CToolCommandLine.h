#pragma once

// The one option parser of nubo-tool's commands. A command line is options ("--name value", anywhere)
// and plain words in their order. The rules say which options a command takes, whether a value must
// be a whole number, and how the problems are worded, so that every command keeps its own messages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

struct ToolOption {
    std::string_view name; // with its dashes: "--kind"
    bool number = false;   // the value must be a whole number
    bool lastWins = false; // given again, the later value counts instead of being an error
    bool flag = false;     // takes no value: Option() gives an empty text when it was given
    bool repeat = false;   // may be given again: Options() gives every value in order
};

struct ToolCommandLineRules {
    std::vector<ToolOption> options;
    // How many plain words are taken; a further one is an unknown word.
    size_t maxPlain = std::string::npos;
    // Whether a word with one leading dash ("-x") is a plain word; when not, it is an unknown word.
    bool dashWordsArePlain = true;
    // The problem texts: the first comes before an unknown word, the second after a repeated option.
    std::string_view unknownWord = "unknown option ";
    std::string_view givenTwice = " is given twice";
};

class CToolCommandLine {
public:
    explicit CToolCommandLine(ToolCommandLineRules rules);

    // Reads args from the start; false, with Problem() set, at the first word that breaks the rules.
    bool Parse(const std::vector<std::string> &args);

    // The value of an option, or nullptr when it was not given.
    const std::string *Option(std::string_view name) const;
    // Every value of an option, in the order given.
    std::vector<std::string> Options(std::string_view name) const;
    // The value of a number option (checked by Parse), or none when it was not given.
    std::optional<int> Number(std::string_view name) const;
    const std::vector<std::string> &Plain() const { return m_plain; }
    const std::string &Problem() const { return m_problem; }

private:
    const ToolOption *Find(std::string_view word) const;
    bool IsPlainWord(const std::string &word) const;
    bool TakeOption(const ToolOption &option, const std::vector<std::string> &args, size_t &i);
    bool Fail(std::string problem);

    ToolCommandLineRules m_rules;
    std::vector<std::pair<std::string, std::string>> m_options;
    std::vector<std::string> m_plain;
    std::string m_problem;
};

// A whole decimal number, nothing before or after it; none otherwise.
std::optional<int> ParseWholeNumber(std::string_view text);

} // namespace nubo
