#pragma once

// The memory image of one side: the four slot tables that a printer of the family keeps,
// the entries in them, and the walkers over an entry's payload bytes.
//
// Every walker works on a payload as a byte span and returns offsets into it. A returned offset
// always names a byte inside the span; a walk that would leave the span (a payload cut short,
// garbage from a file, the clipboard or the printer) returns none instead of reading past it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/DataKind.h"
#include "model/FileIdentity.h"

namespace nubo {

// Number of slots of a kind's table (0 for a value outside the four kinds).
int SlotCount(int kind);
// The kind code in byte 0 of a payload and on the wire: 0x01, 0x02, 0x03, 0x10.
uint8_t KindCode(DATAKIND kind);

// The order in which the four tables are stored and iterated: files, addresses, glyphs, names.
constexpr std::array<DATAKIND, 4> kImageTableOrder = {DATAKIND_FILE, DATAKIND_ADDRESS, DATAKIND_GLYPH,
                                                      DATAKIND_NAME};

using Bytes = std::vector<uint8_t>;
using PayloadView = std::span<const uint8_t>;
using PayloadPos = std::optional<size_t>;

// One slot. The payload block belongs to the entry alone; copies go through CopyEntry.
struct MEMORYENTRY {
    int32_t bPresent = 0;
    uint16_t wGroup = 0;
    int32_t nLength = 0;
    std::unique_ptr<uint8_t[]> pData;

    MEMORYENTRY() = default;
    MEMORYENTRY(MEMORYENTRY &&) noexcept = default;
    MEMORYENTRY &operator=(MEMORYENTRY &&) noexcept = default;
    MEMORYENTRY(const MEMORYENTRY &) = delete;
    MEMORYENTRY &operator=(const MEMORYENTRY &) = delete;

    // The payload bytes (empty when there is no block).
    PayloadView Payload() const;
};

struct MEMORYIMAGE {
    std::array<MEMORYENTRY, kFileSlots> files;
    std::array<MEMORYENTRY, kAddressSlots> addresses;
    std::array<MEMORYENTRY, kGlyphSlots> glyphs;
    std::array<MEMORYENTRY, kNameSlots> names;
    int32_t bModified = 0;
    int32_t bUntitled = 0;
    std::string strPath;
    // The file as the image was loaded from it or last saved to it (for strPath only while the two
    // agree): a later save into it first checks that nobody else changed it.
    FileIdentity identity;
    // Which contents the image holds: a new value, never used before in this run, whenever its tables
    // are emptied or replaced as a whole (a new image, a load, a printer read, a list import). Whoever
    // refers to slots of the image for later (a cut waiting for its paste) keeps the value and finds
    // out from it whether the image still holds the same contents. Edits of single slots keep it.
    uint64_t nGeneration = 0;

    MEMORYIMAGE() = default;
    MEMORYIMAGE(const MEMORYIMAGE &) = delete;
    MEMORYIMAGE &operator=(const MEMORYIMAGE &) = delete;
};

// The table of a kind; an empty span for a value outside the four kinds.
std::span<MEMORYENTRY> Table(MEMORYIMAGE &image, int kind);
std::span<const MEMORYENTRY> Table(const MEMORYIMAGE &image, int kind);
// The slot at index, or nullptr when the kind or the index is out of range.
MEMORYENTRY *GetEntry(MEMORYIMAGE &image, int kind, int index);
const MEMORYENTRY *GetEntry(const MEMORYIMAGE &image, int kind, int index);

// Entry and table operations.
void ClearEntry(MEMORYENTRY &entry);
bool ClearEntry(MEMORYIMAGE &image, int kind, int index);
void ClearTable(MEMORYIMAGE &image, int kind);
void ClearImage(MEMORYIMAGE &image);
// Gives the image a new generation: its contents count as replaced.
void RenewGeneration(MEMORYIMAGE &image);
// Replaces dst by src: the four tables, the flags and the path move over without copying; src is left
// empty. For loads into a scratch image that replace a pane's image only once they succeeded.
void TakeImage(MEMORYIMAGE &dst, MEMORYIMAGE &src);
// Replaces one table of dst by the same table of src, which is left empty.
void TakeTable(MEMORYIMAGE &dst, MEMORYIMAGE &src, int kind);
void InitImage(MEMORYIMAGE &image);
void FreeImage(MEMORYIMAGE &image);
bool CopyEntry(MEMORYENTRY &dst, const MEMORYENTRY &src);
bool CopyEntry(MEMORYIMAGE &image, int kind, int index, const MEMORYENTRY &src);
bool CopyImage(MEMORYIMAGE &dst, const MEMORYIMAGE &src);
bool IsPresent(const MEMORYIMAGE &image, int kind, int index);
bool AnyPresent(const MEMORYIMAGE &image, int kind);

// Replaces the entry's payload with a copy of bytes and marks it present; wGroup is kept.
// Returns false (entry unchanged) when the block cannot be allocated.
bool SetEntryPayload(MEMORYENTRY &entry, PayloadView bytes);

// Payload builders and editors. Texts are code-page-932 bytes, copied as they are.
bool SetGroupName(MEMORYENTRY &entry, const std::string &name);
bool BuildAddressEntry(MEMORYENTRY &entry, const std::vector<std::string> &fields);
bool BuildNameEntry(MEMORYENTRY &entry, const std::vector<std::string> &fields);

constexpr int kAddressFieldCount = 7;
constexpr int kNameFieldCount = 4;
constexpr uint8_t kHalfBlankLead = 0xEC; // 0xECA6: the printer's half-width blank
constexpr uint8_t kHalfBlankTrail = 0xA6;
constexpr uint8_t kFieldRecordType = 0x30;

// Payload walkers. Each takes the payload and returns an offset into it, or none.
PayloadPos GetTitleText(PayloadView payload);
PayloadPos GetGroupText(PayloadView payload);
PayloadPos GetFirstRecord(PayloadView payload);
PayloadPos GetNextRecord(PayloadView payload, size_t record);
PayloadPos FindRecordItem(PayloadView payload, size_t record, uint8_t tag);
PayloadPos GetFirstFieldRecord(PayloadView payload);

// Offset of the zero code (0x00 0x00) that ends the two-byte string at pos, scanning two-byte units;
// none when the payload ends first.
PayloadPos FindStringEnd(PayloadView payload, size_t pos);
// The bytes of the two-byte string at pos, without its zero code; cut at the payload's end.
std::string StringAt(PayloadView payload, size_t pos);
// The size of the record at pos (text run or control record), or none if it runs past the payload.
PayloadPos RecordSize(PayloadView payload, size_t pos);
// True when the two bytes at pos are the end mark 0x0D 0x0A.
bool IsEndMark(PayloadView payload, size_t pos);

} // namespace nubo
