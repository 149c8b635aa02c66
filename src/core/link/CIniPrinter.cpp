/*
 * Answers questions about one printer by loading the INI file anew and taking the first section
 * whose name matches exactly, so a printer edited out of the file after it was opened fails from
 * then on.
 */
#include "CIniPrinter.h"

#include "app/IniFile.h"

namespace nubo {

CIniPrinter::CIniPrinter(std::string iniPath, std::string name)
    : m_strPath(std::move(iniPath)), m_strName(std::move(name))
{
}

bool CIniPrinter::Read(CIniSpooler::PrinterSection &section) const
{
    IniFile ini;
    if (!CIniSpooler::Load(m_strPath, ini))
        return false;
    for (auto &p : CIniSpooler::ReadPrinters(ini)) {
        if (p.name == m_strName) {
            section = std::move(p);
            return true;
        }
    }
    return false;
}

int CIniPrinter::GetQueuedJobCount()
{
    CIniSpooler::PrinterSection section;
    // A negative Jobs= value, such as -5, comes out as -1 like a missing printer.
    if (!Read(section) || section.jobs < 0)
        return -1;
    return section.jobs;
}

bool CIniPrinter::GetDevMode(PrinterDevMode &devMode)
{
    CIniSpooler::PrinterSection section;
    if (!Read(section))
        return false;
    devMode = MakeDevMode(section.signature, section.driverExtra);
    return true;
}

} // namespace nubo
