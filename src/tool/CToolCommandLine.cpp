/*
 * Sorts the words of a command into options with their values and plain words, as the given rules
 * direct. Parse walks the words once: Find looks each up in the rules, TakeOption stores a known
 * one, and IsPlainWord decides on the rest. The first failure ends the walk with its text in
 * m_problem. The getters read what the last Parse stored, so they are meant for use after it
 * returned true.
 */
#include "CToolCommandLine.h"

#include <charconv>
#include <utility>

namespace nubo {

std::optional<int> ParseWholeNumber(std::string_view text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow arrives in ec, and ptr != end catches trailing characters: "-3" gives -3, while
    // "12x", "+3" and " 3" give none.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

CToolCommandLine::CToolCommandLine(ToolCommandLineRules rules) : m_rules(std::move(rules)) {}

bool CToolCommandLine::Parse(const std::vector<std::string> &args)
{
    m_options.clear();
    m_plain.clear();
    m_problem.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &word = args[i];
        if (const ToolOption *option = Find(word)) {
            if (!TakeOption(*option, args, i))
                return false;
        } else if (IsPlainWord(word)) {
            m_plain.push_back(word);
        } else {
            return Fail(std::string(m_rules.unknownWord) + word);
        }
    }
    return true;
}

const std::string *CToolCommandLine::Option(std::string_view name) const
{
    // The first match is returned, so a repeatable option given several times yields its first
    // value here.
    for (const auto &[key, value] : m_options) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

std::vector<std::string> CToolCommandLine::Options(std::string_view name) const
{
    std::vector<std::string> values;
    for (const auto &[key, value] : m_options) {
        if (key == name)
            values.push_back(value);
    }
    return values;
}

std::optional<int> CToolCommandLine::Number(std::string_view name) const
{
    const std::string *value = Option(name);
    return value ? ParseWholeNumber(*value) : std::nullopt;
}

const ToolOption *CToolCommandLine::Find(std::string_view word) const
{
    for (const ToolOption &option : m_rules.options) {
        if (option.name == word)
            return &option;
    }
    return nullptr;
}

bool CToolCommandLine::IsPlainWord(const std::string &word) const
{
    // Counts the words already taken: with maxPlain 1 the second plain word is refused.
    if (m_plain.size() >= m_rules.maxPlain)
        return false;
    if (word.rfind("--", 0) == 0)
        return false;
    // An empty word is plain under either setting, a lone "-" only when dash words are allowed.
    return m_rules.dashWordsArePlain || word.empty() || word[0] != '-';
}

// Takes the option at args[i] and its value, which follows whatever it looks like; i moves onto the
// value.
bool CToolCommandLine::TakeOption(const ToolOption &option, const std::vector<std::string> &args, size_t &i)
{
    const std::string name(option.name);
    const char *needs = option.number ? " needs a number" : " needs a value";
    if (!option.flag && i + 1 >= args.size())
        return Fail(name + needs);
    // Moves the caller's index onto the value, so that the loop in Parse steps past it: for
    // {"--slot", "3"}, i goes from 0 to 1 here.
    const std::string value = option.flag ? std::string() : args[++i];
    if (option.number && !ParseWholeNumber(value))
        return Fail(name + needs);
    for (auto &[key, old] : m_options) {
        // A repeatable option skips this loop's body and is appended below, which keeps its values
        // in order.
        if (key != name || option.repeat)
            continue;
        if (!option.lastWins)
            return Fail(name + std::string(m_rules.givenTwice));
        // Replaced in place, because Option would otherwise still find the older value first.
        old = value;
        return true;
    }
    m_options.emplace_back(name, value);
    return true;
}

bool CToolCommandLine::Fail(std::string problem)
{
    m_problem = std::move(problem);
    return false;
}

} // namespace nubo
