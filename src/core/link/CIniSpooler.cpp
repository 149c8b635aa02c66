/*
 * Plays a print spooler from an INI file: a call loads the file and answers from its sections,
 * with the printers taken in the order of their numbers. Nothing but the path is kept between
 * calls, so a failed load fails that call alone. The printers handed out by OpenPrinter hold the
 * path and the name and come back to Load and ReadPrinters for their values.
 */
#include "CIniSpooler.h"

#include "CIniPrinter.h"
#include "app/IniFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace nubo {

namespace {

constexpr std::string_view kPrinterPrefix = "Printer";

// The number of a section named "Printer<digits>" (letter case ignored), or 0.
long PrinterSectionNumber(const std::string &section)
{
    // The bare prefix has no number, so it is refused before the digits are looked at.
    if (section.size() <= kPrinterPrefix.size() ||
        !EqualsNoCase(std::string_view(section).substr(0, kPrinterPrefix.size()), kPrinterPrefix))
        return 0;
    const char *first = section.data() + kPrinterPrefix.size();
    const char *last = section.data() + section.size();
    long n = 0;
    const auto [ptr, ec] = std::from_chars(first, last, n);
    // The whole rest must be one positive number: "Printer12" gives 12, while "Printer2a",
    // "Printer-1", "Printer0" and digits too large for a long give 0.
    return ec == std::errc() && ptr == last && n > 0 ? n : 0;
}

std::string ResolveFolder(const std::string &iniPath, const std::string &folder)
{
    if (folder.empty())
        return {};
    std::filesystem::path p(folder);
    if (p.is_relative()) {
        std::error_code ec;
        const auto ini = std::filesystem::absolute(std::filesystem::path(iniPath), ec);
        if (ec)
            return {};
        p = ini.parent_path() / p;
    }
    return p.lexically_normal().string();
}

} // namespace

CIniSpooler::CIniSpooler(std::string iniPath) : m_strPath(std::move(iniPath)) {}

bool CIniSpooler::Load(const std::string &path, IniFile &ini)
{
    return !path.empty() && ini.Load(path);
}

std::vector<CIniSpooler::PrinterSection> CIniSpooler::ReadPrinters(const IniFile &ini)
{
    std::vector<std::pair<long, std::string>> numbered;
    for (const auto &section : ini.SectionNames()) {
        if (const long n = PrinterSectionNumber(section); n > 0)
            numbered.emplace_back(n, section);
    }
    // Sorting by value puts Printer10 after Printer9; the stable sort leaves sections of equal
    // number, such as Printer2 and Printer02, in the order SectionNames gave them.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    std::vector<PrinterSection> printers;
    for (const auto &[n, section] : numbered) {
        PrinterSection p;
        p.name = ini.GetString(section, "Name");
        if (p.name.empty())
            continue;
        p.driver = ini.GetString(section, "Driver");
        p.signature = ini.GetString(section, "Signature");
        p.driverExtra = ini.GetInt(section, "DriverExtra", kDefaultDriverExtra);
        p.jobs = ini.GetInt(section, "Jobs", 0);
        printers.push_back(std::move(p));
    }
    return printers;
}

bool CIniSpooler::EnumPrinters(std::vector<SpoolerPrinterInfo> &printers)
{
    printers.clear();
    IniFile ini;
    if (!Load(m_strPath, ini))
        return false;
    for (const auto &p : ReadPrinters(ini))
        printers.push_back({p.name, p.driver});
    return true;
}

std::unique_ptr<SpoolerPrinter> CIniSpooler::OpenPrinter(const std::string &name)
{
    IniFile ini;
    if (name.empty() || !Load(m_strPath, ini))
        return nullptr;
    // Of two sections with the same name the first counts, here and in CIniPrinter::Read.
    for (const auto &p : ReadPrinters(ini)) {
        if (p.name == name)
            return std::make_unique<CIniPrinter>(m_strPath, name);
    }
    return nullptr;
}

bool CIniSpooler::GetDriverDirectory(std::string &dir)
{
    IniFile ini;
    dir.clear();
    if (!Load(m_strPath, ini))
        return false;
    dir = ResolveFolder(m_strPath, ini.GetString(kSpoolerSection, "DriverDirectory"));
    return !dir.empty();
}

std::string CIniSpooler::StateDirectoryOf(const std::string &iniPath)
{
    IniFile ini;
    if (!Load(iniPath, ini))
        return {};
    return ResolveFolder(iniPath, ini.GetString(kSpoolerSection, "StateDirectory"));
}

} // namespace nubo
