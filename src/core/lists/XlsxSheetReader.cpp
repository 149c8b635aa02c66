/*
 * Reads the first worksheet in passes over separate parts and joins the results at the end.
 * SheetHandler gathers raw cells first; the shared string indexes they mention decide which texts
 * SharedStringsHandler keeps, and StylesHandler supplies the number formats. CellText then turns
 * each raw cell into its shown text, which goes into the row grid. The sheet must come first,
 * because the other passes only serve what its cells refer to.
 */
#include "XlsxSheetReader.h"

#include "CZipArchive.h"
#include "CellNumberFormat.h"
#include "XlsxPackage.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

namespace nubo {

namespace {

// Maps a cell's style number to a number format code. The style number is a position in the
// cellXfs list, so xf elements elsewhere, such as those in cellStyleXfs, must not be counted.
class StylesHandler : public CXmlHandler {
public:
    std::map<int, std::string> customFormats;
    std::vector<int> cellFormatIds;
    void OnStart(std::string_view name, const char **attrs) override
    {
        if (name == "numFmt") {
            const char *id = XmlAttr(attrs, "numFmtId");
            const char *code = XmlAttr(attrs, "formatCode");
            if (id && code)
                customFormats[std::atoi(id)] = code;
        } else if (name == "cellXfs") {
            m_bInCellXfs = true;
        } else if (name == "xf" && m_bInCellXfs) {
            const char *id = XmlAttr(attrs, "numFmtId");
            // An xf without a format id still takes a place in the list; skipping it would shift
            // every style number after it.
            cellFormatIds.push_back(id ? std::atoi(id) : 0);
        }
    }
    void OnEnd(std::string_view name) override
    {
        if (name == "cellXfs")
            m_bInCellXfs = false;
    }
    void OnText(std::string_view) override {}

    std::string FormatCodeOf(size_t style) const
    {
        // A style number past the end of the list falls back to format 0. A format defined in the
        // workbook wins over the built-in one with the same id.
        const int id = style < cellFormatIds.size() ? cellFormatIds[style] : 0;
        const auto custom = customFormats.find(id);
        return custom != customFormats.end() ? custom->second : BuiltInNumberFormat(id);
    }

private:
    bool m_bInCellXfs = false;
};

// A cell holds at most 32767 characters; anything beyond that is no cell text.
constexpr size_t kMaxCellBytes = 32767 * 4;

// The parser may deliver one text in several pieces, so the limit applies to the total: with
// 131060 bytes held, only 8 more fit under 131068.
void AppendLimited(std::string &text, std::string_view more)
{
    if (text.size() < kMaxCellBytes)
        text.append(more.substr(0, kMaxCellBytes - text.size()));
}

// A cell as the sheet stores it, with 0-based row and column. What value means depends on type:
// for "s" it is an index into the shared strings, not text.
struct RawCell {
    size_t row = 0;
    size_t col = 0;
    std::string type;
    size_t style = 0;
    std::string value;
};

// Parses "B12" into a 0-based column and row; false when it is no cell reference.
bool ParseCellRef(std::string_view ref, size_t &col, size_t &row)
{
    size_t i = 0;
    size_t c = 0;
    // Letters count as digits from A = 1 to Z = 26, so "AB" gives 1 * 26 + 2 = 28, which is column
    // 27 counted from 0. A fourth letter is left for the digit loop, which rejects it.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3)
        c = c * 26 + size_t(ref[i++] - 'A' + 1);
    if (i == 0 || i >= ref.size() || c > kSheetMaxColumns)
        return false;
    size_t r = 0;
    for (; i < ref.size(); ++i) {
        // Testing r before each further digit keeps a long run of digits from overflowing it.
        if (ref[i] < '0' || ref[i] > '9' || r > kSheetMaxRows)
            return false;
        r = r * 10 + size_t(ref[i] - '0');
    }
    if (r == 0 || r > kSheetMaxRows)
        return false;
    // The outputs are set only on success, so a caller's defaults survive a bad reference.
    col = c - 1;
    row = r - 1;
    return true;
}

// Gives the fallback for null or empty text and for text with anything after the number: "12"
// gives 12, "12x" the fallback.
size_t ParseIndex(const char *text, size_t fallback)
{
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? size_t(v) : fallback;
}

// Collects the cells of a worksheet within the limits, stopping below the last row wanted.
class SheetHandler : public CXmlHandler {
public:
    explicit SheetHandler(const SheetReadLimits &limits) : m_limits(limits) {}
    std::vector<RawCell> cells;

    void OnStart(std::string_view name, const char **attrs) override
    {
        if (name == "row") {
            // Row numbers in the file start at 1, so the fallback m_nRow + 2 names the row after
            // the current one. Before the first row m_nRow is size_t(-1), the sum wraps to 1, and
            // the row becomes 0.
            const size_t number = ParseIndex(XmlAttr(attrs, "r"), m_nRow + 2);
            m_nRow = number >= 1 && number <= kSheetMaxRows ? number - 1 : m_nRow + 1;
            m_nNextCol = 0;
            // A limit of 0 means no limit, for rows here and for columns in OnEnd.
            if (m_limits.maxRows && m_nRow >= m_limits.maxRows)
                Stop();
        } else if (name == "c") {
            m_cell = RawCell{};
            const char *ref = XmlAttr(attrs, "r");
            size_t col = m_nNextCol, row = m_nRow;
            // The cell's own reference outranks the running position; without a usable one, the
            // cell goes right after the previous cell in the current row.
            if (ref && ParseCellRef(ref, col, row))
                m_nRow = row;
            m_cell.row = m_nRow;
            m_cell.col = col;
            m_nNextCol = col + 1;
            // This also turns away a cell met before any row when it has no reference, since
            // m_nRow is still size_t(-1) then.
            m_bInCell = m_nRow < kSheetMaxRows && col < kSheetMaxColumns;
            if (!m_bInCell)
                return;
            const char *type = XmlAttr(attrs, "t");
            m_cell.type = type ? type : "n";
            m_cell.style = ParseIndex(XmlAttr(attrs, "s"), 0);
        } else if (m_bInCell && name == "v") {
            m_bInValue = true;
        } else if (m_bInCell && name == "rPh") {
            // Inside a phonetic guide the t elements hold reading aids, so they are passed over
            // until the guide closes.
            ++m_nPhonetic;
        } else if (m_bInCell && name == "t" && m_nPhonetic == 0) {
            m_bInValue = true;
        }
    }
    void OnEnd(std::string_view name) override
    {
        if (name == "c" && m_bInCell) {
            m_bInCell = false;
            const bool rowOk = !m_limits.maxRows || m_cell.row < m_limits.maxRows;
            const bool colOk = !m_limits.maxColumns || m_cell.col < m_limits.maxColumns;
            // Cells without a value are dropped here, so one that carries only formatting adds no
            // row or column. The moved-from m_cell is reset at the next cell start.
            if (rowOk && colOk && !m_cell.value.empty())
                cells.push_back(std::move(m_cell));
        } else if (name == "v" || name == "t") {
            m_bInValue = false;
        } else if (name == "rPh" && m_nPhonetic > 0) {
            --m_nPhonetic;
        }
    }
    void OnText(std::string_view text) override
    {
        if (m_bInValue)
            AppendLimited(m_cell.value, text);
    }

private:
    SheetReadLimits m_limits;
    size_t m_nRow = size_t(-1);
    size_t m_nNextCol = 0;
    RawCell m_cell;
    bool m_bInCell = false;
    bool m_bInValue = false;
    int m_nPhonetic = 0;
};

// Keeps the shared strings whose index is wanted; phonetic guides (rPh) are not part of the text.
class SharedStringsHandler : public CXmlHandler {
public:
    explicit SharedStringsHandler(const std::set<size_t> &wanted) : m_wanted(wanted) {}
    std::map<size_t, std::string> texts;

    void OnStart(std::string_view name, const char **) override
    {
        if (name == "si") {
            ++m_nIndex;
            m_text.clear();
            m_bInItem = true;
            // The set is sorted, so its last element is the highest index needed: with 2 and 7
            // wanted, parsing stops at the start of item 8.
            if (m_wanted.empty() || m_nIndex > *m_wanted.rbegin())
                Stop();
        } else if (name == "rPh") {
            ++m_nPhonetic;
        } else if (name == "t" && m_bInItem && m_nPhonetic == 0) {
            m_bInText = true;
        }
    }
    void OnEnd(std::string_view name) override
    {
        if (name == "si") {
            if (m_wanted.count(m_nIndex))
                texts[m_nIndex] = m_text;
            m_bInItem = false;
        } else if (name == "t") {
            m_bInText = false;
        } else if (name == "rPh" && m_nPhonetic > 0) {
            --m_nPhonetic;
        }
    }
    void OnText(std::string_view text) override
    {
        if (m_bInText)
            AppendLimited(m_text, text);
    }

private:
    // Only a reference is held, so the set must outlive this handler.
    const std::set<size_t> &m_wanted;
    // Starts one below zero so that the first item's increment wraps to index 0.
    size_t m_nIndex = size_t(-1);
    std::string m_text;
    bool m_bInItem = false;
    bool m_bInText = false;
    int m_nPhonetic = 0;
};

std::string CellText(const RawCell &cell, const std::map<size_t, std::string> &shared,
                     const StylesHandler &styles, bool date1904)
{
    if (cell.type == "s") {
        // An unreadable index becomes size_t(-1), which is never among the kept strings, so the
        // cell shows as empty.
        const auto it = shared.find(ParseIndex(cell.value.c_str(), size_t(-1)));
        return it != shared.end() ? it->second : std::string();
    }
    if (cell.type == "b")
        return cell.value == "1" ? "TRUE" : "FALSE";
    if (cell.type == "n") {
        char *end = nullptr;
        const double v = std::strtod(cell.value.c_str(), &end);
        // A value that is not a number from end to end falls through and is shown as stored.
        if (end && *end == '\0')
            return FormatCellNumber(v, styles.FormatCodeOf(cell.style), date1904);
    }
    return cell.value; // inline strings, formula strings, errors, ISO dates
}

} // namespace

bool ReadXlsxFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows)
{
    rows.clear();
    CZipArchive zip;
    XlsxParts parts;
    if (!zip.Open(path, false) || !LocateXlsxParts(zip, parts))
        return false;
    if (parts.firstSheet.empty())
        return true; // a workbook without worksheets has nothing to show

    SheetHandler sheet(limits);
    if (!zip.ParseXml(parts.firstSheet, sheet, kLargePartLimit))
        return false;

    std::set<size_t> wanted;
    for (const auto &cell : sheet.cells) {
        if (cell.type == "s")
            wanted.insert(ParseIndex(cell.value.c_str(), size_t(-1)));
    }
    // Left in, the marker for unreadable indexes would be the highest one wanted, and the whole
    // shared strings part would be read.
    wanted.erase(size_t(-1));
    SharedStringsHandler shared(wanted);
    // Without shared string cells the part is not touched, so a workbook that lacks it can still
    // be read.
    if (!wanted.empty() && !zip.ParseXml(parts.sharedStrings, shared, kLargePartLimit))
        return false;
    StylesHandler styles;
    // Styles are optional, and without them each number gets format 0; a styles part that is
    // present but cannot be parsed fails the read.
    if (!parts.styles.empty() && zip.Has(parts.styles) &&
        !zip.ParseXml(parts.styles, styles, kSmallPartLimit))
        return false;

    for (const auto &cell : sheet.cells) {
        // The grid grows on demand and gaps become empty cells: a lone cell B3 gives three rows,
        // the last with two cells. Rows are filled only after all parts have parsed, so a failed
        // read leaves them empty.
        if (rows.size() <= cell.row)
            rows.resize(cell.row + 1);
        SheetRow &row = rows[cell.row];
        if (row.size() <= cell.col)
            row.resize(cell.col + 1);
        row[cell.col] = CellText(cell, shared.texts, styles, parts.date1904);
    }
    TrimSheetRows(rows);
    return true;
}

} // namespace nubo
