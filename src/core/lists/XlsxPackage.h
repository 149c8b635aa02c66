#pragma once

// Where the parts of an .xlsx workbook are, found through its relationships as the package format
// defines them rather than by fixed names.

#include "CZipArchive.h"

#include <cstdint>
#include <map>
#include <string>

namespace nubo {

constexpr uint64_t kSmallPartLimit = 16u * 1024 * 1024;
constexpr uint64_t kLargePartLimit = 512u * 1024 * 1024;

struct XlsxParts {
    std::string workbook;                            // "xl/workbook.xml"
    std::string firstSheet;                          // the first worksheet's part, empty when none
    std::map<std::string, std::string> sheetsByName; // worksheet name → part
    std::string sharedStrings;                       // empty when the workbook has none
    std::string styles;                              // empty when the workbook has none
    bool date1904 = false;
};

// False when the workbook part or its relationships are missing or damaged.
bool LocateXlsxParts(const CZipArchive &zip, XlsxParts &parts);

} // namespace nubo
