#pragma once
// Plays arcade levels with the bot, one game per seed, on an engine already at a board: the games
// of the level tool and of its quick check. Every game is a first try: no items, boosters or
// continues.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/bot.h"

namespace fourteen {

class Engine;

struct LevelGame {
    bool won = false;
    int score = 0;      // with the moves left counted out
    int movesUsed = 0;  // merges until the goals were met (or all of them)
    int stars = 0;
    std::string fault;
};

struct LevelResult {
    int level = 0;
    std::vector<LevelGame> games;
    double WinRate() const;
    double StarRate(int stars) const;    // share of the games won with at least this many stars
    std::vector<int> WinScores() const;  // sorted
};

// The value at share p (0 to 1) of the sorted values, rounded to the nearest entry; 0 when empty.
int Percentile(std::vector<int> v, double p);

// Takes a fresh run past the title to its first board; false when the game never gets there.
bool ReachBoard(Engine& engine);

class LevelRunner {
  public:
    explicit LevelRunner(Engine& engine) : engine_(engine) {}
    LevelGame Play(int level, std::uint64_t seed, BotProfile profile);
    // Seeds first to first + count - 1.
    LevelResult PlayAll(int level, std::uint64_t first, int count, BotProfile profile);

  private:
    Engine& engine_;
};

}  // namespace fourteen
