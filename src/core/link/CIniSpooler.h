#pragma once

// A local spooler described by an INI file: virtual printers with their driver names, signatures and
// job counts, and the driver directory that holds the printer-utility library. The file is read again
// on every call, so edits take effect at once.
//
//   [Spooler]
//   DriverDirectory=<folder>      ; the library is <folder>/3/libprnlink.so
//   StateDirectory=<folder>       ; optional: where the emulated printers keep their memories
//   [Printer1]                    ; Printer1, Printer2, … in enumeration order
//   Name=<printer name>
//   Driver=<driver name, compared with printers.ini>
//   Signature=ZENKOR ORBEL SERIES DRIVER
//   DriverExtra=56                ; size of the private settings (default 56)
//   Jobs=0                        ; queued jobs; -1 = unreadable
//
// A relative folder is taken relative to the INI file's folder. Printer sections are taken in the
// order of their numbers; a section without a name is no printer.

#include "Spooler.h"

namespace nubo {

class IniFile;

class CIniSpooler : public Spooler {
public:
    static constexpr const char *kSpoolerSection = "Spooler";
    static constexpr int kDefaultDriverExtra = 56;

    explicit CIniSpooler(std::string iniPath);

    bool EnumPrinters(std::vector<SpoolerPrinterInfo> &printers) override;
    std::unique_ptr<SpoolerPrinter> OpenPrinter(const std::string &name) override;
    bool GetDriverDirectory(std::string &dir) override;
    std::string Describe() const override { return "ini:" + m_strPath; }

    const std::string &Path() const { return m_strPath; }
    // StateDirectory= of the file at iniPath, made absolute; empty when the file or the key is missing.
    static std::string StateDirectoryOf(const std::string &iniPath);

    // One printer section as read.
    struct PrinterSection {
        std::string name;
        std::string driver;
        std::string signature;
        int32_t driverExtra = kDefaultDriverExtra;
        int32_t jobs = 0;
    };
    // The printer sections of a read file in enumeration order.
    static std::vector<PrinterSection> ReadPrinters(const IniFile &ini);
    // Reads the file; false when the path is empty or the file cannot be read.
    static bool Load(const std::string &path, IniFile &ini);

private:
    std::string m_strPath;
};

} // namespace nubo
