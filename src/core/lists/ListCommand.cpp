#include "ListCommand.h"

#include "ListFile.h"
#include "SheetConverter.h"
#include "app/CByteReader.h"
#include "app/CGxFile.h"
#include "app/CTempFile.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "model/CReplacementFile.h"

#include <cctype>
#include <cstdio>
#include <string_view>
#include <unistd.h>

namespace nubo {

namespace {

constexpr uint32_t kTemplateFileLimit = 64u * 1024 * 1024;
constexpr char kTemplateContainer[] = "Template.dat";
constexpr char kXlsxTemplate[] = "TemplateXLSX.dat";
constexpr char kSheetName[] = "Sheet1$";

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    CGxFile file;
    uint32_t length = 0;
    if (!file.OpenFile(path, CGxFile::modeRead) || file.GetFileLength(length) != 1 ||
        length > kTemplateFileLimit)
        return false;
    bytes.assign(length, 0);
    return length == 0 || file.ReadBytes(bytes.data(), length) == length;
}

bool WriteWholeFile(const std::string &path, const uint8_t *data, size_t size)
{
    CGxFile file;
    if (!file.OpenFile(path, CGxFile::modeCreate | CGxFile::modeWrite))
        return false;
    if (size > 0 && file.WriteBytes(data, uint32_t(size)) != 1)
        return false;
    return file.SyncToDisk() == 1;
}

std::string UpperTail4(const std::string &path)
{
    std::string tail = path.size() > 4 ? path.substr(path.size() - 4) : path;
    for (char &c : tail)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return tail;
}

std::string InFolder(const std::string &folder, const char *name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Puts the workbook template for the chosen extension at `target`; false for another extension or a
// template that is missing or damaged.
bool PlaceTemplate(const std::string &ext4, int kind, const std::string &folder, const std::string &target)
{
    if (ext4 == ".XLS") {
        const int number = kind == DATAKIND_ADDRESS ? kAddressTemplateNumber : kNameTemplateNumber;
        return ExtractTemplate(InFolder(folder, kTemplateContainer), target, number);
    }
    if (ext4 == "XLSX") {
        std::vector<uint8_t> bytes;
        return ReadWholeFile(InFolder(folder, kXlsxTemplate), bytes) &&
               WriteWholeFile(target, bytes.data(), bytes.size());
    }
    return false;
}

bool ExportSpreadsheet(const MEMORYIMAGE &image, int kind, const std::string &path, const std::string &folder)
{
    CTempFile csv; // removed at the end of the command
    if (csv.CreateInTempFolder() != 0 || WriteListFile(image, kind, csv.Path(), true) != LISTWRITE_WRITTEN)
        return false;
    // The workbook is made beside the target and replaces it only when complete.
    CReplacementFile target;
    if (!target.Create(path) || !PlaceTemplate(UpperTail4(path), kind, folder, target.Path()))
        return false;
    const int columns = kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
    return ConvertCsv2Xls(csv.Path(), target.Path(), kSheetName, columns) == 1 && target.Commit();
}

// Whether a workbook may be read for a list: a regular file no larger than a text list of the kind may
// be. A workbook holds the same texts as cells, and the markup of a cell is far shorter than the 64 KiB
// a line is allowed, so a larger workbook holds no list the slots can take. Looked at before the
// workbook's reader, which opens it by its name, is started.
bool WorkbookMayBeRead(int kind, const std::string &path)
{
    const int fd = OpenInputFile(path, ListFileSizeLimit(kind));
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

ListImportPlan PrepareSpreadsheet(int kind, const std::string &path)
{
    ListImportPlan plan;
    plan.spreadsheet = true;
    CTempFile csv;
    if (!WorkbookMayBeRead(kind, path) || csv.CreateInTempFolder() != 0)
        return plan;
    // Every row is converted so that the rows past the table can be counted. Characters without a
    // code-page-932 form are left for the list reading to mark as "■".
    SheetToCsvOptions options;
    options.maxColumns = kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
    options.markUnmappable = true;
    const SheetConversionResult converted = ConvertXls2Csv(path, csv.Path(), options);
    if (converted == SHEETCONV_FAILED)
        return plan;
    plan.ok = converted != SHEETCONV_ROWS || plan.preview.Read(csv.Path(), kind, true, ListEncoding::Cp932);
    return plan;
}

} // namespace

std::string ListMessageText(const ListMessage &message)
{
    switch (message.args.size()) {
    case 0:
        return LoadString(message.id);
    case 1:
        return FormatString(message.id, {message.args[0]});
    default:
        return FormatString(message.id, {message.args[0], message.args[1]});
    }
}

ListImportPlan PrepareListImport(int kind, const std::string &path, ListEncoding encoding,
                                 DroppedLines dropped)
{
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return {};
    if (IsSpreadsheetListPath(path, kind))
        return PrepareSpreadsheet(kind, path);
    ListImportPlan plan;
    plan.ok = plan.preview.Read(path, kind, false, encoding, dropped);
    return plan;
}

ListCommandResult ApplyListImport(MEMORYIMAGE &image, const ListImportPlan &plan)
{
    ListCommandResult result;
    result.ok = plan.ok && plan.preview.ApplyTo(image);
    if (!result.ok) {
        result.messages.push_back({IDS_LIST_READ_FAILED, {}});
        return result;
    }
    result.slots = int(plan.preview.Rows().size());
    result.replaced = plan.preview.Replaced();
    if (result.replaced > 0)
        result.messages.push_back({IDS_LIST_REPLACED_CHARS, {std::to_string(result.replaced)}});
    return result;
}

ListCommandResult ImportList(MEMORYIMAGE &image, int kind, const std::string &path, ListEncoding encoding)
{
    return ApplyListImport(image, PrepareListImport(kind, path, encoding, DroppedLines::NotCounted));
}

ListCommandResult ExportList(const MEMORYIMAGE &image, int kind, const std::string &path,
                             const std::string &templateFolder, ListOutputEncoding encoding)
{
    ListCommandResult result;
    if (kind != DATAKIND_ADDRESS && kind != DATAKIND_NAME)
        return result;
    const bool spreadsheet = UpperTail4(path).find("XLS") != std::string::npos;
    if (!spreadsheet) {
        const ListWriteResult written = WriteListFile(image, kind, path, false, encoding);
        if (written == LISTWRITE_NO_DATA)
            result.messages.push_back({IDS_LIST_NO_DATA, {}});
        result.ok = written == LISTWRITE_WRITTEN;
        result.fileWritten = result.ok;
    } else if (!AnyPresent(image, kind)) {
        // Nothing to save: a workbook would hold the header row alone. The message is the only one.
        result.messages.push_back({IDS_LIST_NO_DATA, {}});
        result.ok = true;
    } else {
        result.ok = ExportSpreadsheet(image, kind, path, templateFolder);
        result.fileWritten = result.ok;
    }
    if (!result.ok)
        result.messages.push_back(
            {kind == DATAKIND_ADDRESS ? IDS_ADDRESS_SAVE_FAILED : IDS_NAME_SAVE_FAILED, {}});
    return result;
}

bool ExtractTemplate(const std::string &templateFile, const std::string &target, int k)
{
    std::vector<uint8_t> container;
    if (k < 1 || !ReadWholeFile(templateFile, container))
        return false;
    CByteReader reader(container);
    const uint32_t count = reader.U32(0);
    const size_t entry = 8 * size_t(k) - 4;
    const uint32_t offset = reader.U32(entry);
    const uint32_t length = reader.U32(entry + 4);
    if (!reader.Ok() || count < uint32_t(k) || !reader.Has(offset, length))
        return false;
    return WriteWholeFile(target, container.data() + offset, length);
}

} // namespace nubo
