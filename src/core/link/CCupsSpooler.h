#pragma once

// CUPS as the spooler: every queue is a printer, its make-and-model is the driver name, its active jobs
// are the queued jobs, and the private part of its device settings carries the family signature that
// the queue's PPD declares:
//
//   *ZenkorDriverSignature: "ZENKOR ORBEL SERIES DRIVER"
//   *ZenkorDriverExtra: "56"          (optional; the size of the private part, 56 when missing)
//
// The server is the one libcups chooses (CUPS_SERVER, client.conf, the local socket).

#include "Spooler.h"

namespace nubo {

class CCupsSpooler : public Spooler {
public:
    static constexpr const char *kSignatureKeyword = "ZenkorDriverSignature";
    static constexpr const char *kDriverExtraKeyword = "ZenkorDriverExtra";
    static constexpr int kDefaultDriverExtra = 56;

    // The driver directory is the folder under which the printer-utility library lies (<dir>/3/).
    explicit CCupsSpooler(std::string driverDir);

    bool EnumPrinters(std::vector<SpoolerPrinterInfo> &printers) override;
    std::unique_ptr<SpoolerPrinter> OpenPrinter(const std::string &name) override;
    bool GetDriverDirectory(std::string &dir) override;
    std::string Describe() const override { return "cups"; }

    // Reads the signature and private-part size from PPD text. False when the signature is missing.
    static bool ParsePpdSignature(const std::string &ppd, std::string &signature, int64_t &driverExtra);

private:
    std::string m_strDriverDir;
};

} // namespace nubo
