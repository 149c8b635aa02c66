#pragma once

// The program's own texts, by string id. The texts live in resources/strings/*.tsv (one file per
// area of the program: "id<TAB>text" per line, '#' starts a comment line, and "\n", "\t", "\\"
// stand for a line break, a tab and a backslash) and are built into the program.

#include <initializer_list>
#include <string>
#include <string_view>

namespace nubo {

// The UTF-8 text of a string id; an empty text when the id is unknown.
const std::string &LoadString(int id);

// The text of a string id with %1, %2 … replaced by the given arguments (as the message boxes show
// them); a "%" followed by anything else stays as it is.
std::string FormatString(int id, std::initializer_list<std::string_view> args);

// Replaces %1, %2 … in a text.
std::string FormatText(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace nubo
