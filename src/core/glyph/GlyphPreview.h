#pragma once

// The preview of an entry with the two small pictures of a glyph: the preview lines of
// model/EntryText.h, and for glyphs the smallest and the largest stored pattern, upright.

#include <string>
#include <vector>

#include "glyph/MonoBitmap.h"
#include "model/EntryText.h"
#include "model/MemoryImage.h"

namespace nubo {

// The preview of a slot: lines is cleared and then filled (nothing for a slot that is not present
// or has no payload). For glyphs both bitmaps are set: the smallest and the largest stored pattern,
// upright, each left empty when the entry has no such pattern. Other kinds leave them untouched.
void GetEntryPreview(const MEMORYIMAGE &image, int kind, int slot, std::vector<std::string> &lines,
                     MonoBitmap &small, MonoBitmap &large);
void GetEntryPreview(const MEMORYENTRY &entry, int kind, std::vector<std::string> &lines, MonoBitmap &small,
                     MonoBitmap &large);

// The two glyph pictures of a glyph payload: the pattern with the smallest data length below 288
// bytes (a 48-dot pattern never counts as the smallest) and the first pattern with the largest data
// length. A pattern that cannot be decoded (missing, larger than 48 dots, cut short) gives an empty
// bitmap.
void MakeGlyphPreviewBitmaps(PayloadView payload, MonoBitmap &small, MonoBitmap &large);

} // namespace nubo
