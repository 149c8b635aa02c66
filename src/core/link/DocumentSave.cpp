/*
 * Saves an image through WriteImageFile, passing Vx420SlotFlags as the function that supplies slot
 * flags.
 */
#include "link/DocumentSave.h"

#include "link/Vx420Conversion.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

namespace nubo {

FileResult Vx420SlotFlags(const MEMORYENTRY &entry, DATAKIND kind, uint16_t &flags)
{
    // Set before anything can fail, so flags holds a defined value even when FILE_NO_MEMORY is
    // returned. Kinds other than file and glyph need no trial conversion.
    flags = kZvdSlotPresent;
    if (kind != DATAKIND_FILE && kind != DATAKIND_GLYPH)
        return FILE_OK;
    MEMORYENTRY scratch;
    if (!CopyEntry(scratch, entry))
        return FILE_NO_MEMORY;
    const bool changed =
        kind == DATAKIND_FILE ? ConvertFileDataForVX420(scratch) : ConvertGlyphDataForVX420(scratch);
    if (changed)
        flags = kZvdSlotConvertible;
    return FILE_OK;
}

FileResult SaveImageFile(MEMORYIMAGE &image, const std::string &path)
{
    return WriteImageFile(image, path, Vx420SlotFlags);
}

} // namespace nubo
