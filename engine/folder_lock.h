#pragma once
// One copy of the game at a time on a save folder: two copies writing one store would each write
// over what the other bought or played. The lock is a record lock on a file of the folder, held
// until the process ends (the system lets it go even if the process dies).
#include <filesystem>
#include <string>

namespace fourteen {

// Takes the folder's lock for this process (again taking it is no fault). False with `error` when
// another process holds it, or the lock file cannot be made (a link or pipe in its place).
bool HoldFolderLock(const std::filesystem::path& dir, std::string* error);

}  // namespace fourteen
