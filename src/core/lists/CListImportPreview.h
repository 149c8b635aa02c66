#pragma once

// What a list import will do, worked out before anything changes: the texts each slot will hold (after
// the full-width conversion and the field rules), where characters without a code-page-932 form became
// "■", and how many lines are left out past the table's capacity. The confirmation dialog shows it and
// the import stores exactly it, so what was shown is what is stored.

#include "CEntryBuilder.h"
#include "model/MemoryImage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The largest list file read for the address or name slots (0 for another kind). The reader keeps at
// most 64 KiB of a line, so no list the slots can take needs more than one such line, with its CR LF,
// for every slot and one for a header: 101 x 65538 bytes (6.3 MiB) for addresses, 41 x 65538 (2.6 MiB)
// for names. The real lines of a list are a few hundred bytes at most; a larger file is no list the
// slots can take, and a pipe or a device feeding bytes without end is refused with it.
uint64_t ListFileSizeLimit(int kind);

enum class ListEncoding {
    Detect, // UTF-8 when the file starts with a byte-order mark, or when every line read is well-formed
            // UTF-8 and at least one holds a character of three or more bytes; code page 932 otherwise
    Cp932,  // code page 932 only
    Utf8,   // UTF-8 only (a byte-order mark is skipped)
};

// Whether a read goes on through the file past the table's capacity to count the lines left out. The
// confirmation shows that count; an import without it stops reading where the table is full, so that
// a huge file costs no more than its first rows.
enum class DroppedLines {
    Counted,
    NotCounted,
};

// The fields of one slot, as many as the kind has (missing fields are empty).
using ListPreviewRow = std::vector<ListPreviewField>;

// A piece of a field's text for display (UTF-8): `substituted` marks a "■" that stands for a character
// the file held but the printer cannot.
struct ListPreviewPiece {
    std::string text;
    bool substituted = false;
};

class CListImportPreview {
public:
    // Reads the list file for the address or name slots. The separator is TAB when one of the first ten
    // lines holds one, otherwise ','. Only the lines that fill slots are decoded; the rest are only
    // counted (unless `dropped` says not to; Dropped() is then 0). `skipFirst` leaves out the first line
    // (a spreadsheet's header). False, with an empty preview, when the file cannot be opened or read, is
    // no regular file or is larger than ListFileSizeLimit, or the kind is neither addresses nor names.
    bool Read(const std::string &path, int kind, bool skipFirst, ListEncoding encoding,
              DroppedLines dropped = DroppedLines::Counted);
    // Reads a text (UTF-8, as a spreadsheet, a mail or a web page puts it on the clipboard) for the
    // slots from firstSlot on (0-based), by the rules of a list file: one record a line, TAB as the
    // separator when one of the first ten lines holds one, otherwise ','. A line break inside a quoted
    // field (a spreadsheet cell of two lines) does not end the record; it becomes a blank. A record
    // whose fields all end up empty (an empty line, or fields the rules empty) fills no slot and is
    // counted in Blank(); the records after it move up. Records past the last slot are counted in
    // Dropped(). False, with an empty preview, for a kind other than
    // addresses and names or a first slot outside the table.
    bool ReadText(std::string_view utf8, int kind, size_t firstSlot = 0);
    // Builds the rows again from the lines Read kept (the ones that fill slots, as their bytes were in
    // the file), in another encoding; the file is not read again. False, with no rows, when nothing
    // was read or memory for the slots ran out.
    bool Decode(ListEncoding encoding);

    int Kind() const { return m_nKind; }
    bool IsUtf8() const { return m_bUtf8; }
    char Separator() const { return m_cSeparator; }
    // One row a slot, from slot 1 on.
    const std::vector<ListPreviewRow> &Rows() const { return m_rows; }
    // Lines of the file past the table's capacity, which are not imported.
    size_t Dropped() const { return m_nDropped; }
    // How many "■" in the rows stand for characters without a form.
    int Replaced() const { return m_nReplaced; }
    // How many fields of the rows the postal code or barcode rule empties or the limits cut.
    // (Those of the records left out as blank are counted too.)
    int Lost() const { return m_nLost + m_nBlankLost; }
    // Records of a read text left out because every field of theirs ends up empty.
    size_t Blank() const { return m_nBlank; }

    // Puts the rows into the slots of the image from firstSlot (0-based) on; every slot keeps its group
    // number, slots past the rows keep their contents. The image is marked modified when a slot was filled.
    // False, with the image unchanged, when memory for the slots ran out.
    bool ApplyTo(MEMORYIMAGE &image, size_t firstSlot = 0) const;

private:
    bool BuildRows(const std::vector<std::string> &lines);

    int m_nKind = 0;
    bool m_bSkipFirst = false;
    std::vector<std::string> m_readLines; // the lines read that fill slots, header included, undecoded
    bool m_bUtf8 = false;
    char m_cSeparator = ',';
    std::vector<ListPreviewRow> m_rows;
    std::vector<std::vector<std::string>> m_slotTexts; // the texts each slot is built from
    size_t m_nDropped = 0;
    int m_nReplaced = 0;
    int m_nLost = 0;
    size_t m_nBlank = 0;
    int m_nBlankLost = 0; // fields the rules emptied in the records left out as blank
};

// A field's text as the entry lists show it (UTF-8; the printer's blanks as blanks, codes they cannot
// show as "■"), in pieces that tell the "■" put in for a lost character from the rest.
std::vector<ListPreviewPiece> PreviewPieces(const ListPreviewField &field);

// Whether the lines read are taken for UTF-8 under automatic detection.
bool DetectUtf8List(const std::vector<std::string> &lines);

} // namespace nubo
