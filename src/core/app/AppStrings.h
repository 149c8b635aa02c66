#pragma once

// String ids of the application's own texts (resources/strings/app.tsv).

namespace nubo {

constexpr int IDR_MAINFRAME_DOCTEMPLATE = 128; // the document template's name parts
constexpr int IDS_WEBPAGE_ADDRESS = 142;
constexpr int IDS_BROWSER_FAILED = 143;
constexpr int IDS_OLD_SYSTEM = 144;
constexpr int IDS_NO_FAMILY_DRIVER = 149;
constexpr int IDS_PRINTER_UTILITY_MISSING = 150;
constexpr int IDS_APP_TITLE = 166;
constexpr int IDS_SEVERAL_PRINTERS = 207;
constexpr int IDS_OTHER_USER = 211;
constexpr int IDS_APP_NAME = 57344; // "NUBO", also the name of the work folder

} // namespace nubo
