/*
 * Splits paths purely as text, without looking at the disk.
 */
#include "app/PathParts.h"

#include <filesystem>

namespace nubo {

std::string FolderOf(const std::string &path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string FolderToOpen(const std::string &path)
{
    const std::string folder = FolderOf(path);
    // An empty string names no folder that can be opened, so "name" gives "." while "/name" keeps
    // "/".
    return folder.empty() ? std::string(".") : folder;
}

std::string FileNameOf(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

std::string ExtensionOf(const std::string &path)
{
    return std::filesystem::path(path).extension().string();
}

} // namespace nubo
