#pragma once

// The two workbook templates that list export fills, made from their sources here so that they can
// be rebuilt and checked: "Template.dat", a container of .xls workbooks, and "TemplateXLSX.dat", an
// empty .xlsx workbook.

#include <cstdint>
#include <string>
#include <vector>

namespace nubo {

constexpr int kXlsTemplateCount = 7;

// The column widths (1/256 of a character) of template number k: 7 is laid out for the address
// columns, 4 for the name columns, any other number for k columns of equal width.
std::vector<uint16_t> TemplateColumnWidths(int k);

// The bytes of "Template.dat": a 32-bit count N, N entries of (32-bit offset, 32-bit length) with
// entry k at offset 8k − 4, then the workbooks; template k is an empty workbook with one worksheet
// "Sheet1" laid out for k columns.
std::vector<uint8_t> MakeXlsTemplateContainer();

// The parts of the .xlsx template, in the order they are packed.
const std::vector<std::string> &XlsxTemplateParts();

// Packs the parts found under sourceFolder into the .xlsx workbook `target` with fixed times, so that
// the same sources give the same workbook. False when a part is missing or the file cannot be written.
bool MakeXlsxTemplate(const std::string &sourceFolder, const std::string &target);

} // namespace nubo
