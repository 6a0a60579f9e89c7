// The level tool's numbers: move limits from the goal-seeking player's games, stars from its
// scores, and the faults the check names.
#include <gtest/gtest.h>

#include "tools/levels/level_tuning.h"

namespace fourteen {
namespace {

// Games from the moves the wins used (0: a lost game) and their scores.
LevelResult Games(const std::vector<int>& used, const std::vector<int>& scores = {}) {
    LevelResult r;
    for (std::size_t i = 0; i < used.size(); ++i)
        r.games.push_back({used[i] > 0, i < scores.size() ? scores[i] : 0, used[i], 0, ""});
    return r;
}

TEST(LevelTuning, TheMoveLimitComesNearestThePlanWithoutFallingShort) {
    const LevelResult open = Games({3, 4, 4, 5, 6, 8, 9, 10, 0, 0});
    struct {
        double win;
        int limit;
    } cases[] = {
        {0.5, 6},               // exactly half the seeds are won within 6 moves
        {0.41, 5},              // 40 % is nearer than 50 % and short by less than the margin
        {0.45, 6},              // 40 % would fall short by more than the margin
        {0.1, 3},  {0.97, 10},  // two lost boards: no limit reaches 97 %, every win goes through
    };
    for (const auto& k : cases) EXPECT_EQ(MoveLimitFor(open, k.win), k.limit) << k.win;
}

QV_Adven::Level Level(int moves) {
    QV_Adven::Level l;
    l.MaxMove = moves;
    l.Tasks = {{TypeADven::Merge, Target_ADven::Lvl_5, 3}, {TypeADven::Merge, Target_ADven::All, 10}};
    l.Stars = {{1}, {2}, {3}};
    return l;
}

TEST(LevelTuning, StarsGiveAnyWinOneAndSplitTheWinsAtTheMedianAndTheTopFifth) {
    QV_Adven::Level l = Level(12);
    EXPECT_EQ(LeastWinScore(l), 2 * 12 + 3 * 3) << "every move merges 2 or more, the goal's 5s 3 more";
    SetStars(l, Games({5, 6, 7, 8, 9, 10, 11, 12, 12, 0}, {900, 800, 700, 600, 500, 400, 300, 200, 100}));
    EXPECT_EQ(l.Stars[0].Score, 33);
    EXPECT_EQ(l.Stars[1].Score, 500) << "five of the nine wins reach it";
    EXPECT_EQ(l.Stars[2].Score, 800) << "two of the nine";
    // Wins that tie on a few scores: the best score that many wins tie on takes the third star.
    SetStars(l, Games({5, 5, 5, 5, 5, 5, 5, 5, 4, 4}, {309, 309, 309, 309, 309, 309, 309, 309, 411, 411}));
    EXPECT_EQ(l.Stars[1].Score, 309);
    EXPECT_EQ(l.Stars[2].Score, 411);
    // Scores crowded together: the thresholds keep a tenth of the first star apart.
    QV_Adven::Level big = Level(100);
    SetStars(big, Games({50, 50, 50}, {240, 241, 242}));
    EXPECT_EQ(big.Stars[0].Score, 209);
    EXPECT_EQ(big.Stars[1].Score, 209 + 21);
    EXPECT_EQ(big.Stars[2].Score, 209 + 2 * 21);
}

TEST(LevelTuning, TheCheckNamesStarlessWinsCrowdedStarsAndRatesOffThePlan) {
    QV_Adven::Level l = Level(12);
    l.Stars = {{33}, {35}, {700}};
    LevelResult r = Games(std::vector<int>(40, 6));
    r.level = 7;
    for (LevelGame& g : r.games) g.stars = 1;
    r.games[3].stars = 0;
    r.games[4].fault = "a move has not settled";
    const std::vector<std::string> faults = CheckLevel(l, r, {0.6, 0, ""}, 40);
    const std::vector<std::string> expected = {
        "level 7: a win of 0 earns no star",
        "level 7: a move has not settled",
        "level 7: stars 1 and 2 lie less than a tenth of the first star apart",
        "level 7: won 100%, the plan says 60% (50% to 75%)",
    };
    EXPECT_EQ(faults, expected);
    EXPECT_EQ(CheckLevel(l, r, {0.6, 0, ""}, 39).size(), 3u) << "too few seeds to hold the rate to the plan";
    l.Stars[1].Score = 500;
    r.games[3].stars = 1;
    r.games[4].fault.clear();
    for (int i = 0; i < 14; ++i) r.games[static_cast<std::size_t>(i)].won = false;
    EXPECT_EQ(CheckLevel(l, r, {0.6, 0, ""}, 40), std::vector<std::string>{}) << "26 of 40 won: 65 %";
}

}  // namespace
}  // namespace fourteen
