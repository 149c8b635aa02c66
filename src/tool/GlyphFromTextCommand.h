#pragma once

// nubo-tool glyph-from-text: builds a glyph entry from a character of an installed font.

#include <ostream>
#include <string>
#include <vector>

namespace nubo {

// glyph-from-text FILE.zvd --slot N --text 字 --reading よみ [--font FAMILY] [--bold] [--model NAME]
// --out OUT.zvd: every size of the glyph in slot N (only the sizes of the model when one is named, the
// others left blank) is drawn from the character, the reading is stored with it, every other entry
// of FILE is kept, and the whole is written to OUT.
int RunGlyphFromText(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
