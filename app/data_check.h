#pragma once
// The built-in data files are ours and must be right: they are checked once at start, before any
// scene loads, and a damaged one stops the game with a message naming the file and where in it
// the fault is. (The player's store is the player's and is repaired instead.)
#include <filesystem>
#include <set>
#include <string>

namespace fourteen {

// Every JSON file under the data folder parses; the tables read as their records; scenes and
// templates name only known component types and existing templates; every sound has a readable
// header. False with `error` naming the first fault: "data/Adven.json: line 3, column 9: ...".
// The known component types are the registered ones, or `known` where given (a copy made before,
// so that the check can run on a thread of its own while types are registered again).
bool CheckBuiltInData(const std::filesystem::path& dataDir, std::string* error,
                      const std::set<std::string, std::less<>>* known = nullptr);

}  // namespace fourteen
