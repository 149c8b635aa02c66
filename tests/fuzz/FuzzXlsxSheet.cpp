// An .xlsx workbook of any bytes imported as a name list the way the list import reads a spreadsheet,
// and its first sheet read whole.

#include "FuzzSupport.h"

#include "lists/ListCommand.h"
#include "lists/XlsxSheetReader.h"

#include <memory>

using namespace nubo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::WriteScratchFile("in.xlsx", {data, size});
    std::vector<SheetRow> rows;
    if (ReadXlsxFirstSheet(path, {200, 20}, rows)) {
        FUZZ_CHECK(rows.size() <= 200);
        for (const SheetRow &row : rows)
            FUZZ_CHECK(row.size() <= 20);
    }

    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const ListCommandResult result = ImportList(*image, DATAKIND_NAME, path);
    FUZZ_CHECK(result.ok || !image->bModified);
    fuzz::ShowEveryEntry(*image);
    return 0;
}
