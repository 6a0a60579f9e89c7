// The ledger: every grant and spend of what a player owns, with its cause, and the holdings last
// handed to the store.
#include <gtest/gtest.h>

#include "core/ledger.h"
#include "engine/log.h"

namespace fourteen {
namespace {

// Checks the ledger that changes a Player_Save and notes what changed and why. Grant, Spend,
// RaiseBest and Replaced are called on a small record with known holdings, and the notes are read
// back through History, Since or the log. The ledger's state is shared between tests, so the
// fixture resets it before and after each one. Logged counts the recent log lines that contain a
// text.
int Logged(const std::string& part) {
    int n = 0;
    for (const Log::Line& l : Log::Recent()) n += l.text.find(part) != std::string::npos;
    return n;
}

class LedgerTest : public ::testing::Test {
  protected:
    Player_Save p;
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        Ledger::Reset();
        p.Coin = 10, p.Hearts = 4, p.Item_Del = 1, p.TaskQuest.ProgresQuest = 7;
    }
    void TearDown() override { Ledger::Reset(); }
};

TEST_F(LedgerTest, GrantsAndSpendsChangeTheRecordAndNoteTheirCause) {
    struct Case {
        const char* what;
        bool spend;
        Goods goods;
        int amount;
        bool ok;
        int after;
    };
    // The rows run in order on one record, so balances carry over: coins go 10, 15, 0 and keys 7,
    // 10, 2. Moving a row changes what the later ones expect.
    const Case cases[] = {
        {"coins granted", false, Goods::Coin, 5, true, 15},
        {"coins spent", true, Goods::Coin, 15, true, 0},
        {"a spend beyond the balance takes nothing", true, Goods::Coin, 1, false, 0},
        {"a heart granted", false, Goods::Hearts, 1, true, 5},
        {"hearts stop at five", false, Goods::Hearts, 3, true, 5},
        {"an item spent", true, Goods::Item_Del, 1, true, 0},
        {"keys granted", false, Goods::Keys, 3, true, 10},
        {"the chest's keys taken", true, Goods::Keys, 8, true, 2},
        {"a negative spend is refused", true, Goods::Keys, -1, false, 2},
    };
    std::size_t notes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spend answers whether it went through and Grant answers the new balance, so they are
        // checked against different columns.
        if (c.spend)
            EXPECT_EQ(Ledger::Spend(p, c.goods, c.amount, Cause::Purchase), c.ok);
        else
            EXPECT_EQ(Ledger::Grant(p, c.goods, c.amount, Cause::Video), c.after);
        notes += c.ok;
        ASSERT_EQ(Ledger::History().size(), notes) << "only what happened is noted";
        if (!c.ok) continue;
        const LedgerEntry& e = Ledger::History().back();
        EXPECT_EQ(e.goods, c.goods);
        EXPECT_EQ(e.cause, c.spend ? Cause::Purchase : Cause::Video);
        EXPECT_EQ(e.after, c.after);
    }
    EXPECT_EQ(p.Coin, 0);
    EXPECT_EQ(p.Hearts, 5);
    EXPECT_EQ(p.TaskQuest.ProgresQuest, 2);
    // Index 3 and not 4: the refused coin spend left no entry, so the capped hearts are the fourth
    // note.
    EXPECT_EQ(Ledger::History()[3].change, 0) << "a heart past five is noted as nothing gained";
}

TEST_F(LedgerTest, StarsOnlyRiseAndTheBestScoreOnlyGrows) {
    // For stars the amount is a result to reach, not a sum to add: 2, then 1, then 3 leaves 3. The
    // last argument is the level, kept as the entry's detail.
    EXPECT_EQ(Ledger::Grant(p, Goods::Stars, 2, Cause::LevelWon, 5), 2);
    EXPECT_EQ(Ledger::Grant(p, Goods::Stars, 1, Cause::LevelWon, 5), 2);
    EXPECT_EQ(Ledger::Grant(p, Goods::Stars, 3, Cause::LevelWon, 5), 3);
    ASSERT_EQ(p.LevelsStars.size(), 1u);
    EXPECT_EQ(p.LevelsStars[0].Star, 3);
    const auto wins = Ledger::Since(0, Cause::LevelWon);
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(wins[1].change, 0);
    EXPECT_EQ(wins[2].detail, 5);

    EXPECT_TRUE(Ledger::RaiseBest(p, 500, Cause::GameOver));
    EXPECT_FALSE(Ledger::RaiseBest(p, 400, Cause::OnlineScore));
    EXPECT_EQ(p.HighScore, 500);
}

TEST_F(LedgerTest, AStoreIsLoggedOnlyWhenTheHoldingsChanged) {
    Ledger::Stored(p);
    Ledger::Stored(p);
    p.Max_14 += 1;  // not a holding
    Ledger::Stored(p);
    EXPECT_EQ(Logged("ledger stored (frame "), 1);
    Ledger::Grant(p, Goods::Coin, 1, Cause::Advert);
    Ledger::Stored(p);
    EXPECT_EQ(Logged("ledger stored (frame "), 2);
    EXPECT_EQ(Logged("ledger: Coin +1 advert -> 11"), 1);
}

TEST_F(LedgerTest, ATakeOverNotesEveryHoldingThatDiffers) {
    Player_Save cloud = p;
    cloud.Coin = 40;
    cloud.LevelsStars = {{3, 2}};
    Ledger::Replaced(p, cloud, Cause::CloudTakeOver);
    const auto taken = Ledger::Since(0, Cause::CloudTakeOver);
    // Only coins and stars differ from the copied record, so the equal hearts, items and keys must
    // leave no entry.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].goods, Goods::Coin);
    // The note holds the difference, 40 - 10 = 30, not the new balance.
    EXPECT_EQ(taken[0].change, 30);
    EXPECT_EQ(taken[1].goods, Goods::Stars);
    EXPECT_EQ(taken[1].detail, 3);
}

}  // namespace
}  // namespace fourteen
