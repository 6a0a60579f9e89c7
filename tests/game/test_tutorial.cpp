// The tutorial scene: the title and the way to the game, the lessons' reactions, the 3 × 3 board's
// differences from the game's board, and the whole tutorial played through the pointer.
#include "tutorial/tutorial_names.h"
#include "tutorial_fixture.h"
#include "ui/board_keys.h"
#include "ui/keys_overlay.h"
#include "ui/ui_action.h"

namespace fourteen::testing_tutorial {
namespace {

// Returns null while no tutorial object exists, so it can be asked before the scene is up and
// after it has gone.
AudioSource* Music() {
    QV_Tutorial* t = QV_Tutorial::tutorial_script.get();
    return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}

TEST_F(TutorialTest, ReturningPlayerGoesToTheGameOneSecondAfterTheSignInAttempt) {
    prefs().SetInt(PrefKeys::Tutorial, 1);
    Load();
    QV_GoogleServices* online = QV_Player::GoogleServices_script.get();
    ASSERT_NE(online, nullptr);
    // The title waits for both the logo and the sign-in attempt; the game comes a second later.
    int ready = -1, frame = 0;
    while (engine->ActiveSceneName() != "Game" && frame < 600) {
        if (ready < 0 && menu() && menu()->LogoDone() && online->entered) ready = frame;
        EXPECT_FALSE(FindShown(*engine, "Open=Tutorial") || FindShown(*engine, "Open=Game"))
            << "no title buttons for a returning player, not even drawn";
        Step(1);
        ++frame;
    }
    ASSERT_EQ(engine->ActiveSceneName(), "Game");
    ASSERT_GE(ready, 0);
    EXPECT_NEAR(frame - ready, 60, 3) << "scene 1 one second after the attempt ended";
    EXPECT_EQ(QV_Player::GoogleServices_script.get(), online) << "the online service is carried over";
}

// A tap during the logo skips to its fade; a tap on a returning player's title goes on to the game
// without the second's wait (once the sign-in attempt has ended).
TEST_F(TutorialTest, ATapCutsTheLogoAndTheReturningPlayersWaitShort) {
    prefs().SetInt(PrefKeys::Tutorial, 1);
    Load();
    QV_GoogleServices* online = QV_Player::GoogleServices_script.get();
    ASSERT_TRUE(online && menu());
    // A tap as the device delivers it, anywhere on the window.
    auto tap = [&] {
        engine->input().QueuePointer(RawPointer::Kind::Press, {300, 900});
        Step(1);
        engine->input().QueuePointer(RawPointer::Kind::Release, {300, 900});
        Step(1);
    };
    Step(6);
    ASSERT_FALSE(menu()->LogoDone());
    tap();
    int frames = 0;
    for (; frames < 120 && !menu()->LogoDone(); ++frames) Step(1);
    EXPECT_LT(frames, 40) << "the fade alone is left, half a second";
    for (int f = 0; f < 120 && !online->entered; ++f) Step(1);
    ASSERT_TRUE(online->entered);
    ASSERT_EQ(engine->ActiveSceneName(), "Tutorial");
    tap();
    EXPECT_EQ(engine->ActiveSceneName(), "Game");
}

TEST_F(TutorialTest, FirstStartShowsTheTitleButtonsAndRaisesTheMusicSlowly) {
    Load();
    AudioSource* music = Music();
    ASSERT_NE(music, nullptr);
    // Nothing can be said about the frame in which the music starts, so the test waits for the
    // first audible volume and follows it from there.
    ASSERT_TRUE(Until([&] { return music->volume > 0; }));
    float last = music->volume;
    EXPECT_LE(last, 0.0005f + 1e-6f) << "the music starts quietly";
    // The volume grows by 0.0005 a frame up to 0.01, which is 20 steps. Thirty frames therefore
    // cover the whole rise and some frames at the limit.
    for (int f = 0; f < 30; ++f) {
        Step(1);
        const float expected = std::min(0.01f, last + 0.0005f);
        ASSERT_NEAR(music->volume, expected, 1e-6f) << "frame " << f;
        last = music->volume;
    }
    EXPECT_FLOAT_EQ(music->volume, 0.01f) << "and stays at 0.01";
    ASSERT_TRUE(Until([&] { return static_cast<bool>(ReadyButton(*engine, "Open=Tutorial")); }));
    EXPECT_TRUE(ReadyButton(*engine, "Open=Game"));
    EXPECT_FALSE(Shown("LoadText")) << "the waiting text goes once the attempt has ended";
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Tutorial)) << "the tutorial scene never writes the key";
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Player)) << "nor the player record";
}

// The pointer hint points at the button that can be pressed: on the title at the lesson's button,
// on a lesson card at its button, left of it on its row.
TEST_F(TutorialTest, ThePointerHintStandsLeftOfTheButtonItPointsAt) {
    auto expectBeside = [&](const std::string& button) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Until([&] { return static_cast<bool>(ReadyButton(*engine, button)); }));
        Step(40);  // the hint has grown in
        Obj hint = FindShown(*engine, std::string(TutorialNames::PointerHint));
        Obj target = FindShown(*engine, button);
        ASSERT_TRUE(hint && target);
        engine->EnsureLayout();
        const Rect h = hint->Rect().canvasRect, b = target->Rect().canvasRect;
        EXPECT_LE(h.x1, b.x0 + 1) << "left of the button";
        EXPECT_GT(h.x1, b.x0 - b.Width() / 4) << "close beside it";
        const float mid = (h.y0 + h.y1) / 2;
        EXPECT_TRUE(mid > b.y0 && mid < b.y1) << "on its row";
    };
    Load();
    expectBeside("Open=Tutorial");
    ASSERT_TRUE(TapWhenReady(*engine, "Open=Tutorial"));
    expectBeside("Close=");
}

// The lesson's board plays from the keyboard as the game's does: the arrows move the cursor, Space
// held and let go merges the piece under it.
TEST_F(TutorialTest, TheLessonsBoardAndItemsPlayFromTheKeyboard) {
    auto* keys = AddDesktopControls()->GetComponent<BoardKeys>();
    ToFirstLesson();
    Lay({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}});
    auto key = [&](const char* k) {
        engine->input().QueueKey(k);
        Step(1);
        engine->input().QueueKeyUp(k);
        Step(1);
    };
    key("Left");  // the first key shows the cursor
    ASSERT_TRUE(keys->Shown());
    while (keys->column > 1) key("Left");
    while (keys->row > 1) key("Down");
    key("Space");
    EXPECT_TRUE(UntilShown("Tutor2")) << "the merge under the cursor led on";
}

TEST_F(TutorialTest, FirstSettlingChangesNoLessonAndTheFirstMergeLeadsOn) {
    ToFirstLesson();
    EXPECT_TRUE(Shown("Tutor1")) << "the board's first settling leaves the first lesson";
    EXPECT_FALSE(Shown("Tutor2"));
    // The top row comes first, so the pair of 1s lies at the bottom left, where Merge(1, 1) finds
    // it.
    Lay({{1, 2, 3}, {4, 5, 6}, {1, 1, 7}});
    Merge(1, 1);
    EXPECT_EQ(status(), GameStatus::Pausa) << "the board waits while the next lesson comes";
    EXPECT_TRUE(UntilShown("Tutor2"));
    EXPECT_FALSE(Shown("Tutor1"));
}

TEST_F(TutorialTest, MergesBeforeTheComboLessonCountNoComboAndNoScore) {
    ToFirstLesson();
    Lay({{5, 6, 7}, {3, 2, 8}, {2, 2, 9}});
    Merge(1, 1);  // the piece at (1, 1) rises to 3 beside a 3 above it
    ASSERT_TRUE(UntilShown("Tutor2"));
    ASSERT_TRUE(UntilPlay());
    // The second board repeats the result of the first merge, a 3 at (1, 1), and gives it partners
    // at once. Such a streak is what the later lessons count as a combo.
    Lay({{5, 6, 7}, {3, 4, 8}, {3, 3, 9}});
    Merge(1, 1);
    EXPECT_EQ(grid()->combo, 0);
    EXPECT_FALSE(QV_TutorialTile::ComboTile) << "no combo piece is kept";
    EXPECT_EQ(manager()->Score, 0);
    EXPECT_FALSE(menu()->ActiveCombo);
}

TEST_F(TutorialTest, APressOnTheLevelNumberLessonOnlyPauses) {
    ToFirstLesson();
    // The 7s of the right column keep a merge on the board after every move.
    for (const char* next : {"Tutor2", "Tutor3", "Tutor4"}) {
        Lay({{5, 6, 7}, {3, 4, 7}, {1, 1, 9}});
        Merge(1, 1);
        ASSERT_TRUE(UntilShown(next));
        ASSERT_TRUE(UntilPlay());
    }
    Lay({{5, 6, 7}, {3, 4, 7}, {1, 1, 9}});
    QV_TutorialTile* cell = Cell(1, 1);
    // Makes sure the pressed cell could merge. Without this the missing preview and merge would
    // prove nothing.
    ASSERT_TRUE(cell->MyMerge);
    Press(1, 1);
    Step(10);
    EXPECT_EQ(status(), GameStatus::Pausa);
    EXPECT_FALSE(QV_Tile::Anim) << "no preview";
    // The resting size of a piece, so the press has not begun to enlarge it.
    EXPECT_EQ(cell->MyObj->gameObject().localScale, (Vec3{0.9f, 0.9f, 1}));
    EXPECT_EQ(Level(1, 1), 1);
    Release(1, 1);
    Step(1);
    EXPECT_EQ(Level(1, 1), 1) << "and no merge";
}

struct PreviewCase {
    int column;
    Vec3 offset;
};

class TutorialPreview : public TutorialTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(TutorialPreview, PressedPieceGrowsTo17AndStaysOnTheBoard) {
    ToFirstLesson();
    const int c = GetParam().column;
    // The filler levels all differ, so the two 2s put in below are the only pair. For column 1 the
    // board becomes 5 6 7, 2 9 10, 2 12 13, and the pressed piece has a single partner, right
    // above it.
    std::vector<std::vector<int>> rows{{5, 6, 7}, {8, 9, 10}, {11, 12, 13}};
    // Columns count from 1 and vector indexes from 0.
    rows[1][static_cast<std::size_t>(c - 1)] = 2;
    rows[2][static_cast<std::size_t>(c - 1)] = 2;
    Lay(rows);
    Press(c, 1);
    Step(30);
    Obj piece = Cell(c, 1)->MyObj->object();
    EXPECT_EQ(piece->localScale, (Vec3{1.7f, 1.7f, 1}));
    EXPECT_EQ(piece->localPosition, GetParam().offset);
    EXPECT_EQ(Level(c, 1), 3) << "the press shows the level it will reach";
    EXPECT_EQ(Cell(c, 2)->MyObj->PlayerStatus(), QV_Obj::Status::Smile)
        << "the leaning neighbour keeps its face";
}

INSTANTIATE_TEST_SUITE_P(Columns, TutorialPreview,
                         ::testing::Values(PreviewCase{1, {-0.1f, 0.1f, 0}}, PreviewCase{2, {0, 0.1f, 0}},
                                           PreviewCase{3, {0.1f, 0.1f, 0}}),
                         [](const auto& i) { return "Column" + std::to_string(i.param.column); });

// Straight to the final free game, as the lessons leave it.
class TutorialEnd : public TutorialTest {
  protected:
    // Jumps from the first lesson to the free game by running the menu's own screen change, which
    // skips the lessons between. A failed assertion in here ends this helper and not the test that
    // called it.
    void ToEnd() {
        ToFirstLesson();
        menu()->StartRoutine(menu()->Men("Tutor1", "End", 0));
        ASSERT_TRUE(UntilShown("End"));
        ASSERT_EQ(status(), GameStatus::Play);
    }
};

struct LostBoardCase {
    int score;
    bool closes;
};

class TutorialLostBoard : public TutorialEnd, public ::testing::WithParamInterface<LostBoardCase> {};

TEST_P(TutorialLostBoard, OnTheFinalGameClosesOnlyAtAHundred) {
    ToEnd();
    // The score has to be in place before the board is found lost, because it decides whether the
    // tutorial closes.
    manager()->Score = GetParam().score;
    // A chequered board of 1s and 2s: no piece has an equal neighbour, so the merge search started
    // by the next line ends in Gameover.
    Lay({{1, 2, 1}, {2, 1, 2}, {1, 2, 1}});
    QV_Tutorial::Game_status = GameStatus::proverkamerge;
    ASSERT_TRUE(Until([&] { return status() == GameStatus::Gameover; }));
    // Leaves time for the closing to happen. In the case of 80 points the same wait shows that it
    // does not.
    Step(150);
    EXPECT_EQ(Shown("Start"), GetParam().closes);
    EXPECT_EQ(Shown("End"), !GetParam().closes);
    // Below a hundred the player has to be able to save the board with an item, so the buttons
    // must still answer.
    if (!GetParam().closes) {
        EXPECT_TRUE(ReadyButton(*engine, "UseCancel")) << "the items stay usable on a lost board";
        EXPECT_FALSE(Shown("Items"));
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, TutorialLostBoard,
                         ::testing::Values(LostBoardCase{80, false}, LostBoardCase{99, false},
                                           LostBoardCase{100, true}, LostBoardCase{120, true}),
                         [](const auto& i) { return "Score" + std::to_string(i.param.score); });

class TutorialLastMerge : public TutorialEnd, public ::testing::WithParamInterface<LostBoardCase> {};

// The score is the one before a merge worth 9.
TEST_P(TutorialLastMerge, AMergeThatReachesAHundredEndsTheFreeGame) {
    ToEnd();
    manager()->Score = GetParam().score;
    Lay({{5, 6, 7}, {3, 8, 4}, {9, 8, 9}});
    Merge(2, 1);
    ASSERT_EQ(manager()->Score, GetParam().score + 9);
    Step(150);
    EXPECT_EQ(Shown("Start"), GetParam().closes);
    EXPECT_EQ(Shown("End"), !GetParam().closes);
    if (!GetParam().closes) {
        EXPECT_EQ(status(), GameStatus::Play);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, TutorialLastMerge,
                         ::testing::Values(LostBoardCase{90, false}, LostBoardCase{91, true}),
                         [](const auto& i) { return "Score" + std::to_string(i.param.score); });

TEST_F(TutorialEnd, MergesScoreLevelTimesComboAndUndoTakesItBack) {
    ToEnd();
    Lay({{5, 6, 7}, {3, 8, 4}, {9, 8, 9}});
    Merge(2, 1);  // 8 + the 8 above: 9 on the bottom row, between two 9s
    ASSERT_TRUE(UntilPlay());
    EXPECT_EQ(manager()->Score, 9);
    EXPECT_EQ(grid()->combo, 1);
    // The score is 9 here, level 9 times combo 1. The next merge adds 11 times 2, which makes 31,
    // and the undo has to bring it back to exactly 9.
    const int before = manager()->Score;
    Merge(2, 1);  // the same piece again: 9 with both 9s beside it becomes 11, combo 2
    ASSERT_TRUE(UntilPlay());
    ASSERT_EQ(grid()->combo, 2);
    EXPECT_EQ(manager()->Score, before + 11 * 2);
    EXPECT_TRUE(menu()->ActiveCombo);
    EXPECT_EQ(menu()->ComboText->text, "2x Combo");
    QV_Tutorial* t = manager();
    t->Cancellation();
    ASSERT_TRUE(UntilPlay());
    EXPECT_EQ(t->Score, before) << "the undo takes back level x combo";
    EXPECT_EQ(Level(2, 1), 9);
    EXPECT_EQ(grid()->combo, 1) << "the combo goes back once";
}

// The numbers' button and the items pressed while a move's pieces still fall do nothing: the move
// settles, and the next one too (the numbers' pause once cut the fall short and hung every later
// move). The press comes through the button's action, as a tap or its key brings it.
TEST_F(TutorialEnd, AButtonPressedWhileAMoveSettlesLeavesItToEnd) {
    for (const char* button :
         {"TutorialNumbers", "TutorialUndo", "TutorialDelete", "TutorialSwap", "TutorialLevelUp"}) {
        SCOPED_TRACE(button);
        TearDown();
        SetUp();
        [&] {
            ToEnd();
            Lay({{1, 6, 7}, {3, 8, 4}, {9, 8, 9}});  // a level-1 piece for the level-up
            TapCell(2, 1);                           // 8 with the 8 above: the column above falls
            ASSERT_TRUE(Until([&] { return status() == GameStatus::Drop; }));
            const int level = Level(1, 3);
            UiAction::Run(button);
            ASSERT_TRUE(UntilPlay()) << "the move settled";
            EXPECT_EQ(Level(1, 3), level) << "the press changed nothing";
            EXPECT_FALSE(menu()->BlackAlpha() > 0) << "no item waits for an aim";
            ASSERT_EQ(Level(2, 1), 9);
            Merge(2, 1);  // the 9 between two 9s
            EXPECT_TRUE(UntilPlay()) << "the next move settles too";
            EXPECT_EQ(Level(2, 1), 11);
        }();
    }
}

struct LevelUpCase {
    std::vector<std::vector<int>> board;
    int raisedTo;  // 0: the pieces stay
};

class TutorialLevelUp : public TutorialTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(TutorialLevelUp, LevelOnePiecesRiseToTheLowestPartner) {
    ToFirstLesson();
    Lay(GetParam().board);
    // The cells are collected before the item is used, because afterwards their pieces no longer
    // have level 1 and could not be found this way.
    std::vector<QV_Tile*> ones;
    for (const auto& t : grid()->Tiles)
        if (t->MyObj->Lvl() == 1) ones.push_back(t.get());
    manager()->UPNum();
    ASSERT_TRUE(UntilPlay());
    // With 0 in the case the pieces are expected to stay at 1. In the first board the 1s lie
    // beside 3s and a 7, and the lower level, 3, is the goal. In the second there is nothing but
    // 1s, so no other level to rise to.
    for (QV_Tile* t : ones) EXPECT_EQ(t->MyObj->Lvl(), GetParam().raisedTo ? GetParam().raisedTo : 1);
}

INSTANTIATE_TEST_SUITE_P(Boards, TutorialLevelUp,
                         ::testing::Values(LevelUpCase{{{1, 3, 5}, {1, 3, 6}, {7, 8, 9}}, 3},
                                           LevelUpCase{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0}),
                         [](const auto& i) {
                             return i.param.raisedTo ? "RaisedTo" + std::to_string(i.param.raisedTo)
                                                     : std::string("NoPartnerUpTo14");
                         });

TEST_F(TutorialTest, SwapLessonWithoutLevelOnePiecesGoesOnToTheFinalGame) {
    ToFirstLesson();
    // No piece of level 1 anywhere, so the lesson after the swap, which raises such pieces, would
    // have nothing to work on.
    Lay({{2, 3, 4}, {5, 6, 7}, {8, 9, 2}});
    // The item lessons are entered from a board at rest, so the status and the bottom bar are set
    // by hand before the menu changes the screen.
    QV_Tutorial::Game_status = GameStatus::Gameover;
    menu()->Bottom->SetActive(true);  // as the item lessons left it
    menu()->StartRoutine(menu()->Men("Tutor1", "Continue3", 0));
    ASSERT_TRUE(UntilShown("Continue3"));
    ASSERT_TRUE(TapWhenReady(*engine, "UseSwap"));
    Step(60);  // the overlay darkens
    // The swap takes two taps, one for each piece. Neither piece is a 1, so the board still has
    // none afterwards.
    TapCell(1, 1);
    TapCell(3, 3);
    ASSERT_TRUE(UntilShown("End")) << "the lessons go on instead of stalling";
    EXPECT_FALSE(Shown("Continue4"));
    EXPECT_EQ(status(), GameStatus::Play);
}

// An item pressed on the "Items" screen, before its lesson, does nothing: the lessons go on.
TEST_F(TutorialTest, AnItemBeforeItsLessonDoesNothing) {
    ToFirstLesson();
    Lay({{5, 6, 7}, {3, 8, 7}, {1, 1, 9}});
    Merge(1, 1);
    ASSERT_TRUE(UntilShown("Tutor2"));
    ASSERT_TRUE(UntilPlay());
    Lay({{1, 2, 1}, {2, 1, 2}, {1, 2, 1}});
    QV_Tutorial::Game_status = GameStatus::proverkamerge;
    ASSERT_TRUE(UntilShown("Items"));
    Step(90);
    const GameStatus before = status();
    for (const char* item : {"TutorialDelete", "TutorialSwap", "TutorialUndo", "TutorialLevelUp"})
        UiAction::Run(item);
    Step(2);
    EXPECT_EQ(status(), before) << "no item waits for an aim";
    ASSERT_NO_FATAL_FAILURE(ItemLessons());
    ASSERT_TRUE(UntilShown("Tutor2")) << "the lessons go on";
}

TEST_F(TutorialTest, ABoardLostAgainAfterTheItemLessonsOffersTheItemsOnce) {
    const std::vector<std::vector<int>> lost{{1, 2, 1}, {2, 1, 2}, {1, 2, 1}};
    ToFirstLesson();
    Lay({{5, 6, 7}, {3, 8, 7}, {1, 1, 9}});
    Merge(1, 1);  // a move for the undo lesson to take back
    ASSERT_TRUE(UntilShown("Tutor2"));
    ASSERT_TRUE(UntilPlay());
    Lay(lost);
    QV_Tutorial::Game_status = GameStatus::proverkamerge;
    ASSERT_TRUE(UntilShown("Items")) << "a lost lesson board begins the item lessons";
    ASSERT_NO_FATAL_FAILURE(ItemLessons());
    ASSERT_TRUE(UntilShown("Tutor2")) << "back to the lesson the board was lost on";
    ASSERT_TRUE(UntilPlay());

    Lay(lost);
    QV_Tutorial::Game_status = GameStatus::proverkamerge;
    ASSERT_TRUE(UntilShown("Continue5")) << "the items are offered instead of the lessons again";
    EXPECT_FALSE(Shown("Items"));
    ASSERT_TRUE(TapWhenReady(*engine, "UseDel"));
    Step(40);
    TapCell(2, 2);
    EXPECT_TRUE(UntilShown("Tutor2")) << "an item used leads back to the lesson";
}

// The whole tutorial through the pointer, from the logo to the game scene. Where a lesson needs a
// particular board (a combo, points) the test lays the pieces; every step is a tap.
TEST_F(TutorialTest, WholeTutorialFromTheLogoToTheGame) {
    // Each board keeps a pair out of the move's way, so no lesson board is lost.
    const std::vector<std::vector<int>> pair{{5, 6, 7}, {3, 8, 7}, {1, 1, 9}};
    ToFirstLesson();
    for (const char* next : {"Tutor2", "Tutor3", "Tutor4"}) {
        Lay(pair);
        Merge(1, 1);
        ASSERT_TRUE(UntilShown(next)) << next;
        ASSERT_TRUE(UntilPlay());
    }
    // The level numbers: a press only pauses; the button shows the numbers and leads on.
    Lay(pair);
    Press(1, 1);
    Step(2);
    Release(1, 1);
    ASSERT_EQ(status(), GameStatus::Pausa);
    ASSERT_TRUE(TapWhenReady(*engine, "N"));
    EXPECT_EQ(Cell(1, 1)->MyObj->PlayerStatus(), QV_Obj::Status::LvNum);
    ASSERT_TRUE(UntilShown("Tutor5"));
    ASSERT_TRUE(UntilPlay());
    Lay(pair);
    Merge(1, 1);
    ASSERT_EQ(status(), GameStatus::Pausa) << "the board waits for the button";
    ASSERT_TRUE(TapWhenReady(*engine, "N"));
    ASSERT_TRUE(UntilShown("Tutor6"));
    ASSERT_TRUE(UntilPlay());
    // Combos: the same piece three times in a row.
    Lay({{5, 6, 6}, {3, 8, 4}, {9, 8, 9}});
    Merge(2, 1);
    ASSERT_TRUE(UntilPlay());
    Merge(2, 1);
    ASSERT_TRUE(UntilShown("Tutor7"));
    ASSERT_TRUE(UntilPlay());
    Lay({{5, 6, 7}, {3, 11, 4}, {2, 11, 1}});
    Merge(2, 1);
    EXPECT_TRUE(menu()->end);
    ASSERT_TRUE(UntilShown("Items")) << "the combo lesson is passed";
    ASSERT_NO_FATAL_FAILURE(ItemLessons());
    ASSERT_TRUE(UntilShown("End"));
    ASSERT_TRUE(UntilPlay());
    // The free game to 100 points.
    for (int k = 0; k < 12 && manager()->Score < 100; ++k) {
        Lay({{7, 6, 5}, {7, 13, 4}, {12, 13, 12}});
        Merge(2, 1);
        ASSERT_TRUE(Until([&] { return status() == GameStatus::Play || manager()->Score >= 100; }));
    }
    ASSERT_GE(manager()->Score, 100);
    ASSERT_TRUE(UntilShown("Start"));
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Tutorial)) << "the tutorial scene never writes the key";
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Player));
    ASSERT_TRUE(TapWhenReady(*engine, "Open=Game"));
    ASSERT_TRUE(Until([&] { return engine->ActiveSceneName() == "Game"; }, 120));
    ASSERT_TRUE(Until([&] { return prefs().GetInt(PrefKeys::Tutorial) == 1; }, 300))
        << "the game scene's first board ends the first start";
}

}  // namespace
}  // namespace fourteen::testing_tutorial
