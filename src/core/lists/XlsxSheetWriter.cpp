/*
 * Rewrites one named worksheet inside an existing .xlsx package by splicing text into its XML.
 * FillXlsxSheet locates and reads the part, swaps its sheetData element for one built from the
 * rows, refreshes the dimension element when there is one, and puts the part back. Everything
 * outside those two elements keeps its bytes. The prefix that FindElement reports goes into the
 * new tags, so they stay in the namespace the part already uses.
 */
#include "XlsxSheetWriter.h"

#include "CZipArchive.h"
#include "XlsxPackage.h"
#include "app/XmlText.h"

#include <algorithm>

namespace nubo {

namespace {

std::string SheetDataXml(const std::string &prefix, const std::vector<SheetRow> &rows)
{
    std::string xml = "<" + prefix + "sheetData>";
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string cells;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // Empty cells are left out, so each written cell needs its own reference: with r = 0
            // and c = 2 it is "C1", whatever was skipped before it.
            if (rows[r][c].empty())
                continue;
            const std::string ref = ColumnLetters(c) + std::to_string(r + 1);
            cells += "<" + prefix + "c r=\"" + ref + "\" t=\"inlineStr\"><" + prefix + "is><" + prefix +
                     "t xml:space=\"preserve\">" + XmlEscaped(rows[r][c]) + "</" + prefix + "t></" + prefix +
                     "is></" + prefix + "c>";
        }
        // A row without text is dropped too, while the rows after it keep their numbers because r
        // still counts it.
        if (!cells.empty())
            xml += "<" + prefix + "row r=\"" + std::to_string(r + 1) + "\">" + cells + "</" + prefix + "row>";
    }
    return xml + "</" + prefix + "sheetData>";
}

// Finds the element `local` (with any namespace prefix) in a part: its start, its end (after the end
// tag, or after a self-closing start tag) and its prefix including the colon.
bool FindElement(const std::string &xml, const std::string &local, size_t &start, size_t &end,
                 std::string &prefix)
{
    size_t at = 0;
    while ((at = xml.find(local, at)) != std::string::npos) {
        const size_t after = at + local.size();
        // Without this test a longer name that merely begins with `local` would match.
        const bool nameEnds =
            after < xml.size() && (xml[after] == '>' || xml[after] == '/' || xml[after] == ' ' ||
                                   xml[after] == '\t' || xml[after] == '\n' || xml[after] == '\r');
        size_t open = at;
        while (open > 0 && xml[open - 1] != '<' && xml[open - 1] != '>' && xml[open - 1] != ' ')
            --open;
        if (nameEnds && open > 0 && xml[open - 1] == '<' && (open == at || xml[at - 1] == ':')) {
            prefix = xml.substr(open, at - open);
            start = open - 1;
            const size_t tagEnd = xml.find('>', after);
            if (tagEnd == std::string::npos)
                return false;
            // A self-closing element has no end tag to search for.
            if (xml[tagEnd - 1] == '/') {
                end = tagEnd + 1;
                return true;
            }
            const std::string close = "</" + prefix + local + ">";
            const size_t closeAt = xml.find(close, tagEnd);
            if (closeAt == std::string::npos)
                return false;
            end = closeAt + close.size();
            return true;
        }
        at = after;
    }
    return false;
}

// Spans A1 to the longest row and the last row: three rows, the longest of 28 cells, give
// "A1:AB3".
std::string DimensionRef(const std::vector<SheetRow> &rows)
{
    size_t lastCol = 0;
    for (const auto &row : rows)
        lastCol = std::max(lastCol, row.size());
    if (rows.empty() || lastCol == 0)
        return "A1";
    return "A1:" + ColumnLetters(lastCol - 1) + std::to_string(rows.size());
}

} // namespace

// These digits run from 1 to 26 with no zero, hence the subtraction before each division. Column
// 27 starts as n = 28: 27 % 26 gives "B", 27 / 26 leaves 1, which gives "A", so the result is
// "AB".
std::string ColumnLetters(size_t column)
{
    std::string letters;
    size_t n = column + 1;
    while (n > 0) {
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return letters;
}

bool FillXlsxSheet(const std::string &path, const std::string &sheetName, const std::vector<SheetRow> &rows)
{
    CZipArchive zip;
    XlsxParts parts;
    if (!zip.Open(path, true) || !LocateXlsxParts(zip, parts))
        return false;
    const auto sheet = parts.sheetsByName.find(sheetName);
    if (sheet == parts.sheetsByName.end())
        return false;
    std::string xml;
    if (!zip.ReadPart(sheet->second, xml, kSmallPartLimit))
        return false;

    size_t start = 0, end = 0;
    std::string prefix;
    if (!FindElement(xml, "sheetData", start, end, prefix))
        return false;
    xml.replace(start, end - start, SheetDataXml(prefix, rows));
    // The dimension is optional, unlike sheetData. It is searched for after the first replacement,
    // so its offsets fit the changed text.
    if (FindElement(xml, "dimension", start, end, prefix))
        xml.replace(start, end - start, "<" + prefix + "dimension ref=\"" + DimensionRef(rows) + "\"/>");
    // libzip writes the archive on closing, so a failure there has to reach the caller.
    return zip.ReplacePart(sheet->second, xml) && zip.Close();
}

} // namespace nubo
