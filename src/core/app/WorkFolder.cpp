#include "app/WorkFolder.h"

#include "app/AppStrings.h"
#include "app/StringTable.h"
#include "app/UserFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace nubo {

namespace {

// The folder exists afterwards (made with mode 0700 if it was missing), or false.
bool EnsureFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Each missing folder along the path is made with mode 0700.
bool EnsureFolderPath(const std::string &path)
{
    if (path.empty() || path.front() != '/')
        return false;
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!EnsureFolder(path.substr(0, slash)))
            return false;
    }
    return EnsureFolder(path);
}

} // namespace

std::string MakeWorkFolder()
{
    const std::string base = DataHomeFolder();
    if (base.empty())
        return {};
    const std::string company = base + "/ZENKOR";
    if (!EnsureFolderPath(company))
        return {};
    std::string work = company + "/" + LoadString(IDS_APP_NAME);
    if (!EnsureFolder(work))
        return {};
    return work;
}

} // namespace nubo
