#pragma once
// The layout table "LevelGridCreat" and the board snapshot "SaveGrid".
#include <string>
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

struct CreatSave {
    std::vector<TileSave> listTileSave;
};
FOURTEEN_RECORD(CreatSave, listTileSave)

}  // namespace fourteen
