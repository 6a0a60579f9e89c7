#pragma once
// Where the game keeps its files on this machine.
#include <filesystem>
#include <string>

namespace fourteen {

// The user's data folder: $XDG_DATA_HOME when it is set and absolute, else $HOME/.local/share (the
// home folder of the user account when HOME is unset).
std::filesystem::path UserDataDir();
// UserDataDir()/fourteen.
std::filesystem::path DefaultSaveDir();
// The user's login name: $USER, else $LOGNAME, else the account database's; "player" if none says.
std::string LoginName();

// The running program's own file (empty when the system does not say).
std::filesystem::path ExecutablePath();

// Creates the folder with its parents (each new one mode 0700); true when it exists afterwards. On failure
// `error` (when given) says why.
bool EnsureDir(const std::filesystem::path& dir, std::string* error);
// A folder of the user's that others may read or enter (made by an older build, or by hand) is made
// the owner's alone; a shared folder (sticky, as /tmp) or one of another user is left as it is.
// True when the folder's mode was changed.
bool MakeOwnersOnly(const std::filesystem::path& dir);

}  // namespace fourteen
