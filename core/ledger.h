#pragma once
// The one way in which what a player owns changes: coins, hearts, the four items, the keys toward
// the task chest, stars, skins and the best score. Every grant and spend names its cause, so a test
// (or the interface explorer) can ask why the player has what they have, and see a cause paying
// twice. The ledger is a code path over the player record, not a stored format: the record is
// stored as before, and the history is this run's, kept in memory and written to the log.
//
//   if (Ledger::Spend(Player, Goods::Coin, 5, Cause::Purchase)) Ledger::Grant(Player, Goods::Item_Del, 3,
//   ...);
//
// Log lines (flushed per line, so a killed run leaves them): one per change,
//   ledger: Coin -5 purchase -> 10
// and one whenever the record is handed to the store with other holdings than the last time,
//   ledger stored (frame 812): {"Coin":10,"Hearts":5,...}
// so that after a kill the record on disk can be compared with the last holdings stored (of a
// frame's stores only its last reaches the disk).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_save.h"

namespace fourteen {

enum class Goods { Coin, Hearts, Item_Del, Item_Swap, Item_UP, Item_Cancel, Keys, Stars, Skin, HighScore };

enum class Cause {
    Purchase,        // bought in the shop, a heart or a continue bought for coins
    Video,           // a rewarded video watched to its end
    Advert,          // the coin of every tenth video between games
    LevelStart,      // the heart an arcade level costs
    LevelWon,        // an arcade level's stars and the heart it gives back
    Task,            // keys of a daily task done
    Chest,           // the task chest: its keys taken, its items given
    DayReward,       // the daily reward
    HeartClock,      // the heart refill
    ItemUse,         // an item used on the board
    ItemBack,        // an item handed back unused (the level-up with nothing to raise)
    GameOver,        // a new best score at the end of a game
    OnlineScore,     // the best score the leaderboard holds for the player
    CloudTakeOver,   // the record replaced by the cloud copy
    BackupRestored,  // the record a take-over replaced, put back from the cloud status panel
};

std::string_view GoodsName(Goods g);
std::string_view CauseName(Cause c);

struct LedgerEntry {
    std::uint64_t frame = 0;
    Goods goods = Goods::Coin;
    Cause cause = Cause::Purchase;
    int change = 0;  // what the holding gained (negative: spent)
    int after = 0;   // the holding afterwards
    int detail = 0;  // the arcade level of a star, the skin's number; else 0
};

// The holdings of a record, as compared after a restart.
struct Holdings {
    int Coin = 0, Hearts = 0, Item_Del = 0, Item_Swap = 0, Item_UP = 0, Item_Cancel = 0, Keys = 0;
    int HighScore = 0, StarsTotal = 0;
    bool operator==(const Holdings&) const = default;
};
FOURTEEN_RECORD(Holdings, Coin, Hearts, Item_Del, Item_Swap, Item_UP, Item_Cancel, Keys, HighScore,
                StarsTotal)

Holdings HoldingsOf(const Player_Save& p);

namespace Ledger {

// Adds `amount` (>= 0) of `g` to the record; returns the holding afterwards. Counters stop at their
// cap; hearts are not raised above five (a stored count above it is kept). Stars: `amount` is the
// level's result, which only raises its best (`detail` is the level). A skin's owned flag lives in
// the skin list: the ledger notes it (`detail` is the skin) and the shop sets it.
int Grant(Player_Save& p, Goods g, int amount, Cause c, int detail = 0);
// Takes `amount` (>= 0) when the record holds that much; otherwise changes nothing and returns false.
bool Spend(Player_Save& p, Goods g, int amount, Cause c, int detail = 0);
// A new best score: raised to `score` when higher; true when it was.
bool RaiseBest(Player_Save& p, int score, Cause c);
// The best score of a Record difficulty level (noted with the level as its detail), the same way;
// a level without its entry has no best to raise.
bool RaiseLevelBest(Player_Save& p, int level, int score, Cause c);
// The record was replaced whole (a cloud take-over, a backup put back): one entry per holding that
// differs.
void Replaced(const Player_Save& before, const Player_Save& after, Cause c);
// The record was handed to the store: logs its holdings when they differ from the last stored.
void Stored(const Player_Save& p);

// This run's entries, oldest first (at most the last 100000).
const std::vector<LedgerEntry>& History();
// The entries since `from` (an index from History().size() earlier) with this cause.
std::vector<LedgerEntry> Since(std::size_t from, Cause c);
// Tests: an empty history, nothing stored yet.
void Reset();

}  // namespace Ledger
}  // namespace fourteen
