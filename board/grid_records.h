#pragma once
// The layout table "LevelGridCreat" and the board snapshot "SaveGrid".
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/board_types.h"
#include "engine/json_record.h"

namespace fourteen {

class QV_Tile;

struct ListTile {
    std::string Name;
    Direction_Tile dirTile = Direction_Tile::Up;
};
FOURTEEN_RECORD(ListTile, Name, dirTile)

struct LevelGrid {
    std::vector<ListTile> listTile;
};
FOURTEEN_RECORD(LevelGrid, listTile)

struct CreatGrid {
    std::vector<LevelGrid> levelGrid;
};
FOURTEEN_RECORD(CreatGrid, levelGrid)

struct TileSave {
    std::string Name;
    int Lvl = 0;
    bool mylock = false;
    Direction_Tile directionTile = Direction_Tile::Up;
    Type_Tile typeTile = Type_Tile::Standart;
    TileSave() = default;
    explicit TileSave(std::string name) : Name(std::move(name)) {}
    explicit TileSave(const QV_Tile& tile);
};
FOURTEEN_RECORD(TileSave, Name, Lvl, mylock, directionTile, typeTile)

// The highest piece level a stored snapshot may give (boosters pass 14; nothing comes near this).
inline constexpr int kMaxStoredPieceLevel = 99;
// No entry of a snapshot is longer than this, even with the longest names and values.
inline constexpr std::size_t kMaxSnapshotEntryBytes = 160;

struct CreatSave {
    std::vector<TileSave> listTileSave;
};
FOURTEEN_RECORD(CreatSave, listTileSave)

// Each cell's entry of a snapshot: the first one of its name.
std::unordered_map<std::string_view, const TileSave*> FirstEntries(const CreatSave& s);
// An entry's level brought into what a piece can be (0, an empty cell, up to the highest).
int StoredLevel(const TileSave& e);

}  // namespace fourteen
