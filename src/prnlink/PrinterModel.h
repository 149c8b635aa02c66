#pragma once

// The model of an emulated printer, as a device of the family knows its own: the spooler names the
// printer's driver, and the model list printers.ini names the model of that driver (letter case of the
// driver name ignored, as discovery does). The list is the one beside the program that loaded the
// library, or else the one of the program folder that the library's driver folder belongs to
// (<program>/driver/3 when installed, <program>/../driver/3 in the build tree).

#include "app/ORBELMODELINFO.h"

#include <string>

namespace nubo::prnlink {

// False when the spooler does not know the printer or no model has its driver.
bool FindPrinterModel(const std::string &printer, ORBELMODELINFO &model);

} // namespace nubo::prnlink
