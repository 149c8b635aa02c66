#include "StateFolder.h"

#include "link/CIniSpooler.h"
#include "link/SpoolerChoice.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace nubo::prnlink {

namespace {

// <data home>/ZENKOR/NUBO/printers, the data home being $XDG_DATA_HOME (when absolute) or
// $HOME/.local/share.
std::string DefaultStateFolder()
{
    std::filesystem::path base;
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && *home == '/')
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return (base / "ZENKOR" / "NUBO" / "printers").string();
}

bool MakeFolder(const std::filesystem::path &dir)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return true;
    const auto parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !MakeFolder(parent))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || std::filesystem::is_directory(dir, ec);
}

} // namespace

std::string ResolveStateFolder()
{
    std::string folder;
    const std::string choice = SpoolerChoice({});
    const std::string prefix = kIniSpoolerPrefix;
    if (choice.compare(0, prefix.size(), prefix) == 0)
        folder = CIniSpooler::StateDirectoryOf(choice.substr(prefix.size()));
    if (folder.empty())
        folder = DefaultStateFolder();
    if (folder.empty() || !MakeFolder(folder))
        return {};
    return folder;
}

} // namespace nubo::prnlink
