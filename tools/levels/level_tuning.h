#pragma once
// The design of the arcade levels as numbers: the planned first-try win rate of every level, the
// move limit that gives it, star thresholds from the goal-seeking player's scores, and the bounds a
// level must keep on seeds it was never tuned on.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "progression/qv_adven.h"
#include "tools/levels/level_runner.h"

namespace fourteen {

struct PlannedLevel {
    double win = 0.9;     // the goal-seeking player's planned first-try win rate
    int spare = 0;        // moves beyond the limit that gives that rate (room for a learner)
    std::string teaches;  // what a teaching level introduces; empty on the others
};
using LevelPlan = std::map<int, PlannedLevel>;

// tools/levels/plan.json, written by make_levels.py; false with `error` when it is unreadable.
bool LoadPlan(const std::filesystem::path& file, LevelPlan& plan, std::string& error);

// The move limit at which the wins of open games (played with room to spare) come nearest the
// planned rate, short of it by kShortOfPlan at most; when lost boards keep every limit below that,
// the limit that lets every win through.
inline constexpr double kShortOfPlan = 0.02;
int MoveLimitFor(const LevelResult& open, double win);

// The least score any win of the level can make: every move is a merge of at least 2 points (a
// move left counts 100) and a goal's merges make at least its level.
int LeastWinScore(const QV_Adven::Level& l);
// One star for any win, three for the score that the top fifth of the wins reach, two for the one
// that half of them reach (on short levels, where wins tie on a few scores, the scores whose shares
// come nearest), each at least a tenth of the first star above the one before.
void SetStars(QV_Adven::Level& l, const LevelResult& goals);

// Seeds needed before win rates are held to the plan (fewer check the games and stars only).
inline constexpr int kSeedsForBounds = 40;
inline constexpr double kWinTolerance = 0.15;  // either side of the plan, on seeds never tuned on
inline constexpr double kLowestWin = 0.5;
inline constexpr double kGreedyBehind = 0.15;  // the greedy player's shortfall on the later levels

// The faults of one level's games on the checking seeds, one line each.
std::vector<std::string> CheckLevel(const QV_Adven::Level& l, const LevelResult& goals,
                                    const PlannedLevel& plan, int seeds);

}  // namespace fourteen
