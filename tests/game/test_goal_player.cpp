// The goal-seeking player: its picture of the special cells, its choice of merges for the open
// goals, and its games against the greedy player's on the same seeds.
#include <gtest/gtest.h>

#include "bot_model.h"
#include "game_engine.h"
#include "progression/qv_adven.h"
#include "tools/bot/planner.h"
#include "tools/levels/level_runner.h"

namespace fourteen {
namespace {

using bot::BoardModel;
using bot::kEmpty;
using bot::kUnknown;
using bot::kWall;

using testing_bot::Model;

void Kind(BoardModel& b, int c, int r, Type_Tile k, int takes = 0) {
    b.kinds[static_cast<std::size_t>(b.Index(c, r))] = k;
    b.takes[static_cast<std::size_t>(b.Index(c, r))] = takes;
}

TEST(GoalPlanner, TheSpecialPassActsOnThePiecesThatCame) {
    // Column 1 merges its two 3s at the bottom; everything above falls by one cell.
    struct {
        Type_Tile kind;
        int expected;  // at (1,2) after the merge: the 5 fell there
    } cases[] = {
        {Type_Tile::UpLvl, 6},        {Type_Tile::DownLvl, 4},
        {Type_Tile::DeleteD, kEmpty}, {Type_Tile::RandomLvl, kUnknown},
        {Type_Tile::Standart, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        BoardModel b = Model({{9}, {5}, {3}, {3}});
        Kind(b, 1, 2, k.kind);
        EXPECT_EQ(bot::AfterMerge(b, 1, 1).Level(1, 2), k.expected);
    }
    // A piece that stays on an up cell is not raised again; a down cell lowers it every move.
    BoardModel b = Model({{9, 7}, {5, 8}, {3, 6}, {3, 6}});
    Kind(b, 2, 3, Type_Tile::UpLvl);
    Kind(b, 2, 4, Type_Tile::DownLvl);
    const BoardModel after = bot::AfterMerge(b, 1, 1);
    EXPECT_EQ(after.Level(2, 3), 8);
    EXPECT_EQ(after.Level(2, 4), 6);
}

TEST(GoalPlanner, CollectorsAndLocksTakeOnePieceOfTheirLevelPerMove) {
    // A collector of 2s under column 1; the 3s of the third row merge into (2,2).
    BoardModel b = Model({{2, 9}, {2, 8}, {3, 3}, {kWall, 7}});
    Kind(b, 1, 1, Type_Tile::Sborchik, 2);
    BoardModel after = bot::AfterMerge(b, 2, 2);
    EXPECT_EQ(after.collected[2], 1) << "the first 2 to fall in goes into the collector";
    EXPECT_EQ(after.Level(1, 2), 2) << "the second one waits for the next move";
    // A lock of 4s under column 2: the 4 made by the merge at (2,2) goes into it.
    b = Model({{5, 4}, {6, 8}, {3, 3}, {kWall, kWall}});
    Kind(b, 1, 1, Type_Tile::Sborchik, 2);
    Kind(b, 2, 1, Type_Tile::Lock, 4);
    after = bot::AfterMerge(b, 2, 2);
    EXPECT_EQ(after.lockFed, 1);
    EXPECT_EQ(after.Level(2, 2), 8);
    after = bot::AfterMerge(b, 1, 2);
    EXPECT_EQ(after.lockFed, 0) << "the 4 made in column 1 rests on the collector of 2s";
    EXPECT_EQ(after.collected[2], 0);
    EXPECT_EQ(after.Level(1, 2), 4);
}

TEST(GoalPlanner, MergesForTheGoalsLevelOverHigherOnes) {
    // Tapping the 2 at (1,1) makes a 3; tapping the 5 at (3,1) makes a 6; the goal asks for 3s.
    const BoardModel b = Model({{9, 8, 7}, {10, 11, 5}, {2, 2, 5}});
    EXPECT_EQ(bot::RankMerges(b)[0].cell.column, 3) << "the greedy player takes the higher merge";
    bot::LevelNeeds needs;
    needs.merges[3] = 1;
    needs.movesLeft = 5;
    const auto ranked = bot::RankForGoals(b, needs);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked[0].cell.row, 1);
    EXPECT_LE(ranked[0].cell.column, 2);
    bot::LevelNeeds sixes = needs;
    sixes.merges[3] = 0;
    sixes.merges[6] = 1;
    EXPECT_EQ(bot::RankForGoals(b, sixes)[0].cell.column, 3);
}

TEST(GoalPlanner, ItemsAndContinuesOnlyWhereTheGoalsCallForThem) {
    struct {
        int fives, any, collect, moves, total;
        int steps;
        bool shortOfMoves, nearlyMet;
    } cases[] = {
        {3, 10, 0, 12, 13, 10, false, false},  // the 5s count toward the any-merge goal
        {3, 1, 0, 3, 13, 3, true, false},      // as many moves as steps: every move must make a 5
        {1, 0, 1, 0, 12, 2, true, true},       // out of moves, two steps to go: worth a continue
        {4, 0, 0, 0, 20, 4, true, true},       // a fifth of the level to go
        {5, 0, 0, 0, 20, 5, true, false},     {0, 0, 0, 0, 20, 0, false, true},  // nothing open
    };
    for (const auto& k : cases) {
        bot::LevelNeeds n;
        n.merges[5] = k.fives;
        n.merges[0] = k.any;
        n.collect[2] = k.collect;
        n.movesLeft = k.moves;
        SCOPED_TRACE(::testing::Message()
                     << k.fives << " fives, " << k.any << " any, " << k.moves << " moves");
        EXPECT_EQ(n.Steps(), k.steps);
        EXPECT_EQ(n.ShortOfMoves(), k.shortOfMoves);
        EXPECT_EQ(n.NearlyMet(k.total), k.nearlyMet);
    }
}

// Both players on one plain level with a goal of a level's pieces and a tight move limit.
TEST(GoalPlayer, WinsAGoalLevelMoreOftenAndHigherThanTheGreedyPlayer) {
    HeadlessBackend backend(1080, 1920);
    auto engine = testing_game::FreshGameEngine(backend, 1);
    engine->LoadScene(0);
    ASSERT_TRUE(ReachBoard(*engine));
    QV_Adven& adven = *QV_Player::Adven_script;
    QV_Adven::Level& level = adven.ADven.levels[1];
    level.GridType = 0;
    level.Type_Tiles.clear();
    level.Tasks = {{TypeADven::Merge, Target_ADven::Lvl_4, 3}};
    level.MaxMove = 12;
    LevelRunner runner(*engine);
    const LevelResult goals = runner.PlayAll(1, 1001, 6, BotProfile::Goals);
    const LevelResult greedy = runner.PlayAll(1, 1001, 6, BotProfile::Greedy);
    auto total = [](const LevelResult& r) {
        int s = 0;
        for (const LevelGame& g : r.games) {
            EXPECT_EQ(g.fault, "");
            s += g.score;
        }
        return s;
    };
    EXPECT_GT(goals.WinRate(), greedy.WinRate());
    EXPECT_GE(goals.WinRate(), 5.0 / 6);
    EXPECT_GT(total(goals), total(greedy));
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
}

}  // namespace
}  // namespace fourteen
