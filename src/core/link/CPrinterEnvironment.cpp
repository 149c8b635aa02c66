/*
 * Swaps the spooler and rebinds the library and discovery to it, so that the three belong to the
 * same choice.
 */
#include "CPrinterEnvironment.h"

#include "CIniSpooler.h"
#include "SpoolerChoice.h"
#include "app/AppState.h"

namespace nubo {

// Starts with a spooler without a file, so that GetSpooler and Discovery have an object to return
// before a choice is made.
CPrinterEnvironment::CPrinterEnvironment(AppState &app)
    : m_app(app), m_spooler(std::make_unique<CIniSpooler>(std::string{})),
      m_discovery(std::make_unique<CPrinterDiscovery>(app, *m_spooler, m_utility))
{
}

bool CPrinterEnvironment::BindPrinterUtility(const std::string &spoolerSetting)
{
    return BindChosenSpooler(SpoolerChoice(spoolerSetting));
}

bool CPrinterEnvironment::BindChosenSpooler(const std::string &choice)
{
    // Discovery refers to the spooler that is about to be replaced, so it goes first and is
    // rebuilt on the new one.
    m_discovery.reset();
    m_utility.Release();
    m_spooler = MakeSpooler(choice, m_app.m_strProgramDir);
    m_discovery = std::make_unique<CPrinterDiscovery>(m_app, *m_spooler, m_utility);
    m_strDriverDir.clear();
    if (!m_spooler->GetDriverDirectory(m_strDriverDir))
        return false;
    return m_utility.Bind(m_strDriverDir);
}

} // namespace nubo
