#pragma once

// nubo-tool commands on address and name lists. Each takes the arguments after its command word.
//
//   import-list --kind address|name LIST [--encoding auto|cp932|utf-8] [--into FILE.zvd] --out FILE.zvd
//     Reads a list file (CSV or tab-separated text in code page 932 or UTF-8, .xls or .xlsx) into the
//     address or name slots, from slot 1 on, of the document --into (an empty one when not given) and
//     saves the result as --out. --encoding says how a text list is read (auto, the default, tells
//     UTF-8 from code page 932; workbooks ignore it). Characters that had to become "■" are reported
//     on standard output.
//   export-list --kind address|name [--encoding cp932|utf-8] FILE.zvd OUT.(csv|txt|xls|xlsx)
//     Writes the present address or name slots of the document as a list: a text list without a
//     header (code page 932, or UTF-8 with a byte-order mark), or a workbook made from the templates
//     beside the program, whose first row holds the column names.
//
// Failures print the program's message on standard error and exit 1; a wrong command line exits 2.

#include "ToolCommand.h"

namespace nubo {

int RunImportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunExportList(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
