#pragma once
// The ranges the player record's fields are kept in. A stored record comes from outside the game
// (an edited file, an older or damaged copy), so the loader brings every field into its range, and
// the counters grow through AddCapped, so that no sum on them can overflow.
#include <string>
#include <vector>

#include "core/player_save.h"

namespace fourteen {

// Counts that only grow (scores, coins, items, attempts) stop here, far below the integer limit.
inline constexpr int kMaxCount = 1'000'000'000;
// A stored heart count above the five shown is kept (the loader cuts only the shown copy).
inline constexpr int kMaxStoredHearts = 1000;
inline constexpr int kMaxDifficultyLevel = 10;
inline constexpr int kLevelUpSpan = 1000;
inline constexpr int kMaxArcadeLevel = 9999;
inline constexpr int kMaxStars = 3;
inline constexpr int kMaxSkinIndex = 99;
inline constexpr int kMaxDayReward = 999;
inline constexpr int kQuestSlots = 3;
inline constexpr std::size_t kMaxNameBytes = 256;
inline constexpr std::size_t kMaxListEntries = 10000;
// The largest saved text: the record, skins and board joined, as a cloud commit may hold it.
inline constexpr std::size_t kMaxSavedText = 3 * 1024 * 1024;

// `value` + `delta`, held within [lo, hi].
int AddCapped(int value, long long delta, int lo = 0, int hi = kMaxCount);

// Brings every field of a stored record into its range. Returns one line per field changed
// ("Coin -5 -> 0"); none for a record that was in range.
std::vector<std::string> ClampStoredRecord(Player_Save& p);

}  // namespace fourteen
