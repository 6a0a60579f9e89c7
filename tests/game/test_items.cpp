// Items and boosters: delete, swap, level-up, the arming with its shadow, and the four boosters.
#include <cmath>
#include <functional>

#include "engine/animator.h"
#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

// Plays items and boosters on a running board and checks the levels, item counts, undo moves and
// game status they leave. A test lays out pieces with Ready or SmallBoard, starts an item through
// gm or a booster through grid, then advances frames with Step or RunUntilIdle. Delete and swap
// are armed first and need a tap once the shadow has settled, while the level-up works straight
// from its call. Levels gives snapshots to compare before and after, and a seed set just before a
// draw makes its result repeatable.
class Items : public ItemsBoard {
  protected:
    std::vector<int> Levels() const {
        std::vector<int> v;
        for (const auto& t : grid->Tiles) v.push_back(t->MyObj ? t->MyObj->Lvl() : 0);
        return v;
    }
    // Signed angle of a piece about the view axis, -180 to 180.
    static float Angle(Obj piece) {
        // fmod keeps the sign and leaves a value between -360 and 360, so one turn added or taken
        // away is enough: 350 becomes -10 and -350 becomes 10.
        float a = std::fmod(piece->localEulerAngles.z, 360.f);
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        return a;
    }
    // A 5 x 5 board (size 6) of levels 4 to 8 with no equal neighbours.
    void SmallBoard() {
        grid->size = 6;
        Build();
        // The remainder moves by 1 from column to column and by 2 from row to row, so neighbours
        // never match: (1,1) gets 4 + 3 = 7, (2,1) gets 8 and (1,2) gets 4.
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r) Cell(c, r)->LoadNum(4 + (c + 2 * r) % 5, false);
        Step(1);
    }
};

TEST_F(Items, DeleteRefillsTheCellWithTheOtherLevel) {
    // The new piece's level is drawn: under each seed about half the first draws hit the deleted level.
    for (int deleted : {1, 2})
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE("deleted " + std::to_string(deleted) + ", seed " + std::to_string(seed));
            Ready({{4, 7, deleted}});
            QV_Player::Player.Item_Del = 3;
            const int progress = QV_Player::Player.LevelUp;
            Arm([&] { gm->DelNum(); });
            EXPECT_EQ(gm->Game_status, GameStatus::DelNum);
            EXPECT_EQ(Cell(3, 3)->MyObj->PlayerStatus(), QV_Obj::Status::Heartsore)
                << "armed pieces are heartsore";
            // Seeded after the arming and right before the tap, so whatever the arming draws
            // cannot shift the refill's draw.
            Random::Seed(seed);
            Tap(4, 7);
            RunUntilIdle();
            EXPECT_EQ(Level(4, 7), 3 - deleted);
            EXPECT_EQ(QV_Player::Player.Item_Del, 2);
            EXPECT_EQ(QV_Player::Player.LevelUp, progress) << "the Infinity counter is not a Record board's";
            EXPECT_EQ(gm->Move, 1);
            Step(25);
            EXPECT_FLOAT_EQ(ShadowAlpha(), 0.f) << "the shadow fades out again";
            for (const auto& t : grid->Tiles) {
                EXPECT_FALSE(t->it);
                if (t->MyObj) {
                    EXPECT_FLOAT_EQ(t->MyObj->gameObject().localEulerAngles.z, 0.f);
                }
            }
        }
}

TEST_F(Items, ASecondTapWhileADeleteIsUnderWayIsIgnored) {
    Ready({{3, 3, 8}, {5, 5, 6}});
    Arm([&] { gm->DelNum(); });
    // The handle follows this one piece and tests false once it is destroyed, so the checks below
    // can tell the piece itself from a refill that happens to have the same level.
    Obj other = PieceAt(5, 5);
    Tap(3, 3);
    Step(3);  // the first choice is still shrinking
    Tap(5, 5);
    RunUntilIdle();
    EXPECT_EQ(QV_Player::Player.Item_Del, 2);
    EXPECT_EQ(gm->Move, 1) << "one delete";
    ASSERT_TRUE(other) << "the second tap deleted nothing";
    EXPECT_TRUE(PieceAt(5, 5) == other);
    EXPECT_FLOAT_EQ(other->localScale.x, 0.9f) << "nor left it shrunk";
    Undo();
    EXPECT_EQ(Level(3, 3), 8) << "the delete's undo history is whole";
    EXPECT_EQ(Level(5, 5), 6);
}

TEST_F(Items, ArmedPiecesRockAndTapsDuringTheFadeOrOnEmptyCellsAreIgnored) {
    Ready({{3, 3, 0}});
    gm->DelNum();
    Step(3);
    ASSERT_GT(ShadowAlpha(), 0.f);
    ASSERT_LT(ShadowAlpha(), 0.9f);
    Obj piece = PieceAt(5, 5);
    Tap(5, 5);  // while the shadow fades in
    Step(25);
    EXPECT_TRUE(piece) << "a tap during the fade is ignored";
    Tap(3, 3);  // an empty cell
    Step(5);
    EXPECT_EQ(gm->Game_status, GameStatus::DelNum);
    float low = 0, high = 0;
    // At 60 frames a second this watches two seconds. A swing of about 19.4 degrees at 25 degrees
    // a second takes 0.78 s, so a there-and-back of about 1.55 s fits and both extremes are seen.
    for (int f = 0; f < 120; ++f) {
        Step(1);
        low = std::min(low, Angle(piece));
        high = std::max(high, Angle(piece));
    }
    // Turned back just past 350 and 10 degrees whole: about -9 to +10 at 25 degrees a second.
    EXPECT_NEAR(low, -9.2f, 0.3f);
    EXPECT_NEAR(high, 10.2f, 0.3f);
    EXPECT_TRUE(piece->GetComponent<SpriteRenderer>()->sortingLayerName == "1");
    Tap(5, 5);
    RunUntilIdle();
    EXPECT_FALSE(piece) << "once the shadow rests a tap deletes";
}

TEST_F(Items, SwapExchangesTwoPiecesAndUndoExchangesThemBack) {
    Ready({{3, 3, 3}, {5, 5, 5}});
    // Both handles are taken before the swap, since the test must prove that the piece objects
    // themselves change places, not just that the level numbers do.
    Obj three = PieceAt(3, 3), five = PieceAt(5, 5);
    Arm([&] { gm->SwipeNum(); });
    EXPECT_NE(three->GetComponent<QV_Obj>()->PlayerStatus(), QV_Obj::Status::Heartsore);
    Tap(3, 3);
    Step(15);
    EXPECT_GT(three->localScale.x, 1.f) << "the first choice stays, marked larger than the others";
    EXPECT_FLOAT_EQ(three->localEulerAngles.z, 0.f) << "and still";
    EXPECT_GT(five->localScale.x, 0.f) << "the others keep rocking";
    EXPECT_NE(five->localEulerAngles.z, 0.f);
    Tap(3, 3);  // the first cell again: nothing
    Step(5);
    EXPECT_TRUE(QV_Tile::SwipeBox == Cell(3, 3));
    Tap(5, 5);
    bool shrunk = false;
    // The shrink is passing, so it is sampled after each frame; running straight to the end would
    // miss it.
    for (int f = 0; f < 60; ++f) {
        Step(1);
        shrunk = shrunk || Cell(5, 5)->small;
    }
    EXPECT_TRUE(shrunk) << "the second choice shrinks to nothing too";
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_TRUE(PieceAt(3, 3) == five);
    EXPECT_TRUE(PieceAt(5, 5) == three);
    for (Obj o : {three, five}) {
        EXPECT_FLOAT_EQ(o->localScale.x, 0.9f);
        EXPECT_FLOAT_EQ(o->localEulerAngles.z, 0.f);
        EXPECT_TRUE(o->localPosition == Vec3(0, 0, 0));
    }
    // SwipeBox is static, shared by the tiles, so a first choice left in it would outlive this
    // swap and still be there for the next one.
    EXPECT_FALSE(QV_Tile::SwipeBox);
    EXPECT_EQ(QV_Player::Player.Item_Swap, 2);
    Undo();
    EXPECT_TRUE(PieceAt(3, 3) == three);
    EXPECT_TRUE(PieceAt(5, 5) == five);
}

TEST_F(Items, LevelUpRaisesEveryLevelOneToTheLowestLevelThatMerges) {
    // Every level-1 piece has only 1s, 4s and 6s around it.
    Ready({{2, 2, 1},
           {2, 3, 1},
           {1, 2, 4},
           {3, 2, 6},
           {2, 1, 6},
           {1, 3, 6},
           {3, 3, 4},
           {2, 4, 6},
           {6, 6, 1},
           {5, 6, 4},
           {7, 6, 6},
           {6, 5, 6},
           {6, 7, 4}});
    // A nonzero count, so that the drop to 0 checked below can be told from a count that was 0 all
    // along.
    gm->Move = 2;
    gm->UPNum();
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa);
    RunUntilIdle();
    EXPECT_EQ(Level(2, 2), 4);
    EXPECT_EQ(Level(2, 3), 4);
    // This piece touches 4s at (5,6) and (6,7) and 6s at (7,6) and (6,5), so both levels would
    // merge and the lower one has to win.
    EXPECT_EQ(Level(6, 6), 4);
    EXPECT_EQ(QV_Player::Player.Item_UP, 2);
    EXPECT_EQ(gm->Move, 0) << "undo cannot reach across the level-up";
    Step(20);
    EXPECT_FLOAT_EQ(Cell(6, 6)->MyObj->gameObject().localScale.x, 0.9f) << "grown back";
}

// A press held on a level-1 piece (its preview shown, then the pointer off it and back) while the
// level-up starts: the pointer's later moves leave the item's shrink alone and play resumes (the
// cell's pointer exit once stopped it, and the board waited paused for ever).
TEST_F(Items, LevelUpWithAPressHeldFinishes) {
    Ready({{2, 2, 1}, {2, 3, 1}, {1, 2, 4}, {3, 2, 6}, {2, 1, 6}, {1, 3, 6}, {3, 3, 4}, {2, 4, 6}});
    MoveTo(2, 2);
    Press(2, 2);
    Step(3);
    MoveTo(5, 5);  // off the pressed cell: its preview goes back, the press is still held
    Step(2);
    gm->UPNum();
    MoveTo(2, 2);
    Step(1);
    Release(2, 2);
    Step(1);
    MoveTo(5, 5);
    Step(1);
    RunUntilIdle();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(Level(2, 2), 4);
    EXPECT_EQ(Level(2, 3), 4);
}

TEST_F(Items, LevelUpWithoutATargetOrWithoutLevelOnesChangesNothing) {
    // Level-1 pieces with only 1s and empty cells around them: no level to raise them to.
    Ready({{1, 1, 1}, {1, 2, 1}, {2, 1, 0}, {2, 2, 0}, {1, 3, 0}});
    gm->Move = 2;
    gm->UPNum();
    RunUntilIdle();
    EXPECT_EQ(Level(1, 1), 1);
    EXPECT_EQ(Level(1, 2), 1);
    EXPECT_EQ(QV_Player::Player.Item_UP, 3) << "the item is given back";
    EXPECT_EQ(gm->Move, 2);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_TRUE(Cell(1, 1)->MyMerge) << "the pair can still merge";

    Ready({});
    gm->UPNum();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(QV_Player::Player.Item_UP, 3);
}

TEST_F(Items, WithoutTheItemTheButtonsOpenTheShop) {
    Ready({});
    auto& p = QV_Player::Player;
    p.Item_Del = p.Item_Swap = p.Item_UP = 0;
    const std::function<void()> items[] = {[&] { gm->DelNum(); }, [&] { gm->SwipeNum(); },
                                           [&] { gm->UPNum(); }};
    for (const auto& item : items) {
        // Cleared for each item, or the shop line logged by the first would satisfy the check for
        // the other two.
        Log::ClearRecent();
        item();
        EXPECT_TRUE(Logged("menu: open Shop"));
        EXPECT_EQ(gm->Game_status, GameStatus::Play);
    }
    EXPECT_FLOAT_EQ(ShadowAlpha(), 0.f);
}

TEST_F(Items, PlusBoosterOnTheCentreOfAFiveByFiveBoard) {
    SmallBoard();
    ASSERT_EQ(grid->Tiles.size(), 25u);
    // With five tiles to a line, (3 - 1) * 5 + (3 - 1) = 12, the same whether the tiles run by
    // column or by row.
    ASSERT_EQ(grid->Tiles[12].get(), Cell(3, 3)) << "index 12 is the centre";
    auto plusAtCentre = [&] {
        return Level(3, 3) == 3 && Level(3, 4) == 3 && Level(2, 3) == 3 && Level(3, 2) == 3 &&
               Level(4, 3) == 3;
    };
    bool found = false;
    // Where the plus lands is drawn, so seeds are tried until it hits the centre. With all five
    // pieces on the board, its middle can only be in columns and rows 2 to 4.
    for (std::uint64_t seed = 1; seed < 200 && !found; ++seed) {
        // The plus of the previous seed left 3s behind, so the levels go back to 4 to 8 first; any
        // 3 counted afterwards then comes from this run.
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r) Cell(c, r)->MyObj->SetLvl(4 + (c + 2 * r) % 5);
        Random::Seed(seed);
        grid->BOOster();
        int threes = 0;
        for (int v : Levels()) threes += v == 3;
        ASSERT_EQ(threes, 5) << "always a plus of five inner pieces";
        found = plusAtCentre();
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(gm->Game_status, GameStatus::Save);
    RunUntilIdle();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_TRUE(Cell(3, 3)->MyMerge) << "mergeable at once";
}

TEST_F(Items, LevelUpBoosterPassesFourteenWithTheOverflowLookInEverySkin) {
    Ready({{4, 4, 14}});
    const std::vector<int> before = Levels();
    grid->BOster();
    const std::vector<int> after = Levels();
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i]) {
            EXPECT_EQ(after[i], before[i] + 1);
        }
    QV_Obj* piece = Cell(4, 4)->MyObj.get();
    ASSERT_EQ(piece->Lvl(), 15);
    EXPECT_TRUE(piece->NumberText()->ActiveSelf()) << "its number shows";
    EXPECT_EQ(piece->NumberText()->GetComponent<TextMesh>()->text, "15");
    ASSERT_EQ(gm->Contollers.size(), 9u) << "every skin of the shop";
    for (std::size_t s = 0; s < gm->Contollers.size(); ++s) {
        // The controller is changed on a piece already at 15, so each skin must come up in the
        // Lvl15 state, with a sprite named after the skin's index in Contollers.
        piece->SetController(gm->Contollers[s]);
        auto* anim = piece->gameObject().GetComponent<Animator>();
        EXPECT_EQ(anim->State(), "Lvl15");
        ASSERT_TRUE(anim->CurrentSprite());
        EXPECT_EQ(anim->CurrentSprite()->name, "Skins/" + std::to_string(s) + "/Lvl15");
    }
    RunUntilIdle();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
}

TEST_F(Items, MergerAbsorbsEqualNeighboursWithoutScoreOrCap) {
    struct Case {
        int level;
        std::vector<std::pair<int, int>> equal;
        int result;
    };
    // Each absorbed neighbour adds one level: 5 with two equal neighbours gives 7. The second case
    // starts at 14 and goes on to 15.
    for (const Case& k : {Case{5, {{4, 5}, {3, 4}}, 7}, Case{14, {{4, 5}}, 15}}) {
        SCOPED_TRACE(k.level);
        Pieces pieces{{4, 4, k.level}};
        for (auto [c, r] : k.equal) pieces.emplace_back(c, r, k.level);
        Ready(pieces);
        std::vector<Obj> absorbed;
        for (auto [c, r] : k.equal) absorbed.push_back(PieceAt(c, r));
        const int score = gm->Score;
        Cell(4, 4)->JHY();
        EXPECT_EQ(Level(4, 4), k.result);
        // Half a second is 30 frames. After 25 the wait still holds; after 10 more, at 35, it is
        // over but the board is not yet back in play, so the status is neither generalmerge nor
        // Play.
        Step(25);
        EXPECT_EQ(gm->Game_status, GameStatus::generalmerge)
            << "the refill waits half a second, the board out of play";
        Step(10);
        EXPECT_NE(gm->Game_status, GameStatus::generalmerge);
        EXPECT_NE(gm->Game_status, GameStatus::Play);
        RunUntilIdle();
        for (Obj o : absorbed) EXPECT_FALSE(o);
        EXPECT_EQ(gm->Score, score);
        for (const auto& rec : Cell(4, 4)->MyHistory)
            EXPECT_NE(rec.TypeHistory, QV_Tile::HistoryTile::Histor::Merge);
        for (auto [c, r] : k.equal) EXPECT_GT(Level(c, r), 0) << "refilled";
    }
}

TEST_F(Items, RandomBoosterGivesTwoPiecesLevelsTwoToNine) {
    Build();
    auto rows = NoMergeRows();
    for (auto& row : rows)
        for (int& v : row) v += 7;  // 10 to 14, so every new level differs
    Lay(rows);
    const std::vector<int> before = Levels();
    grid->BOOOOster();
    const std::vector<int> after = Levels();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_GE(after[i], 2);
            EXPECT_LE(after[i], 9);
        }
    // Exactly two also shows that the two picks fell on different cells, since one cell picked
    // twice would count as a single change.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(gm->Game_status, GameStatus::Save);
}

TEST_F(Items, BoostersSkipChosenCellsWithoutPieces) {
    SmallBoard();
    for (const auto& t : grid->Tiles) t->LoadNum(0, false);
    Step(1);
    for (int i = 0; i < 4; ++i)
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            Random::Seed(seed);
            grid->Booster(i);
        }
    // Forty frames let delayed work of the boosters run; a level above 0 would then mean that one
    // of them had made a piece from nothing.
    Step(40);
    for (int v : Levels()) EXPECT_EQ(v, 0);
}

TEST_F(Items, TheBoosterActsFourSecondsAfterItIsBought) {
    Ready({});
    gm->Boost();
    EXPECT_TRUE(gm->BoosterActiv);
    EXPECT_EQ(QV_Player::Player.Item_UP, 2);
    gm->Game_status = GameStatus::Pausa;  // the level panel is still open
    // Four seconds are 240 frames: 230 is still short of them, and 290 in all is past them, with
    // room for a few frames either way.
    Step(230);
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa);
    Step(60);
    EXPECT_NE(gm->Game_status, GameStatus::Pausa);

    QV_Player::Player.Item_UP = 0;
    gm->BoosterActiv = false;
    gm->Boost();
    EXPECT_FALSE(gm->BoosterActiv) << "no item, no booster";
}

}  // namespace
}  // namespace fourteen::testing_board
