#pragma once

// The texts that show an entry: the caption line of the entry lists, the preview lines under them
// and the field texts that list export reads. The glyph pictures of a preview are drawn in
// glyph/GlyphPreview.h.
//
// Every text here is code-page-932 bytes, as the payload holds them; the codec turns them into
// Unicode for display. Nothing here changes an entry, and every walk stays inside the payload:
// a payload cut short simply ends the text there.

#include <cstddef>
#include <string>
#include <vector>

#include "model/MemoryImage.h"

namespace nubo {

// A display text and the payload position after the run it was made from.
struct DisplayText {
    std::string text;
    size_t next = 0;
};

// Fixed texts of the previews and captions, in code page 932.
inline constexpr char kNoGroupName[] = "\x83\x4F\x83\x8B\x81\x5B\x83\x76\x96\xB3"; // グループ無
inline constexpr char kGroupMark[] = "\x82\x66";                                   // Ｇ
inline constexpr char kFullBlank[] = "\x81\x40";                                   // full-width blank
inline constexpr char kSubstitute[] = "\x81\xA1";                                  // ■
inline constexpr char kParagraphBreak[] = "(\x89\xFC\x92\x69\x97\x8E)";            // (改段落)
inline constexpr char kContinued[] = ":";

// Line counts of the previews.
constexpr size_t kFilePreviewLines = 7;
constexpr size_t kAddressPreviewLines = 9;
constexpr size_t kNamePreviewLines = 4;
constexpr size_t kGlyphPreviewLines = 1;

// The display text of the run of two-byte codes at pos, up to the first pair whose first byte is 0.
// The printer's blanks 0xECA5 and 0xECA6 become a full-width and an ASCII blank; codes outside the
// displayable ranges become "■". next is the position after the ending pair (the payload's end when
// the run is not ended inside it).
DisplayText MakeDisplayText(PayloadView payload, size_t pos);

// "Ｇ", the group number in full-width digits, a full-width blank, then the group name or
// "グループ無". A number above 9 shows all its decimal digits in full width (Ｇ１２　…).
std::string MakeGroupLabel(const MEMORYENTRY &entry);

// The text of a field that starts at pos (just after the field record): text runs are joined,
// empty runs skipped, a symbol record (type 0x60) shows as "■". Stops at the end mark or at the
// next field record; next is where it stopped.
DisplayText GatherFieldText(PayloadView payload, size_t pos);

// The text of the field with this index of an address or name record; empty when there is none.
std::string GetFieldText(const MEMORYENTRY &entry, int index);

// The caption of a slot in the entry lists: the file's name, address line 1, surname and given
// name, or the glyph's reading. Empty for a slot without payload or outside the table.
std::string GetEntryCaption(const MEMORYIMAGE &image, int kind, int slot);
std::string GetEntryCaption(const MEMORYENTRY &entry, int kind);

// The preview lines of a slot: lines is cleared and then filled (nothing for a slot that is not
// present or has no payload).
void GetEntryPreview(const MEMORYIMAGE &image, int kind, int slot, std::vector<std::string> &lines);
void GetEntryPreview(const MEMORYENTRY &entry, int kind, std::vector<std::string> &lines);

} // namespace nubo
