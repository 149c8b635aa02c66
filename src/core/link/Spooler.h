#pragma once

// The print spooler as the printer link sees it: the installed printers with their driver names, a
// handle per open printer with its queued job count and the private part of its device settings, and
// the driver directory under which the printer-utility library lies.
//
// Two spoolers exist: CIniSpooler (a local INI file naming virtual printers) and CCupsSpooler (CUPS
// queues). MakeSpooler chooses one.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nubo {

struct SpoolerPrinterInfo {
    std::string strPrinterName;
    std::string strDriverName;
};

// The device settings of a printer as far as discovery needs them: the private part that the driver
// keeps after the public settings, and its declared size (the driver-extra size).
struct PrinterDevMode {
    std::vector<uint8_t> privatePart;
    uint32_t nDriverExtra = 0;
};

class SpoolerPrinter {
public:
    virtual ~SpoolerPrinter() = default;
    virtual const std::string &Name() const = 0;
    // Jobs waiting in the printer's queue; -1 when the count cannot be read.
    virtual int GetQueuedJobCount() = 0;
    // The printer's current device settings; false when they cannot be read.
    virtual bool GetDevMode(PrinterDevMode &devMode) = 0;
};

class Spooler {
public:
    virtual ~Spooler() = default;
    // The installed printers in the spooler's order; false when they cannot be listed.
    virtual bool EnumPrinters(std::vector<SpoolerPrinterInfo> &printers) = 0;
    // An open printer, or null when the name is unknown or the spooler cannot open it.
    virtual std::unique_ptr<SpoolerPrinter> OpenPrinter(const std::string &name) = 0;
    // The printer-driver directory; false when there is none.
    virtual bool GetDriverDirectory(std::string &dir) = 0;
    // A short description for diagnostics ("ini:/path", "cups").
    virtual std::string Describe() const = 0;
};

} // namespace nubo

namespace nubo {

// Device settings whose private part holds the signature text, NUL-padded to driverExtra bytes
// (clamped to 0..65535; a signature that does not fit is cut and loses its NUL).
PrinterDevMode MakeDevMode(const std::string &signature, int64_t driverExtra);

} // namespace nubo
