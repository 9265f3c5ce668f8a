#pragma once
// Where the game keeps what it saves for the current user.

#include <filesystem>

namespace host {

// $XDG_DATA_HOME/hunt when that variable holds an absolute path, else ~/.local/share/hunt.
// Empty when no home folder is known either. The folder may not exist yet.
std::filesystem::path data_dir();

// The saved progress: data_dir()/progress.db (empty when data_dir() is).
std::filesystem::path default_prefs_file();

}  // namespace host
