#pragma once
// The built-in data files are ours and must be right: they are checked once at start, before any
// scene loads, and a damaged one stops the game with a message naming the file and where in it
// the fault is. (The player's store is the player's and is repaired instead.)
#include <filesystem>
#include <string>

namespace fourteen {

// Every JSON file under the data folder parses; the tables read as their records; scenes and
// templates name only known component types and existing templates; every sound has a readable
// header. False with `error` naming the first fault: "data/Adven.json: line 3, column 9: ...".
// Component types must be registered first.
bool CheckBuiltInData(const std::filesystem::path& dataDir, std::string* error);

}  // namespace fourteen
