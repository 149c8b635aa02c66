#pragma once

// The text a spreadsheet shows for a number cell, from the cell's number format: "General" without a
// spurious ".0", zero-padded and punctuated codes such as "0000000" or "000-0000" (postal codes),
// decimals, thousands separators, percentages, exponents, and dates and times (the Japanese eras
// included). Fill, colour and locale tags are left out of the text.

#include <string>
#include <string_view>

namespace nubo {

// The text of `value` under format `code` ("General" when empty). `date1904` selects the 1904 date
// system of some workbooks.
std::string FormatCellNumber(double value, std::string_view code, bool date1904 = false);

// The format code of a built-in number format id (0 General, 14 "yyyy/m/d", 49 "@", …); "General"
// for an id without a built-in code.
std::string BuiltInNumberFormat(int id);

// The "General" text of a number: up to 15 significant digits, no trailing zeros, "1E+20" for very
// large or small values.
std::string FormatGeneralNumber(double value);

} // namespace nubo
