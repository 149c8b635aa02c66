/*
 * Builds the list of folders that may hold left-over temporaries and runs CTempFile::RemoveStale
 * on each, adding up the counts; which files go is decided there, not here.
 */
#include "safety/LeftTemporaries.h"

#include "app/CTempFile.h"
#include "link/CIniSpooler.h"
#include "link/SpoolerChoice.h"

#include <filesystem>

namespace nubo {

std::vector<std::string> TemporaryFolders(const std::string &workFolder, const std::string &spoolerSetting)
{
    std::vector<std::string> folders{CTempFile::TempFolder()};
    // Without a work folder only the temporary folder is searched, since the paths below are built
    // from it.
    if (workFolder.empty())
        return folders;
    folders.push_back(workFolder);
    // The emulated printers keep their state in the folder the INI spooler names, else in the work folder.
    const std::string choice = SpoolerChoice(spoolerSetting);
    const std::string prefix = kIniSpoolerPrefix;
    std::string state;
    if (choice.compare(0, prefix.size(), prefix) == 0)
        state = CIniSpooler::StateDirectoryOf(choice.substr(prefix.size()));
    folders.push_back(state.empty() ? workFolder + "/printers" : state);
    // A missing snapshots folder sets error and gives no entries; links are skipped so that the
    // clean-up stays out of folders elsewhere.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(workFolder + "/snapshots", error)) {
        if (entry.is_directory(error) && !entry.is_symlink(error))
            folders.push_back(entry.path().string());
    }
    return folders;
}

int RemoveLeftTemporaries(const std::string &workFolder, const std::string &spoolerSetting)
{
    int removed = 0;
    for (const std::string &folder : TemporaryFolders(workFolder, spoolerSetting))
        removed += CTempFile::RemoveStale(folder);
    return removed;
}

} // namespace nubo
