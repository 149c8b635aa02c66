/*
 * Finds the user's folders by trying sources in order and taking the first usable one; an empty
 * string means that none was found. An absolute path in the environment comes first, and most
 * fallbacks are built on HomeFolder, which itself falls back to the account entry. The lookups
 * neither create nor check the folders they name; EnsureFolderPath does the making as a separate
 * step.
 */
#include "app/UserFolders.h"

#include "app/IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nubo {

namespace {

std::string AbsoluteFromEnv(const char *name)
{
    const char *value = std::getenv(name);
    // Relative paths are not valid here; they are ignored as if unset.
    if (value && value[0] == '/')
        return value;
    return {};
}

std::string AccountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fixed fallback.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd *found = nullptr;
    // pw_dir points into buf, so the path is copied into the returned string before buf is freed.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: a shell line XDG_DOCUMENTS_DIR="$HOME/…" or "/…".
std::string DocumentsFromUserDirs()
{
    std::string config = ConfigHomeFolder();
    if (config.empty())
        return {};
    IniFile dirs;
    // The file has no section header, so its lines are read under the made-up section "dirs"; the
    // reader also takes the quotes off the value.
    if (!dirs.Load(config + "/user-dirs.dirs", "dirs"))
        return {};
    // npos lifts the default limit of 1023 characters, which could cut a long path.
    std::string value = dirs.GetString("dirs", "XDG_DOCUMENTS_DIR", {}, std::string::npos);
    if (value.rfind("$HOME", 0) == 0) {
        std::string rest = value.substr(5);
        if (!rest.empty() && rest.front() != '/')
            return {}; // "$HOMEX" is not a path under the home folder
        return HomeFolder() + rest;
    }
    if (!value.empty() && value.front() == '/')
        return value;
    return {};
}

// The folder exists afterwards (made with mode 0700 if it was missing), or false.
bool EnsureFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // EEXIST also comes up for a plain file, so the type is checked. stat follows links, so a link
    // to a folder passes.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool EnsureFolderPath(const std::string &path)
{
    if (path.empty() || path.front() != '/')
        return false;
    // The search starts after the leading '/'. For "/a/b" the loop makes "/a", and the last call
    // makes "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!EnsureFolder(path.substr(0, slash)))
            return false;
    }
    return EnsureFolder(path);
}

std::string HomeFolder()
{
    std::string home = AbsoluteFromEnv("HOME");
    return home.empty() ? AccountHome() : home;
}

std::string DataHomeFolder()
{
    std::string dir = AbsoluteFromEnv("XDG_DATA_HOME");
    if (!dir.empty())
        return dir;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string ConfigHomeFolder()
{
    std::string dir = AbsoluteFromEnv("XDG_CONFIG_HOME");
    if (!dir.empty())
        return dir;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

std::string DocumentsFolder()
{
    std::string dir = AbsoluteFromEnv("XDG_DOCUMENTS_DIR");
    if (dir.empty())
        dir = DocumentsFromUserDirs();
    if (dir.empty()) {
        std::string home = HomeFolder();
        if (!home.empty())
            dir = home + "/Documents";
    }
    // The size check keeps the root "/" from becoming empty.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace nubo
