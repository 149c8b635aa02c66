#pragma once

// The list import and export commands without their dialogs: what happens once the user has chosen a
// file, and which messages the view shows afterwards.

#include "CListImportPreview.h"
#include "ListFile.h"
#include "model/MemoryImage.h"

#include <string>
#include <vector>

namespace nubo {

// One message for the user (OK button), by string id, with its %1 arguments.
struct ListMessage {
    int id = 0;
    std::vector<std::string> args;
};

struct ListCommandResult {
    bool ok = false;                   // false: the failure message is among the messages
    bool fileWritten = false;          // an export wrote its file
    int slots = 0;                     // slots filled by an import
    int replaced = 0;                  // characters an import turned into "■"
    std::vector<ListMessage> messages; // to show in this order
};

// The text of a message (UTF-8).
std::string ListMessageText(const ListMessage &message);

// A list file read for import, before anything is stored.
struct ListImportPlan {
    bool ok = false;          // false: the file could not be read; the import shows the failure message
    bool spreadsheet = false; // read through its first worksheet (its encoding is not a choice)
    CListImportPreview preview;
};

// Reads a list file for the address or name slots: a spreadsheet (the path's name says "XLS") through
// its first worksheet, its first row being the header; any other file as a text list in `encoding`.
ListImportPlan PrepareListImport(int kind, const std::string &path,
                                 ListEncoding encoding = ListEncoding::Detect,
                                 DroppedLines dropped = DroppedLines::Counted);

// Stores what the plan shows into `image`, with the messages of the import. On a failed plan the image
// is unchanged and the result carries "読み込みができませんでした。".
ListCommandResult ApplyListImport(MEMORYIMAGE &image, const ListImportPlan &plan);

// PrepareListImport and ApplyListImport in one; a text list is read only as far as the table fills.
ListCommandResult ImportList(MEMORYIMAGE &image, int kind, const std::string &path,
                             ListEncoding encoding = ListEncoding::Detect);

// Saves the present address or name slots of `image` to `path`: a text list unless the last four
// characters of the path hold "XLS"; ".xls" and "xlsx" save a workbook made from the templates in
// `templateFolder` (the program folder). An existing file is replaced only by a complete new one.
// `encoding` applies to text lists; workbooks hold their own.
ListCommandResult ExportList(const MEMORYIMAGE &image, int kind, const std::string &path,
                             const std::string &templateFolder,
                             ListOutputEncoding encoding = ListOutputEncoding::Cp932);

// Writes template number k (1-based) of the container `templateFile` as the file `target`, replacing
// it. False when the container cannot be read, has fewer than k templates, or names bytes outside
// itself, or when the target cannot be written.
bool ExtractTemplate(const std::string &templateFile, const std::string &target, int k);

constexpr int kAddressTemplateNumber = 7;
constexpr int kNameTemplateNumber = 4;

} // namespace nubo
