// Cell input: the press preview, sliding off and back, the lean, and the cell colours.
#include "board_fixture.h"
#include "engine/render2d.h"

namespace fourteen::testing_board {
namespace {

class CellInput : public BoardTest {
  protected:
    void Ready(const std::vector<std::tuple<int, int, int>>& pieces) {
        Build();
        Lay(NoMergeRows());
        for (auto [c, r, l] : pieces) Cell(c, r)->LoadNum(l, false);
        SettleFrom(GameStatus::Save);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
    }
    GameObject& Piece(int c, int r) { return Cell(c, r)->MyObj->gameObject(); }
};

// A press while the game pauses or resumes (a save pass) cannot be left half done: the pass sees the
// board without the preview and the preview ends. A press let go during a pause is dropped and the
// board takes taps again; one let go after the resume is a tap like any other and merges.
TEST_F(CellInput, ASavePassDuringAPressNeverLeavesThePreviewRunning) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pause" : "resume");
        Ready({{4, 4, 10}, {4, 5, 10}});
        MoveTo(4, 4);
        Press(4, 4);
        Step(5);
        ASSERT_TRUE(QV_Tile::Anim);
        if (pause) {
            gm->Game_status = GameStatus::Pausa;  // a panel opens over the board
            Release(4, 4);
            gm->StartRoutine(gm->Play(0));
        } else {
            gm->StartRoutine(gm->Play(0));
            for (int f = 0; f < 120 && gm->Game_status != GameStatus::Play; ++f) Step(1);
            Release(4, 4);
        }
        RunUntilIdle();
        EXPECT_FALSE(QV_Tile::Anim);
        EXPECT_FALSE(QV_Tile::MouseDown);
        if (!pause) {
            EXPECT_EQ(Cell(4, 4)->MyObj->Lvl(), 11) << "the release after the resume merged";
            continue;
        }
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        EXPECT_EQ(Cell(4, 4)->MyObj->Lvl(), 10) << "the release during the pause was dropped";
        Tap(4, 4);
        Step(1);
        EXPECT_NE(gm->Game_status, GameStatus::Play) << "the next tap merges";
    }
}

// A resume that comes due while a move runs (the continue's own resume after the panel already
// resumed play) leaves the move alone: it settles, and the next tap merges.
TEST_F(CellInput, AResumeDuringAMoveLeavesTheMoveAlone) {
    Ready({{4, 4, 10}, {4, 5, 10}, {2, 2, 6}, {2, 3, 6}});
    Tap(4, 4);
    Step(1);
    ASSERT_NE(gm->Game_status, GameStatus::Play) << "the merge runs";
    gm->StartRoutine(gm->Play(0));
    RunUntilIdle();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_FALSE(QV_Tile::Anim);
    EXPECT_EQ(Level(4, 4), 11);
    Tap(2, 2);
    Step(1);
    EXPECT_NE(gm->Game_status, GameStatus::Play) << "the next tap merges";
}

TEST_F(CellInput, PressShowsTheResultAndSlidingOffTakesItBack) {
    Ready({{4, 4, 10}, {4, 5, 10}, {3, 4, 10}});  // 10 with two equal neighbours previews 12
    MoveTo(4, 4);
    Press(4, 4);
    Step(30);
    EXPECT_EQ(Level(4, 4), 12);
    EXPECT_TRUE(Piece(4, 4).localScale == Vec3(1.8f, 1.8f, 1));
    EXPECT_TRUE(QV_Tile::Anim);
    EXPECT_TRUE(Piece(4, 5).localPosition == Vec3(0, -0.25f, 0)) << "the upper neighbour leans down";
    EXPECT_FLOAT_EQ(Piece(4, 5).localEulerAngles.z, -20);
    EXPECT_TRUE(Piece(3, 4).localPosition == Vec3(0.25f, 0, 0)) << "the left neighbour leans right";

    MoveTo(6, 6);  // off the cell
    Step(30);
    EXPECT_EQ(Level(4, 4), 10);
    EXPECT_TRUE(Piece(4, 4).localScale == Vec3(0.9f, 0.9f, 1));
    EXPECT_TRUE(Piece(4, 5).localPosition == Vec3(0, 0, 0));
    EXPECT_FALSE(QV_Tile::Anim);

    MoveTo(4, 4);  // back onto it, still pressed
    Step(30);
    EXPECT_EQ(Level(4, 4), 12);
    Release(4, 4);
    Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::generalmerge) << "the release over the pressed cell is a tap";
}

TEST_F(CellInput, ReleaseElsewhereMergesNothing) {
    Ready({{4, 4, 10}, {4, 5, 10}});
    MoveTo(4, 4);
    Press(4, 4);
    Step(5);
    MoveTo(1, 1);
    Release(1, 1);
    Step(30);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(Level(4, 4), 10);
    EXPECT_FALSE(QV_Tile::MouseDown);
    EXPECT_FALSE(QV_Tile::merge);
}

TEST_F(CellInput, APressOnAnUnmergeablePieceOrDuringAPreviewDoesNothing) {
    Ready({{4, 4, 10}, {4, 5, 10}, {6, 2, 12}, {6, 3, 12}});
    MoveTo(1, 1);
    Press(1, 1);
    Step(5);
    EXPECT_FALSE(QV_Tile::Anim);
    EXPECT_TRUE(Piece(1, 1).localScale == Vec3(0.9f, 0.9f, 1));
    Release(1, 1);
    MoveTo(4, 4);
    Press(4, 4);
    Step(5);
    ASSERT_TRUE(QV_Tile::Anim);
    // A second press elsewhere while the preview runs (a second finger) is refused.
    Cell(6, 2)->OnPointerDown(PointerEvent{});
    Step(20);
    EXPECT_EQ(Level(6, 2), 12);
    EXPECT_TRUE(QV_Tile::MouseDown == Cell(4, 4));
}

TEST_F(CellInput, TheGrownPieceMovesInwardByColumn) {
    struct {
        int column;
        float x;
    } cases[] = {{1, 0.15f}, {4, 0.f}, {7, -0.15f}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.column);
        int other = k.column == 7 ? 6 : k.column + 1;
        Ready({{k.column, 4, 11}, {other, 4, 11}});
        MoveTo(k.column, 4);
        Press(k.column, 4);
        Step(40);
        EXPECT_TRUE(Piece(k.column, 4).localPosition == Vec3(k.x, -0.05f, 0));
        MoveTo(1, 7);
        Release(1, 7);
        Step(30);
    }
}

TEST_F(CellInput, CellColourFollowsTheLookAndTheTheme) {
    struct {
        const char *minimalism, *color;
        Color expected;
    } cases[] = {
        {"On", "Evening", {0.787f, 0.269f, 0.255f, 1}}, {"On", "Morning", {1, 0.816f, 0.559f, 1}},
        {"On", "Night", {0.125f, 0.125f, 0.125f, 1}},   {"Off", "Day", {0.775f, 0.775f, 0.775f, 1}},
        {"Off", "Dusk", {0.125f, 0.125f, 0.125f, 1}},   {"Off", "Night", {0.125f, 0.125f, 0.125f, 1}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.minimalism) + " " + k.color);
        engine->prefs().SetString("Minimalism", k.minimalism);
        engine->prefs().SetString("Color", k.color);
        Build();
        Step(1);
        EXPECT_EQ(Cell(2, 2)->gameObject().GetComponent<SpriteRenderer>()->color, k.expected);
        grid->HideTile();
        Step(40);
    }
}

}  // namespace
}  // namespace fourteen::testing_board
