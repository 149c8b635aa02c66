/*
 * Narrows the spooler's printers to those of the family and keeps one of them as the current
 * printer in the shared AppState. FindPrinters drives the work: ListPrinters matches driver names
 * against the model list, checks the device settings and tests each connection, then a standing
 * choice, a single answering printer or the chooser decides. UseChosen writes the decision into
 * AppState, where the model lookups read it back. ListPrinters also leaves its result in
 * m_lastFound, so GetPrinterModel knows no printer until one listing has run.
 */
#include "CPrinterDiscovery.h"

#include "CPrinterUtility.h"
#include "LinkErrorText.h"
#include "app/AppState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nubo {

namespace {

// Bytes outside a to z pass through unchanged, so the result does not depend on the locale as
// std::toupper would.
char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

CPrinterDiscovery::CPrinterDiscovery(AppState &app, Spooler &spooler, CPrinterUtility &utility)
    : m_app(app), m_spooler(spooler), m_utility(utility)
{
}

bool CPrinterDiscovery::DriverNamesMatch(const std::string &a, const std::string &b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool CPrinterDiscovery::IsFamilyDevMode(const PrinterDevMode *devMode)
{
    // The size is tested before the private part is searched; a null pointer, as GetPrinterDevMode
    // gives on failure, is simply not of the family.
    if (!devMode || devMode->nDriverExtra < kFamilyDriverExtra)
        return false;
    const auto &part = devMode->privatePart;
    const auto nul = std::find(part.begin(), part.end(), uint8_t{0});
    if (nul == part.end())
        return false; // the text does not end inside the private part
    const size_t length = size_t(nul - part.begin());
    // The whole text must match, not just its start: the signature has 26 characters, so the first
    // zero byte has to be at index 26.
    return length == std::strlen(kFamilySignature) &&
           std::equal(part.begin(), nul, reinterpret_cast<const uint8_t *>(kFamilySignature));
}

std::unique_ptr<PrinterDevMode> CPrinterDiscovery::GetPrinterDevMode(const std::string &name) const
{
    auto printer = m_spooler.OpenPrinter(name);
    if (!printer)
        return nullptr;
    auto devMode = std::make_unique<PrinterDevMode>();
    if (!printer->GetDevMode(*devMode))
        return nullptr;
    return devMode;
}

bool CPrinterDiscovery::IsPrinterConnected(const std::string &name) const
{
    if (!m_utility.IsLoaded())
        return false;
    auto printer = m_spooler.OpenPrinter(name);
    if (!printer)
        return false;
    // Any count but 0 ends the check here, so 3 waiting jobs and the -1 of an unreadable queue
    // both give true.
    if (printer->GetQueuedJobCount() != 0)
        return true; // printing (or unreadable): counts as connected without asking the library
    // Starts at 0 so that a status the call leaves unwritten counts as not connected.
    int32_t status = 0;
    return m_utility.CheckConnect(name, status) != 0 && status != 0;
}

std::vector<FamilyPrinter> CPrinterDiscovery::ListPrinters()
{
    std::vector<SpoolerPrinterInfo> printers;
    // A failed enumeration may leave entries behind; dropping them makes it look like no printers,
    // which FindPrinters reports as 304.
    if (!m_spooler.EnumPrinters(printers))
        printers.clear();

    std::vector<FamilyPrinter> family;
    for (const auto &printer : printers) {
        auto model = std::find_if(m_app.m_listModels.begin(), m_app.m_listModels.end(), [&](const auto &m) {
            return !m.strDriverName.empty() && DriverNamesMatch(m.strDriverName, printer.strDriverName);
        });
        if (model == m_app.m_listModels.end())
            continue;
        const auto devMode = GetPrinterDevMode(printer.strPrinterName);
        if (!IsFamilyDevMode(devMode.get()))
            continue;
        // This writes into the application's own model record. When two printers share a model,
        // the later one in spooler order leaves its name there.
        model->strPrinterName = printer.strPrinterName;
        family.push_back({printer.strPrinterName, printer.strDriverName, model->strModelName,
                          model->strFileName, IsPrinterConnected(printer.strPrinterName)});
    }
    m_lastFound = family;
    return family;
}

void CPrinterDiscovery::MakeCurrent(const FamilyPrinter &printer)
{
    m_app.m_strDriverName = printer.strDriverName;
    m_app.m_strPrinterName = printer.strPrinterName;
    m_app.m_strModelFile = printer.strModelFile;
}

void CPrinterDiscovery::ClearCurrent()
{
    m_app.m_strDriverName.clear();
    m_app.m_strPrinterName.clear();
    m_app.m_strModelFile.clear();
}

void CPrinterDiscovery::ChoosePrinter(const std::string &name)
{
    // Clearing the choice with an empty name keeps the remembered one, so the chooser can still
    // preselect it. The current printer changes only at the next FindPrinters.
    m_strChosen = name;
    if (!name.empty())
        m_strRemembered = name;
}

LinkCode CPrinterDiscovery::UseChosen(const std::vector<FamilyPrinter> &printers)
{
    const auto chosen = std::find_if(printers.begin(), printers.end(),
                                     [&](const FamilyPrinter &p) { return p.strPrinterName == m_strChosen; });
    if (chosen != printers.end()) {
        MakeCurrent(*chosen);
    } else {
        // Gone from the spooler: the exchange fails on opening it, and no other printer takes its place.
        ClearCurrent();
        // With the driver name left empty, GetCurrentModel finds no model for this printer.
        m_app.m_strPrinterName = m_strChosen;
    }
    return LINK_OK;
}

LinkCode CPrinterDiscovery::FindPrinters()
{
    const std::vector<FamilyPrinter> printers = ListPrinters();
    if (printers.empty())
        return LINK_NO_FAMILY_PRINTER;
    // A standing choice is settled before connections are looked at, so the chooser is not asked
    // again.
    if (!m_strChosen.empty())
        return UseChosen(printers);

    std::vector<FamilyPrinter> connected;
    std::copy_if(printers.begin(), printers.end(), std::back_inserter(connected),
                 [](const FamilyPrinter &p) { return p.bConnected; });
    if (connected.size() == 1) {
        // The one printer that answers becomes current as if the user had chosen it: shown in the
        // window, it is the printer the user's commands are meant for, so it is held when it stops
        // answering and another one comes on.
        ChoosePrinter(connected.front().strPrinterName);
        return UseChosen(printers);
    }
    if (connected.empty())
        return LINK_OK;

    // Several answer: nothing is sent until the user names one of them.
    ClearCurrent();
    const std::string name =
        m_pChooser ? m_pChooser->ChoosePrinter(connected, m_strRemembered) : std::string();
    // The chooser's reply counts only if it names a connected printer; an empty or unknown name
    // leaves the current printer cleared.
    const bool offered = std::any_of(connected.begin(), connected.end(),
                                     [&](const FamilyPrinter &p) { return p.strPrinterName == name; });
    if (!offered)
        return LINK_SEVERAL_CONNECTED;
    ChoosePrinter(name);
    return UseChosen(printers);
}

bool CPrinterDiscovery::GetCurrentModel(ORBELMODELINFO &model) const
{
    return GetModelOfDriver(m_app.m_strDriverName, model);
}

bool CPrinterDiscovery::GetPrinterModel(const std::string &printer, ORBELMODELINFO &model) const
{
    const auto found = std::find_if(m_lastFound.begin(), m_lastFound.end(),
                                    [&](const FamilyPrinter &p) { return p.strPrinterName == printer; });
    return found != m_lastFound.end() && GetModelOfDriver(found->strDriverName, model);
}

bool CPrinterDiscovery::GetModelOfDriver(const std::string &driver, ORBELMODELINFO &model) const
{
    // Without this test an empty driver would match a model record that has no driver name.
    if (driver.empty())
        return false;
    for (const auto &m : m_app.m_listModels) {
        if (m.strDriverName == driver) {
            model = m;
            return true;
        }
    }
    return false;
}

std::string CPrinterDiscovery::GetCurrentPrinterName() const
{
    return m_app.m_strPrinterName;
}

} // namespace nubo
