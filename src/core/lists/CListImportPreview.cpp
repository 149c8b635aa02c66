#include "CListImportPreview.h"

#include "CTextBuffFile.h"
#include "FullWidthText.h"
#include "ListFieldSplitter.h"
#include "app/Utf8Text.h"
#include "model/Cp932Codec.h"
#include "model/StoredFieldTexts.h"

#include <algorithm>

namespace nubo {

namespace {

constexpr size_t kImportWindow = 1000;
constexpr size_t kListMaxLineBytes = 64 * 1024; // a longer line is cut; no list line comes near it
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

size_t FieldCount(int kind)
{
    return kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
}

bool HasUtf8Bom(const std::string &line)
{
    return line.compare(0, 3, kUtf8Bom) == 0;
}

// A UTF-16 text (a spreadsheet's "Unicode text") starts with its byte-order mark. Its lines are not
// byte lines, so it cannot be read as a list in either encoding.
bool HasUtf16Bom(const std::string &line)
{
    return line.compare(0, 2, "\xFF\xFE") == 0 || line.compare(0, 2, "\xFE\xFF") == 0;
}

// How much the text says it is UTF-8: -1 when it is not UTF-8, 0 when it is pure ASCII, 1 when its
// characters beyond ASCII are all two-byte ones, 2 when one of them takes three or four bytes.
int Utf8Evidence(const std::string &text)
{
    int evidence = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const Utf8Char ch = NextUtf8Char(text, pos);
        if (!ch.valid)
            return -1;
        evidence = std::max(evidence, ch.length == 2 ? 1 : 2);
        pos += ch.length;
    }
    return evidence;
}

// The fields of one slot from one line of the file (code-page-932 bytes), as many as the line has.
ListPreviewRow ConvertLine(int kind, const std::string &line, char separator)
{
    const size_t taken = FieldCount(kind); // further fields are left out
    const std::vector<std::string> fields = SplitListFields(line, separator);
    ListPreviewRow row;
    for (size_t f = 0; f < fields.size() && f < taken; ++f)
        row.push_back(CEntryBuilder::ImportField(kind, f, fields[f]));
    return row;
}

std::vector<std::string> SlotTexts(const ListPreviewRow &row)
{
    std::vector<std::string> texts;
    for (const ListPreviewField &field : row)
        texts.push_back(field.text);
    return texts;
}

} // namespace

uint64_t ListFileSizeLimit(int kind)
{
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return 0;
    return (uint64_t(SlotCount(kind)) + 1) * (kListMaxLineBytes + 2);
}

bool DetectUtf8List(const std::vector<std::string> &lines)
{
    if (!lines.empty() && HasUtf8Bom(lines[0]))
        return true;
    // Japanese text in UTF-8 takes three bytes a character. Two-byte sequences alone are no proof:
    // pairs of half-width katakana in code page 932 (ﾅｶ is C5 B6) are well-formed UTF-8 too.
    int strongest = 0;
    for (const auto &line : lines) {
        const int evidence = Utf8Evidence(line);
        if (evidence < 0)
            return false;
        strongest = std::max(strongest, evidence);
    }
    return strongest == 2;
}

bool CListImportPreview::Read(const std::string &path, int kind, bool skipFirst, ListEncoding encoding,
                              DroppedLines countDropped)
{
    *this = CListImportPreview{};
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return false;
    CTextBuffFile file(kImportWindow);
    file.SetMaxLineLength(kListMaxLineBytes);
    if (!file.Open(path, CTextBuffFile::modeRead, ListFileSizeLimit(kind)))
        return false;
    const char separator = DetectListSeparator(file);
    if (file.Failed() || !file.Rewind())
        return false;
    // The lines that fill slots are kept; the ones after them are only counted.
    const size_t needed = size_t(SlotCount(kind)) + (skipFirst ? 1 : 0);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < needed && file.ReadLine(line))
        lines.push_back(std::move(line));
    size_t dropped = 0;
    const bool count = countDropped == DroppedLines::Counted && lines.size() == needed;
    if (file.Failed() || (count && !file.CountRemainingLines(dropped)))
        return false;
    if (!lines.empty() && HasUtf16Bom(lines[0]))
        return false;
    file.Close();

    m_nKind = kind;
    m_cSeparator = separator;
    m_nDropped = dropped;
    m_bSkipFirst = skipFirst;
    m_readLines = std::move(lines);
    if (!Decode(encoding)) {
        *this = CListImportPreview{};
        return false;
    }
    return true;
}

bool CListImportPreview::ReadText(std::string_view utf8, int kind, size_t firstSlot)
{
    *this = CListImportPreview{};
    if ((kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME) || firstSlot >= size_t(SlotCount(kind)))
        return false;
    const char separator = DetectTextSeparator(utf8);
    std::vector<std::string> records = SplitListRecords(utf8, separator);
    if (!records.empty() && HasUtf8Bom(records[0]))
        records[0].erase(0, 3);
    // A record that would be stored with every field empty is no entry of the text: it takes no slot.
    // The fields the rules emptied in it are still counted, so that the confirmation tells why.
    m_nBlank = size_t(std::erase_if(records, [&](const std::string &record) {
        const ListPreviewRow row = ConvertLine(kind, Utf8ToListBytes(record), separator);
        if (!std::ranges::all_of(row, [](const ListPreviewField &f) { return f.text.empty(); }))
            return false;
        m_nBlankLost += int(
            std::ranges::count_if(row, [](const ListPreviewField &f) { return f.loss != FieldLoss::None; }));
        return true;
    }));
    const size_t capacity = size_t(SlotCount(kind)) - firstSlot;
    if (records.size() > capacity) {
        m_nDropped = records.size() - capacity;
        records.resize(capacity);
    }
    m_nKind = kind;
    m_cSeparator = separator;
    m_readLines = std::move(records);
    if (!Decode(ListEncoding::Utf8)) {
        *this = CListImportPreview{};
        return false;
    }
    return true;
}

bool CListImportPreview::Decode(ListEncoding encoding)
{
    m_rows.clear();
    m_slotTexts.clear();
    m_nReplaced = 0;
    m_nLost = 0;
    m_bUtf8 = false;
    if (m_nKind != DATAKIND_ADDRESS && m_nKind != DATAKIND_NAME)
        return false;
    std::vector<std::string> lines = m_readLines;
    const bool utf8 =
        encoding == ListEncoding::Utf8 || (encoding == ListEncoding::Detect && DetectUtf8List(lines));
    if (utf8 && !lines.empty() && HasUtf8Bom(lines[0]))
        lines[0].erase(0, 3);
    if (m_bSkipFirst && !lines.empty())
        lines.erase(lines.begin());
    if (utf8) {
        for (std::string &l : lines)
            l = Utf8ToListBytes(l);
    }
    m_bUtf8 = utf8;
    if (!BuildRows(lines)) {
        m_rows.clear();
        m_slotTexts.clear();
        m_nReplaced = 0;
        m_nLost = 0;
        return false;
    }
    return true;
}

bool CListImportPreview::BuildRows(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines) {
        ListPreviewRow row = ConvertLine(m_nKind, line, m_cSeparator);
        std::vector<std::string> texts = SlotTexts(row);
        MEMORYENTRY entry;
        if (!CEntryBuilder::BuildEntry(m_nKind, texts, entry))
            return false;
        for (const ListPreviewField &field : row) {
            m_nReplaced += int(field.substitutedAt.size());
            m_nLost += field.loss != FieldLoss::None ? 1 : 0;
        }
        // The row shows what the slot stores: every field, and the blank an empty record gets.
        const std::vector<std::string> stored = StoredFieldTexts(m_nKind, texts);
        row.resize(stored.size());
        for (size_t f = 0; f < row.size(); ++f)
            row[f].text = stored[f];
        m_rows.push_back(std::move(row));
        m_slotTexts.push_back(std::move(texts));
    }
    return true;
}

bool CListImportPreview::ApplyTo(MEMORYIMAGE &image, size_t firstSlot) const
{
    auto table = Table(image, m_nKind);
    if (m_slotTexts.empty() || firstSlot >= table.size())
        return true;
    // Every slot is built before one is stored, so that a failure leaves the image as it was.
    table = table.subspan(firstSlot);
    std::vector<MEMORYENTRY> built(std::min(m_slotTexts.size(), table.size()));
    for (size_t i = 0; i < built.size(); ++i) {
        if (!CEntryBuilder::BuildEntry(m_nKind, m_slotTexts[i], built[i]))
            return false;
        built[i].wGroup = table[i].wGroup;
    }
    for (size_t i = 0; i < built.size(); ++i)
        table[i] = std::move(built[i]);
    image.bModified = 1;
    RenewGeneration(image); // the slots were replaced as a whole
    return true;
}

std::vector<ListPreviewPiece> PreviewPieces(const ListPreviewField &field)
{
    std::vector<ListPreviewPiece> pieces;
    const std::string_view text = field.text;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = IsDoubleByteAt(text, pos) ? 2 : 1;
        const bool substituted = std::find(field.substitutedAt.begin(), field.substitutedAt.end(), pos) !=
                                 field.substitutedAt.end();
        const std::string shown = ShownFieldText(text.substr(pos, length));
        if (pieces.empty() || pieces.back().substituted != substituted)
            pieces.push_back({{}, substituted});
        pieces.back().text += shown;
        pos += length;
    }
    return pieces;
}

} // namespace nubo
