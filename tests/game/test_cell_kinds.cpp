// Special cells: what each kind does in the special pass, how collectors and locks shape the
// filling, their look, the test levels of the level table, and the undo of every effect.
#include <map>
#include <set>

#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

// Lays a board with known pieces, turns chosen cells into special ones, settles the board and
// reads levels, labels and sprites back. A settle stands for a move: pieces fall first, then the
// special pass acts on what rests in the special cells. Tests that follow one piece therefore read
// it before they settle. The last test makes a real move and takes it back with one undo.
class SpecialCells : public ItemsBoard {};

// The draw leaves out the level the cell already holds, so the level alone shows that a new draw
// took place.
TEST_F(SpecialCells, RandomLevelCellsDrawANewLevelFromTwoToFourEveryMove) {
    struct Case {
        int start;
        std::set<int> first;
    };
    // A start of 3 leaves 2 or 4 for the first draw; a start of 9 lies outside the range and
    // leaves all three.
    for (const Case& k : {Case{3, {2, 4}}, Case{9, {2, 3, 4}}}) {
        SCOPED_TRACE(k.start);
        Ready({});
        Special(4, 4, Type_Tile::RandomLvl, k.start);
        Settle();
        int level = Level(4, 4);
        EXPECT_TRUE(k.first.count(level)) << level;
        for (int move = 0; move < 4; ++move) {
            Settle();
            EXPECT_NE(Level(4, 4), level) << "it changes again after every move";
            level = Level(4, 4);
            EXPECT_TRUE(level >= 2 && level <= 4) << level;
        }
    }
}

// The rise is tied to the piece and not to the cell: three settles take the 5 to 6 and no further,
// and a piece that newly arrives is raised again.
TEST_F(SpecialCells, UpLevelRaisesEachPieceOnceAndNeverPastFourteen) {
    Ready({});
    QV_Tile* up = Special(4, 4, Type_Tile::UpLvl, 5);
    Settle();
    EXPECT_EQ(Level(4, 4), 6);
    Settle();
    Settle();
    EXPECT_EQ(Level(4, 4), 6) << "a piece that stays is raised once";
    up->LoadNum(0, false);
    Step(1);
    // Read before the settle, while the piece due to fall into the emptied cell still stands in
    // row 5.
    const int arriving = Level(4, 5);
    Settle();
    EXPECT_EQ(Level(4, 4), arriving + 1) << "a new piece arriving rises again";

    Ready({});
    Special(4, 4, Type_Tile::UpLvl, 14);
    Settle();
    EXPECT_EQ(Level(4, 4), 14);
}

// Unlike a raise, the lowering repeats for a piece that stays: 3 goes to 2, then to 1, and the
// floor of 1 holds in the third move.
TEST_F(SpecialCells, DownLevelLowersEveryMoveDownToOne) {
    Ready({});
    Special(4, 4, Type_Tile::DownLvl, 3);
    std::vector<int> seen;
    for (int move = 0; move < 3; ++move) {
        Settle();
        seen.push_back(Level(4, 4));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 1}));
}

// The piece falls into the cell first and is deleted after the filling, so nothing takes its place
// in that move. The second round shows that the cell is not used up.
TEST_F(SpecialCells, DeleteCellsTakeThePieceThatRestsThereAndStayEmpty) {
    Ready({});
    Special(4, 4, Type_Tile::DeleteD);
    for (int move = 0; move < 2; ++move) {
        // The handle tests false once its object is gone, so it is taken before the settle to
        // follow this one piece.
        Obj arriving = PieceAt(4, 5);
        Settle();
        EXPECT_FALSE(arriving) << "the piece that reached the cell is deleted";
        EXPECT_EQ(Level(4, 4), 0) << "the cell stays empty until the next move";
        for (int r = 5; r <= 7; ++r) EXPECT_GT(Level(4, r), 0);
    }
}

// While closed, the lock cuts the column: a wrong level waits above it, and the cells below,
// marked by Mylock, get no pieces. Each settle lets one fitting piece in, and the one that
// completes the count turns the lock into a standard cell.
TEST_F(SpecialCells, ALockForThreeFivesOpensAndTheCellsBelowFillInTheSameMove) {
    Ready({{4, 5, 6}, {4, 3, 0}, {4, 2, 0}, {4, 1, 0}});
    QV_Tile* lock = Special(4, 4, Type_Tile::Lock, 0, 5, 3);
    EXPECT_EQ(SpriteOf(lock), "Cells/Lock");
    EXPECT_EQ(LabelOf(lock, "Mark"), "5");
    EXPECT_EQ(LabelOf(lock, "Count"), "0/3");
    Settle();
    EXPECT_EQ(Level(4, 5), 6) << "another level stops above the lock";
    EXPECT_EQ(Level(4, 4), 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(Level(4, r), 0) << "row " << r;
        EXPECT_TRUE(Cell(4, r)->Mylock) << "row " << r;
    }

    Put({{4, 5, 5}, {4, 6, 5}, {4, 7, 5}});
    // Three 5s stand above and one is taken per settle, so the loop stops at two; the third opens
    // the lock and is settled apart.
    for (int taken = 1; taken <= 2; ++taken) {
        Settle();
        EXPECT_EQ(lock->kolvonow, taken);
        EXPECT_EQ(lock->MyType, Type_Tile::Lock);
        EXPECT_EQ(Level(4, 3), 0);
    }
    EXPECT_EQ(LabelOf(lock, "Count"), "2/3");
    Settle();
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_EQ(lock->MyType, Type_Tile::Standart);
    EXPECT_EQ(SpriteOf(lock), "Cells/Standart");
    EXPECT_EQ(LabelOf(lock, "Mark"), "");
    for (int r = 1; r <= 4; ++r) {
        EXPECT_GT(Level(4, r), 0) << "row " << r << " filled in the move that opened the lock";
        EXPECT_FALSE(Cell(4, r)->Mylock);
    }
}

// The cell below a collector is linked to the cell above it, so other levels are not held up. From
// the top the column holds 4, 7, 4: the first settle collects the lower 4 and sends the 7 to row
// 3, the second collects the upper 4, which makes a progress of 2.
TEST_F(SpecialCells, ACollectorTakesOnlyItsLevelAndCountsItInArcade) {
    for (GameMode mode : {GameMode::Arcade, GameMode::Record}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Ready({{4, 7, 4}, {4, 6, 7}, {4, 5, 4}, {4, 3, 0}}, mode);
        auto* adven = QV_Player::Adven_script.get();
        // Set in both modes, so a progress of 0 in Record comes from the mode and not from a
        // missing task.
        adven->LevelNow.Tasks = {{TypeADven::Sbor, Target_ADven::Lvl_4, 10}};
        QV_Tile* collector = Special(4, 4, Type_Tile::Sborchik, 0, 4);
        EXPECT_EQ(LabelOf(collector, "Mark"), "4");
        Settle();
        EXPECT_EQ(Level(4, 4), 0) << "collected in the special pass";
        EXPECT_EQ(Level(4, 3), 7) << "the 7 passed the collector by through the link";
        EXPECT_TRUE(Cell(4, 3)->GetPort() == Cell(4, 5));
        Settle();
        Settle();  // the piece now above is 1 or 2: not taken
        EXPECT_EQ(adven->LevelNow.Tasks[0].Progress, mode == GameMode::Arcade ? 2 : 0);
        EXPECT_EQ(Level(4, 4), 0);
    }
}

// Builds each table level in turn and compares its cells with their table entries. Level 0 is the
// plain one, without tasks or special cells, so the walk starts at 1.
TEST_F(SpecialCells, TheTestLevelsPutEveryKindOnTheBoardWithItsLook) {
    auto* adven = QV_Player::Adven_script.get();
    ASSERT_TRUE(adven->LoadTable());
    ASSERT_GE(adven->ADven.levels.size(), 5u);
    const auto& zero = adven->ADven.levels[0];
    EXPECT_TRUE(zero.Tasks.empty());
    EXPECT_TRUE(zero.Type_Tiles.empty());
    ASSERT_EQ(zero.Stars.size(), 3u);
    EXPECT_GT(zero.MaxMove, 0);

    std::set<Type_Tile> kinds;
    for (int level = 1; level < static_cast<int>(adven->ADven.levels.size()); ++level) {
        SCOPED_TRACE(level);
        adven->TargetLevelNow(level);
        EXPECT_EQ(adven->LevelNow.Move, adven->LevelNow.MaxMove);
        // The previous level's board has to be hidden, with frames for that to play out, before
        // the next one is built.
        if (!grid->Tiles.empty()) {
            grid->HideTile();
            Step(20);
        }
        Build(GameMode::Arcade);
        // Teleport art is lettered in the order of the level's entries and starts again at A on
        // each level.
        char pair = 'A';
        for (const Type_Tiles& e : adven->LevelNow.Type_Tiles) {
            QV_Tile* t = grid->Whytile(e.name).get();
            ASSERT_TRUE(t) << e.name;
            kinds.insert(e.TypeTile);
            EXPECT_EQ(t->MyType, e.TypeTile) << e.name;
            const bool empty = e.TypeTile == Type_Tile::Null || e.TypeTile == Type_Tile::DeleteD ||
                               e.TypeTile == Type_Tile::Sborchik || e.TypeTile == Type_Tile::Lock;
            EXPECT_EQ(t->MyObj == nullptr, empty) << e.name;
            const std::string target = std::to_string(static_cast<int>(e.sbor.Targetlvl));
            switch (e.TypeTile) {
                case Type_Tile::Teleport: {
                    // The letter moves on once per entry, so the table must list a pair from one
                    // end only; the other end is reached through the port.
                    const std::string art = std::string("Cells/Teleport") + pair++;
                    EXPECT_EQ(SpriteOf(t), art);
                    ASSERT_TRUE(t->GetPort()) << e.name;
                    EXPECT_EQ(t->GetPort()->gameObject().name, e.port);
                    EXPECT_EQ(SpriteOf(t->GetPort().get()), art) << "both ends show the pair";
                    break;
                }
                case Type_Tile::Sborchik:
                    EXPECT_EQ(SpriteOf(t), "Cells/Sborchik");
                    EXPECT_EQ(LabelOf(t, "Mark"), target);
                    break;
                case Type_Tile::Lock:
                    EXPECT_EQ(SpriteOf(t), "Cells/Lock");
                    EXPECT_EQ(LabelOf(t, "Mark"), target);
                    EXPECT_EQ(LabelOf(t, "Count"), "0/" + std::to_string(e.sbor.kolvo));
                    break;
                default: {
                    // Indexed by the enum value, so the order must match Type_Tile; kinds with
                    // their own case above stay in the list to keep the later names in place.
                    static const char* names[] = {"Standart", "RandomLvl", "UpLvl",    "DownLvl", "Teleport",
                                                  "Null",     "DeleteD",   "Sborchik", "Lock"};
                    EXPECT_EQ(SpriteOf(t), std::string("Cells/") + names[static_cast<int>(e.TypeTile)]);
                }
            }
        }
        // Compares two booleans: with special cells the front tile must not be a standard one, and
        // on a level without them it must be.
        EXPECT_EQ(grid->Tiles.front()->MyType == Type_Tile::Standart, adven->LevelNow.Type_Tiles.empty())
            << "special cells come first in processing order";
    }
    for (Type_Tile k : {Type_Tile::RandomLvl, Type_Tile::UpLvl, Type_Tile::DownLvl, Type_Tile::Teleport,
                        Type_Tile::Null, Type_Tile::DeleteD, Type_Tile::Sborchik, Type_Tile::Lock})
        EXPECT_TRUE(kinds.count(k)) << "kind " << static_cast<int>(k) << " is on some test level";
}

TEST_F(SpecialCells, TheDeveloperOptionStartsATestLevelOnAFreshBoard) {
    QV_Player::Player.Hearts = 5;
    auto* adven = QV_Player::Adven_script.get();
    ASSERT_TRUE(adven->LoadTable());
    int level = 1;  // the first level with a lock
    auto hasLock = [&](int k) {
        for (const Type_Tiles& t : adven->ADven.levels[static_cast<std::size_t>(k)].Type_Tiles)
            if (t.TypeTile == Type_Tile::Lock) return true;
        return false;
    };
    while (!hasLock(level)) ++level;
    gm->ArcadeTestLevel(level);
    // The start takes some frames, so the test steps until it is over, 200 frames at most; both
    // Play and Gameover count as over.
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play && gm->Game_status != GameStatus::Gameover;
         ++f)
        Step(1);
    EXPECT_TRUE(gm->Game_status == GameStatus::Play || gm->Game_status == GameStatus::Gameover);
    EXPECT_EQ(gm->Game_Mode, GameMode::Arcade);
    EXPECT_EQ(gm->LevelNow, level);
    EXPECT_EQ(QV_Player::Player.Hearts, 4) << "a level costs a heart";
    for (const Type_Tiles& t : adven->LevelNow.Type_Tiles)
        EXPECT_EQ(grid->Whytile(t.name)->MyType, t.TypeTile);
}

// One tap sets off two special passes here, because the lock opens and its refill is followed by
// another pass. A single undo must take back both, along with the task progress and the spent
// move.
TEST_F(SpecialCells, UndoGivesBackEveryEffectOfTheSpecialPass) {
    // The move merges (1,1) with (2,1); the special cells stand in the other columns.
    Ready({{3, 5, 4}, {1, 6, 6}}, GameMode::Arcade);
    QV_Tile* collector = Special(3, 4, Type_Tile::Sborchik, 0, 4);
    Special(4, 4, Type_Tile::RandomLvl, 3);
    Special(5, 4, Type_Tile::UpLvl, 5);
    Special(6, 4, Type_Tile::DownLvl, 7);
    Special(7, 4, Type_Tile::DeleteD);
    // Target 6 with a count of 1: the 6 placed at (1,6) is enough to open the lock in the tested
    // move.
    QV_Tile* lock = Special(1, 5, Type_Tile::Lock, 0, 6, 1);
    // A pass from Save brings the board to rest without the special cells acting; otherwise the 7
    // at (6,4) would be lowered before the snapshot and end below the 5 expected later.
    ASSERT_GT(SettleFrom(GameStatus::Save), 0);
    ASSERT_EQ(gm->Game_status, GameStatus::Play);
    auto levels = [&] {
        std::map<std::string, int> m;  // by name: an opened lock moves in the processing order
        for (const auto& t : grid->Tiles) m[t->gameObject().name] = t->MyObj ? t->MyObj->Lvl() : 0;
        return m;
    };
    const auto before = levels();
    auto* adven = QV_Player::Adven_script.get();
    adven->LevelNow.Tasks = {{TypeADven::Sbor, Target_ADven::Lvl_4, 5},
                             {TypeADven::Merge, Target_ADven::Lvl_10, 5}};
    adven->LevelNow.Move = 20;

    TapAndSettle(1, 1);
    ASSERT_EQ(adven->LevelNow.Tasks[0].Progress, 1) << "the 4 is collected";
    ASSERT_EQ(adven->LevelNow.Tasks[1].Progress, 1);
    ASSERT_EQ(adven->LevelNow.Move, 19);
    // Two passes ran, yet the 5 rose just once, because the same piece stayed in the cell.
    ASSERT_EQ(Level(5, 4), 6);
    ASSERT_EQ(Level(6, 4), 5) << "lowered twice: the open lock's refill ends in a second special pass";
    int draws = 0;  // the random cell acts in both special passes (it may land on 3 again)
    for (const auto& rec : Cell(4, 4)->MyHistory) draws += rec.MyType == Type_Tile::RandomLvl;
    ASSERT_EQ(draws, 2);
    ASSERT_EQ(Level(7, 4), 0);
    ASSERT_EQ(lock->MyType, Type_Tile::Standart) << "the lock opened in this move";

    Undo();
    EXPECT_EQ(levels(), before);
    EXPECT_EQ(lock->MyType, Type_Tile::Lock);
    EXPECT_EQ(lock->kolvonow, 0);
    EXPECT_EQ(SpriteOf(lock), "Cells/Lock");
    EXPECT_EQ(adven->LevelNow.Tasks[0].Progress, 0) << "the collection is taken back";
    EXPECT_EQ(adven->LevelNow.Tasks[1].Progress, 0) << "the merge is taken back";
    EXPECT_EQ(adven->LevelNow.Move, 20) << "with its move";
    EXPECT_EQ(collector->MyObj, nullptr);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
}

}  // namespace
}  // namespace fourteen::testing_board
