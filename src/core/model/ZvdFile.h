#pragma once

// The document file (.zvd): one memory image with the present entries of its four tables.
//
// Layout, little-endian throughout:
//   header, 28 bytes: magic "ORBEL PRO V3" padded with zero bytes to 16, a zero 32-bit word,
//     the table flags (bit 0 files, 1 addresses, 2 glyphs, 3 names) as 32 bits, the number N of
//     directory entries as 32 bits;
//   directory, N entries of 12 bytes: slot flags (16 bits: 0 empty, 1 present, 2 present and a
//     VX420 printer would receive it altered), group (16), payload length (32), payload offset from
//     the start of the payload area (32); one entry per slot of every flagged table, in the order
//     files, addresses, glyphs, names;
//   payload area at 28 + 12 N: the payloads of the present entries, back to back.
//
// Every function returns 0 or one of the codes of FileErrors.h.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/FileErrors.h"
#include "model/MemoryImage.h"

namespace nubo {

class CGxFile;

constexpr size_t kZvdHeaderSize = 28;
constexpr size_t kZvdDirEntrySize = 12;
constexpr size_t kZvdFlagsOffset = 20;
constexpr size_t kZvdCountOffset = 24;
inline constexpr char kZvdMagic[] = "ORBEL PRO V3";

// The longest entry a document holds: an entry is the printer's, whose data length travels in 16 bits,
// or one made here, which is shorter.
constexpr uint64_t kZvdMaxEntryLength = 65535;
// The largest document there is: the header, a directory entry for every slot of the four tables, and
// every slot holding the longest entry (17,042,248 bytes). A larger file is no document.
constexpr uint64_t kZvdMaxFileSize =
    kZvdHeaderSize +
    (kZvdDirEntrySize + kZvdMaxEntryLength) * uint64_t(kFileSlots + kAddressSlots + kGlyphSlots + kNameSlots);

// Slot flags of a directory entry.
constexpr uint16_t kZvdSlotEmpty = 0;
constexpr uint16_t kZvdSlotPresent = 1;
constexpr uint16_t kZvdSlotConvertible = 2;

// Replaces the image's contents with the file's. The file is opened for reading with an exclusive
// lock; when it cannot be opened, or is no regular file (a pipe, a device, a folder), the result is -11
// and the image is not touched. Otherwise the
// image is cleared first and stays empty when the file is damaged. On success strPath becomes
// path. bModified and bUntitled are cleared in both cases.
FileResult LoadImageFile(MEMORYIMAGE &image, const std::string &path);

// Reads header, directory and payloads from an open file (positioned at its start) into an empty
// image. Every count, length and offset is checked against the file's real size before anything
// is allocated or read, and the present entries' payloads must not share bytes: a damaged file, or one
// larger than kZvdMaxFileSize, gives -10 and never a large allocation.
FileResult ReadImageBody(MEMORYIMAGE &image, CGxFile &file);

// The slot flags of a present entry of a kind (kZvdSlotPresent or kZvdSlotConvertible); returns FILE_OK,
// or -2 when it runs out of memory. The rule that tells which entries a VX420 would receive altered
// belongs to the printer link, which hands it to the writer (link/DocumentSave.h).
using SlotFlagRule = FileResult (*)(const MEMORYENTRY &entry, DATAKIND kind, uint16_t &flags);

// Writes the image to path, replacing an existing file through CReplacementFile: a failed save
// leaves an existing file exactly as it was and no staging file behind, and the replaced file keeps
// its owner, group, mode and hard links. On success strPath becomes path and bModified and bUntitled
// are cleared; on failure the image, its path and its flags stay as they were.
FileResult WriteImageFile(MEMORYIMAGE &image, const std::string &path, SlotFlagRule slotFlags);

// Checks that path can be saved to: an existing file must be writable (-18 when it is not, or when
// it is marked read-only by its permission bits); for a new file a missing folder is created, one
// level only (-14 when that fails).
FileResult PrepareSaveTarget(const std::string &path);

} // namespace nubo
