/*
 * Joins the data home, a fixed folder and the app name string, and returns the path only once the
 * folder exists.
 */
#include "app/WorkFolder.h"

#include "app/AppStrings.h"
#include "app/StringTable.h"
#include "app/UserFolders.h"

namespace nubo {

std::string MakeWorkFolder()
{
    const std::string base = DataHomeFolder();
    if (base.empty())
        return {};
    std::string work = base + "/ZENKOR/" + LoadString(IDS_APP_NAME);
    if (!EnsureFolderPath(work))
        return {};
    return work;
}

} // namespace nubo
