/*
 * Turns rows of UTF-8 cell texts into code-page-932 CSV lines and back. On writing, each cell
 * loses its control characters, is converted and is then quoted if needed, in that order; all
 * lines are ready before the file is opened. On reading, each line is split into fields first and
 * converted to UTF-8 afterwards.
 */
#include "SheetCsv.h"

#include "CTextBuffFile.h"
#include "FullWidthText.h"
#include "ListFieldSplitter.h"
#include "model/Cp932Codec.h"

#include <cstdint>

namespace nubo {

namespace {

std::string WithoutControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Testing single bytes works on UTF-8 because every byte of a multi-byte character is 0x80 or
    // above and so is kept.
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F)
            out += c;
    }
    return out;
}

} // namespace

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    // Whole characters are walked so that a trail byte is never taken for a quote.
    std::string out = "\"";
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = IsDoubleByteAt(text, pos) ? 2 : 1;
        // A quote gets a second one in front of it: a"b,c becomes "a""b,c".
        if (len == 1 && text[pos] == '"')
            out += '"';
        out.append(text.substr(pos, len));
        pos += len;
    }
    out += '"';
    return out;
}

bool WriteSheetCsv(const std::string &path, const std::vector<SheetRow> &rows, int *replacedAfterFirstRow,
                   bool markUnmappable)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    int replaced = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // A line break left in a cell would split its row into two when the file is read line
            // by line.
            const std::string cell = WithoutControls(rows[r][c]);
            int unmappable = 0;
            std::string bytes;
            if (markUnmappable) {
                bytes = Utf8ToListBytes(cell, &unmappable);
            } else {
                Cp932Result converted = Utf8ToCp932(cell, "■");
                bytes = std::move(converted.bytes);
                unmappable = converted.unmappable;
            }
            if (r > 0)
                replaced += unmappable;
            if (c > 0)
                line += ',';
            line += CsvField(bytes);
        }
        lines.push_back(std::move(line));
    }
    CTextBuffFile file(1);
    if (!file.Open(path, CTextBuffFile::modeWrite))
        return false;
    const bool written = file.WriteLines(lines);
    // Close is called even when the write failed, and a failure of either one fails the whole
    // call.
    if (!file.Close() || !written)
        return false;
    // Added to the caller's count rather than assigned, and only after the file was closed
    // successfully; a null pointer means the count is not wanted.
    if (replacedAfterFirstRow)
        *replacedAfterFirstRow += replaced;
    return true;
}

bool ReadSheetCsv(const std::string &path, size_t maxColumns, std::vector<SheetRow> &rows)
{
    rows.clear();
    CTextBuffFile file(1000);
    if (!file.Open(path, CTextBuffFile::modeRead))
        return false;
    std::string line;
    while (file.ReadLine(line)) {
        // SIZE_MAX lifts the splitter's default limit of 254 bytes, so long cells are not cut.
        std::vector<std::string> fields = SplitListFields(line, ',', SIZE_MAX);
        if (fields.size() > maxColumns)
            fields.resize(maxColumns);
        SheetRow row;
        row.reserve(fields.size());
        for (const auto &f : fields)
            row.push_back(Cp932ToUtf8(f));
        rows.push_back(std::move(row));
    }
    // Failed() tells a read error from the normal end of the file. After a failure, rows may still
    // hold the lines read so far.
    return !file.Failed() && file.Close();
}

} // namespace nubo
