#pragma once

// One printer model of the family: one section of printers.ini.

#include <cstdint>
#include <string>

namespace nubo {

struct ORBELMODELINFO {
    std::string strModelName;   // the section name
    std::string strDriverName;  // key "driver": the driver name of the model's printers; empty when missing
    std::string strPrinterName; // empty when read; the printer check stores the printer using this driver
    std::string strFileName;    // key "filename": the document name of the printer-side image; may be empty
    int32_t nGlyphSizes = -1;   // key "glyph": glyph size mask; -1 when missing, which lets every size pass

    bool operator==(const ORBELMODELINFO &) const = default;
};

} // namespace nubo
