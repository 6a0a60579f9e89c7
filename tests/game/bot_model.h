#pragma once
// Boards for the bot's planner, written as rows of levels.
#include <vector>

#include "tools/bot/planner.h"

namespace fourteen::testing_bot {

// A model from rows written top row first, every cell taking its pieces from above.
inline bot::BoardModel Model(const std::vector<std::vector<int>>& rows) {
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    bot::BoardModel b(w, h);
    for (int i = 0; i < h; ++i)
        for (int c = 1; c <= w; ++c)
            b.Set(c, h - i, rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - 1)]);
    return b;
}

}  // namespace fourteen::testing_bot
