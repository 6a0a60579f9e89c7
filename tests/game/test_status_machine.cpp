// The board status machine, frame by frame.
#include "board_fixture.h"

namespace fourteen::testing_board {
namespace {

// Rows count from the bottom and columns from the left, both from 1, while a laid vector lists the
// top row first, so rows[0][0] is Cell(1, 7).
class StatusMachine : public BoardTest {};

TEST_F(StatusMachine, OneEmptyCellNeedsOnePullPassAndReturnsToPlayInTheFrameTheGlideEnds) {
    Build();
    auto rows = NoMergeRows();
    Lay(rows);
    int above = Level(3, 5), top = Level(3, 7);
    Cell(3, 4)->LoadNum(0, false);  // one hole in column 3; the cells above fall into it
    // Lets a frame pass before the history is read, so that the count below starts from the board
    // with its hole.
    Step(1);
    int passes = grid->History;
    gm->Game_status = GameStatus::ProverkaDrop;
    gm->et1 = false;
    int frames = 0;
    bool glidesRunning = true;
    // The bound of 200 frames keeps a stuck machine from hanging the test; the exact frame count
    // at the end would then fail.
    while (gm->Game_status != GameStatus::Play && gm->Game_status != GameStatus::Gameover && frames < 200) {
        Step(1);
        ++frames;
        // Sampled after every step, so the last value belongs to the very frame in which the
        // status left the loop.
        glidesRunning = !grid->VV(3);
    }
    EXPECT_EQ(grid->History - passes, 2) << "one pull pass and one special pass";
    // The column moves down by one: row 5 lands in row 4 and row 7 in row 6, which leaves row 7
    // for a new piece of level 1 or 2.
    EXPECT_EQ(Level(3, 4), above);
    EXPECT_EQ(Level(3, 6), top);
    EXPECT_GE(Level(3, 7), 1);
    EXPECT_LE(Level(3, 7), 2);
    EXPECT_FALSE(glidesRunning);
    // A one-cell glide at 5 units/s takes 12 frames of 1/60 s, after one frame of set-up.
    EXPECT_EQ(frames, 13);
}

TEST_F(StatusMachine, NoMergeLeftEndsInGameoverAndOpensChanceOneFrameLaterWithoutNewN) {
    Build();
    Lay(NoMergeRows());
    Direction_Tile before = Cell(1, 1)->Mydir;
    gm->Game_status = GameStatus::Save;
    Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Gameover);
    EXPECT_FALSE(Logged("menu: open Chance"));
    Step(1);
    EXPECT_TRUE(Logged("menu: open Chance"));
    EXPECT_EQ(Cell(1, 1)->Mydir, before);
    EXPECT_TRUE(Cell(1, 1)->Etaps[0]) << "NewN would have cleared the flags";
}

TEST_F(StatusMachine, ProverkaDropWithEt1SetStartsNothing) {
    Build();
    Lay(NoMergeRows());
    Cell(2, 2)->LoadNum(0, false);
    Step(1);
    int history = grid->History;
    gm->et1 = true;
    gm->Game_status = GameStatus::ProverkaDrop;
    Step(5);
    EXPECT_EQ(gm->Game_status, GameStatus::ProverkaDrop);
    EXPECT_EQ(grid->History, history);
    EXPECT_FALSE(Cell(2, 2)->MyObj);
}

TEST_F(StatusMachine, ItemStatusesRunNoStage) {
    Build();
    Lay(NoMergeRows());
    for (GameStatus s : {GameStatus::DelNum, GameStatus::Swap, GameStatus::Pausa, GameStatus::generalmerge}) {
        gm->Game_status = s;
        // Read again for each status, so that a pass started under one status cannot hide in the
        // baseline of the next.
        int history = grid->History;
        Step(3);
        EXPECT_EQ(gm->Game_status, s);
        EXPECT_EQ(grid->History, history);
        EXPECT_FALSE(menu->boardButtons) << "the in-game buttons work only in Play";
    }
}

TEST_F(StatusMachine, PlayOneSecondFromPausaRunsTheChainToPlay) {
    Build();
    auto rows = NoMergeRows();
    rows[0][0] = rows[0][1];  // one pair to merge, so the chain ends in Play
    Lay(rows);
    gm->Game_status = GameStatus::Pausa;
    gm->StartRoutine(gm->Play(1));
    // One frame short of the second: 59 of 60 frames have passed, and the status must still be the
    // old one.
    Step(59);
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa);
    Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "Save, merge search, move check and NewN in one frame";
    EXPECT_TRUE(Cell(1, 7)->MyMerge);
    EXPECT_TRUE(Cell(2, 7)->MyMerge);
    EXPECT_FALSE(Cell(4, 4)->MyMerge);
    Step(1);
    EXPECT_TRUE(menu->boardButtons) << "the next pass tells the menu";
}

TEST_F(StatusMachine, BoardWithoutCellsEndsInGameover) {
    // Build is not called here, so the search runs over a grid without cells and must still reach
    // an end.
    gm->Game_status = GameStatus::Save;
    Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Gameover);
}

}  // namespace
}  // namespace fourteen::testing_board
