#pragma once
// The enumerations shared by the whole board: status, mode, cell kind and entry side.
namespace fourteen {

enum class GameStatus {
    Menu = 0,
    Play = 1,
    Pausa = 2,
    Restart = 3,
    Gameover = 4,
    generalmerge = 5,
    Nostandart = 6,
    Save = 7,
    proverkamerge = 8,
    provermove = 9,
    ProverkaDrop = 10,
    Drop = 11,
    NewN = 12,
    DelNum = 13,
    Swap = 14,
    Win = 15,
    Cancel = 16,
};

enum class GameMode { Infinity = 0, Record = 1, Arcade = 2 };

enum class Type_Tile {
    Standart = 0,
    RandomLvl = 1,
    UpLvl = 2,
    DownLvl = 3,
    Teleport = 4,
    Null = 5,
    DeleteD = 6,
    Sborchik = 7,
    Lock = 8
};

enum class Direction_Tile { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace fourteen
