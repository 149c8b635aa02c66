#pragma once

// The program's own texts, by string id. The texts live in resources/strings/*.tsv (one file per
// area of the program: "id<TAB>IDS_NAME<TAB>text" per line, '#' starts a comment line, and "\n",
// "\t", "\\" stand for a line break, a tab and a backslash) and are built into the program. The
// build turns the names into constants (app/StringIds.h), which code uses instead of the numbers.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The UTF-8 text of a string id; an empty text when the id is unknown.
const std::string &LoadString(int id);

// The text of a string id with %1, %2 … replaced by the given arguments (as the message boxes show
// them); a "%" followed by anything else, or by a number without an argument, stays as it is.
std::string FormatString(int id, std::initializer_list<std::string_view> args);

// Replaces %1, %2 … in a text.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> args);

// Texts by id, read from the lines of one or more tsv sources.
class StringTable {
public:
    // Reads the lines of one source. A malformed line, an unknown escape, an id that an earlier line
    // gave a different text or name, or a name that an earlier line gave another id is recorded as a
    // problem; the first text of an id stays.
    void AddSource(std::string_view sourceName, std::string_view content);

    // The text of an id, or null.
    const std::string *Find(int id) const;
    const std::map<int, std::string> &Texts() const { return m_texts; }
    // One line per problem, naming the source and line.
    const std::vector<std::string> &Problems() const { return m_problems; }

    // The table of every source built into the program, read once on first use.
    static const StringTable &Program();

private:
    struct Named {
        int id;
        std::string where;
    };

    void AddLine(std::string_view where, std::string_view line);
    void AddName(std::string_view where, const std::string &name, int id);

    std::map<int, std::string> m_texts;
    std::map<std::string, Named> m_names; // where each name was first given, and its id
    std::map<int, std::string> m_nameOfId;
    std::map<int, std::string> m_origins; // where each id was first given
    std::vector<std::string> m_problems;
};

} // namespace nubo
