#pragma once

#include "CIniSpooler.h"

namespace nubo {

// A printer of a CIniSpooler; its values are read from the file at each call.
class CIniPrinter : public SpoolerPrinter {
public:
    CIniPrinter(std::string iniPath, std::string name);

    const std::string &Name() const override { return m_strName; }
    int GetQueuedJobCount() override;
    bool GetDevMode(PrinterDevMode &devMode) override;

private:
    bool Read(CIniSpooler::PrinterSection &section) const;

    std::string m_strPath;
    std::string m_strName;
};

} // namespace nubo
