#pragma once
// The arcade levels: the level table, the working copy of the current level, its goals and moves.
// For now it holds the current level's records and answers the board's special-cell question; the
// table, goals and flags come with the arcade levels.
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

    // The working copy of the current level; until a table is loaded, a level without goals and
    // without special cells, so the first board has only standard cells.
    Level LevelNow;
    int mergeTargetCalls = 0;

    void Register() override;

    // The special-cell record of the current level for the cell named i; a standard one if none.
    fourteen::Type_Tiles WhyType(const std::string& i) const;
    // A merge was made into `tile` in Arcade mode.
    void MergeTarget(QV_Tile& tile);

    // Raised by the goal counting; read by the arcade judge after every settled move.
    bool TaskFail = false;
    bool TaskComplet = false;
    // The level from the start (score 0); more moves on continue; which stars are reached.
    void Reset();
    void Continue();
    void StarComp();

    // Collector cells and undo. The goal counting comes with the arcade levels; until then these
    // count what they are told, so the board's side can be checked.
    void SborTargetLvl(QV_Tile& tile);
    void SborCancel(int i);
    void MergeCancel(int i);
    std::vector<int> collected;        // piece levels given to SborTargetLvl
    std::vector<int> collectCancels;   // levels given to SborCancel
    std::vector<int> mergeCancels;     // levels given to MergeCancel

    // The level table "Adven", and a level of it as the current one (tests and the developer
    // option; choosing levels from the menus comes with the arcade levels).
    struct CreatAdven {
        std::vector<Level> levels;
    };
    CreatAdven ADven;
    bool LoadTable();
    void SelectForTest(int level);
    // A fresh working copy of a table entry: progress, stars and moves from the start.
    static Level WorkingCopy(const Level& entry);
};

FOURTEEN_RECORD(QV_Adven::TaskAD, typeADven, target_ADven, Target, Completed, Progress)
FOURTEEN_RECORD(QV_Adven::Star, Score, starm)
FOURTEEN_RECORD(QV_Adven::Level, GridType, Tasks, MaxMove, Type_Tiles, Stars, Move)
FOURTEEN_RECORD(QV_Adven::CreatAdven, levels)

}  // namespace fourteen
