#pragma once

// Address and name entries as plain text for other programs: what a spreadsheet takes as one row an
// entry and one cell a field, and a mail as one line an entry. Text coming back the other way is read
// by CListImportPreview::ReadText, by the rules of a list import.

#include "model/MemoryImage.h"

#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The present entries among `entries` (address or name entries of `kind`), in their order, as UTF-8
// text: one line an entry, each ended by a line feed, the fields in the column order of the list files
// separated by TAB, each field's text as the entry lists show it. Those texts hold double-byte
// characters and blanks only, so no field needs quotes. Empty for another kind.
std::string EntriesToClipboardText(const std::vector<const MEMORYENTRY *> &entries, int kind);

// The encoding a clipboard text was read in.
enum class ClipboardEncoding {
    Utf8,
    Utf16,
    Cp932,
};

struct ClipboardText {
    std::string utf8;
    ClipboardEncoding encoding = ClipboardEncoding::Utf8;
};

// A text as another program put it on the clipboard (its bytes, and the charset its format named, or
// empty), in UTF-8. A charset named (UTF-8, UTF-16, Shift_JIS or code page 932) is taken; otherwise a
// UTF-16 byte-order mark means UTF-16, well-formed UTF-8 means UTF-8, and anything else is code page
// 932, as older programs put Japanese text there. A byte-order mark is no text.
ClipboardText DecodeClipboardText(std::string_view bytes, std::string_view charset = {});

} // namespace nubo
