#pragma once
// Records of the arcade level table that the board reads: the special cells of a level.
#include <string>

#include "board/board_types.h"
#include "engine/json_record.h"

namespace fourteen {

// `All` = 0, then `Lvl_1` ... `Lvl_14` = 1 ... 14.
enum class Target_ADven {
    All = 0,
    Lvl_1,
    Lvl_2,
    Lvl_3,
    Lvl_4,
    Lvl_5,
    Lvl_6,
    Lvl_7,
    Lvl_8,
    Lvl_9,
    Lvl_10,
    Lvl_11,
    Lvl_12,
    Lvl_13,
    Lvl_14
};
// The name of a target as the game writes it ("All", "Lvl_1" ... "Lvl_14").
std::string Target_ADvenName(Target_ADven t);

enum class TypeADven { Merge = 0, Sbor = 1 };

struct Sbor {
    Target_ADven Targetlvl = Target_ADven::All;
    int kolvo = 0;
};
FOURTEEN_RECORD(Sbor, Targetlvl, kolvo)

struct Type_Tiles {
    std::string name;
    Type_Tile TypeTile = Type_Tile::Standart;
    std::string port;
    Sbor sbor;
};
FOURTEEN_RECORD(Type_Tiles, name, TypeTile, port, sbor)

}  // namespace fourteen
