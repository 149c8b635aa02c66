// An .xls workbook of any bytes: its container and workbook stream parsed, and the file imported as an
// address list the way the list import reads a spreadsheet.

#include "FuzzSupport.h"

#include "lists/CBiffWorkbook.h"
#include "lists/CCompoundFile.h"
#include "lists/ListCommand.h"

#include <memory>

using namespace nubo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CCompoundFile container;
    if (container.Load(Bytes(data, data + size))) {
        Bytes stream;
        if (container.ReadStream("Workbook", stream)) {
            CBiffWorkbook workbook;
            if (workbook.Parse(stream))
                (void)workbook.Serialize();
        }
    }

    const std::string path = fuzz::WriteScratchFile("in.xls", {data, size});
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const ListCommandResult result = ImportList(*image, DATAKIND_ADDRESS, path);
    FUZZ_CHECK(result.ok || !image->bModified);
    fuzz::ShowEveryEntry(*image);
    return 0;
}
