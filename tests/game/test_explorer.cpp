// The explorer: its invariants name what broke, and its recording replays a run exactly.
#include <filesystem>

#include "menu_fixture.h"
#include "progression/qv_adven.h"
#include "tools/explore/explorer.h"
#include "tools/explore/invariants.h"

namespace fourteen {
namespace {

using testing_menu::MenuTest;

class ExplorerInvariants : public MenuTest {
  protected:
    InterfaceInvariants invariants;
    std::string Check() { return invariants.Check(*engine); }
};

// Broken states a fault once left, each named; the sound state before each is quiet.
TEST_F(ExplorerInvariants, EachBrokenStateIsNamed) {
    struct Case {
        const char* broken;
        void (*breakIt)(QV_MenuInGame&, QV_GameManager&);
    };
    const Case cases[] = {
        {"the mode changed under the shown board",
         [](QV_MenuInGame&, QV_GameManager& gm) { gm.Game_Mode = GameMode::Arcade; }},
        {"the board plays with a panel over it",
         [](QV_MenuInGame& m, QV_GameManager& gm) {
             m.OpenANIM("Pause");
             gm.Game_status = GameStatus::Play;
         }},
        {"coins changed by 7 with 0 in the ledger",
         [](QV_MenuInGame&, QV_GameManager&) { QV_Player::Player.Coin += 7; }},
        {"the score rose", [](QV_MenuInGame&, QV_GameManager& gm) { gm.Score += 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        TearDown();
        SetUp();
        invariants = {};
        Load();
        ToInfinityBoard();
        Key("Escape");
        Settle();
        for (int f = 0; f < 90; ++f, Step(1)) ASSERT_EQ(Check(), "");
        c.breakIt(*menu, *gm);
        Step(1);
        EXPECT_NE(Check().find(c.broken), std::string::npos) << Check();
    }
}

// A seed's run written as a recording and replayed takes the same actions and ends the same way.
TEST(ExplorerRecord, ARecordingReplaysItsRun) {
    const ExploreResult first = Explore(SeedRun(3, 20));
    ASSERT_TRUE(first.ok) << first.broken;
    ASSERT_GT(first.run.actions.size(), 20u);
    const auto file = std::filesystem::temp_directory_path() / "fourteen-explore-test.txt";
    std::string error;
    ASSERT_TRUE(WriteExploreRecord(file, first, &error)) << error;
    ExploreRun read;
    ASSERT_TRUE(ReadExploreRecord(file, &read, &error)) << error;
    std::filesystem::remove(file);
    ASSERT_EQ(read.actions.size(), first.run.actions.size());
    EXPECT_EQ(read.seed, 3u);
    EXPECT_EQ(read.frameTime, first.run.frameTime);
    const ExploreResult again = Explore(read);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.run.actions.size(), first.run.actions.size());
}

}  // namespace
}  // namespace fourteen
