#pragma once
// The built-in data files are ours and must be right: they are checked once at start (what the
// first screen shows before it is drawn, the other scenes while it is, before any of them loads),
// and a damaged one stops the game with a message naming the file and where in it the fault is.
// (The player's store is the player's and is repaired instead.)
#include <filesystem>
#include <set>
#include <string>

namespace fourteen {

// The files a check reads: all of them, or split in two so that the first screen waits only for
// what it shows: every table, template, sound and picture with the scene the run starts on, and
// apart from them the other scenes (the game scene's file alone is most of the data).
enum class DataPart { All, FirstScreen, OtherScenes };

// Every JSON file under the data folder parses; the tables read as their records; scenes and
// templates name only known component types and existing templates; every sound has a readable
// header. False with `error` naming the first fault: "data/Adven.json: line 3, column 9: ...".
// The known component types are the registered ones, or `known` where given (a copy made before,
// so that the check can run on a thread of its own while types are registered again). `firstScene`
// names the scene file (without ".json") a split check takes as the first screen's.
bool CheckBuiltInData(const std::filesystem::path& dataDir, std::string* error,
                      const std::set<std::string, std::less<>>* known = nullptr,
                      DataPart part = DataPart::All, const std::string& firstScene = "0");

}  // namespace fourteen
