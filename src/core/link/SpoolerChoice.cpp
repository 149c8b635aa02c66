/*
 * Turns the choice text into a spooler object and finds the driver directory by probing for the
 * library file. The caller gets the text from SpoolerChoice first, since MakeSpooler itself does
 * not read NUBO_SPOOLER and only writes it.
 */
#include "SpoolerChoice.h"

#include "CCupsSpooler.h"
#include "CIniSpooler.h"
#include "CPrinterUtility.h"

#include <cstdlib>
#include <filesystem>

namespace nubo {

namespace {

bool HoldsLibrary(const std::filesystem::path &dir)
{
    std::error_code ec;
    // With ec passed, a missing or unreadable path counts as no library instead of throwing.
    return std::filesystem::is_regular_file(CPrinterUtility::LibraryPathFor(dir.string()), ec);
}

} // namespace

std::string SpoolerChoice(const std::string &setting)
{
    const char *env = std::getenv(kSpoolerEnvironment);
    return env && *env ? std::string(env) : setting;
}

std::unique_ptr<Spooler> MakeSpooler(const std::string &choice, const std::string &programDir)
{
    const std::string prefix = kIniSpoolerPrefix;
    if (choice.compare(0, prefix.size(), prefix) == 0) {
        ::setenv(kSpoolerEnvironment, choice.c_str(), 1);
        // The path is whatever follows the prefix: "ini:/tmp/p.ini" gives "/tmp/p.ini".
        return std::make_unique<CIniSpooler>(choice.substr(prefix.size()));
    }
    if (choice.empty() || choice == "cups")
        return std::make_unique<CCupsSpooler>(DefaultDriverDirectory(programDir));
    return std::make_unique<CIniSpooler>(std::string{});
}

std::string DefaultDriverDirectory(const std::string &programDir)
{
    if (const char *env = std::getenv("NUBO_DRIVER_DIR"); env && *env)
        return env;
    const std::filesystem::path program(programDir);
    const auto beside = (program / "driver").lexically_normal();
    if (HoldsLibrary(beside))
        return beside.string();
    // The ".." is folded as text, without following links: /opt/nubo/bin gives /opt/nubo/driver.
    const auto above = (program / ".." / "driver").lexically_normal();
    if (HoldsLibrary(above))
        return above.string();
    return beside.string();
}

} // namespace nubo
