#pragma once

// Result codes of the document file operations and the message text of each code.
// 0 is success; every failure is a negative code.

#include <cstdint>
#include <string>
#include <string_view>

namespace nubo {

enum [[nodiscard]] FileResult : int{
    FILE_OK = 0,
    FILE_BAD_MAGIC = -1,      // not a document of this program
    FILE_NO_MEMORY = -2,      // out of memory
    FILE_ACCESS_ERROR = -10,  // read or write failure, or content that does not fit the format
    FILE_OPEN_FAILED = -11,   // the file could not be opened
    FILE_DISK_FULL = -12,     // disk or directory full
    FILE_NOT_FOUND = -13,     // file not found
    FILE_FOLDER_FAILED = -14, // the folder for a new file could not be created
    FILE_READ_ONLY = -18,     // the file exists and cannot be written
    FILE_NO_ID_LEFT = -19,    // a numbered file cannot be added: every number up to the bound is taken
    FILE_ACCESS_DENIED = -20, // the file, or its folder, refused the access a save needs
};

// Turns the recorded cause of a file failure (CGxFile's cause numbering) into a result code:
// 0 for no cause, -13 for file not found, -12 for directory or disk full, -10 for any other cause.
FileResult MapFileErrorCause(uint32_t cause);

// The message (UTF-8, from the string table) that a result code shows; empty for 0.
// bSaving picks the saving wording of the out-of-memory message; name fills the -11 and -19 messages.
std::string ReportFileError(int code, bool bSaving, std::string_view name = {});

// The message of a failed save of a document: a file that exists and may not be written gets the
// read-only text, every other code the saving message of ReportFileError (name fills the -11 one).
std::string ReportDocumentSaveError(int code, std::string_view name);

} // namespace nubo
