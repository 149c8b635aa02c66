#pragma once

// The parts of a file path, read one way everywhere (as std::filesystem reads them). A bare name has
// no folder part and is its own file name; a name in the root has the folder "/".

#include <string>

namespace nubo {

// The folder part: "" for a bare name, "/" for "/name", "a/b" for "a/b/" and "a/b/name".
std::string FolderOf(const std::string &path);

// The folder to open or create files in beside the path: the folder part, or "." for a bare name.
std::string FolderToOpen(const std::string &path);

// The last part: the name itself for a bare name, "" for a path that ends in '/'.
std::string FileNameOf(const std::string &path);

// The file name's extension with its dot (".xls"), or "" when it has none.
std::string ExtensionOf(const std::string &path);

} // namespace nubo
