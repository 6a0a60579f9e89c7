#pragma once
// A player without hands: it looks at the board between frames and taps as a person would, through
// the engine's pointer path at the centre of the cell or button (press, then release a frame
// later). The greedy player merges by the merge's level with one ply of lookahead and uses items
// now and then; the goal-seeking player plays an arcade level for its open goals within the moves
// left, uses an item only when it wins a goal that the moves left would miss and continues only a
// level it has nearly won (elsewhere it plays as the greedy one). Both take
// the end of a game through the panel "Chance" (continue once, then restart), watches every video
// to its end, and moves on through the arcade levels, which it wins or loses by their goals and
// moves. Every choice comes from its seed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_types.h"
#include "engine/math.h"
#include "engine/object.h"
#include "tools/bot/errands.h"
#include "tools/bot/planner.h"

namespace fourteen {

class Engine;
class QV_GameManager;
class QV_Grid;

enum class BotProfile { Greedy, Goals };

// The errands' share of moves with --bot-errands: a trip every dozen moves or so; errands of one
// kind only come every few moves.
inline constexpr double kErrandChance = 0.08;
inline constexpr double kOneErrandChance = 0.25;

struct BotConfig {
    BotProfile profile = BotProfile::Greedy;
    std::uint64_t seed = 1;
    GameMode mode = GameMode::Infinity;
    int level = 1;                 // Arcade: the first level; a win moves on to the next
    double itemChance = 0.06;      // per move: an item instead of a merge, when one is in stock
    double wanderChance = 0.15;    // per move: a random mergeable piece instead of the best one
    double boosterChance = 0.3;    // per arcade level: buy a booster when it starts
    double thinkSeconds = 0;       // pause before each move, so that a person can follow
    int arcadeMoves = 0;           // Arcade: moves on one level before the next (0: until it ends)
    bool continues = true;         // take the one continue a lost game offers
    double errandChance = 0;       // per move: an errand off the board instead (see errands.h)
    std::optional<Errand> errand;  // only errands of this kind (none: any kind)
    int settleFrames = 1800;       // a move that has not settled after this many frames is a fault
};

struct BotStats {
    long moves = 0;  // settled moves: merges and items
    long merges = 0;
    long frames = 0;
    int games = 1;  // boards played: the first one and every restart or next level
    int bestScore = 0;
    int maxLevel = 0;  // the highest piece seen on a settled board
    int undos = 0, deletes = 0, swaps = 0, levelUps = 0, boosters = 0;
    int continues = 0, restarts = 0, wins = 0, losses = 0;
    int longestMove = 0;  // frames from the tap to the next settled board
};

class Bot {
  public:
    Bot(Engine& engine, BotConfig config);

    // Looks at the game and gives this frame's input; call once before every Engine::Frame.
    void BeforeFrame();

    const BotStats& Stats() const { return stats_; }
    const BotConfig& Config() const { return config_; }
    // What went wrong that a person would notice (a tap that did nothing, a move that never
    // settled, an end panel that never came); empty in a healthy game.
    const std::vector<std::string>& Faults() const { return faults_; }
    // A booster has been bought for the board in play (its pieces may pass 14).
    bool BoosterOnBoard() const { return boosterOnBoard_; }
    // Frames since the current move began; 0 while the board waits for the bot.
    int FramesInMove() const { return phase_ == Phase::Settling ? phaseFrames_ : 0; }
    // The bot has passed the title and the menus and plays on a board.
    bool OnBoard() const { return phase_ != Phase::Starting; }
    // One line: moves, score, max level, games, frames.
    std::string Summary() const;

  private:
    enum class Phase { Starting, Idle, Release, Settling, Armed, Ending, Winning };
    enum class Item { Undo, Delete, Swap, LevelUp };

    void Enter(Phase p);
    void Fault(const std::string& what);
    void StartMode();
    void OnIdle(QV_GameManager& gm, QV_Grid& grid);
    void OnSettling(QV_GameManager& gm);
    void OnArmed(QV_GameManager& gm, QV_Grid& grid);
    void OnEnding(QV_GameManager& gm);
    void OnWinning(QV_GameManager& gm);
    void Settled(QV_GameManager& gm);
    void Count();
    bool TryItem(QV_GameManager& gm, QV_Grid& grid);
    void Merge(QV_Grid& grid);
    bool PlaysForGoals(const QV_GameManager& gm) const;
    bool NearlyWon() const;
    bool TryGoalItem(QV_Grid& grid);
    void NextArcadeLevel(QV_GameManager& gm, int level);

    // The pointer: press now at the object's centre, release before the next frame.
    bool Press(Obj target);
    bool PressCell(const QV_Grid& grid, bot::Cell c);
    Obj ActionButton(const std::string& call, std::string_view arg = {}) const;
    void PassTitle();
    Obj DeclineButton() const;
    void ThroughTheMenus();

    Engine& engine_;
    BotConfig config_;
    bot::Dice dice_;
    BotStats stats_;
    std::vector<std::string> faults_;
    Phase phase_ = Phase::Starting;
    Phase afterRelease_ = Phase::Settling;
    int phaseFrames_ = 0;
    std::optional<Vec2> release_;
    double thinkLeft_ = 0;
    bool expectChange_ = false;   // the pending release should take the board out of Play
    bool countMove_ = false;      // the settling under way ends a move
    bool continued_ = false;      // the one continue of this game is spent
    unsigned disabledItems_ = 0;  // items whose button the scene lacks
    int level_ = 1;
    int movesOnLevel_ = 0;
    int attempts_ = 0;  // restarts of the current arcade level
    int winWait_ = 0;
    bool boosterOnBoard_ = false;
    double boosterDue_ = 0;            // game time when a bought booster has acted
    std::optional<Item> pendingItem_;  // the item whose button the pending tap is on
    int swapTaps_ = 0;
    bot::Cell swapFirst_, swapSecond_;
    int refusedTaps_ = 0;
    Errands errands_;
    bool offBoard_ = false;  // the errand under way leaves the board for the menus
};

}  // namespace fourteen
