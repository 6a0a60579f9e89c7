// Merging through the pointer: the neighbour search, the merge sums and caps, and combos.
#include "board_fixture.h"

namespace fourteen::testing_board {
namespace {

class Merge : public BoardTest {
  protected:
    // A quiet board with the given pieces placed around (4, 4), searched and waiting in Play.
    void Ready(const std::vector<std::tuple<int, int, int>>& pieces, GameMode mode = GameMode::Record) {
        Build(mode);
        Lay(NoMergeRows());
        for (auto [c, r, l] : pieces) Cell(c, r)->LoadNum(l, false);
        ASSERT_GT(SettleFrom(GameStatus::Save), 0);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
    }
    // Taps and waits for the board to settle again.
    void TapAndSettle(int c, int r) {
        Tap(c, r);
        RunUntilIdle();
    }
};

struct SumCase {
    const char* name;
    std::vector<std::tuple<int, int, int>> pieces;  // the tapped piece is at (4, 4)
    int result;
    std::vector<std::pair<int, int>> absorbed;
    std::vector<std::pair<int, int>> stays;  // equal pieces that must not be absorbed
};

TEST_F(Merge, SumsAndNeighbours) {
    // The quiet board holds levels 3 to 7; the neighbours of each case are chosen not to meet them.
    const SumCase cases[] = {
        {"five with up and left", {{4, 4, 5}, {4, 5, 5}, {3, 4, 5}}, 7, {{4, 5}, {3, 4}}, {}},
        {"five with all four",
         {{4, 4, 5}, {4, 5, 5}, {3, 4, 5}, {4, 3, 5}, {5, 4, 5}},
         9,
         {{4, 5}, {3, 4}, {4, 3}, {5, 4}},
         {}},
        {"line of three from its end", {{4, 4, 9}, {5, 4, 9}, {6, 4, 9}}, 10, {{5, 4}}, {{6, 4}}},
    };
    for (const SumCase& k : cases) {
        SCOPED_TRACE(k.name);
        Ready(k.pieces);
        std::vector<Obj> absorbed;
        for (auto [c, r] : k.absorbed) absorbed.push_back(Cell(c, r)->MyObj->object());
        Obj far = k.stays.empty() ? Obj{} : Cell(k.stays[0].first, k.stays[0].second)->MyObj->object();
        Tap(4, 4);
        EXPECT_EQ(Level(4, 4), k.result);
        RunUntilIdle();
        for (Obj o : absorbed) EXPECT_FALSE(o) << "an absorbed piece is destroyed";
        if (!k.stays.empty()) {
            EXPECT_TRUE(far) << "the far piece stays";
        }
    }
}

TEST_F(Merge, CapAtFourteenAndTheMax14Counter) {
    // 12 with three equal neighbours: two are taken, the result is 14, not counted as a 14 made.
    Ready({{4, 4, 12}, {4, 5, 12}, {3, 4, 12}, {5, 4, 12}}, GameMode::Infinity);
    Tap(4, 4);
    EXPECT_EQ(Level(4, 4), 14);
    RunUntilIdle();
    EXPECT_EQ(QV_Player::Player.Max_14, 0);

    // 11 with exactly three: 14 and counted.
    Ready({{4, 4, 11}, {4, 5, 11}, {3, 4, 11}, {5, 4, 11}}, GameMode::Infinity);
    Tap(4, 4);
    RunUntilIdle();
    EXPECT_EQ(Level(4, 4), 14);
    EXPECT_EQ(QV_Player::Player.Max_14, 1);
    EXPECT_EQ(engine->prefs().GetInt("Max_14"), 1);
}

TEST_F(Merge, TwelveWithThreeNeighboursKeepsExactlyOne) {
    Ready({{4, 4, 12}, {4, 5, 12}, {3, 4, 12}, {5, 4, 12}});
    std::vector<Obj> around = {Cell(4, 5)->MyObj->object(), Cell(3, 4)->MyObj->object(),
                               Cell(5, 4)->MyObj->object()};
    Tap(4, 4);
    RunUntilIdle();
    int alive = 0;
    for (Obj o : around) alive += static_cast<bool>(o);
    EXPECT_EQ(alive, 1);
}

TEST_F(Merge, LevelFourteenNeverMerges) {
    Build();
    Lay(NoMergeRows());
    Cell(4, 4)->LoadNum(14, false);
    Cell(4, 5)->LoadNum(14, false);
    Cell(1, 1)->LoadNum(Level(2, 1), false);  // keep one move so the board does not end
    SettleFrom(GameStatus::Save);
    EXPECT_FALSE(Cell(4, 4)->MyMerge);
    Tap(4, 4);
    Step(2);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(Level(4, 4), 14);
}

TEST_F(Merge, ComboFollowsTheSamePieceAndScores) {
    // Column 4 from the bottom: 3, 3, then a 4 above, so merging (4,1) makes a 4 that falls to
    // nowhere but can merge again with the 4 that falls onto it.
    Ready({{4, 1, 3}, {4, 2, 3}, {4, 3, 4}, {4, 4, 9}});
    int before = gm->Score;
    Tap(4, 1);  // 3 + one neighbour -> 4, combo 1
    RunUntilIdle();
    EXPECT_EQ(gm->Score - before, 4);
    EXPECT_EQ(QV_Tile::Combo(), 1);
    Obj merged = QV_Tile::ComboTile->object();
    ASSERT_TRUE(merged);
    Obj badge = merged->Child(1);
    Step(20);
    EXPECT_FLOAT_EQ(badge->localScale.x, 0.4f) << "the badge shows on the merged piece";
    // The 4 fell onto (4,2) above our piece at (4,1)? Find where the merged piece is now and merge it again.
    QV_Tile* at = merged->Parent()->GetComponent<QV_Tile>();
    ASSERT_TRUE(at->MyMerge) << "the 4 above has landed next to the merged 4";
    before = gm->Score;
    Tap(at->Mybox.column, at->Mybox.row);
    EXPECT_EQ(QV_Tile::Combo(), 2);
    EXPECT_TRUE(menu->comboActiv);
    int reached = merged->GetComponent<QV_Obj>()->Lvl();
    EXPECT_GE(reached, 5);
    RunUntilIdle();
    EXPECT_EQ(gm->Score - before, reached * 2);
}

TEST_F(Merge, AnotherPieceResetsTheComboAndMovesTheBadge) {
    Ready({{2, 2, 3}, {2, 3, 3}, {6, 6, 5}, {6, 5, 5}});
    Tap(2, 2);
    RunUntilIdle();
    Obj first = QV_Tile::ComboTile->object();
    Step(20);
    Tap(6, 5);
    EXPECT_EQ(QV_Tile::Combo(), 1);
    EXPECT_FALSE(menu->comboActiv);
    RunUntilIdle();
    Step(20);
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(first->Child(1)->localScale.x, 0.f) << "the old badge is hidden";
    Obj second = QV_Tile::ComboTile->object();
    EXPECT_FLOAT_EQ(second->Child(1)->localScale.x, 0.4f);
}

}  // namespace
}  // namespace fourteen::testing_board
