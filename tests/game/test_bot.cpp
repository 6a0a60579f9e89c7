// The bot: its picture of the board against the real board, its choices, its replay under a seed,
// and the game's --bot option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "board_fixture.h"
#include "bot_model.h"
#include "core/ledger.h"
#include "core/player_save.h"
#include "core/pref_keys.h"
#include "engine/clock.h"
#include "engine/json_record.h"
#include "services/advert_service.h"
#include "tools/bot/bot.h"
#include "tools/bot/planner.h"

namespace fourteen {
namespace {

using bot::BoardModel;
using bot::kEmpty;
using bot::kUnknown;
using bot::kWall;

using testing_bot::Model;

TEST(BotPlanner, MergeLevelCountsEqualNeighboursUpToFourteen) {
    struct {
        std::vector<std::vector<int>> rows;
        int column, row, level;
    } cases[] = {
        {{{1, 3, 1}, {3, 3, 3}, {1, 3, 1}}, 2, 2, 7},        // four equal neighbours
        {{{1, 3, 1}, {2, 3, 4}, {1, 5, 1}}, 2, 2, 4},        // one, above
        {{{1, 2, 1}, {2, 3, 4}, {1, 5, 1}}, 2, 2, 0},        // none
        {{{1, 12, 1}, {12, 12, 12}, {1, 12, 1}}, 2, 2, 14},  // 12 + 4 stops at 14
        {{{1, 14, 1}, {14, 14, 14}, {1, 2, 1}}, 2, 2, 0},    // a 14 merges no more
        {{{kEmpty, 1}, {kEmpty, 2}}, 1, 1, 0},               // no piece
        {{{kUnknown, 1}, {kUnknown, 2}}, 1, 1, 0},           // a piece not yet drawn
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << k.column << "," << k.row);
        EXPECT_EQ(bot::MergeLevel(Model(k.rows), k.column, k.row), k.level);
    }
}

TEST(BotPlanner, AfterMergeEmptiesTheNeighbourAndTheMergedPieceFalls) {
    // The 3 at (2,2) takes the 3 below it; the new 4 falls into the emptied cell.
    const BoardModel after = bot::AfterMerge(Model({{5, 6, 7}, {2, 3, 8}, {3, 3, 9}}), 2, 2);
    EXPECT_EQ(after.Level(2, 1), 4);
    EXPECT_EQ(after.Level(2, 2), 6);
    EXPECT_EQ(after.Level(2, 3), kUnknown);
    EXPECT_EQ(after.Level(1, 1), 3) << "the other columns stay";
    EXPECT_EQ(after.Level(3, 2), 8);
}

TEST(BotPlanner, FallPullsFromTheEntrySideAndDrawsNewPiecesAtTheEdge) {
    BoardModel b = Model({{4, 7}, {kEmpty, 8}, {kEmpty, kEmpty}});
    b.sides[static_cast<std::size_t>(b.Index(2, 1))] = Direction_Tile::Right;  // the right edge feeds it
    bot::Fall(b);
    EXPECT_EQ(b.Level(1, 1), 4);
    EXPECT_EQ(b.Level(1, 2), kUnknown);
    EXPECT_EQ(b.Level(1, 3), kUnknown);
    EXPECT_EQ(b.Level(2, 1), kUnknown) << "fed from beyond the right edge, not from the 8 above";
    EXPECT_EQ(b.Level(2, 2), 8);
}

TEST(BotPlanner, RankPrefersTheMergeThatLeavesAMergeBehind) {
    // Either 2 merges into a 3; only the right one puts its 3 beside the other 3.
    const BoardModel b = Model({{7, 9, 5}, {5, 8, 6}, {2, 2, 3}});
    const auto ranked = bot::RankMerges(b);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0].cell.column, 2);
    EXPECT_EQ(ranked[0].cell.row, 1);
    EXPECT_GT(ranked[0].value, ranked[1].value);
    // The higher merge comes first when nothing else differs.
    EXPECT_EQ(bot::RankMerges(Model({{4, 4, 9}, {1, 1, 8}}))[0].cell.row, 2);
}

TEST(BotPlanner, SwapAndDeleteFindAMerge) {
    const BoardModel b = Model({{5, 6, 7}, {8, 9, 5}, {7, 6, 8}});
    bot::Cell a, z;
    ASSERT_TRUE(bot::BestSwap(b, a, z));
    BoardModel swapped = b;
    swapped.Set(a.column, a.row, b.Level(z.column, z.row));
    swapped.Set(z.column, z.row, b.Level(a.column, a.row));
    EXPECT_GT(std::max(bot::MergeLevel(swapped, a.column, a.row), bot::MergeLevel(swapped, z.column, z.row)),
              0);
    bot::Cell d;
    ASSERT_TRUE(bot::BestDelete(b, d));
    EXPECT_FALSE(bot::BestDelete(Model({{kEmpty, kWall}}), d));
}

// The model's prediction of a merge against the real board after the tap has settled: every cell
// the model knows (all but the new pieces) holds what it said.
class BotOnBoard : public testing_board::BoardTest {};

TEST_F(BotOnBoard, PredictedBoardMatchesTheSettledBoard) {
    Build(GameMode::Record);
    gm->LevelNow = 1;  // every cell takes its pieces from above
    auto rows = NoMergeRows();
    rows[4][2] = rows[5][2] = rows[4][3] = 6;  // an L of three 6s around (3,3)
    rows[3][2] = 6;
    Lay(rows);
    ASSERT_GT(SettleFrom(GameStatus::Save), 0);
    const BoardModel before = BoardModel::FromGrid(*grid);
    ASSERT_EQ(bot::MergeLevel(before, 3, 3), 9);
    const BoardModel predicted = bot::AfterMerge(before, 3, 3);
    Tap(3, 3);
    ASSERT_GT(RunUntilIdle(), 0);
    const BoardModel real = BoardModel::FromGrid(*grid);
    int known = 0;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c) {
            if (predicted.Level(c, r) == kUnknown) continue;
            ++known;
            EXPECT_EQ(real.Level(c, r), predicted.Level(c, r)) << "cell " << c << "," << r;
        }
    EXPECT_EQ(known, 49 - 3) << "three pieces went, three new ones came";
}

// A short game in the real scene; what the bot saw, as one line.
std::string PlayShort(std::uint64_t seed, int moves) {
    Log::SetQuiet(true);
    HeadlessBackend backend(1080, 1920);
    Engine engine(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(seed);
    RegisterAllComponents();
    QV_MenuInGame::startArcadeLevel = 0;  // the Infinity board, whatever an earlier test chose
    engine.LoadScene(0);
    BotConfig c;
    c.seed = seed;
    Bot b(engine, c);
    while (b.Stats().moves < moves && b.Stats().frames < 20000 && b.Faults().empty()) {
        b.BeforeFrame();
        engine.Frame(1.f / 60, false);
    }
    std::string line = b.Summary();
    for (const auto& f : b.Faults()) line += "\n" + f;
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    return line;
}

// A returning player with coins, a full key row and the day's reward due.
std::string ReturningStore() {
    Player_Save p;
    p.Hearts = 5;
    p.Item_Del = p.Item_Swap = p.Item_UP = p.Item_Cancel = 10;
    p.Coin = 500;
    p.SkinActiv = 3;
    p.LevelInfinity = p.LevelInfinityUnlock = 1;
    p.LevelHighScore.emplace_back(1, 0);
    for (int type = 0; type < 3; ++type) p.TaskQuest.QuestP.push_back(Quest{.Type_Task = type});
    p.TaskQuest.ProgresQuest = 8;
    p.TaskQuest.QuestComplete = true;
    p.Date_Task = p.Date_FristStart = p.Date_Heart = {2026, 5, 1, 10, 0, 0};
    p.Date_Everyday = {2026, 4, 30, 9, 0, 0};
    return nlohmann::json{{PrefKeys::Tutorial, 1}, {PrefKeys::Player, ToJson(p)}}.dump();
}

// Errands go through the interface's own buttons, and each pays through the ledger: a pack bought
// with its price, the coin videos, the day's reward (once) and its video, the chest (once).
TEST(BotGame, ErrandsBuyWatchAndTakeRewardsThroughTheButtons) {
    Log::SetQuiet(true);
    TestClock clock{{2026, 5, 1, 10, 0, 0}};
    SetDeviceClock(&clock);
    struct ClockBack {
        ~ClockBack() { SetDeviceClock(nullptr); }
    } clockBack;
    HeadlessBackend backend(1080, 1920);
    auto engine = std::make_unique<Engine>(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(4);
    UseAdverts(AdvertMode::Local);
    RegisterAllComponents();
    QV_MenuInGame::startArcadeLevel = 0;
    engine->prefs().OpenInMemory(ReturningStore());
    engine->LoadScene(0);
    Bot b(*engine, BotConfig{.seed = 4, .errandChance = 1});
    auto paid = [](Cause c) { return Ledger::Since(0, c).size(); };
    for (int f = 0; f < 40000 && !(paid(Cause::Purchase) && paid(Cause::DayReward) && paid(Cause::Chest) &&
                                   paid(Cause::Video) >= 3);
         ++f) {
        b.BeforeFrame();
        engine->Frame(1.f / 60, false);
    }
    const auto purchases = Ledger::Since(0, Cause::Purchase);
    ASSERT_GE(purchases.size(), 2u);
    for (std::size_t i = 0; i + 1 < purchases.size(); i += 2) {
        EXPECT_EQ(purchases[i].goods, Goods::Coin) << "the price first";
        EXPECT_LT(purchases[i].change, 0);
        EXPECT_GT(purchases[i + 1].change, 0) << "then the pack";
    }
    EXPECT_EQ(paid(Cause::DayReward), 1u) << "the day's reward once";
    const auto chest = Ledger::Since(0, Cause::Chest);
    ASSERT_FALSE(chest.empty());
    EXPECT_EQ(std::count_if(chest.begin(), chest.end(),
                            [](const LedgerEntry& e) { return e.goods == Goods::Keys; }),
              1)
        << "one chest for one key row";
    EXPECT_GE(paid(Cause::Video), 3u) << "coin videos and the day's reward again";
    engine.reset();
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
}

TEST(BotGame, ReplaysUnderItsSeed) {
    const std::string a = PlayShort(5, 40), again = PlayShort(5, 40), other = PlayShort(6, 40);
    EXPECT_NE(a.find("moves 40,"), std::string::npos) << a;
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
}

}  // namespace
}  // namespace fourteen
