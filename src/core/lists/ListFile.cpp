/*
 * Moves address and name entries between an image's slots and text lists. Reading is left to
 * CListImportPreview, which first reads the file and then applies its rows to the image. Writing
 * gathers all lines in memory as code page 932, converts them if UTF-8 is asked for, and only then
 * creates a replacement file, which is committed last. The path helpers pick a free default name
 * and recognise spreadsheet paths.
 */
#include "ListFile.h"

#include "CEntryBuilder.h"
#include "CTextBuffFile.h"
#include "FullWidthText.h"
#include "SheetCsv.h"
#include "app/PathParts.h"
#include "model/CReplacementFile.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"

#include <cctype>
#include <sys/stat.h>

namespace nubo {

namespace {

constexpr size_t kBarcodeField = 6;

bool IsListKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

size_t FieldCount(int kind)
{
    return kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
}

std::string Utf8Length4Tail(const std::string &text)
{
    // The last four characters (not bytes) of a UTF-8 text.
    size_t pos = text.size();
    // Steps back over UTF-8 continuation bytes (10xxxxxx), so a character counts once whatever its
    // length; a shorter text comes back whole.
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
    // lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
    // name.
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

ListReadResult ReadListFile(MEMORYIMAGE &image, int kind, const std::string &path, bool skipFirst,
                            ListEncoding encoding)
{
    ListReadResult result;
    CListImportPreview preview;
    // ApplyTo runs only after Read has succeeded; if either fails, the result keeps its defaults.
    if (!preview.Read(path, kind, skipFirst, encoding, DroppedLines::NotCounted) || !preview.ApplyTo(image))
        return result;
    result.opened = true;
    result.slots = int(preview.Rows().size());
    result.replaced = preview.Replaced();
    result.utf8 = preview.IsUtf8();
    return result;
}

std::string ListHeaderLine(int kind)
{
    const int listKind = kind == DATAKIND_ADDRESS ? DATAKIND_ADDRESS : DATAKIND_NAME;
    std::string names;
    for (size_t f = 0; f < FieldCount(listKind); ++f)
        names += (f > 0 ? "," : "") + EntryFieldLabel(listKind, f);
    return Utf8ToCp932(names).bytes;
}

ListWriteResult WriteListFile(const MEMORYIMAGE &image, int kind, const std::string &path, bool header,
                              ListOutputEncoding encoding)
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
            // A ',' (0x2C) or '"' (0x22) byte is never half a character here, since code-page-932
            // trail bytes start at 0x40.
            line += (f > 0 ? "," : "") + CsvField(text);
        }
        lines.push_back(std::move(line));
    }
    // With a header there is at least one line, so an image without present slots then gives a
    // file holding the header alone.
    if (lines.empty())
        return LISTWRITE_NO_DATA;
    if (encoding == ListOutputEncoding::Utf8) {
        for (std::string &line : lines)
            line = Cp932ToUtf8(line);
        // Added after the conversion because these bytes are already UTF-8.
        lines.front().insert(0, "\xEF\xBB\xBF");
    }

    CReplacementFile target;
    if (!target.Create(path))
        return LISTWRITE_FAILED;
    CTextBuffFile file(1);
    if (!file.Open(target.Path(), CTextBuffFile::modeWrite))
        return LISTWRITE_FAILED;
    const bool written = file.WriteLines(lines);
    // Close stands first so that it runs even after a failed write; Commit is reached only when
    // both succeeded.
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
    // The empty check must come first, as substr(1) throws on an empty string.
    return !extension.empty() && ContainsXls(extension.substr(1));
}

} // namespace nubo
