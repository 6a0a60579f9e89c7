#pragma once
// The built-in data files are ours and must be right: they are checked once at start (what the
// first screen shows before it is drawn, the other scenes while it is, before any of them loads),
// and a damaged one stops the game with a message naming the file and where in it the fault is.
// (The player's store is the player's and is repaired instead.)
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace fourteen {

// The files a check reads: all of them, or split in two so that the first screen waits only for
// what it shows: every table, template, sound and picture with the scene the run starts on, and
// apart from them the other scenes (the game scene's file alone is most of the data).
enum class DataPart { All, FirstScreen, OtherScenes };

// The files of a part (`firstScene` names the scene file, without ".json", a split check takes as
// the first screen's), and of them every `shares`-th in sorted order from the `share`-th, so that
// threads can share a part.
struct DataScope {
    DataPart part = DataPart::All;
    std::string firstScene = "0";
    int share = 0, shares = 1;
};

// What a check found wrong first: the file (none when the folder itself is at fault or a file the
// game needs is missing, which every share finds), and the message naming it.
struct DataFault {
    std::filesystem::path file;
    std::string message;  // "data file data/Adven.json: line 3, column 9: ..."
};

// Every JSON file of the scope parses; the tables read as their records; scenes and templates name
// only known component types and existing templates; every sound has a readable header; the first
// fault in sorted order, or none. The known component types are the registered ones, or `known`
// where given (a copy made before, so that the check can run on a thread of its own while types
// are registered again).
std::optional<DataFault> FindDataFault(const std::filesystem::path& dataDir, const DataScope& scope,
                                       const std::set<std::string, std::less<>>* known = nullptr);
// The whole check, false with `error` set to the first fault's message.
bool CheckBuiltInData(const std::filesystem::path& dataDir, std::string* error);

}  // namespace fourteen
