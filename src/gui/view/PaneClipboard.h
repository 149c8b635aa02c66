#pragma once

// The clipboard block of the panes (MIME type application/x-nubo-0x200 + kind): a 32-bit count N,
// then N records back to back, each a 32-bit present flag, a 16-bit group, a 32-bit length n and n
// payload bytes, little-endian. The records carry no slot numbers: the selected slots go in
// ascending order, empty ones as 10-byte records.

#include <QString>

#include <vector>

#include "model/MemoryImage.h"

class QMimeData;

namespace nubo {

struct PaneClipRecord {
    int32_t bPresent = 0;
    uint16_t wGroup = 0;
    Bytes data;
};

// The MIME type of a kind's block.
QString PaneClipMimeType(int kind);
// Whether data carries the block of any kind.
bool CarriesPaneEntries(const QMimeData &data);

// The block for the given slots of a kind (in the order given).
Bytes BuildPaneClipBlock(const MEMORYIMAGE &image, int kind, const std::vector<int> &indexes);

// Reads every record of a block. A block that is shorter than its count says, whose records run past
// its end, or whose lengths are negative is refused as a whole (false, records empty): a damaged
// block never writes part of itself.
bool ParsePaneClipBlock(PayloadView block, std::vector<PaneClipRecord> &records);

// Puts a record into an entry as a whole: present flag, group, length and a copy of the bytes, so an
// empty record empties the entry. False (entry unchanged) when the copy cannot be made.
bool StoreClipRecord(MEMORYENTRY &entry, const PaneClipRecord &record);

// New data carrying the block of a kind (for the clipboard or a drag), and the block of a kind that
// data carries (empty when it carries none).
QMimeData *NewPaneClipData(int kind, const Bytes &block);
Bytes PaneClipBlockOf(const QMimeData &data, int kind);

// Places the block on the system clipboard, and reads the block of a kind from it (empty when the
// clipboard holds none).
void SetPaneClipboard(int kind, const Bytes &block);
Bytes GetPaneClipboard(int kind);

} // namespace nubo
