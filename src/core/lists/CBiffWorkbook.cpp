/*
 * Turns a BIFF8 workbook stream into lists of records, replaces the cells of one worksheet and
 * writes the stream back. The record lists come from Parse or MakeTemplate. FillSheet then
 * collects the texts in m_strings and puts LABELSST records, which hold indexes into m_strings,
 * into the sheet. Serialize comes last: it writes the string table from m_strings and patches the
 * sheet offsets, which are known only after the sheets have been written.
 */
#include "CBiffWorkbook.h"

#include "app/CByteReader.h"
#include "app/Utf8Text.h"

#include <algorithm>
#include <map>

namespace nubo {

namespace {

enum : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kDateMode = 0x0022,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kExtSst = 0x00FF,
    kContinue = 0x003C,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kColInfo = 0x007D,
    kDefColWidth = 0x0055,
    kLabelSst = 0x00FD,
    kIndex = 0x020B,
};

// Records that belong to a worksheet's cell table; they are replaced when the sheet is filled.
bool IsCellTableRecord(uint16_t type)
{
    switch (type) {
    case 0x00FD: // LABELSST
    case 0x0204: // LABEL
    case 0x00D6: // RSTRING
    case 0x0203: // NUMBER
    case 0x027E: // RK
    case 0x00BD: // MULRK
    case 0x0201: // BLANK
    case 0x00BE: // MULBLANK
    case 0x0205: // BOOLERR
    case 0x0006: // FORMULA
    case 0x0207: // STRING
    case 0x0221: // ARRAY
    case 0x04BC: // SHRFMLA
    case 0x0236: // TABLE
    case 0x0208: // ROW
    case 0x00D7: // DBCELL
    case kIndex:
    case kDimensions:
        return true;
    default:
        return false;
    }
}

// BIFF8's limit for the data of one record, without its four-byte header. Parse rejects longer
// records, and PutSharedStrings starts a CONTINUE record before it would pass the limit.
constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobalsType = 0x0005;
constexpr uint16_t kWorksheetType = 0x0010;
constexpr size_t kMaxRows = 65536;
constexpr size_t kMaxColumns = 256;

// The name is a count byte, an option byte and the characters; bit 0 of the option byte selects
// two-byte characters. A name that runs past the data gives an empty string.
std::u16string ReadShortName(std::span<const uint8_t> data, size_t offset)
{
    CByteReader reader(data);
    const size_t count = reader.U8(offset);
    const bool wide = (reader.U8(offset + 1) & 0x01) != 0;
    std::u16string name;
    for (size_t i = 0; i < count && reader.Ok(); ++i)
        name.push_back(wide ? char16_t(reader.U16(offset + 2 + i * 2)) : char16_t(reader.U8(offset + 2 + i)));
    if (!reader.Ok())
        return {};
    return name;
}

// Folds the case of A to Z alone, so other letters, full-width ones included, must match exactly.
// Lengths are compared in UTF-16 units.
bool SameSheetName(const std::u16string &a, const std::string &b)
{
    const std::u16string wide = Utf8ToUtf16(b);
    if (a.size() != wide.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a[i]) != lower(wide[i]))
            return false;
    }
    return true;
}

// Does not split: the data must already fit one record, since the length field has 16 bits.
void PutRecord(std::vector<uint8_t> &out, uint16_t type, const std::vector<uint8_t> &data)
{
    PutU16(out, type);
    PutU16(out, uint16_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

void PutShortName(std::vector<uint8_t> &data, const std::u16string &name)
{
    PutU8(data, uint8_t(name.size()));
    PutU8(data, 0x01);
    for (char16_t c : name)
        PutU16(data, uint16_t(c));
}

// Writes the shared-string table (SST and its CONTINUE records) and its index (EXTSST) at the end of
// `out`. A string's characters may run on into a CONTINUE record, which then starts with the string's
// option byte again; a string header never splits.
void PutSharedStrings(std::vector<uint8_t> &out, const std::vector<std::u16string> &strings, uint32_t refs)
{
    // At least 8 strings share an index entry, and more when needed to keep the index to 128
    // entries. For 2000 strings, 2127 / 128 gives 16 per bucket, so 125 entries of 8 bytes, which
    // fit one EXTSST record.
    const size_t perBucket = std::max<size_t>(8, (strings.size() + 127) / 128);
    std::vector<uint8_t> index;
    PutU16(index, uint16_t(perBucket));

    size_t recordStart = out.size();
    auto dataSize = [&] { return out.size() - recordStart - 4; };
    // begin writes a zero length because the size is not known yet; finish fills it in. Each begin
    // therefore needs its finish before the next begin.
    auto finish = [&] { SetU16(out, recordStart + 2, uint16_t(dataSize())); };
    auto begin = [&](uint16_t type) {
        recordStart = out.size();
        PutU16(out, type);
        PutU16(out, 0);
    };
    begin(kSst);
    PutU32(out, refs);
    PutU32(out, uint32_t(strings.size()));
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::u16string &s = strings[i];
        // The three header bytes and the first character must fit together. With 8219 bytes used,
        // 8219 + 5 = 8224 still fits; with 8220 the string moves to a new CONTINUE record. An
        // empty string needs the three bytes alone.
        if (dataSize() + 3 + (s.empty() ? 0 : 2) > kMaxRecordData) {
            finish();
            begin(kContinue);
        }
        // Noted after the possible record change above, so that the entry points at the record
        // that really holds the string. It stores the position in the stream and the offset from
        // the record's header: 4 + 8 = 12 for the first string. The position is right only if
        // `out` holds the stream from its first byte.
        if (i % perBucket == 0) {
            PutU32(index, uint32_t(out.size()));
            PutU16(index, uint16_t(out.size() - recordStart));
            PutU16(index, 0);
        }
        PutU16(out, uint16_t(s.size()));
        PutU8(out, 0x01);
        for (size_t c = 0; c < s.size(); ++c) {
            // Checked per character, so a two-byte character is not cut in half. The repeated
            // option byte counts towards the new record's size.
            if (dataSize() + 2 > kMaxRecordData) {
                finish();
                begin(kContinue);
                PutU8(out, 0x01);
            }
            PutU16(out, uint16_t(s[c]));
        }
    }
    finish();
    PutRecord(out, kExtSst, index);
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list)
{
    return std::vector<uint8_t>(list);
}

std::vector<uint8_t> U16Data(std::initializer_list<uint16_t> values)
{
    std::vector<uint8_t> data;
    for (uint16_t v : values)
        PutU16(data, v);
    return data;
}

} // namespace

// Splits the stream by BOF/EOF nesting: the first substream becomes the globals, and each later
// one at depth 0 becomes a sheet. A BOF inside a sheet, as for an embedded chart, only raises the
// depth, so its records stay with that sheet. On false the members may hold a partial result.
bool CBiffWorkbook::Parse(std::span<const uint8_t> stream)
{
    m_globals.clear();
    m_sheets.clear();
    m_sheetOfBoundSheet.clear();
    m_strings.clear();
    m_nStringRefs = 0;

    CByteReader reader(stream);
    std::vector<size_t> sheetOffsets;
    std::vector<Record> *current = nullptr;
    int depth = 0;
    size_t pos = 0;
    while (reader.Has(pos, 4)) {
        const uint16_t type = reader.U16(pos);
        const uint16_t length = reader.U16(pos + 2);
        if (depth == 0 && type == 0 && length == 0)
            break; // zero padding after the last substream
        if (length > kMaxRecordData || !reader.Has(pos + 4, length))
            return false;
        Record record{type, std::vector<uint8_t>(stream.begin() + long(pos + 4),
                                                 stream.begin() + long(pos + 4 + length))};
        // Between substreams only a BOF may follow. Its position is kept because BOUNDSHEET
        // records name their sheets by that offset.
        if (depth == 0) {
            if (type != kBof)
                return false;
            if (m_globals.empty()) {
                current = &m_globals;
            } else {
                m_sheets.emplace_back();
                sheetOffsets.push_back(pos);
                current = &m_sheets.back();
            }
        }
        if (type == kBof)
            ++depth;
        else if (type == kEof)
            --depth;
        current->push_back(std::move(record));
        pos += 4 + length;
    }
    // A depth other than 0 means that the stream ended inside a substream.
    if (depth != 0 || m_globals.empty())
        return false;
    CByteReader bof(m_globals.front().data);
    if (bof.U16(0) != kBiff8 || bof.U16(2) != kGlobalsType)
        return false;
    // Resolves the offsets to indexes now, as they lose their meaning once the sheets change size.
    // The entries follow the order of the BOUNDSHEET records, which may differ from the order of
    // the sheets; FillSheet and Serialize count those records in the same order.
    for (const Record &r : m_globals) {
        if (r.type != kBoundSheet)
            continue;
        CByteReader sheet(r.data);
        const uint32_t offset = sheet.U32(0);
        const auto found = std::find(sheetOffsets.begin(), sheetOffsets.end(), offset);
        if (!sheet.Ok() || found == sheetOffsets.end())
            return false;
        m_sheetOfBoundSheet.push_back(size_t(found - sheetOffsets.begin()));
    }
    return true;
}

// The first COLINFO record whose range includes the column decides. In a book from MakeTemplate, a
// column with a given width gets format 16 and a column beyond those gets 15.
uint16_t CBiffWorkbook::CellFormatOf(const std::vector<Record> &sheet, size_t column) const
{
    for (const Record &r : sheet) {
        if (r.type != kColInfo)
            continue;
        CByteReader info(r.data);
        const uint16_t first = info.U16(0), last = info.U16(2), xf = info.U16(6);
        if (info.Ok() && column >= first && column <= last)
            return xf;
    }
    const auto xfCount =
        std::count_if(m_globals.begin(), m_globals.end(), [](const Record &r) { return r.type == kXf; });
    return xfCount > 15 ? 15 : 0; // the default cell format follows the 15 style formats
}

bool CBiffWorkbook::FillSheet(const std::string &sheetName, const std::vector<SheetRow> &rows)
{
    // Serialize drops the loaded string table and writes m_strings instead, so cells that refer to
    // loaded strings would end up with wrong indexes. The word at offset 4 is the count of
    // distinct strings.
    for (const Record &r : m_globals) {
        CByteReader sst(r.data);
        if (r.type == kSst && sst.U32(4) != 0)
            return false;
    }
    size_t sheetIndex = m_sheets.size();
    size_t boundSheet = 0;
    for (const Record &r : m_globals) {
        if (r.type != kBoundSheet)
            continue;
        // The counter moves on for every BOUNDSHEET record, matching or not, to stay in step with
        // m_sheetOfBoundSheet.
        if (SameSheetName(ReadShortName(r.data, 6), sheetName))
            sheetIndex = m_sheetOfBoundSheet[boundSheet];
        ++boundSheet;
    }
    if (sheetIndex >= m_sheets.size() || rows.size() > kMaxRows)
        return false;
    std::vector<Record> &sheet = m_sheets[sheetIndex];

    // The new cells: one LABELSST per non-empty text, strings shared by value.
    std::map<std::u16string, uint32_t> stringIndex;
    std::vector<Record> cells;
    // firstRow starts at the highest value so that min can lower it; lastRow and lastCol are one
    // past the end, as DIMENSIONS wants them. A single text in row 2, column 3 (from 0) gives 2, 3
    // and 4.
    size_t firstRow = rows.size(), lastRow = 0, lastCol = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > kMaxColumns)
            return false;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].empty())
                continue;
            // 32767 characters is the most a cell can hold; the cut also keeps the length within
            // the 16-bit count of the string table.
            const std::u16string text = Utf8ToUtf16(rows[r][c]).substr(0, 32767);
            // The index is the string's place in m_strings, which also holds the texts of earlier
            // calls. The map lives for one call, so a text that an earlier call stored gets a
            // second entry.
            const auto [it, added] = stringIndex.emplace(text, uint32_t(m_strings.size()));
            if (added)
                m_strings.push_back(text);
            std::vector<uint8_t> data;
            PutU16(data, uint16_t(r));
            PutU16(data, uint16_t(c));
            PutU16(data, CellFormatOf(sheet, c));
            PutU32(data, it->second);
            cells.push_back({kLabelSst, std::move(data)});
            ++m_nStringRefs;
            firstRow = std::min(firstRow, r);
            lastRow = std::max(lastRow, r + 1);
            lastCol = std::max(lastCol, c + 1);
        }
    }
    std::vector<uint8_t> dims;
    // Without cells firstRow is still rows.size(), so 0 is written for an empty range.
    PutU32(dims, cells.empty() ? 0 : uint32_t(firstRow));
    PutU32(dims, uint32_t(lastRow));
    PutU16(dims, 0);
    PutU16(dims, uint16_t(lastCol));
    PutU16(dims, 0);
    cells.insert(cells.begin(), Record{kDimensions, std::move(dims)});

    // Keep the sheet's other records; the cells go where its cell table was.
    std::vector<Record> rebuilt;
    bool placed = false;
    bool droppedLast = false;
    int depth = 0;
    for (Record &r : sheet) {
        // Taken before the depth changes: the sheet's own BOF does not count as top level, but its
        // EOF does. Records of a nested substream sit at depth 2 or more and are kept.
        const bool topLevel = depth == 1;
        if (r.type == kBof)
            ++depth;
        else if (r.type == kEof)
            --depth;
        // The cells go in once, before the first of the old DIMENSIONS, WINDOW2 or the sheet's
        // EOF. The EOF case covers a sheet that has neither of the others.
        if (topLevel && !placed &&
            (r.type == kDimensions || r.type == kWindow2 || (r.type == kEof && depth == 0))) {
            rebuilt.insert(rebuilt.end(), cells.begin(), cells.end());
            placed = true;
        }
        // A CONTINUE record shares the fate of the record it extends; as droppedLast stays set, a
        // run of several is dropped as a whole.
        const bool drop = (topLevel && IsCellTableRecord(r.type)) || (r.type == kContinue && droppedLast);
        droppedLast = drop;
        if (!drop)
            rebuilt.push_back(std::move(r));
    }
    sheet = std::move(rebuilt);
    return placed;
}

std::vector<uint8_t> CBiffWorkbook::Serialize() const
{
    std::vector<uint8_t> out;
    std::vector<size_t> boundSheetData;
    bool droppedLast = false;
    for (const Record &r : m_globals) {
        // The last global record is the EOF, so the new string table lands just before it,
        // wherever the old one stood.
        if (&r == &m_globals.back())
            PutSharedStrings(out, m_strings, m_nStringRefs);
        // The old string table and its index are replaced by the new ones.
        const bool drop = r.type == kSst || r.type == kExtSst || (r.type == kContinue && droppedLast);
        droppedLast = drop;
        if (drop)
            continue;
        // Skips the four-byte record header to reach the sheet offset, the first field of the
        // data, which is patched once the sheets are written.
        if (r.type == kBoundSheet)
            boundSheetData.push_back(out.size() + 4);
        PutRecord(out, r.type, r.data);
    }
    std::vector<size_t> sheetOffsets;
    for (const auto &sheet : m_sheets) {
        sheetOffsets.push_back(out.size());
        for (const Record &r : sheet) {
            if (r.type != kIndex) // its absolute offsets would be stale
                PutRecord(out, r.type, r.data);
        }
    }
    // Follows the BOUNDSHEET order through m_sheetOfBoundSheet, so sheets stored in another order
    // still get their own offset.
    for (size_t i = 0; i < boundSheetData.size() && i < m_sheetOfBoundSheet.size(); ++i)
        SetU32(out, boundSheetData[i], uint32_t(sheetOffsets[m_sheetOfBoundSheet[i]]));
    return out;
}

// The book is complete only after Serialize: the sheet offset is zero here and the string table is
// empty. That empty table is also what lets FillSheet accept the book.
CBiffWorkbook CBiffWorkbook::MakeTemplate(const std::vector<uint16_t> &columnWidths)
{
    CBiffWorkbook book;
    auto &g = book.m_globals;
    g.push_back({kBof, U16Data({kBiff8, kGlobalsType, 0x0DBB, 0x07CC, 0, 0, 6, 0})});
    g.push_back({kCodePage, U16Data({1200})});
    g.push_back({kWindow1, U16Data({0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258})});
    g.push_back({kDateMode, U16Data({0})});
    const std::u16string fontName = u"ＭＳ Ｐゴシック";
    for (int i = 0; i < 4; ++i) {
        // The height is in twentieths of a point, so 220 is 11 points; 400 is the normal weight.
        std::vector<uint8_t> font = U16Data({220, 0, 0x7FFF, 400, 0});
        font.insert(font.end(), {0, 0, 0x80, 0}); // underline, family, Shift-JIS character set, reserved
        PutShortName(font, fontName);
        g.push_back({kFont, std::move(font)});
    }
    // Fifteen style formats, the default cell format (15) and a text cell format ("@", 16).
    for (int i = 0; i < 15; ++i) {
        // The fonts named here must exist among the four above; they are all alike, so the choice
        // does not change the look.
        const uint8_t font = (i == 1 || i == 2) ? 1 : (i == 3 || i == 4) ? 2 : 0;
        g.push_back({kXf, Bytes({font, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0,    uint8_t(i == 0 ? 0 : 0xF4),
                                 0,    0, 0, 0, 0,    0,    0,    0, 0xC0, 0x20})});
    }
    g.push_back({kXf, Bytes({0, 0, 0, 0, 0x01, 0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})});
    // 49 is the built-in number format "@". The position matters: the COLINFO records below refer
    // to this format as 16, so adding or removing an XF record before it would shift them.
    g.push_back({kXf, Bytes({0, 0, 49, 0, 0x01, 0, 0x20, 0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20})});
    g.push_back({kStyle, Bytes({0x00, 0x80, 0x00, 0xFF})});
    std::vector<uint8_t> boundSheet = {0, 0, 0, 0, 0, 0};
    PutShortName(boundSheet, u"Sheet1");
    g.push_back({kBoundSheet, std::move(boundSheet)});
    g.push_back({kSst, std::vector<uint8_t>(8, 0)});
    g.push_back({kEof, {}});

    std::vector<Record> sheet;
    sheet.push_back({kBof, U16Data({kBiff8, kWorksheetType, 0x0DBB, 0x07CC, 0, 0, 6, 0})});
    sheet.push_back({kDefColWidth, U16Data({8})});
    for (size_t c = 0; c < columnWidths.size(); ++c)
        sheet.push_back({kColInfo, U16Data({uint16_t(c), uint16_t(c), columnWidths[c], 16, 0, 0})});
    // Marks the place of the cell table: FillSheet inserts the new records here and drops this
    // one.
    sheet.push_back({kDimensions, std::vector<uint8_t>(14, 0)});
    sheet.push_back({kWindow2, U16Data({0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})});
    sheet.push_back({kEof, {}});
    book.m_sheets.push_back(std::move(sheet));
    book.m_sheetOfBoundSheet.push_back(0);
    return book;
}

} // namespace nubo
