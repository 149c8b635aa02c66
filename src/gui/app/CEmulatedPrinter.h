#pragma once

// The emulated printer that `nubo --emulated` starts on: a local spooler file naming one printer of the
// family, kept in the work folder as
//   <work>/emulated/spooler.ini          written at each start, so that it names this program's library
//   <work>/emulated/printers/<name>.zvd  the printer's memory, kept between runs; a new printer starts
//                                        with nubo-tool's sample entries
// The library is the one in the program's driver folder (DefaultDriverDirectory).

#include <string>

namespace nubo {

class CEmulatedPrinter {
public:
    static constexpr const char *kPrinterName = "ORBEL VX520";

    // Prepares the folder and answers the spooler choice "ini:<spooler file>"; on failure an empty
    // choice, with what went wrong in error.
    static std::string Prepare(const std::string &workDir, const std::string &programDir, std::string &error);
};

} // namespace nubo
