#pragma once

// The user's own folders as the freedesktop base-directory and user-directory conventions name them,
// and the making of a folder path below them.

#include <string>

namespace nubo {

// $HOME, else the home folder of the user's account; empty when neither is known.
std::string HomeFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string DataHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string ConfigHomeFolder();
// The documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of user-dirs.dirs in the config
// folder, else ~/Documents.
std::string DocumentsFolder();

// Makes each missing folder along an absolute path, with mode 0700; true when the path is a folder
// afterwards.
bool EnsureFolderPath(const std::string &path);

} // namespace nubo
