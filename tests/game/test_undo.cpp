// Undo: the move played backward step by step, scores, the combo take-back, and when undo is refused.
#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

// Undo is called where just the outcome matters. Tests that watch the playback frame by frame, or
// expect a refusal, call gm->Cancellation themselves and read the game status.
class Undoing : public ItemsBoard {
  protected:
    // Counts the pieces hanging under a cell in the scene, which can differ from the single piece
    // the cell holds in MyObj. Two or three mean absorbed pieces have come back but not yet flown
    // out; one means no orphan was left.
    int QVChildren(int c, int r) const {
        int n = 0;
        // A piece marked for destruction can still be listed as a child, so it is skipped;
        // otherwise a cell would look fuller than it is.
        for (Obj o : Cell(c, r)->gameObject().Children())
            if (o && !o->PendingDestroy() && o->GetComponent<QV_Obj>()) ++n;
        return n;
    }
};

TEST_F(Undoing, AThreePieceMergeWithTwoPassesPlaysBackwardInOrder) {
    // (4,4) absorbs the 4s above and below it; it falls one cell, and the column refills in two passes.
    Ready({{4, 3, 4}, {4, 4, 4}, {4, 5, 4}});
    // Levels from the bottom up, so row r is at index r - 1 when the column is compared after the
    // undo.
    std::vector<int> column;
    for (int r = 1; r <= 7; ++r) column.push_back(Level(4, r));
    const int scoreBefore = gm->Score;
    TapAndSettle(4, 4);
    ASSERT_EQ(Level(4, 3), 6);
    // The merge took two pieces out of the column, so rows 6 and 7 hold the new ones. These
    // handles turn false once their object is destroyed, which is how the loop below notices each
    // new piece leaving.
    Obj merged = PieceAt(4, 3), secondSpawn = PieceAt(4, 7), firstSpawn = PieceAt(4, 6);

    gm->Cancellation();
    ASSERT_EQ(gm->Game_status, GameStatus::Cancel);
    // Each counter keeps the first frame its event was seen. Frames count from 1, so 0 means not
    // seen yet, and an event that never happens fails the check that it comes after another.
    int secondGone = 0, firstGone = 0, backHome = 0, lowered = 0, two = 0, three = 0, outLow = 0, outHigh = 0;
    bool sadWhileUndoing = false;
    float secondHighest = 0;
    // The frame limit makes an undo that never ends fail the checks below instead of hanging the
    // test.
    for (int f = 1; f <= 600 && gm->Game_status == GameStatus::Cancel; ++f) {
        Step(1);
        if (secondSpawn) secondHighest = std::max(secondHighest, secondSpawn->WorldPosition().y);
        if (!secondGone && !secondSpawn) secondGone = f;
        if (!firstGone && !firstSpawn) firstGone = f;
        if (!backHome && merged && merged->Parent() == Cell(4, 4)->object()) backHome = f;
        if (!lowered && merged && merged->GetComponent<QV_Obj>()->Lvl() == 4) lowered = f;
        if (!two && QVChildren(4, 4) == 2) two = f;
        if (!three && QVChildren(4, 4) == 3) three = f;
        // Cell (4,3) still holds the merged piece when the undo begins, so without waiting for the
        // third child this would be set too early.
        if (three && !outLow && Cell(4, 3)->MyObj) outLow = f;
        if (three && !outHigh && Cell(4, 5)->MyObj) outHigh = f;
        if (merged && merged->GetComponent<QV_Obj>()->PlayerStatus() == QV_Obj::Status::Sad)
            sadWhileUndoing = true;
    }
    RunUntilIdle();
    EXPECT_GT(secondHighest, 7.9f) << "the last new piece leaves over the top edge";
    EXPECT_LT(secondGone, firstGone) << "the second pass is taken back first";
    EXPECT_GT(backHome, secondGone);
    EXPECT_LT(backHome, lowered) << "the fall is undone before the level";
    EXPECT_LT(lowered, two);
    EXPECT_LT(two, three) << "the absorbed pieces come back one after the other";
    EXPECT_LT(three, outLow);
    EXPECT_EQ(outLow, outHigh) << "they fly out together";
    EXPECT_TRUE(sadWhileUndoing);
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(Level(4, r), column[static_cast<std::size_t>(r - 1)]) << "row " << r;
    // The merged piece itself must go home, not a new piece of the same level.
    EXPECT_TRUE(PieceAt(4, 4) == merged);
    EXPECT_EQ(gm->Score, scoreBefore);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(grid->History, 0);
    EXPECT_EQ(QV_Player::Player.Item_Cancel, 2);
}

// Cell (2,2) refills with the piece from (6,6), so the undo has to send that same object back
// there.
TEST_F(Undoing, ATeleportedPieceShrinksJumpsBackAndGrows) {
    Ready({});
    QV_Tile* tp = Cell(2, 2);
    tp->MyType = Type_Tile::Teleport;
    tp->SetPort(Ref<QV_Tile>(Cell(6, 6)));
    grid->Tiles = grid->Sorting();
    const int level = Level(6, 6);
    TapAndSettle(1, 1);  // (2,1) is absorbed: (2,2) drops into it and refills through its teleport
    ASSERT_EQ(Level(2, 2), level);
    Obj piece = PieceAt(2, 2);
    gm->Cancellation();
    const Vec3 from(2, 2, 0), to(6, 6, 0);
    int shrinking = 0, flying = 0;
    float smallest = 1;
    for (int f = 0; f < 600 && gm->Game_status == GameStatus::Cancel; ++f) {
        Step(1);
        const Vec3 at = piece->WorldPosition();
        // Counts frames in which the piece is partly shrunk and has not moved at all. Its resting
        // scale is 0.9, and a scale of 0 is left out because the shrinking is then over.
        if (at == from && piece->localScale.x < 0.9f && piece->localScale.x > 0) ++shrinking;
        if (!(at == from) && !(at == to)) ++flying;
        smallest = std::min(smallest, piece->localScale.x);
    }
    RunUntilIdle();
    EXPECT_GT(shrinking, 3) << "it shrinks where it is";
    EXPECT_FLOAT_EQ(smallest, 0.f);
    // From (2,2) to (6,6) is 4 cells each way, about 5.66 units. At 60 frames a second the piece
    // covers 0.5 a frame, so 11 frames end between the two cells and the twelfth lands.
    EXPECT_EQ(flying, 11) << "5.66 units at 30 units a second";
    EXPECT_TRUE(piece->WorldPosition() == to);
    EXPECT_FLOAT_EQ(piece->localScale.x, 0.9f);
    EXPECT_TRUE(PieceAt(6, 6) == piece);
    EXPECT_EQ(Level(2, 1), 9);
}

TEST_F(Undoing, FlightsBackThatEndInTheirFirstFrameLeaveEveryPieceInItsCell) {
    // At a long frame a flight back ends in the frame it starts; here every piece of the refilled
    // column waits where its flight back ends, so each lands at once, before the cells above it have
    // let go of their own pieces (unless they already have).
    Ready({});
    std::vector<int> before;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) before.push_back(Level(c, r));
    TapAndSettle(1, 1);  // (2,1) is absorbed: column 2 falls one cell and refills at the top
    ASSERT_EQ(Level(1, 1), 10);
    // After the fall, the piece in row r came from row r + 1, so it is placed there: the one in
    // row 3 goes to height 4. Row 7 is left out because its piece is new and has no cell to fly
    // back to.
    for (int r = 1; r <= 6; ++r) PieceAt(2, r)->SetWorldPosition({2, static_cast<float>(r + 1), 0});
    Undo();
    std::size_t i = 0;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) {
            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(Level(c, r), before[i++]);
            EXPECT_EQ(QVChildren(c, r), 1) << "one piece, and no orphan beside it";
            // The scene's child and the cell's own record must name the same piece; levels alone
            // would not show them drifting apart.
            EXPECT_TRUE(Cell(c, r)->FirstChild() == PieceAt(c, r));
        }
}

// Two 9s merge into a 10 worth 10 points, taking the score from 50 to 60. Record and Arcade return
// to 50, while Infinity is held to the stored score as read after the move and before the undo.
TEST_F(Undoing, ScoreAfterUndoByMode) {
    for (GameMode mode : {GameMode::Record, GameMode::Arcade, GameMode::Infinity}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Ready({}, mode);
        gm->Score = 50;
        QV_Player::Player.Score = 50;
        TapAndSettle(1, 1);
        ASSERT_EQ(gm->Score, 60);
        const int stored = QV_Player::Player.Score;  // Infinity stores every settled move
        Undo();
        EXPECT_EQ(gm->Score, mode == GameMode::Infinity ? stored : 50);
        EXPECT_EQ(Level(1, 1), 9);
        EXPECT_EQ(Level(2, 1), 9);
    }
}

TEST_F(Undoing, TheStoredInfinityBoardIsTheOneAfterTheUndo) {
    auto levels = [&] {
        std::vector<int> v;
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) v.push_back(Level(c, r));
        return v;
    };
    Ready({{4, 3, 4}, {4, 4, 4}, {4, 5, 4}}, GameMode::Infinity);
    const std::vector<int> before = levels();
    TapAndSettle(4, 4);
    Undo();
    // Checked before the rebuild, so a failed undo is not mistaken for a failed save.
    ASSERT_EQ(Level(4, 4), 4);
    // The game closed and opened again: the board comes back from the stored snapshot.
    Build(GameMode::Infinity);
    EXPECT_EQ(levels(), before);
    EXPECT_EQ(QV_Player::Player.Item_Cancel, 2);
}

TEST_F(Undoing, RefusedRightAfterAnUndoOrALevelUpAndOutsidePlay) {
    // The 1 at (6,6) gives the level-up item a piece to raise later in the test.
    Ready({{6, 6, 1}, {6, 5, 4}});
    TapAndSettle(1, 1);
    Undo();
    ASSERT_EQ(QV_Player::Player.Item_Cancel, 2);
    gm->Cancellation();
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "a second undo in a row does nothing";
    EXPECT_EQ(QV_Player::Player.Item_Cancel, 2);

    TapAndSettle(1, 1);
    gm->UPNum();
    RunUntilIdle();
    const int raised = Level(6, 6);
    // Makes sure the item really changed the board, so the refusal that follows is tested against
    // a true level-up.
    ASSERT_GT(raised, 1);
    gm->Cancellation();
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "the level-up item closes the history";
    EXPECT_EQ(QV_Player::Player.Item_Cancel, 2);
    EXPECT_EQ(Level(6, 6), raised);

    gm->Move = 1;
    gm->Game_status = GameStatus::Pausa;
    gm->Cancellation();
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa);
    EXPECT_TRUE(Logged("menu: open Shop"));
    gm->Game_status = GameStatus::Play;
    QV_Player::Player.Item_Cancel = 0;
    // The paused attempt above already logged the same shop message; without clearing it the last
    // check would pass on the old entry.
    Log::ClearRecent();
    gm->Cancellation();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_TRUE(Logged("menu: open Shop")) << "no undo item: the shop";
}

TEST_F(Undoing, OnlyAnInfinityBoardMovesTheInfinityCounterAndNeverBelowNothing) {
    struct Case {
        GameMode mode;
        int before, afterMerge, afterUndo;
    };
    // Infinity merges raise the counter; boards of other modes leave it, and no undo takes it below 0.
    for (Case c : {Case{GameMode::Infinity, 5, 6, 5}, Case{GameMode::Arcade, 0, 0, 0},
                   Case{GameMode::Record, 7, 7, 7}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Ready({{6, 6, 1}, {6, 5, 4}}, c.mode);
        QV_Player::Player.LevelUp = c.before;
        TapAndSettle(1, 1);
        EXPECT_EQ(QV_Player::Player.LevelUp, c.afterMerge);
        Undo();
        EXPECT_EQ(QV_Player::Player.LevelUp, c.afterUndo);
    }
}

TEST_F(Undoing, ComboTakeBack) {
    // Column 3 from the bottom holds 3, 4, 5: each merge of the piece at (4,1) brings the next
    // level next to it, so the same piece merges three times in a row.
    struct Case {
        int merges;
        int after;
        bool panel;
    };
    for (Case k : {Case{3, 2, true}, Case{2, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(k.merges);
        // The 3 at (4,1) takes the 3 beside it and becomes 4, then meets the fallen 4 and becomes
        // 5, then 6. The 11 and 12 on its other sides match none of these levels, so each merge
        // takes one partner.
        Ready({{4, 1, 3}, {3, 1, 3}, {3, 2, 4}, {3, 3, 5}, {4, 2, 11}, {5, 1, 12}});
        // The combo piece is static and outlives the board, so the one from the previous case is
        // dropped before counting starts.
        QV_Tile::ComboTile = {};
        for (int m = 0; m < k.merges; ++m) TapAndSettle(4, 1);
        ASSERT_EQ(QV_Tile::Combo(), k.merges);
        Obj piece = PieceAt(4, 1);
        Step(20);
        Undo();
        Step(30);
        EXPECT_EQ(QV_Tile::Combo(), k.after);
        EXPECT_EQ(menu->comboActiv, k.panel);
        // The badge is read from the piece held since before the undo, so the merged piece has to
        // survive it.
        Obj badge = piece->GetComponent<QV_Obj>()->Badge();
        if (k.after == 0) {
            EXPECT_FLOAT_EQ(badge->localScale.x, 0.f) << "the badge is hidden";
        } else {
            EXPECT_FLOAT_EQ(badge->localScale.x, 0.4f);
            EXPECT_EQ(badge->Child(0)->GetComponent<TextMesh>()->text, "x" + std::to_string(k.after));
        }
        // Three merges end at level 6 and the undo leaves 5, which is 2 + 3.
        EXPECT_EQ(Level(4, 1), 2 + k.merges) << "one merge taken back";
    }
}

TEST_F(Undoing, ADeleteComesBackSadAndTheItemIsSpent) {
    Ready({{5, 4, 8}});
    Obj old = PieceAt(5, 4);
    Arm([&] { gm->DelNum(); });
    Tap(5, 4);
    RunUntilIdle();
    // The deleted object is gone for good, so the checks after the undo look at whatever piece the
    // cell holds, not at this handle.
    ASSERT_FALSE(old);
    ASSERT_EQ(QV_Player::Player.Item_Del, 2);
    gm->Cancellation();
    bool sad = false;
    for (int f = 0; f < 600 && gm->Game_status == GameStatus::Cancel; ++f) {
        Step(1);
        // The sad face is passing and has to be caught during the playback. The level is tested
        // first, so the face is read only once the 8 is back.
        if (Level(5, 4) == 8 && Cell(5, 4)->MyObj->PlayerStatus() == QV_Obj::Status::Sad) sad = true;
    }
    RunUntilIdle();
    EXPECT_TRUE(sad) << "the piece comes back with a sad face";
    EXPECT_EQ(Level(5, 4), 8);
    // Undoing a delete costs an undo item and does not refund the delete item.
    EXPECT_EQ(QV_Player::Player.Item_Del, 2);
    EXPECT_EQ(QV_Player::Player.Item_Cancel, 2);
    Step(10);
    EXPECT_EQ(Cell(5, 4)->MyObj->PlayerStatus(), QV_Obj::Status::Smile);
}

}  // namespace
}  // namespace fourteen::testing_board
