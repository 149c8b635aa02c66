#pragma once

// What a pane shows of its image: the lines of its entry list and the preview of the entry at the
// caret.

#include <QString>

#include "model/MemoryImage.h"

namespace nubo {

class CNUBOListBox;
class CStaticPreview;

// The list line of a slot: "*" for a used one, the slot number in two digits, the caption.
QString PaneEntryLine(const MEMORYIMAGE &image, int kind, int slot);
// Fills a list with a line for every slot of kind (none without an image or a path); the lines from
// usable on are shown unusable. top: the caret and top line, or -1 to keep them where they are.
void FillPaneList(CNUBOListBox &list, const MEMORYIMAGE *image, int kind, int usable, int top);
// Shows the entry in slot of kind in a preview (cleared without an image).
void ShowPanePreview(CStaticPreview &preview, const MEMORYIMAGE *image, int kind, int slot);

} // namespace nubo
