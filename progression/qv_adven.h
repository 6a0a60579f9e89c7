#pragma once
// The arcade levels: the level table "Adven", the working copy of the current level, its goals,
// moves and stars, and the two flags the status machine reads after every settled move.
#include <string>
#include <vector>

#include "core/qv_player.h"
#include "progression/adven_types.h"

namespace fourteen {

class QV_Tile;

class QV_Adven : public QV_Player {
  public:
    struct TaskAD {
        TypeADven typeADven = TypeADven::Merge;
        Target_ADven target_ADven = Target_ADven::All;
        int Target = 0;
        bool Completed = false;
        int Progress = 0;
    };
    struct Star {
        int Score = 0;
        bool starm = false;
    };
    struct Level {
        int GridType = 0;
        std::vector<TaskAD> Tasks;
        int MaxMove = 0;
        std::vector<fourteen::Type_Tiles> Type_Tiles;
        std::vector<Star> Stars;
        int Move = 0;
    };
    struct CreatAdven {
        std::vector<Level> levels;
    };

    // The loaded table, never changed after loading.
    CreatAdven ADven;
    // The working copy of the current level; before any selection a level without goals and
    // without special cells, so the first board has only standard cells.
    Level LevelNow;
    // Raised by the goal counting; read by the arcade judge after every settled move.
    bool TaskFail = false;
    bool TaskComplet = false;

    void Register() override;
    void Start() override;
    bool LoadTable();

    // Selects level i (beyond the table: the last); any level but 0 starts from its beginning.
    void TargetLevelNow(int i);
    // The current level from the start: score 0, goals, moves and stars from the table.
    void Reset();
    // Entry 0 as the board's level, for the Infinity and Record boards (the game manager's level
    // number is theirs and stays).
    void BoardOfEntryZero();

    // A merge into `tile` in Arcade mode (its piece already at the new level): goals and a move.
    void MergeTarget(QV_Tile& tile);
    // That merge undone; i is the merged piece's level before it is lowered again.
    void MergeCancel(int i);
    // A collector took the piece of `tile` in Arcade mode; and that collection undone (level i).
    void SborTargetLvl(QV_Tile& tile);
    void SborCancel(int i);
    // 25 more moves after the level ran out of them.
    void Continue();
    // Marks the stars the current score reaches.
    void StarComp();
    // The special-cell record of the current level for the cell named i; a standard one if none.
    fourteen::Type_Tiles WhyType(const std::string& i) const;

    void ADvenP(TypeADven typeADven, Target_ADven target_ADven, int Plusprogress);
    void ADvenM(TypeADven typeADven, Target_ADven target_ADven, int Minusprogress);

    // A fresh working copy of a table entry: progress, stars and moves from the start.
    static Level WorkingCopy(const Level& entry);
    // The stars reached among the level's three.
    int StarsWon() const;

  private:
    // The target for piece level i; a level outside 1 to 14 names no goal.
    static Target_ADven Num(int i);
    // The top star's score, 0 without three stars.
    int TopScore() const;
    void StarProgressFill(int targetscore);
};

FOURTEEN_RECORD(QV_Adven::TaskAD, typeADven, target_ADven, Target, Completed, Progress)
FOURTEEN_RECORD(QV_Adven::Star, Score, starm)
FOURTEEN_RECORD(QV_Adven::Level, GridType, Tasks, MaxMove, Type_Tiles, Stars, Move)
FOURTEEN_RECORD(QV_Adven::CreatAdven, levels)

}  // namespace fourteen
