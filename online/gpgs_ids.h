#pragma once
// The identifiers that the online service issued for this game's leaderboards and achievement,
// read once from the built-in data file "GPGSIds" (a setting, like the service's console that
// issued them).
#include <string>

#include "engine/json_record.h"

namespace fourteen {

struct GPGSIds {
    std::string leaderboard_best_score;
    std::string leaderboard_max_combo;
    std::string leaderboard_14;
    std::string leaderboard_level_1, leaderboard_level_2, leaderboard_level_3, leaderboard_level_4,
        leaderboard_level_5, leaderboard_level_6, leaderboard_level_7, leaderboard_level_8,
        leaderboard_level_9, leaderboard_level_10;
    std::string achievement_2048;

    // The identifiers; empty ones (with an error logged) when the file is missing or broken.
    static const GPGSIds& Ids();
};
FOURTEEN_RECORD(GPGSIds, leaderboard_best_score, leaderboard_max_combo, leaderboard_14, leaderboard_level_1,
                leaderboard_level_2, leaderboard_level_3, leaderboard_level_4, leaderboard_level_5,
                leaderboard_level_6, leaderboard_level_7, leaderboard_level_8, leaderboard_level_9,
                leaderboard_level_10, achievement_2048)

}  // namespace fourteen
