#include "ListFile.h"

#include "CTextBuffFile.h"
#include "FullWidthText.h"
#include "ListFieldRules.h"
#include "ListFieldSplitter.h"
#include "SheetCsv.h"
#include "app/PathParts.h"
#include "app/Utf8Text.h"
#include "model/CReplacementFile.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"

#include <cctype>
#include <sys/stat.h>

namespace nubo {

namespace {

constexpr size_t kImportWindow = 1000;
constexpr size_t kAddressFieldsTaken = 13;
constexpr size_t kBarcodeField = 6;

bool IsListKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

size_t FieldCount(int kind)
{
    return kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
}

bool HasUtf8Bom(const std::string &line)
{
    return line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// 1 when the text is UTF-8 with at least one character beyond ASCII, 0 when it is pure ASCII, -1 when
// it is not UTF-8.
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
        evidence = 1;
        pos += ch.length;
    }
    return evidence;
}

bool LooksLikeUtf8(const std::vector<std::string> &lines)
{
    bool any = false;
    for (const auto &line : lines) {
        const int evidence = Utf8Evidence(line);
        if (evidence < 0)
            return false;
        any = any || evidence > 0;
    }
    return any;
}

// The texts of one slot from the fields of one line.
std::vector<std::string> SlotTexts(int kind, const std::vector<std::string> &fields, int &replaced)
{
    const size_t taken = kind == DATAKIND_ADDRESS ? kAddressFieldsTaken : kNameFieldCount;
    std::vector<std::string> texts;
    for (size_t f = 0; f < fields.size() && f < taken && f < FieldCount(kind); ++f) {
        std::string text = ToFullWidth(fields[f], &replaced);
        if (kind == DATAKIND_ADDRESS && f == 0)
            text = ApplyPostalCodeRule(text);
        else if (kind == DATAKIND_ADDRESS && f == kBarcodeField && !IsValidBarcode(text))
            text.clear();
        texts.push_back(LimitBytes(text, ListFieldLimit(kind, f)));
    }
    return texts;
}

// Reads the lines that will fill slots: the header (when skipped) plus one line a slot.
bool ReadNeededLines(CTextBuffFile &file, size_t count, std::vector<std::string> &lines)
{
    std::string line;
    while (lines.size() < count && file.ReadLine(line))
        lines.push_back(std::move(line));
    return !file.Failed();
}

std::string Utf8Length4Tail(const std::string &text)
{
    // The last four characters (not bytes) of a UTF-8 text.
    size_t pos = text.size();
    for (int chars = 0; chars < 4 && pos > 0; ++chars) {
        do {
            --pos;
        } while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80);
    }
    return text.substr(pos);
}

bool ContainsXls(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text.find("XLS") != std::string::npos;
}

bool PathExists(const std::string &path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

ListReadResult ReadListFile(MEMORYIMAGE &image, int kind, const std::string &path, bool skipFirst,
                            ListEncoding encoding)
{
    ListReadResult result;
    if (!IsListKind(kind))
        return result;
    CTextBuffFile file(kImportWindow);
    file.SetMaxLineLength(kListMaxLineBytes);
    if (!file.Open(path, CTextBuffFile::modeRead))
        return result;
    const char separator = DetectListSeparator(file);
    const size_t capacity = size_t(SlotCount(kind));
    std::vector<std::string> lines;
    if (file.Failed() || !file.Rewind() || !ReadNeededLines(file, capacity + (skipFirst ? 1 : 0), lines))
        return result;
    file.Close();

    if (encoding == ListEncoding::Detect && !lines.empty()) {
        result.utf8 = HasUtf8Bom(lines[0]) || LooksLikeUtf8(lines);
        if (HasUtf8Bom(lines[0]))
            lines[0].erase(0, 3);
    }
    if (skipFirst && !lines.empty())
        lines.erase(lines.begin());

    // Build every slot first, so that a failure leaves the image as it was.
    auto table = Table(image, kind);
    std::vector<MEMORYENTRY> built(lines.size());
    for (size_t i = 0; i < lines.size() && i < capacity; ++i) {
        std::string line = lines[i];
        if (result.utf8) {
            Cp932Result converted = Utf8ToCp932(line, "■");
            result.replaced += converted.unmappable;
            line = std::move(converted.bytes);
        }
        const std::vector<std::string> texts =
            SlotTexts(kind, SplitListFields(line, separator), result.replaced);
        built[i].wGroup = table[i].wGroup;
        const bool ok =
            kind == DATAKIND_ADDRESS ? BuildAddressEntry(built[i], texts) : BuildNameEntry(built[i], texts);
        if (!ok)
            return ListReadResult{};
    }
    for (size_t i = 0; i < built.size(); ++i)
        table[i] = std::move(built[i]);
    result.slots = int(built.size());
    result.opened = true;
    if (result.slots > 0) {
        image.bModified = 1;
        RenewGeneration(image); // the slots were replaced as a whole
    }
    return result;
}

std::string ListHeaderLine(int kind)
{
    const char *names = kind == DATAKIND_ADDRESS ? "〒番号,住所1,住所2,会社,部署,氏名,カスタマバーコード"
                                                 : "氏（漢字）,名（漢字）,氏（読み）,名（読み）";
    return Utf8ToCp932(names).bytes;
}

ListWriteResult WriteListFile(const MEMORYIMAGE &image, int kind, const std::string &path, bool header)
{
    if (!IsListKind(kind))
        return LISTWRITE_FAILED;
    std::vector<std::string> lines;
    if (header)
        lines.push_back(ListHeaderLine(kind));
    for (const MEMORYENTRY &entry : Table(image, kind)) {
        if (!entry.bPresent)
            continue;
        std::string line;
        for (size_t f = 0; f < FieldCount(kind); ++f) {
            std::string text = GetFieldText(entry, int(f));
            if (kind == DATAKIND_ADDRESS && f == kBarcodeField)
                text = ToHalfWidth(text);
            line += (f > 0 ? "," : "") + CsvField(text);
        }
        lines.push_back(std::move(line));
    }
    if (lines.empty())
        return LISTWRITE_NO_DATA;

    CReplacementFile target;
    if (!target.Create(path))
        return LISTWRITE_FAILED;
    CTextBuffFile file(1);
    if (!file.Open(target.Path(), CTextBuffFile::modeWrite))
        return LISTWRITE_FAILED;
    const bool written = file.WriteLines(lines);
    if (!file.Close() || !written || !target.Commit())
        return LISTWRITE_FAILED;
    return LISTWRITE_WRITTEN;
}

std::string MakeDefaultListName(const std::string &folder, int kind)
{
    std::string base = folder;
    if (base.empty() || base.back() != '/')
        base += '/';
    const char *stem = kind == DATAKIND_ADDRESS ? "Address" : kind == DATAKIND_NAME ? "Name" : "無題";
    const char *ext = IsListKind(kind) ? ".xls" : ".zvd";
    for (unsigned n = 1;; ++n) {
        std::string candidate = base + stem + std::to_string(n) + ext;
        if (!PathExists(candidate) || n == UINT32_MAX)
            return candidate;
    }
}

bool IsSpreadsheetListPath(const std::string &path, int kind)
{
    if (kind == DATAKIND_ADDRESS)
        return ContainsXls(Utf8Length4Tail(path));
    const std::string extension = ExtensionOf(path);
    return !extension.empty() && ContainsXls(extension.substr(1));
}

} // namespace nubo
