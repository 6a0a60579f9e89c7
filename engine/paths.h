#pragma once
// Where the game keeps its files on this machine.
#include <filesystem>
#include <string>

namespace fourteen {

// $XDG_DATA_HOME/fourteen when XDG_DATA_HOME is set and absolute, else $HOME/.local/share/fourteen
// (the home folder of the user account when HOME is unset).
std::filesystem::path DefaultSaveDir();

// The running program's own file (empty when the system does not say).
std::filesystem::path ExecutablePath();

// Creates the folder with its parents; true when it exists afterwards. On failure `error`
// (when given) says why.
bool EnsureDir(const std::filesystem::path& dir, std::string* error);

}  // namespace fourteen
