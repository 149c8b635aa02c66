/*
 * Prepares a folder for working files, in the data home or in the temporary folder, creating it on
 * demand and reporting failure as an empty string.
 */
#include "app/WorkFolder.h"

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/UserFolders.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

namespace {

bool IsPrivateFolder(const std::string &path)
{
    // lstat does not follow a symbolic link, so a link with this name fails S_ISDIR even when it
    // leads to a folder.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

} // namespace

std::string MakePrivateWorkFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
    const std::string named = base + "/nubo-work-" + std::to_string(::geteuid());
    if (IsPrivateFolder(named) || (::mkdir(named.c_str(), 0700) == 0 && IsPrivateFolder(named)))
        return named;
    // The name is another user's, or not a private folder: a new one of this user's own.
    std::string pattern = named + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp overwrites the six X in place and needs the terminating zero, hence the writable
    // copy.
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        return {};
    return buffer.data();
}

} // namespace nubo
