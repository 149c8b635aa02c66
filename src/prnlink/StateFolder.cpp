/*
 * Prefers the folder the spooler INI yields, falls back to the per-user default, and creates the
 * chosen one before returning it.
 */
#include "StateFolder.h"

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/UserFolders.h"
#include "link/CIniSpooler.h"
#include "link/SpoolerChoice.h"

#include <filesystem>
#include <sys/stat.h>

namespace nubo::prnlink {

namespace {

// <data home>/ZENKOR/NUBO/printers: the folder "printers" in the program's work folder.
std::string DefaultStateFolder()
{
    const std::string base = DataHomeFolder();
    if (base.empty())
        return {};
    return base + "/ZENKOR/" + LoadString(IDS_APP_NAME) + "/printers";
}

// Recurses up to an existing ancestor, then creates downwards: with only /a present, /a/b/c makes
// /a/b first.
bool MakeFolder(const std::filesystem::path &dir)
{
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return true;
    const auto parent = dir.parent_path();
    if (!parent.empty() && parent != dir && !MakeFolder(parent))
        return false;
    // mkdir also fails when another process has just made the folder, so the second check accepts
    // that.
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
    // A folder from the INI that cannot be made gives an empty result, not the default folder.
    if (folder.empty() || !MakeFolder(folder))
        return {};
    return folder;
}

} // namespace nubo::prnlink
