// Arcade levels: choosing a level, goals by kind and target, moves, the win and loss flags, undo
// and continue, stars, and the boards of the other modes.
#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

using Goal = QV_Adven::TaskAD;

// Checks how an arcade level counts goals, moves and stars. Most tests set the current level by
// hand, then report merges and collections straight to the arcade script, so no board has to
// settle in between. A few go further: one lets the judge read the flags, one rebuilds boards in
// other modes, and the last plays a real tap through to the win. The script and the game manager
// share the level number, score and flags, so a test changes them after `Level`, which overwrites
// the number and flags.
class ArcadeGoals : public ItemsBoard {
  protected:
    // Borrowed from the game's statics once the base SetUp has made the objects; they go with the
    // engine in TearDown.
    QV_Adven* adven = nullptr;
    QV_TextGame* text = nullptr;

    void SetUp() override {
        ItemsBoard::SetUp();
        adven = QV_Player::Adven_script.get();
        text = QV_Player::TextGame_script.get();
        // The table comes before the arcade board, and tests index its levels directly. A failure
        // here keeps the test body from running.
        ASSERT_TRUE(adven->LoadTable());
        Build(GameMode::Arcade);
    }
    // The current level: these goals, `moves` left, arcade level 1.
    void Level(std::vector<Goal> goals, int moves = 30) {
        // Level 1, because level 0 never fails. Emptying the level and both flags lets a loop call
        // this again without progress left from its last case.
        gm->LevelNow = 1;
        adven->LevelNow = {};
        adven->LevelNow.Tasks = std::move(goals);
        adven->LevelNow.MaxMove = adven->LevelNow.Move = moves;
        adven->LevelNow.Stars = {{10}, {20}, {40}};
        adven->TaskFail = adven->TaskComplet = false;
    }
    // A merge that left a piece of `level` in a cell, as the board reports it.
    void Merged(int level) {
        // The piece is placed first because the script is handed only the cell and takes the level
        // from it.
        Cell(4, 4)->LoadNum(level, false);
        adven->MergeTarget(*Cell(4, 4));
    }
    // Same cell as a merge, but reported as a collection, which uses no move.
    void Collected(int level) {
        Cell(4, 4)->LoadNum(level, false);
        adven->SborTargetLvl(*Cell(4, 4));
    }
    bool Refreshed(const std::string& key) const {
        return std::find(text->updates.begin(), text->updates.end(), key) != text->updates.end();
    }
};

TEST_F(ArcadeGoals, ChoosingALevelBeyondTheTableTakesTheLastAndZeroResetsNothing) {
    // Entry 0 counts as a level, so the last index is the size less one: with 21 entries, asking
    // for 25 selects 20.
    const int last = static_cast<int>(adven->ADven.levels.size()) - 1;
    gm->Score = 70;
    adven->TaskFail = true;
    adven->TargetLevelNow(last + 5);
    EXPECT_EQ(gm->LevelNow, last);
    EXPECT_EQ(gm->Score, 0);
    EXPECT_FALSE(adven->TaskFail);
    EXPECT_EQ(adven->LevelNow.Move, adven->ADven.levels.back().MaxMove);

    gm->Score = 70;
    adven->TaskFail = adven->TaskComplet = true;
    adven->TargetLevelNow(0);
    EXPECT_EQ(gm->LevelNow, 0);
    EXPECT_EQ(gm->Score, 70) << "entry 0 is selected without a reset";
    EXPECT_TRUE(adven->TaskFail && adven->TaskComplet);
    EXPECT_TRUE(adven->LevelNow.Tasks.empty());
}

TEST_F(ArcadeGoals, GoalsAdvanceOnlyOnTheirKindAndTarget) {
    struct Case {
        const char* what;
        Goal goal;
        std::vector<int> merges, collections;
        int progress;
    };
    // Each goal asks for more than its case delivers, so none completes. In the first, merges 5,
    // 4, 6, 5 hold two 5s: progress 2 of 3, and 30 - 4 = 26 moves left. The collected 5 adds
    // nothing.
    const Case cases[] = {
        {"merges to 5", {TypeADven::Merge, Target_ADven::Lvl_5, 3}, {5, 4, 6, 5}, {5}, 2},
        {"any merge", {TypeADven::Merge, Target_ADven::All, 9}, {2, 7, 14}, {3}, 3},
        {"collected 4s", {TypeADven::Sbor, Target_ADven::Lvl_4, 5}, {4, 4}, {4, 3, 4}, 2},
        {"collect any level never advances", {TypeADven::Sbor, Target_ADven::All, 2}, {4}, {4, 5}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The second goal stays out of reach: even the merge to 14 in the "any merge" case brings
        // it only to 1 of 99.
        Level({k.goal, {TypeADven::Merge, Target_ADven::Lvl_14, 99}});
        for (int l : k.merges) Merged(l);
        for (int l : k.collections) Collected(l);
        EXPECT_EQ(adven->LevelNow.Tasks[0].Progress, k.progress);
        EXPECT_FALSE(adven->LevelNow.Tasks[0].Completed);
        EXPECT_EQ(adven->LevelNow.Move, 30 - static_cast<int>(k.merges.size())) << "collections cost no move";
    }
}

TEST_F(ArcadeGoals, ACompletedGoalStaysAtItsTargetAndUndoReopensIt) {
    Level({{TypeADven::Merge, Target_ADven::Lvl_5, 3}, {TypeADven::Merge, Target_ADven::Lvl_14, 1}});
    // Five merges against a target of 3: progress stops at 3, yet all five cost a move, 30 - 5 =
    // 25. The undo then gives progress 2 and move 26.
    for (int i = 0; i < 5; ++i) Merged(5);
    EXPECT_EQ(adven->LevelNow.Tasks[0].Progress, 3);
    EXPECT_TRUE(adven->LevelNow.Tasks[0].Completed);
    adven->MergeCancel(5);
    EXPECT_EQ(adven->LevelNow.Tasks[0].Progress, 2);
    EXPECT_FALSE(adven->LevelNow.Tasks[0].Completed);
    EXPECT_EQ(adven->LevelNow.Move, 26) << "the undone merge gives its move back";
}

TEST_F(ArcadeGoals, UndoAfterTheWinningMergeLeavesTheFlagsSet) {
    Level({{TypeADven::Merge, Target_ADven::Lvl_5, 1}});
    Merged(5);
    ASSERT_TRUE(adven->TaskComplet);
    // The goal reopens but the win flag stays, so after an undo the flag can't be read as "all
    // goals are met".
    adven->MergeCancel(5);
    EXPECT_FALSE(adven->LevelNow.Tasks[0].Completed);
    EXPECT_TRUE(adven->TaskComplet) << "undo changes neither flag";
}

TEST_F(ArcadeGoals, ALevelWithoutGoalsIsWonByItsFirstCountedEvent) {
    for (bool merge : {true, false}) {
        // With no goal left open, either kind of event decides the win. Setting up the empty level
        // does not.
        Level({});
        if (merge)
            Merged(3);
        else
            Collected(3);
        EXPECT_TRUE(adven->TaskComplet) << (merge ? "merge" : "collection");
    }
}

TEST_F(ArcadeGoals, TheLastMoveWinsOrFails) {
    struct Case {
        int made;
        bool complet;
    };
    // Two 5s are wanted in two moves. A second 5 meets the goal on the last move, so both flags
    // are set; a 6 leaves progress at 1 and only the fail flag.
    for (const Case k : {Case{5, true}, Case{6, false}}) {
        SCOPED_TRACE(k.made);
        Level({{TypeADven::Merge, Target_ADven::Lvl_5, 2}}, 2);
        Merged(5);
        Merged(k.made);
        EXPECT_EQ(adven->LevelNow.Move, 0);
        EXPECT_TRUE(adven->TaskFail) << "no move is left";
        EXPECT_EQ(adven->TaskComplet, k.complet);
        EXPECT_TRUE(Refreshed("Move") && Refreshed("LevelTask"));
        // The judge tests the win first.
        gm->Game_status = GameStatus::NewN;
        Step(2);
        EXPECT_EQ(gm->Game_status, k.complet ? GameStatus::Win : GameStatus::Gameover);
        // Routines started by the end of this level must not run on into the next case.
        gm->StopAllRoutines();
    }
}

TEST_F(ArcadeGoals, LevelZeroNeverFails) {
    Level({{TypeADven::Merge, Target_ADven::Lvl_14, 99}}, 1);
    // Has to follow `Level`, which sets level 1. Four merges then take the single move to 1 - 4 =
    // -3.
    gm->LevelNow = 0;
    for (int i = 0; i < 4; ++i) Merged(3);
    EXPECT_EQ(adven->LevelNow.Move, -3);
    EXPECT_FALSE(adven->TaskFail);
}

TEST_F(ArcadeGoals, ContinueAddsTwentyFiveMovesAndClearsOnlyTheFailFlag) {
    Level({{TypeADven::Merge, Target_ADven::Lvl_14, 99}}, 1);
    Merged(3);
    ASSERT_TRUE(adven->TaskFail);
    // Set by hand, to show that continuing leaves a win alone. The moves go from 0 to 25.
    adven->TaskComplet = true;
    adven->Continue();
    EXPECT_EQ(adven->LevelNow.Move, 25);
    EXPECT_FALSE(adven->TaskFail);
    EXPECT_TRUE(adven->TaskComplet);
}

TEST_F(ArcadeGoals, StarsFollowTheScoreAndTheTableNeverChanges) {
    adven->TargetLevelNow(1);
    // A copy taken before the merge, so a write that reached the table would show in the
    // comparison below.
    const QV_Adven::Level table = adven->ADven.levels[1];
    gm->Score = adven->LevelNow.Stars[1].Score;
    Merged(5);
    EXPECT_TRUE(adven->LevelNow.Stars[0].starm);
    EXPECT_TRUE(adven->LevelNow.Stars[1].starm);
    EXPECT_FALSE(adven->LevelNow.Stars[2].starm);
    EXPECT_EQ(adven->StarsWon(), 2);
    EXPECT_EQ(ToJson(adven->ADven.levels[1]), ToJson(table)) << "counting works on a copy";
    adven->Reset();
    EXPECT_EQ(gm->Score, 0);
    EXPECT_EQ(adven->LevelNow.Move, table.MaxMove);
    EXPECT_EQ(adven->StarsWon(), 0);
    for (const Goal& g : adven->LevelNow.Tasks) EXPECT_EQ(g.Progress, 0);
}

TEST_F(ArcadeGoals, InfinityAndRecordBoardsHaveNoSpecialCellsAfterAnArcadeLevel) {
    int special = 1;
    while (adven->ADven.levels[static_cast<std::size_t>(special)].Type_Tiles.empty()) ++special;
    for (GameMode mode : {GameMode::Infinity, GameMode::Record}) {
        adven->TargetLevelNow(special);
        Build(GameMode::Arcade);
        // Proves the arcade level still had special cells just before the next build, so plain
        // cells below come from the mode and not from an empty level.
        ASSERT_FALSE(adven->LevelNow.Type_Tiles.empty());
        Build(mode);
        for (const auto& t : grid->Tiles) EXPECT_EQ(t->MyType, Type_Tile::Standart) << t->gameObject().name;
    }
}

// Played through the board: a merge goal met by taps, the result stored at once, the count-out
// that only shows it, and a won level's heart given back once however the level is left.
class WonLevel : public ArcadeGoals, public ::testing::WithParamInterface<bool> {};

TEST_P(WonLevel, IsStoredWhenItsGoalsAreMetAndTheCountOutOnlyShowsIt) {
    const bool leaveDuringCountOut = GetParam();
    QV_Player::Player.Hearts = 3;
    Ready({}, GameMode::Arcade);
    // After `Ready`, whose own level has 999 moves and a goal that can't be met. The tap merges
    // the 9s at (1,1) and (2,1) into the 10 wanted, leaving 3 of 4 moves.
    Level({{TypeADven::Merge, Target_ADven::Lvl_10, 1}}, 4);
    QV_Player::Player.Hearts = 2;  // the heart this level cost
    gm->Hearts = 2;
    Tap(1, 1);
    for (int f = 0; f < 300 && gm->Game_status != GameStatus::Win; ++f) Step(1);
    ASSERT_EQ(gm->Game_status, GameStatus::Win);
    // Decided before the moves are counted out (this board has no store: the record as it is).
    ASSERT_GT(adven->LevelNow.Move, 0);
    ASSERT_EQ(QV_Player::Player.LevelsStars.size(), 1u);
    // Three moves at 100 points give 300, past the highest threshold of 40.
    EXPECT_EQ(QV_Player::Player.LevelsStars[0].Star, 3) << "the moves left already earned their points";
    EXPECT_EQ(QV_Player::Player.Hearts, 3);
    if (leaveDuringCountOut) {
        gm->BackIdslvl();
        // Time enough for a count-out still running to open the panel.
        for (int f = 0; f < 300; ++f) Step(1);
        EXPECT_FALSE(Logged("menu: open Win")) << "a level left has no Win panel";
    } else {
        for (int f = 0; f < 300 && !Logged("menu: open Win"); ++f) Step(1);
        EXPECT_EQ(adven->LevelNow.Move, 0);
        EXPECT_GE(gm->Score, 10 + 300) << "three moves left, 100 points each";
        gm->BackWin();
    }
    EXPECT_EQ(QV_Player::Player.Hearts, 3) << "the heart comes back once";
    EXPECT_EQ(gm->Hearts, 3);
    // Both ways out are checked: a second award on leaving would add a third entry.
    EXPECT_EQ(Ledger::Since(0, Cause::LevelWon).size(), 2u) << "one heart and one star result";
}

// False leaves from the Win panel, true during the count-out.
INSTANTIATE_TEST_SUITE_P(LeftFromThePanelOrDuringTheCountOut, WonLevel, ::testing::Bool());

}  // namespace
}  // namespace fourteen::testing_board
