#pragma once

// Splits one line of an address or name list into its fields. The line is code-page-932 text and is
// walked a whole character at a time, so the trail byte of a double-byte character never ends a
// field, whatever its value.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

class CTextBuffFile;

constexpr size_t kListFieldMaxBytes = 254;

// The fields of one line, separated by `separator` (',' or TAB). A field that starts with a double
// quote is quoted: two double quotes in it stand for one, and the text after its closing quote up to
// the separator is kept as well. A CR or LF ends the line. A separator at the very end of the line
// does not start another field. Each field keeps at most maxFieldBytes bytes (whole characters); the
// rest of a longer field is skipped.
std::vector<std::string> SplitListFields(std::string_view line, char separator,
                                         size_t maxFieldBytes = kListFieldMaxBytes);

// The records of a text of several lines (UTF-8 or code page 932), one a line. A line break inside a
// field that starts with a double quote does not end the record: it becomes one blank, so that the
// record splits into its fields as one line. A quote that is never closed quotes nothing: every line
// is a record then. CR LF, LF and CR all end a line; a text's last line break starts no further
// record.
std::vector<std::string> SplitListRecords(std::string_view text, char separator);

// The separator of a text of several lines: TAB when any of its first ten lines holds a TAB,
// otherwise ','.
char DetectTextSeparator(std::string_view text);

// The separator of a list file: TAB when any of its first ten lines holds a TAB, otherwise ','.
char DetectListSeparator(CTextBuffFile &file);

// True when bytes [pos, pos+1] of text form one double-byte code-page-932 character.
bool IsDoubleByteAt(std::string_view text, size_t pos);

} // namespace nubo
