#pragma once

// Address and name list files: reading a comma- or tab-separated text list into the slots of an image
// and writing the present slots out as one.

#include "CListImportPreview.h"
#include "model/MemoryImage.h"

#include <string>

namespace nubo {

struct ListReadResult {
    bool opened = false; // the file was opened and read to the end of what was needed
    int slots = 0;       // slots filled from slot 1 on
    int replaced = 0;    // characters that became "■" (no code-page-932 form, or no character)
    bool utf8 = false;   // the file was read as UTF-8
};

// Reads a list file into the address or name slots of `image`, from slot 1 on, one line a slot, as
// CListImportPreview reads it. Only the lines needed to fill the table are decoded. The separator is TAB when
// one of the first ten lines holds one, otherwise ','. `skipFirst` skips the first line (the header of a
// spreadsheet). Slots not reached keep their contents; filled slots keep their group number. The image is
// marked modified when a slot was filled. When the file cannot be opened or read, or the kind is neither
// addresses nor names, the image is left unchanged and `opened` is false.
ListReadResult ReadListFile(MEMORYIMAGE &image, int kind, const std::string &path, bool skipFirst,
                            ListEncoding encoding = ListEncoding::Detect);

enum class ListOutputEncoding {
    Cp932, // code page 932, as the printer's texts are
    Utf8,  // UTF-8 starting with a byte-order mark
};

enum [[nodiscard]] ListWriteResult : int {
    LISTWRITE_FAILED = -1, // the file could not be written (the old file, if any, is unchanged)
    LISTWRITE_NO_DATA = 0, // no present slot and no header: nothing written
    LISTWRITE_WRITTEN = 1,
};

// Writes the present address or name slots of `image` as a list in code page 932 or UTF-8, fields
// separated by ','. `header` puts the kind's column names first. The customer barcode is written half-width.
// A field holding ',' or '"' is quoted so that it reads back as it was. The file is replaced only when
// completely written.
ListWriteResult WriteListFile(const MEMORYIMAGE &image, int kind, const std::string &path, bool header,
                              ListOutputEncoding encoding = ListOutputEncoding::Cp932);

// The column names of a kind, comma-separated, in code page 932.
std::string ListHeaderLine(int kind);

// The first free default name in a folder: "Address1.xls", "Address2.xls" … for addresses,
// "Name1.xls" … for names, "無題1.zvd" … for any other kind.
std::string MakeDefaultListName(const std::string &folder, int kind);

// Whether a list path names a spreadsheet: addresses look at the last four characters of the path,
// names at the extension of the file name; either way a spreadsheet has "XLS" in it (in any case).
bool IsSpreadsheetListPath(const std::string &path, int kind);

} // namespace nubo
