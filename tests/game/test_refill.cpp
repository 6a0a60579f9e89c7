// Falling and refill: pull passes, holes, teleports, the delete memory, and new arcade boards.
#include "board_fixture.h"

namespace fourteen::testing_board {
namespace {

class Refill : public BoardTest {
  protected:
    void Quiet() {
        Build();
        Lay(NoMergeRows());
    }
    // Runs one settling from a pull pass and counts the pull passes it took.
    int PullPasses() {
        int passes = 0;
        gm->et1 = false;
        gm->Game_status = GameStatus::ProverkaDrop;
        for (int f = 0;
             f < 600 && gm->Game_status != GameStatus::Play && gm->Game_status != GameStatus::Gameover; ++f) {
            if (gm->Game_status == GameStatus::ProverkaDrop && !gm->et1) ++passes;
            Step(1);
        }
        return passes;
    }
    std::vector<int> Column(int c) const {
        std::vector<int> v;
        for (int r = 1; r <= 7; ++r) v.push_back(Level(c, r));
        return v;
    }
};

TEST_F(Refill, AColumnOfSevenMovesDownOneStepAndANewPieceEntersFromAbove) {
    Quiet();
    std::vector<int> before = Column(5);
    Cell(5, 1)->LoadNum(0, false);
    Step(1);
    gm->et1 = false;
    gm->Game_status = GameStatus::ProverkaDrop;
    Step(1);  // the pull pass
    QV_Tile* top = Cell(5, 7);
    ASSERT_TRUE(top->MyObj);
    EXPECT_TRUE(top->MyObj->gameObject().WorldPosition() == Vec3(5, 8, 0))
        << "the new piece starts one unit above";
    RunUntilIdle();
    std::vector<int> after = Column(5);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(after[static_cast<std::size_t>(r)], before[static_cast<std::size_t>(r) + 1]);
    EXPECT_TRUE(after[6] == 1 || after[6] == 2);
}

// Every entry side, with a gap in the middle of the board: in one pass the line of pieces between
// the gap and the entry edge moves one cell toward the gap, the edge cell gets a new piece that
// starts one unit outside the board, and every other cell keeps its piece.
TEST_F(Refill, AGapFillsFromEachEntrySide) {
    struct Side {
        Direction_Tile dir;
        int dc, dr;  // from a cell to its source
    };
    const int gc = 4, gr = 4;
    for (Side s : {Side{Direction_Tile::Up, 0, 1}, Side{Direction_Tile::Down, 0, -1},
                   Side{Direction_Tile::Left, -1, 0}, Side{Direction_Tile::Right, 1, 0}}) {
        SCOPED_TRACE("entry side " + std::to_string(static_cast<int>(s.dir)));
        Quiet();
        for (const auto& t : grid->Tiles) t->Mydir = s.dir;
        int before[9][9] = {};
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) before[c][r] = Level(c, r);
        Cell(gc, gr)->LoadNum(0, false);
        Step(1);
        gm->et1 = false;
        gm->Game_status = GameStatus::ProverkaDrop;
        Step(1);                                           // the pull pass
        const int ec = gc + 3 * s.dc, er = gr + 3 * s.dr;  // the edge cell of the gap's line
        ASSERT_TRUE(Cell(ec, er)->MyObj);
        EXPECT_TRUE(Cell(ec, er)->MyObj->gameObject().WorldPosition() ==
                    Vec3(static_cast<float>(ec + s.dc), static_cast<float>(er + s.dr), 0))
            << "the new piece starts outside the entry edge";
        RunUntilIdle();
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) {
                const int k = s.dc ? (c - gc) * s.dc : (r - gr) * s.dr;  // steps from the gap toward the edge
                const bool onLine = s.dc ? r == gr : c == gc;
                if (onLine && k == 3) {
                    EXPECT_TRUE(Level(c, r) == 1 || Level(c, r) == 2) << "new piece at " << c << "," << r;
                } else if (onLine && k >= 0) {
                    EXPECT_EQ(Level(c, r), before[c + s.dc][r + s.dr]) << "moved into " << c << "," << r;
                } else {
                    EXPECT_EQ(Level(c, r), before[c][r]) << "kept at " << c << "," << r;
                }
            }
    }
}

TEST_F(Refill, TwoAdjacentGapsFillInTwoPasses) {
    Quiet();
    Cell(2, 3)->LoadNum(0, false);
    Cell(2, 4)->LoadNum(0, false);
    Step(1);
    EXPECT_EQ(PullPasses(), 2);
    for (int r = 1; r <= 7; ++r) EXPECT_GT(Level(2, r), 0) << "row " << r;
}

TEST_F(Refill, ACellBelowAHoleTakesFromTwoStepsAway) {
    Quiet();
    QV_Tile* hole = Cell(3, 4);
    hole->LoadNum(0, false);
    hole->MyType = Type_Tile::Null;
    int two = Level(3, 5);
    Cell(3, 3)->LoadNum(0, false);
    Step(1);
    PullPasses();
    EXPECT_EQ(Cell(3, 3)->MyType, Type_Tile::Teleport) << "linked past the hole";
    EXPECT_EQ(Cell(3, 3)->GetPort().get(), Cell(3, 5));
    EXPECT_EQ(Level(3, 3), two);
    EXPECT_EQ(Level(3, 4), 0) << "a hole never holds a piece";
}

TEST_F(Refill, AHoleOnTheEdgeMakesNewPiecesInPlace) {
    Quiet();
    QV_Tile* hole = Cell(6, 7);
    hole->LoadNum(0, false);
    hole->MyType = Type_Tile::Null;
    Cell(6, 6)->LoadNum(0, false);
    Step(1);
    PullPasses();
    EXPECT_EQ(Cell(6, 6)->MyType, Type_Tile::Standart) << "no cell beyond the hole: no link";
    EXPECT_TRUE(Level(6, 6) == 1 || Level(6, 6) == 2);
}

TEST_F(Refill, ATeleportPieceShrinksJumpsAndGrows) {
    Quiet();
    QV_Tile* tp = Cell(2, 2);
    tp->MyType = Type_Tile::Teleport;
    tp->SetPort(Ref<QV_Tile>(Cell(6, 6)));
    int level = Level(6, 6);
    tp->LoadNum(0, false);
    Step(1);
    gm->et1 = false;
    gm->Game_status = GameStatus::ProverkaDrop;
    Step(1);
    ASSERT_TRUE(tp->MyObj);
    GameObject& piece = tp->MyObj->gameObject();
    EXPECT_TRUE(piece.WorldPosition() == Vec3(6, 6, 0)) << "it starts where it was";
    float smallest = 1;
    int shrinkFrames = 0, jumpFrames = 0;
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play && gm->Game_status != GameStatus::Gameover;
         ++f) {
        Step(1);
        if (!(piece.WorldPosition() == Vec3(6, 6, 0)) && !(piece.WorldPosition() == Vec3(2, 2, 0)))
            ++jumpFrames;
        if (piece.WorldPosition() == Vec3(6, 6, 0) && piece.localScale.x > 0) ++shrinkFrames;
        smallest = std::min(smallest, piece.localScale.x);
    }
    EXPECT_FLOAT_EQ(smallest, 0.f);
    EXPECT_GT(shrinkFrames, 3);
    // 5.66 units at 30 units/s: 12 frames of flight (the last lands).
    EXPECT_EQ(jumpFrames, 11);
    EXPECT_TRUE(piece.WorldPosition() == Vec3(2, 2, 0));
    EXPECT_FLOAT_EQ(piece.localScale.x, 0.9f);
    EXPECT_EQ(Level(2, 2), level);
}

TEST_F(Refill, AfterADeleteTheNewPieceTakesTheOtherLevel) {
    // The draw is random: under every one of these seeds, about half of which draw the deleted
    // level first, the new piece must come out with the other level.
    for (int deleted : {1, 2})
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("deleted " + std::to_string(deleted) + ", seed " + std::to_string(seed));
            Quiet();
            QV_Tile* top = Cell(4, 7);
            top->LoadNum(0, false);
            top->SetDelnum(deleted);
            Step(1);
            Random::Seed(seed);
            PullPasses();
            EXPECT_EQ(Level(4, 7), 3 - deleted);
            EXPECT_EQ(top->Delnum(), 0);
        }
}

TEST_F(Refill, ANewArcadeBoardCostsAHeartWhenThereIsOne) {
    for (auto [hearts, left] : {std::pair{5, 4}, {0, 0}}) {
        Build(GameMode::Arcade);
        QV_Player::Player.Hearts = hearts;
        QV_Player::Player.Date_Heart = Date(2026, 12, 1, 10, 0, 0);
        gm->NewLvlbox();
        EXPECT_EQ(QV_Player::Player.Hearts, left);
        EXPECT_EQ(gm->Hearts, left) << "the heart bar shows the record's count";
        if (hearts == 5) {
            EXPECT_EQ(QV_Player::Player.Date_Heart.Year, 2027) << "the refill of the heart spent starts";
        }
        Step(40);
        EXPECT_EQ(grid->Tiles.size(), 49u) << "the board is rebuilt either way";
    }
}

}  // namespace
}  // namespace fourteen::testing_board
