#pragma once
// The bot's picture of the board and its choice of a move: the levels of the cells in a small
// array, the merge a tap would make, what falls after it, and one ply of lookahead on the result.
// Nothing here touches the scene; the planner works on copies, so a candidate costs microseconds.
#include <cstdint>
#include <vector>

#include "board/board_types.h"

namespace fourteen {
class QV_Grid;
}

namespace fourteen::bot {

// Cell contents beside the levels 1 to 14.
inline constexpr int kEmpty = 0;
inline constexpr int kUnknown = -1;  // a new piece whose level is drawn when it appears
inline constexpr int kWall = -2;     // no cell, or a cell that never offers a piece to merge

struct BoardModel {
    int width = 0, height = 0;          // columns and rows, both from 1
    std::vector<int> levels;            // (column - 1) + (row - 1) * width
    std::vector<Direction_Tile> sides;  // the side each cell takes its pieces from
    std::vector<Type_Tile> kinds;       // what the special pass does to a cell's piece
    std::vector<int> from;              // a teleport's source cell, or -1: the entry side's neighbour
    std::vector<int> takes;             // a collector's or an open lock's piece level, else 0
    std::vector<char> arrived;          // a piece came into the cell in the last fall
    int collected[15] = {};             // pieces taken by collectors, by level, since the model was made
    int lockFed = 0;                    // pieces taken by locks since the model was made

    BoardModel() = default;
    BoardModel(int w, int h)
        : width(w),
          height(h),
          levels(Cells(), kWall),
          sides(Cells(), Direction_Tile::Up),
          kinds(Cells(), Type_Tile::Standart),
          from(Cells(), -1),
          takes(Cells(), 0),
          arrived(Cells(), 0) {}
    int Cells() const { return width * height; }
    bool Inside(int c, int r) const { return c >= 1 && c <= width && r >= 1 && r <= height; }
    int Index(int c, int r) const { return (c - 1) + (r - 1) * width; }
    int Level(int c, int r) const {
        return Inside(c, r) ? levels[static_cast<std::size_t>(Index(c, r))] : kWall;
    }
    void Set(int c, int r, int level) { levels[static_cast<std::size_t>(Index(c, r))] = level; }
    Direction_Tile Side(int c, int r) const { return sides[static_cast<std::size_t>(Index(c, r))]; }

    // The board as it stands: cells that never hold a piece, and locked cells, are walls.
    static BoardModel FromGrid(const QV_Grid& grid);
};

// The level a tap on the piece at (c, r) makes (0 when it cannot merge): its level plus one for
// every equal neighbour, at most 14, and nothing for a piece already at 14.
int MergeLevel(const BoardModel& b, int c, int r);
// The merge at (c, r), then the falling that follows it (new pieces are unknown) and the special
// pass on the settled board.
BoardModel AfterMerge(const BoardModel& b, int c, int r);
// Fills every empty cell from its entry side (or teleport) until nothing moves; collectors and
// locks take the pieces of their level that reach them.
void Fall(BoardModel& b);
// What the special cells do to the pieces resting on them once the board has filled: up and down
// cells change a known level, delete cells empty themselves, random cells make the piece unknown.
void SpecialPass(BoardModel& b);
// How good a board is to move on: its best merge and how many pieces can merge.
double Outlook(const BoardModel& b);

struct Cell {
    int column = 0, row = 0;
};
struct Choice {
    Cell cell;
    double value = 0;
};
// Every tap that merges, best first: the merge's level plus the outlook of the board it leaves.
std::vector<Choice> RankMerges(const BoardModel& b);
// The piece to delete: the one whose removal leaves the best outlook. None when there is no piece.
bool BestDelete(const BoardModel& b, Cell& out);
// Two pieces to exchange so that one of them merges as high as possible afterwards.
bool BestSwap(const BoardModel& b, Cell& first, Cell& second);

// What an arcade level still asks for, as the goal-seeking player reads it from the level.
struct LevelNeeds {
    int merges[15] = {};   // merges still needed that make a piece of this level; [0]: of any level
    int collect[15] = {};  // pieces of this level still to be collected
    int movesLeft = 0;
    bool Open() const;
    // Steps still needed: a merge of a goal's level also counts for a goal of any level.
    int Steps() const;
    // Fewer moves left than steps: only an item can still win the level.
    bool ShortOfMoves() const { return Open() && movesLeft <= Steps(); }
    // A level out of moves worth its continue: a step or two, or a fifth of its `total`, to go.
    bool NearlyMet(int total) const { return Steps() <= 2 || 5 * Steps() <= total; }
};
// Every tap that merges, best first, for a player who plays for the goals: what a merge and the
// best one after it bring toward the open goals (pieces of a goal's level, any merge, collected
// pieces, pieces fed to locks), then how ready the board it leaves is for the next goal merges.
std::vector<Choice> RankForGoals(const BoardModel& b, const LevelNeeds& needs);

// The bot's own generator (SplitMix64): its choices replay under one seed without drawing from
// the game's generator, so a game plays the same pieces with or without the bot's dice.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Below(int n);  // 0 to n - 1
    double Unit();     // [0, 1)

  private:
    std::uint64_t state_;
};

}  // namespace fourteen::bot
