// Game modes: the difficulty rule, the Infinity progression, the arcade win, hearts, continues
// and restarts.
#include <set>

#include "board_fixture.h"
#include "core/pref_keys.h"

namespace fourteen::testing_board {
namespace {

using D = Direction_Tile;

// In these cases levels 5 and 7 to 9 depend on the move counter. Level 5 goes by odd and even,
// level 7 turns Up, Right, Down, Left, and level 8 turns the other way. Negative counters must
// wrap too, although % keeps the sign in C++: -1 on level 7 counts as 3 and gives Left, and -6 on
// level 8 counts as 2 and gives Down.
TEST(DifficultyRule, SidesByLevelAndMoveCounter) {
    struct {
        int level, move;
        D side;
    } cases[] = {
        {1, 0, D::Up},    {2, 3, D::Down},   {3, 0, D::Right}, {4, 9, D::Left},  {6, 1, D::Right},
        {5, 0, D::Up},    {5, 1, D::Down},   {5, -1, D::Down}, {5, -2, D::Up},   {7, 0, D::Up},
        {7, 1, D::Right}, {7, 2, D::Down},   {7, 3, D::Left},  {7, -1, D::Left}, {8, 1, D::Left},
        {8, 3, D::Right}, {8, -1, D::Right}, {9, 2, D::Down},  {8, -6, D::Down},
    };
    for (auto& k : cases)
        EXPECT_EQ(QV_GameManager::DifficultySide(k.level, k.move), k.side) << k.level << " " << k.move;
}

// The level and the move counter stay the same, so only the random draw can change the side. The
// fixed seed makes the 200 draws the same on each run.
TEST(DifficultyRule, TopLevelDrawsEverySide) {
    Random::Seed(5);
    std::set<D> seen;
    for (int i = 0; i < 200; ++i) seen.insert(QV_GameManager::DifficultySide(10, 0));
    EXPECT_EQ(seen.size(), 4u);
}

class Modes : public BoardTest {
  protected:
    // One settled merge in Infinity mode from a quiet board with a pair at (2,2)-(2,3).
    void OneInfinityMove() {
        // The board is built in here, so a test sets its Player values before calling this helper.
        Build(GameMode::Infinity);
        Lay(NoMergeRows());
        Cell(2, 2)->LoadNum(12, false);
        Cell(2, 3)->LoadNum(12, false);
        Cell(6, 6)->LoadNum(13, false);  // a second pair keeps the board alive after the move
        Cell(6, 5)->LoadNum(13, false);
        SettleFrom(GameStatus::Save);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        // The tapped 12 takes its one equal neighbour, which is a single merge. That is why the
        // tests start LevelUp at 999.
        Tap(2, 2);
        RunUntilIdle();
    }
    void AllSides(D expected) {
        for (const auto& t : grid->Tiles) ASSERT_EQ(t->Mydir, expected) << t->gameObject().name;
    }
};

TEST_F(Modes, ThousandMergesRaiseTheLevelAndOpenIt) {
    // The test hangs its own bar on the menu and fills it halfway, so the 0 read at the end must
    // have been written by the level change.
    Obj bar = engine->world().CreateObject("Filled", menu->object(), true);
    menu->Filled = Ref<Image>(bar->AddComponent<Image>());
    menu->Filled->fillAmount = 0.5f;
    QV_Player::Player.LevelInfinity = 3;
    QV_Player::Player.LevelInfinityUnlock = 3;
    // One entry for each of the three open levels; opening level 4 has to append the fourth.
    QV_Player::Player.LevelHighScore = {{1, 0}, {2, 0}, {3, 0}};
    QV_Player::Player.LevelUp = 999;
    OneInfinityMove();
    EXPECT_EQ(QV_Player::Player.LevelInfinity, 4);
    EXPECT_EQ(gm->LevelNow, 4);
    EXPECT_EQ(QV_Player::Player.LevelUp, 0);
    EXPECT_FLOAT_EQ(menu->Filled->fillAmount, 0.f) << "the bar is empty again";
    EXPECT_EQ(QV_Player::Player.LevelInfinityUnlock, 4);
    ASSERT_EQ(QV_Player::Player.LevelHighScore.size(), 4u);
    EXPECT_EQ(QV_Player::Player.LevelHighScore.back().Level, 4);
    // Left is the side of level 4 in the difficulty rule, so the new level has already reached the
    // tiles within the same move.
    AllSides(D::Left);
}

TEST_F(Modes, TheTopLevelStaysJustBelowFull) {
    // Level 10 has no level after it, so the thousandth merge must neither raise the level nor
    // reset the counter: LevelUp is held at 999.
    QV_Player::Player.LevelInfinity = 10;
    QV_Player::Player.LevelInfinityUnlock = 10;
    QV_Player::Player.LevelUp = 999;
    OneInfinityMove();
    EXPECT_EQ(QV_Player::Player.LevelInfinity, 10);
    EXPECT_EQ(QV_Player::Player.LevelUp, 999);
}

TEST_F(Modes, RecordLevelFiveAlternatesAndSevenTurnsClockwise) {
    // The counter starts at 0 but the first expected side is the one for 1, because each settling
    // raises the counter before the side is taken. Level 7 thus sees 1, 2, 3 and 4: Right, Down,
    // Left and, wrapped round, Up.
    for (auto [level, expected] : {std::pair{5, std::vector<D>{D::Down, D::Up, D::Down}},
                                   {7, std::vector<D>{D::Right, D::Down, D::Left, D::Up}}}) {
        Build(GameMode::Record);
        gm->LevelNow = level;
        gm->move = 0;
        for (D side : expected) {
            Lay(NoMergeRows());
            // The pair of 13s gives each newly laid board a possible merge, so that the settling
            // does not end the game.
            Cell(6, 6)->LoadNum(13, false);
            Cell(6, 5)->LoadNum(13, false);
            SettleFrom(GameStatus::Save);
            AllSides(side);
        }
    }
}

TEST_F(Modes, ArcadeWinCountsOutTheMovesLeft) {
    Build(GameMode::Arcade);
    QV_Adven* adven = QV_Player::Adven_script.get();
    // Each move left is worth 100 points: 50 + 3 * 100 = 350. That passes the star scores 100 and
    // 200 but not 400, so two stars are stored. The score of 50 before the count would have earned
    // none.
    adven->LevelNow.Move = 3;
    adven->LevelNow.Stars = {{100, false}, {200, false}, {400, false}};
    adven->TaskComplet = true;
    gm->Score = 50;
    gm->LevelNow = 2;
    QV_Tasks* tasks = QV_Player::Task_script.get();
    QV_Player::Player.TaskQuest.QuestP.assign(3, Quest{});
    // The first task asks for one win with two stars, so it can be completed only if the stars are
    // counted after the moves are paid out.
    tasks->tasks[0] = QV_Tasks::Task({Target_Task::Star_2, 1}, Type_Task::Star, 0, false);
    gm->StartRoutine(gm->Win());
    // No frame has run since StartRoutine, so the status must change before the routine first
    // waits.
    EXPECT_EQ(gm->Game_status, GameStatus::Win);
    std::vector<int> scores;
    // The loop stops when the Win panel opens, or after 200 frames if it does not. It notes the
    // frame of each score change, which gives the spacing checked below.
    for (int f = 0; f < 200 && !Logged("menu: open Win"); ++f) {
        int before = gm->Score;
        Step(1);
        if (gm->Score != before) scores.push_back(f);
    }
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(gm->Score, 350);
    EXPECT_EQ(adven->LevelNow.Move, 0);
    // 0.1 s, then a frame: steps 7 frames apart at 60 frames per second.
    EXPECT_EQ(scores[1] - scores[0], 7);
    EXPECT_EQ(scores[2] - scores[1], 7);
    ASSERT_EQ(QV_Player::Player.LevelsStars.size(), 1u);
    EXPECT_EQ(QV_Player::Player.LevelsStars[0].Level, 2);
    EXPECT_EQ(QV_Player::Player.LevelsStars[0].Star, 2);
    EXPECT_TRUE(QV_Player::Player.TaskQuest.QuestP[0].Completed)
        << "the two-star win is counted and committed";
    EXPECT_EQ(QV_Player::Player.TaskQuest.ProgresQuest, 1);
}

TEST_F(Modes, HeartsAreCappedAndBoughtForFiveCoins) {
    QV_Player::Player.Hearts = 4;
    // 4 + 3 is cut to 5, and the game manager, the saved player and the menu must agree on the
    // number.
    gm->HeartPlus(3);
    EXPECT_EQ(gm->Hearts, 5);
    EXPECT_EQ(QV_Player::Player.Hearts, 5);
    EXPECT_EQ(menu->shownHearts, 5);

    QV_Player::Player.Coin = 4;
    gm->BuyHeart();
    EXPECT_EQ(QV_Player::Player.Coin, 4) << "too few coins: only the shop opens";
    EXPECT_TRUE(Logged("menu: open Shop"));

    QV_Player::Player.Coin = 5;
    gm->BuyHeart();
    EXPECT_EQ(QV_Player::Player.Coin, 0) << "the coins are spent";
    EXPECT_EQ(gm->Hearts, 5) << "but a sixth heart is not kept";
}

TEST_F(Modes, ContinueRaisesTheWeakestPiecesToAMergeableLevel) {
    Build();
    // Two 2s and four 3s among high pieces that never meet them.
    std::vector<std::vector<int>> rows(7, std::vector<int>(7));
    // The big pieces run from 8 to 12. A step sideways changes the remainder by 1 and a step up or
    // down by 2, so no two equal ones touch.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) rows[r][c] = 8 + (c + 2 * r) % 5;
    // Index 6 is the bottom row, so rows[6][0] is Level(1, 1) and rows[4][0] is Level(1, 3). None
    // of the six low pieces touches another.
    rows[6][0] = 2, rows[6][2] = 2;
    rows[6][4] = 3, rows[6][6] = 3, rows[4][0] = 3, rows[4][6] = 3;
    Lay(rows);
    grid->ContinueNoMove();
    std::vector<int> raised = {Level(1, 1), Level(3, 1), Level(5, 1), Level(7, 1), Level(1, 3), Level(7, 3)};
    int t = raised[0];
    for (int l : raised) EXPECT_EQ(l, t);
    EXPECT_GE(t, 4);
    // As the raised pieces do not touch each other, a merge needs an equal big neighbour. For (1,
    // 1) that would be the 11 to its right or the 8 above it. One mergeable piece among the six is
    // enough.
    bool canMerge = false;
    for (auto [c, r] : {std::pair{1, 1}, {3, 1}, {5, 1}, {7, 1}, {1, 3}, {7, 3}})
        canMerge |= Cell(c, r)->MyMerge;
    EXPECT_TRUE(canMerge);
}

TEST_F(Modes, ContinueLeavesABoardOfFourteensAlone) {
    Build();
    // A 14 does not merge, so there is no level to raise these pieces to; the call has to return
    // and change nothing.
    std::vector<std::vector<int>> rows(7, std::vector<int>(7, 14));
    Lay(rows);
    grid->ContinueNoMove();
    EXPECT_EQ(Level(4, 4), 14);
}

TEST_F(Modes, InfinityRestartAtLevelSix) {
    QV_Player::Player.LevelInfinity = 6;
    QV_Player::Player.LevelInfinityUnlock = 6;
    QV_Player::Player.LevelUp = 321;
    QV_Player::Player.Score = 900;
    Build(GameMode::Infinity);
    gm->Score = 900;
    gm->Restarted();
    // Gives the routines started by the restart time to finish before the stored values are read.
    Step(40);
    EXPECT_EQ(QV_Player::Player.LevelInfinity, 1);
    EXPECT_EQ(QV_Player::Player.LevelUp, 0);
    EXPECT_EQ(gm->Score, 0);
    EXPECT_EQ(QV_Player::Player.Score, 0);
    // Only the current level falls back to 1; the levels already opened stay open.
    EXPECT_EQ(QV_Player::Player.LevelInfinityUnlock, 6);
    // The stored board and the board on screen differ here: the snapshot keeps 49 entries of level
    // 0, while the tiles already hold new pieces. Only the bottom row of those is checked.
    auto snap = FromJson<CreatSave>(engine->prefs().GetString(PrefKeys::SaveGrid));
    ASSERT_TRUE(snap.ok());
    ASSERT_EQ(snap.value().listTileSave.size(), 49u);
    for (const TileSave& e : snap.value().listTileSave) EXPECT_EQ(e.Lvl, 0) << "the stored board is emptied";
    EXPECT_EQ(grid->Tiles.size(), 49u);
    for (int c = 1; c <= 7; ++c) EXPECT_TRUE(Level(c, 1) == 1 || Level(c, 1) == 2) << "a new random board";
}

}  // namespace
}  // namespace fourteen::testing_board
