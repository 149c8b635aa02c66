/*
 * Builds the two workbook templates. The .xls container is put together in memory: all workbooks
 * are made first, because the offset table in front of them needs their sizes. The .xlsx package
 * is made by adding each part from a source folder to a zip archive under one fixed time; the
 * first failure discards the archive, so no half-filled package is written.
 */
#include "ListTemplates.h"

#include "CBiffWorkbook.h"
#include "CCompoundFile.h"
#include "CZipLibrary.h"
#include "app/CByteReader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nubo {

namespace {

// 2024-01-01 00:00:00 in the zip format's date and time fields.
constexpr zip_uint16_t kDosTime = 0;
// The year since 1980 starts at bit 9, the month at bit 5, and the day fills the low bits: 44 *
// 512 + 32 + 1 = 22561.
constexpr zip_uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

bool ReadSource(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return !in.bad();
}

// Adds one part, read from its source file, with the fixed time.
bool AddPart(const CZipLibrary &lib, zip_t *archive, const std::string &part, const std::string &sourcePath)
{
    std::string text;
    if (!ReadSource(sourcePath, text))
        return false;
    // The zip source releases this buffer with free(), so it must come from malloc. The extra byte
    // keeps the request above zero for an empty part.
    void *copy = std::malloc(text.size() + 1);
    if (!copy)
        return false;
    std::memcpy(copy, text.data(), text.size());
    zip_source_t *source = lib.sourceBuffer(archive, copy, text.size(), 1);
    // Without a source nobody else owns the copy; from here on it belongs to the source.
    if (!source) {
        std::free(copy);
        return false;
    }
    const zip_int64_t index = lib.fileAdd(archive, part.c_str(), source, ZIP_FL_ENC_UTF_8);
    // The archive takes over the source only when the add succeeds, so after a failure it is
    // released here.
    if (index < 0) {
        lib.sourceFree(source);
        return false;
    }
    return lib.fileSetDosTime(archive, zip_uint64_t(index), kDosTime, kDosDate, 0) == 0;
}

} // namespace

std::vector<uint16_t> TemplateColumnWidths(int k)
{
    auto chars = [](std::initializer_list<int> widths) {
        std::vector<uint16_t> out;
        for (int w : widths)
            out.push_back(uint16_t(w * 256));
        return out;
    };
    if (k == 7)
        return chars({12, 36, 36, 28, 20, 18, 22}); // 〒番号 … カスタマバーコード
    if (k == 4)
        return chars({14, 14, 16, 16}); // 氏（漢字） … 名（読み）
    // Zero or a negative k gives no columns; k = 3 gives three widths of 4096.
    return std::vector<uint16_t>(size_t(k > 0 ? k : 0), uint16_t(16 * 256));
}

std::vector<uint8_t> MakeXlsTemplateContainer()
{
    std::vector<std::vector<uint8_t>> books;
    // The order matters: book k lands at index k - 1, which is where the table entry for k points.
    for (int k = 1; k <= kXlsTemplateCount; ++k)
        books.push_back(CCompoundFile::MakeSingleStream(
            "Workbook", CBiffWorkbook::MakeTemplate(TemplateColumnWidths(k)).Serialize()));
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(books.size()));
    // The first workbook follows the table directly: 4 + 8 * 7 = 60 for seven books. Each later
    // offset adds the length of the book before it.
    size_t offset = 4 + 8 * books.size();
    for (const auto &book : books) {
        PutU32(out, uint32_t(offset));
        PutU32(out, uint32_t(book.size()));
        offset += book.size();
    }
    for (const auto &book : books)
        out.insert(out.end(), book.begin(), book.end());
    return out;
}

const std::vector<std::string> &XlsxTemplateParts()
{
    static const std::vector<std::string> parts = {"[Content_Types].xml", "_rels/.rels",
                                                   "xl/workbook.xml",     "xl/_rels/workbook.xml.rels",
                                                   "xl/styles.xml",       "xl/worksheets/sheet1.xml"};
    return parts;
}

bool MakeXlsxTemplate(const std::string &sourceFolder, const std::string &target)
{
    const CZipLibrary *lib = CZipLibrary::Get();
    if (!lib)
        return false;
    int error = 0;
    zip_t *archive = lib->open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const std::string &part : XlsxTemplateParts()) {
        if (!AddPart(*lib, archive, part, sourceFolder + "/" + part)) {
            lib->discard(archive);
            return false;
        }
    }
    // The package is written out here, so a full disk may show up only now. A failed close leaves
    // the archive open, and discard releases it.
    if (lib->close(archive) != 0) {
        lib->discard(archive);
        return false;
    }
    return true;
}

} // namespace nubo
