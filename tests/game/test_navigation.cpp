// The navigation of the main scene, frame by frame through the pointer: the gate, the continue
// offers, the advert between games, the shop and booster closes, the first start, the window
// animations, and a walk through every screen.
#include "menu_fixture.h"

namespace fourteen::testing_menu {
namespace {
namespace N = UiNames;

// Plays the main scene through taps, keys and counted frames, and checks which screen, panel, game
// status and counters come out. The Navigation tests load the scene, walk to the place they need
// and then let frames pass, because panels, fades and screen changes run over time and a check
// made too early sees the state before. Step counts are tight where an animation's length is
// itself under test and roomy where only the outcome matters. Menu, game manager and the static
// player record are shared state, so tests that try several cases rebuild the fixture between
// them.
Vec2 AnchorMin(Obj o) { return o->Rect().anchorMin; }
Vec2 AnchorMax(Obj o) { return o->Rect().anchorMax; }

class Navigation : public MenuTest {
  protected:
    // The window is the part of a panel that moves: its anchors are what the opening and closing
    // animations change.
    Obj Window(const char* panel) { return PanelWindow(menu->FindPanel(panel)); }
    float BlackAlpha() { return menu->Black->GetComponent<Image>()->color.a; }

    // The menu's way onto the board, and the board's screen shown.
    void ToInfinityBoard() {
        // The qualified name calls the fixture's version; without it this method would call
        // itself. A failed ASSERT here leaves only this helper, so the calling test still runs on.
        MenuTest::ToInfinityBoard();
        ASSERT_EQ(Screen(), "Game");
    }

    // The board has no merge left: the game manager opens the continue panel a frame later.
    void Lose() {
        // Starts the end-of-moves routine directly instead of playing a board to its end. Fifteen
        // frames cover the one-frame delay and the ten frames in which a window opens.
        gm->StartRoutine(gm->Chance());
        Step(15);
    }
};

TEST_F(Navigation, ASecondOpenWhileOneRunsIsIgnored) {
    Load();
    ToMainMenu();
    Tap("Open=Setting");
    // Called on the menu directly, past the buttons, so it is the menu's own lock that has to
    // refuse both calls and not a button that takes no taps.
    menu->Open("Setting");
    menu->Open("Tasks");
    Step(10);
    EXPECT_EQ(Count("menu: open Setting"), 1);
    EXPECT_EQ(Count("menu: open Tasks"), 0);
    EXPECT_FALSE(menu->PanelShown("Tasks"));
    ASSERT_TRUE(menu->PanelShown("Setting"));
    // For 1080 x 1920 the square takes the full width and 1080 / 1920 = 0.5625 of the height, so
    // the anchors run from 0.21875 to 0.78125 vertically.
    auto [amin, amax] = QV_MenuInGame::comparison({1080, 1920});
    EXPECT_EQ(AnchorMin(Window("Setting")), amin);
    EXPECT_EQ(AnchorMax(Window("Setting")), amax);
    EXPECT_TRUE(ContentPanel(menu->FindPanel("Setting"))->ActiveSelf())
        << "the body shows once the window is open";
}

TEST_F(Navigation, AWindowGrowsOutOfItsButtonInTenFramesAndShrinksBackIntoIt) {
    Load();
    ToMainMenu();
    Obj home = menu->FindBttn("Open=Setting");
    // Read before the window opens: these anchors are where the closing window must end up.
    const Vec2 homeMin = AnchorMin(home), homeMax = AnchorMax(home);
    // Opened by a direct call, because a tap uses up frames of its own and the count of nine and
    // ten would no longer start at the opening.
    menu->Open("Setting");
    Step(9);
    EXPECT_FALSE(ContentPanel(menu->FindPanel("Setting"))->ActiveSelf()) << "still moving after 9 frames";
    Step(1);
    EXPECT_TRUE(ContentPanel(menu->FindPanel("Setting"))->ActiveSelf());
    EXPECT_FALSE(home->ActiveSelf()) << "the home button hides while its window is open";
    Tap("Close=Setting");
    // The tap before this has already let frames pass, so nine more are enough to finish the
    // ten-frame way back.
    Step(9);
    EXPECT_EQ(AnchorMin(Window("Setting")), homeMin);
    EXPECT_EQ(AnchorMax(Window("Setting")), homeMax);
    EXPECT_FALSE(Window("Setting")->ActiveSelf());
    EXPECT_TRUE(home->ActiveSelf()) << "shown again where the window vanished";
    EXPECT_FALSE(home->GetComponent<Button>()->interactable) << "the darkening still fades";
    Settle();
    EXPECT_TRUE(home->GetComponent<Button>()->interactable);
}

TEST_F(Navigation, AWindowAlreadyAtItsTargetFinishesInOneFrame) {
    Load();
    ToMainMenu();
    Obj panel = menu->FindPanel("Tasks");
    Obj window = PanelWindow(panel);
    auto [amin, amax] = QV_MenuInGame::comparison({1080, 1920});
    // The window is put at its final anchors by hand, so the animation has no distance left to
    // cover and the body may show after a single frame.
    window->Rect().anchorMin = amin;
    window->Rect().anchorMax = amax;
    menu->Open("Tasks");
    // No frame has passed yet: Open itself has to lock the buttons, or a tap in the same frame
    // could still reach them.
    EXPECT_FALSE(menu->FindBttn("Close=Tasks")->GetComponent<Button>()->interactable);
    Step(1);
    EXPECT_TRUE(ContentPanel(panel)->ActiveSelf());
    Settle();
    EXPECT_TRUE(menu->FindBttn("Close=Tasks")->GetComponent<Button>()->interactable)
        << "buttons come back with the darkening";
}

// The geometry functions are static and need no scene, hence a plain TEST without the fixture. In
// the first case a square of 800 fills half of the width of 1600, which leaves a quarter on either
// side: 0.25 to 0.75.
TEST(PanelGeometry, TheLargestCentredSquareAndTheOrnaments) {
    struct Case {
        Vec2 size, min, max;
    } cases[] = {{{1600, 800}, {0.25f, 0}, {0.75f, 1}},
                 {{800, 1600}, {0, 0.25f}, {1, 0.75f}},
                 {{900, 900}, {0, 0}, {1, 1}}};
    for (const Case& c : cases) {
        auto [amin, amax] = QV_MenuInGame::comparison(c.size);
        EXPECT_EQ(amin, c.min) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(amax, c.max) << c.size.x << "x" << c.size.y;
    }
    // The flag picks between the anchors for a closed and an open window. Open, the ornament is
    // pushed into the last twentieth of both axes, from 0.95 to 1. A key that is not known gives
    // zeros for both corners instead of failing.
    auto closed = QV_MenuInGame::Razmer("вп", false), open = QV_MenuInGame::Razmer("вп", true);
    EXPECT_EQ(closed.first, Vec2(0.85f, 0.85f));
    EXPECT_EQ(open.first, Vec2(0.95f, 0.95f));
    EXPECT_EQ(open.second, Vec2(1, 1));
    auto unknown = QV_MenuInGame::Razmer("x", true);
    EXPECT_EQ(unknown.first, Vec2(0, 0));
    EXPECT_EQ(unknown.second, Vec2(0, 0));
}

// Between the old screen going and the new one coming, the logo stands in the middle, so the wait
// never shows the bare sky; it is gone once the new screen is in.
TEST_F(Navigation, AScreenChangeShowsTheLogoInItsWait) {
    Load();
    ToMainMenu();
    Tap("Open=RecordGame");
    // This lands in the middle of the change. Screen() still names the old screen at this point,
    // so it cannot tell by itself whether a change is running.
    Wait(1.2);
    EXPECT_EQ(Screen(), "MainMenu") << "the old screen is still the one listed";
    Obj logo = FindShown(*engine, "BetweenLogo");
    ASSERT_TRUE(logo);
    // Being active is not enough, since the logo could still be scaled down too far to be noticed.
    EXPECT_GT(logo->localScale.x, 0.5f);
    Wait(1.5);
    EXPECT_EQ(Screen(), "Game");
    EXPECT_FALSE(FindShown(*engine, "BetweenLogo"));
}

TEST_F(Navigation, AnArcadeLevelWithoutHeartsOpensTheHeartPanelWithOneFade) {
    Load();
    ToMainMenu();
    Tap("Open=Play_Lvl");
    Wait(3.1);
    ASSERT_EQ(Screen(), "Play_Lvl");
    // The count is held twice, in the player's record and in the game manager, so both are emptied
    // to keep them in agreement.
    QV_Player::Player.Hearts = 0;
    gm->Hearts = 0;
    Tap("Lvl1");  // the press and release take two frames
    Step(4);
    // Two frames of the tap and four steps make six, and 6 * 2 / 60 = 0.2. Two fades running at
    // once would have reached 0.4. The tolerance is below the 0.033 that one frame adds, so a
    // frame more or less also fails.
    EXPECT_NEAR(BlackAlpha(), 6 * 2.f / 60.f, 0.01f) << "one fade: 2 per second";
    Step(10);
    EXPECT_TRUE(menu->PanelShown("Heart"));
    EXPECT_FALSE(menu->PanelShown("Arcade_Lvl_Info"));
    Wait(0.5);
    // At 2 per second the layer needs 0.375 seconds to get to 0.75, so by now it has stopped there
    // and must not have gone past.
    EXPECT_FLOAT_EQ(BlackAlpha(), 0.75f);
}

// A restart asks for a heart on every way to it: from the pause panel with none left, the heart
// panel opens over the board, which shows the record's count, and a heart bought there plays.
TEST_F(Navigation, APauseRestartWithoutHeartsOpensTheHeartPanel) {
    Load();
    ToMainMenu();
    Tap("Open=Play_Lvl");
    Wait(3.1);
    // Just enough for one start: the level takes this heart and leaves none for the restart.
    QV_Player::Player.Hearts = 1;
    Tap("Lvl1");
    Step(11);
    Tap("Close=Arcade_Lvl_Play");
    Wait(3.8);
    ASSERT_EQ(Screen(), "Game");
    EXPECT_EQ(QV_Player::Player.Hearts, 0);
    EXPECT_EQ(gm->Hearts, 0) << "the heart bar shows the heart spent";
    Key("Return");
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    // Marked after the first start has been booked, so Since() below sees only what the restart
    // and the purchase add.
    const std::size_t before = Ledger::History().size();

    Wait(1);
    Key("Escape");
    Wait(1);
    ASSERT_TRUE(menu->PanelShown("Pause"));
    // This only opens the confirmation; the tap on "Close=Restart" below is what asks for the new
    // attempt.
    Tap("Restart");
    Wait(1);
    Tap("Close=Restart");
    Wait(2.5);
    EXPECT_TRUE(menu->PanelShown("Heart")) << "no heart, no new attempt";
    EXPECT_EQ(QV_Player::Player.Hearts, 0);
    EXPECT_EQ(gm->Hearts, 0);
    EXPECT_TRUE(Ledger::Since(before, Cause::LevelStart).empty()) << "nothing spent, nothing started";

    QV_Player::Player.Coin = 5;
    Tap("BuyHeart");
    Step(2);
    EXPECT_EQ(QV_Player::Player.Hearts, 1);
    Tap("HeartPlay");
    Wait(2.5);
    EXPECT_EQ(QV_Player::Player.Hearts, 0) << "the bought heart pays the new attempt";
    // One entry for the whole sequence: the refused restart booked nothing, and the bought heart
    // is charged for a single start.
    EXPECT_EQ(Ledger::Since(before, Cause::LevelStart).size(), 1u);
    EXPECT_FALSE(menu->PanelShown("Heart"));
}

TEST_F(Navigation, InfinityAndRecordGetOneContinueThenTheGameEnds) {
    for (GameMode mode : {GameMode::Infinity, GameMode::Record}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The framework runs these once per test, so they are called by hand to give each mode a
        // new scene. Otherwise the second mode would begin with the first one's continue already
        // used. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        Load();
        ToInfinityBoard();
        // Set after the board is reached, so both modes go through the same way in and differ only
        // in what the loss does.
        gm->Game_Mode = mode;
        Lose();
        ASSERT_TRUE(menu->PanelShown("Chance"));
        EXPECT_TRUE(FindUnder(ContentPanel(menu->FindPanel("Chance")), "Continue")->ActiveSelf());
        EXPECT_EQ(QV_Player::Player.Attempt, 0) << "an offer is not the end of the game";
        Tap("ContinueBttn");
        ASSERT_TRUE(Adverts().Showing()) << "the continue is paid by a video";
        WatchVideo();
        Wait(1.5);
        EXPECT_EQ(gm->Game_status, GameStatus::Play) << "play goes on after the continue";
        EXPECT_FALSE(menu->PanelShown("Chance"));
        EXPECT_FALSE(menu->Black->ActiveSelf()) << "the darkening is gone";
        Lose();
        EXPECT_FALSE(menu->PanelShown("Chance"));
        ASSERT_TRUE(menu->PanelShown("NoChance")) << "the second loss ends the game";
        EXPECT_EQ(gm->Game_status, GameStatus::Gameover);
        // Only Infinity counts a finished game as an attempt; Record reaches the same end panel
        // with the count unchanged.
        EXPECT_EQ(QV_Player::Player.Attempt, mode == GameMode::Infinity ? 1 : 0);
        Obj score = FindUnder(FindUnder(ContentPanel(menu->FindPanel("NoChance")), "GOInf"), "OverScore");
        EXPECT_EQ(score->GetComponent<Text>()->text, std::to_string(gm->Score));
    }
}

// In Arcade a game gets each of the two offers once, in either order.
TEST_F(Navigation, ArcadeGetsTheMoveOfferAndTheVideoOfferOnceEach) {
    struct Case {
        bool first, second, thirdOffered;
    } cases[] = {{false, true, false}, {true, false, false}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second));
        TearDown();
        SetUp();
        Load();
        ToInfinityBoard();
        gm->Game_Mode = GameMode::Arcade;
        QV_Adven* adven = QV_Player::Adven_script.get();
        QV_Player::Player.Coin = 100;
        // One loss and, if an offer comes, its acceptance. The argument chooses the kind of loss:
        // a failed task must bring "ContinueLvl", a board without merges "Continue", and never
        // both. The result is false when no offer was made. Only EXPECT is possible in here, since
        // ASSERT returns without a value and the lambda returns bool.
        auto round = [&](bool failed) {
            // Written before Lose(), because the routine started there decides by this flag which
            // offer to show.
            adven->TaskFail = failed;
            Lose();
            if (!menu->PanelShown("Chance")) return false;
            Obj body = ContentPanel(menu->FindPanel("Chance"));
            EXPECT_EQ(FindUnder(body, "ContinueLvl")->ActiveSelf(), failed);
            EXPECT_EQ(FindUnder(body, "Continue")->ActiveSelf(), !failed);
            Tap(failed ? "ContinueLvlBttn" : "ContinueBttn");
            WatchVideo();
            Wait(1.5);
            EXPECT_EQ(gm->Game_status, GameStatus::Play);
            return true;
        };
        EXPECT_TRUE(round(c.first));
        // With false then true both offers differ and the second is made; with true then true the
        // only fitting offer is used up and the game ends.
        EXPECT_EQ(round(c.second), c.first != c.second) << "the other offer is made, the same one is not";
        // A repeated kind has already ended the game, so there is no third round to play. The
        // mixed cases have spent both offers by now, and a further loss must end them.
        if (menu->PanelShown("NoChance")) continue;
        EXPECT_FALSE(round(c.second));
        EXPECT_TRUE(menu->PanelShown("NoChance"));
    }
}

TEST_F(Navigation, TheFifthEntryToTheBoardGoesThroughTheAdvertBetweenGames) {
    Load();
    ToMainMenu();
    // One short of the count that brings the advert, so the next way onto the board reaches five.
    menu->Counter = 4;
    Tap("Open=RecordGame");
    Wait(2.05);
    EXPECT_EQ(menu->Counter, 5);
    EXPECT_EQ(menu->Next, "Game") << "the advert remembers where to go on";
    EXPECT_EQ(Screen(), "Game");
    // The board's screen is up before the advert ends, so the screen alone does not mean that play
    // has begun.
    EXPECT_NE(gm->Game_status, GameStatus::Play);
    ASSERT_TRUE(Adverts().Showing()) << "the advert's card is up";
    WatchVideo();
    EXPECT_EQ(menu->Counter, 0) << "watched to the end";
    // Waits for the state instead of a fixed time and gives up after 200 frames; the line below
    // then reports the failure.
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "play starts when the advert has ended";
    EXPECT_EQ(QV_Player::Grid_script->Tiles.size(), 49u);
}

// The pause panel's restart that makes the count of boards shows the advert between games; the new
// board plays once it has ended, on an arcade level (where the restart's heart is already spent) as
// in Infinity.
TEST_F(Navigation, APauseRestartThroughTheAdvertBetweenGamesPlaysTheNewBoard) {
    for (bool arcade : {false, true}) {
        SCOPED_TRACE(arcade ? "arcade" : "infinity");
        TearDown();
        SetUp();
        Load();
        ToMainMenu();
        if (arcade) {
            ToArcadeLevelOne();
            Key("Return");
        } else {
            Tap("Open=RecordGame");
            Wait(3.5);
        }
        for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        // Set only once play has begun, because entering the board raises the counter as well. One
        // below the limit makes the restart the entry that brings the advert.
        menu->Counter = menu->CounterMax - 1;
        // Read after the level's first heart is gone, so the difference at the end is the
        // restart's cost alone: one heart in arcade, none in Infinity, and no second one for
        // coming through the advert.
        const int hearts = QV_Player::Player.Hearts;
        Key("Escape");
        Wait(1);
        Tap("Restart");
        Wait(1);
        Tap("Close=Restart");
        for (int f = 0; f < 300 && !Adverts().Showing(); ++f) Step(1);
        ASSERT_TRUE(Adverts().Showing()) << "the fifth board comes after the advert";
        WatchVideo();
        for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        EXPECT_EQ(gm->Game_status, GameStatus::Play) << "the new board is played";
        EXPECT_EQ(QV_Player::Player.Hearts, hearts - (arcade ? 1 : 0));
    }
}

TEST_F(Navigation, TheBoosterButtonWithoutItemsOpensTheBoosterShop) {
    Load();
    ToInfinityBoard();
    QV_Player::Player.Item_UP = 0;
    // With the booster off and no item owned, the button has nothing to use, which is the one
    // situation that should lead to the shop.
    gm->BoosterActiv = false;
    menu->Open("LvlInfoGame");
    Step(11);
    menu->Close("LvlInfoGameBooster");
    Step(11);
    EXPECT_TRUE(menu->PanelShown("Shop"));
    EXPECT_TRUE(menu->PanelShown("LvlInfoGame")) << "the shop opens over the level panel";
    // The same button is pressed again with only the stock changed, so the different outcome can
    // come from nothing else.
    QV_Player::Player.Item_UP = 1;
    menu->CloseTwo("Shop");
    Step(11);
    menu->Close("LvlInfoGameBooster");
    Step(11);
    EXPECT_FALSE(menu->PanelShown("LvlInfoGame")) << "with an item the panel closes";
}

// The coin shop opened over another panel closes by its animation only; the shop opened from the
// board closes through Close, which clears the darkening and unlocks the navigation.
TEST_F(Navigation, ClosingTheCoinShopOnlyAnimatesButTheOpenedShopResumesPlay) {
    Load();
    ToInfinityBoard();
    menu->Open("Pause");
    Step(11);
    // OpenTwo puts a second panel over the open one, while Open would be refused here as long as
    // the pause panel holds the lock.
    menu->OpenTwo("Shop");
    Step(11);
    ASSERT_TRUE(menu->PanelShown("Shop"));
    menu->CloseTwo("Shop");
    Step(12);
    EXPECT_FALSE(menu->PanelShown("Shop"));
    EXPECT_TRUE(menu->PanelShown("Pause")) << "the panel below stays";
    EXPECT_TRUE(menu->Black->ActiveSelf()) << "and so does the darkening";
    EXPECT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Open);
    Tap("Close=Pause");
    Step(12);
    // The lock has to be free before the shop is opened below, or that opening would be ignored.
    ASSERT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Close);

    Wait(0.5);  // the darkening fades out and lets taps through again
    ASSERT_EQ(gm->Game_status, GameStatus::Play);
    Tap("Open=Shop");
    Step(11);
    EXPECT_EQ(gm->Game_status, GameStatus::Pausa) << "a panel pauses the game";
    EXPECT_EQ(menu->OpenPanel, "Shop");
    // The same call as over the pause panel, but here the lock and OpenPanel are already cleared
    // when it returns, before any frame. The window and the darkening need the half second after
    // it.
    menu->CloseTwo("Shop");
    EXPECT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Close);
    EXPECT_TRUE(menu->OpenPanel.empty());
    Wait(0.5);
    EXPECT_FALSE(menu->PanelShown("Shop"));
    EXPECT_FALSE(menu->Black->ActiveSelf());
    EXPECT_EQ(gm->Game_status, GameStatus::Play) << "the board has cells: play resumes";
}

// The pause panel's corner gear opens the settings over it; they close alone by their close button
// or Escape, and the pause stays, paused and taking taps again. Its "Continue" is not "Exit"'s red,
// and the exit confirmation shows the way back, not the restart's arrow.
TEST_F(Navigation, ThePausesGearOpensTheSettingsOverItAndTheyCloseAlone) {
    Load();
    ToInfinityBoard();
    Tap("Open=Pause");
    Settle();
    ASSERT_TRUE(menu->PanelShown("Pause"));
    EXPECT_FALSE(ButtonSlab(menu->FindBttn("Close=Pause"))->color ==
                 ButtonSlab(menu->FindBttn(N::PauseBackToMenu))->color)
        << "Continue and Exit in two colours";
    // Both ways of closing run on the same pause panel, so the second pass also shows that the
    // gear still works after the settings have been closed once.
    for (const char* close : {"Close=Setting", "Escape"}) {
        SCOPED_TRACE(close);
        Tap(std::string(N::PauseSetting));
        Settle();
        ASSERT_TRUE(menu->PanelShown("Setting"));
        ASSERT_TRUE(menu->PanelShown("Pause"));
        EXPECT_FALSE(menu->FindBttn("Close=Pause")->GetComponent<Button>()->interactable) << "covered";
        EXPECT_TRUE(FindShown(*engine, "Sound")) << "the settings themselves take taps";
        // Compared as a std::string, since == on two char pointers would compare addresses and not
        // text.
        if (std::string(close) == "Escape")
            Key("Escape");
        else
            Tap(close);
        Settle();
        EXPECT_FALSE(menu->PanelShown("Setting"));
        EXPECT_TRUE(menu->PanelShown("Pause")) << "the pause stays";
        EXPECT_TRUE(menu->Black->ActiveSelf()) << "with its darkening";
        EXPECT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Open);
        EXPECT_EQ(gm->Game_status, GameStatus::Pausa) << "the board waits";
        EXPECT_TRUE(menu->FindBttn("Close=Pause")->GetComponent<Button>()->interactable);
    }
    Tap("Close=Pause");
    Settle();
    Wait(1.5);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);

    // Takes the badge by position, as the fourth child of the window's content. Adding a child in
    // front of it would make this read a different object.
    auto badge = [&](const char* panel) {
        Obj content = WindowContent(PanelWindow(menu->FindPanel(panel)));
        return content->Child(3)->GetComponent<Image>()->sprite;
    };
    EXPECT_NE(badge("ExitLvl"), badge("Restart"));
}

TEST_F(Navigation, TheFirstStartGoesStraightOntoTheBoard) {
    Load(/*firstStart=*/true);
    // The two waits bracket the change: nothing may have happened after 2.0 seconds, and by 2.15
    // the board is up and the tutorial mark is stored. The mark must not be set early, or a start
    // broken off before the board would no longer count as the first.
    Wait(2.0);
    EXPECT_NE(Screen(), "Game");
    EXPECT_EQ(engine->prefs().GetInt(PrefKeys::Tutorial), 0);
    Wait(0.15);
    EXPECT_EQ(Screen(), "Game");
    EXPECT_EQ(engine->prefs().GetInt(PrefKeys::Tutorial), 1);
    int pieces = 0;
    // An empty slot is tested before its piece is looked at, and each cell that holds one adds 1
    // to the sum.
    for (const auto& t : QV_Player::Grid_script->Tiles) pieces += t && t->MyObj;
    EXPECT_EQ(pieces, 49) << "the starting pieces";
    Wait(1.1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
}

TEST_F(Navigation, TheMainMenuGetsNineToThirteenTilesForEverySeed) {
    Load();
    std::set<int> counts;
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
        Random::Seed(seed);
        // MenuTile adds to the tiles already there, so only the difference belongs to this seed.
        const int before = menu->MenuTiles->ChildCount();
        menu->MenuTile();
        const int made = menu->MenuTiles->ChildCount() - before;
        EXPECT_GE(made, 9) << "seed " << seed;
        EXPECT_LE(made, 13) << "seed " << seed;
        counts.insert(made);
    }
    // The range check alone would also pass if every seed gave ten tiles; this demands that both 9
    // and 13 come up among the 80 seeds.
    EXPECT_TRUE(counts.count(9) && counts.count(13)) << "both ends are drawn";
}

// Title, main menu, each mode, the board, pause, and back, as the dump shows them.
TEST_F(Navigation, AWalkThroughEveryScreen) {
    Load();
    EXPECT_EQ(Screen(), "Load");
    ToInfinityBoard();
    Key("Escape");
    Step(10);
    EXPECT_TRUE(menu->PanelShown("Pause"));
    EXPECT_FALSE(menu->FindBttn("ExitLvl")->ActiveSelf()) << "Infinity leaves through its own button";
    Tap("Close=PauseBackToMenu");
    Wait(3.2);
    EXPECT_EQ(Screen(), "MainMenu");
    EXPECT_EQ(gm->Game_status, GameStatus::Menu);

    Tap("Open=Record_Lvl");
    Wait(3.1);
    EXPECT_EQ(Screen(), "Record_Lvl");
    EXPECT_EQ(gm->Game_Mode, GameMode::Record);
    Tap("Rec1");
    for (int f = 0; f < 400 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(Screen(), "Game");
    EXPECT_EQ(gm->LevelNow, 1);
    Key("Escape");
    Step(10);
    ASSERT_TRUE(menu->PanelShown("Pause"));
    Tap("ExitLvl");
    Step(11);
    EXPECT_TRUE(menu->PanelShown("ExitLvl"));
    Tap("Close=ExitLvlMenu");
    Wait(3.5);
    EXPECT_EQ(Screen(), "Record_Lvl");
    Key("Escape");
    Wait(3.1);
    EXPECT_EQ(Screen(), "MainMenu");
    // Going back from the record list also has to undo the mode chosen there, or the next board
    // would start as a record level.
    EXPECT_EQ(gm->Game_Mode, GameMode::Infinity);

    Tap("Open=Play_Lvl");
    Wait(3.1);
    EXPECT_EQ(Screen(), "Play_Lvl");
    const int hearts = QV_Player::Player.Hearts;
    Tap("Lvl1");
    Step(11);
    ASSERT_TRUE(menu->PanelShown("Arcade_Lvl_Info"));
    Tap("Close=Arcade_Lvl_Play");
    // Checked straight after the tap, before the screen change has run: the heart is taken on
    // pressing play, not when the board appears.
    EXPECT_EQ(QV_Player::Player.Hearts, hearts - 1) << "a level costs a heart";
    Wait(3.8);
    EXPECT_EQ(Screen(), "Game");
    EXPECT_TRUE(menu->PanelShown("LvlInfoGame")) << "an arcade level starts with its information";
    Key("Return");
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    Key("Escape");  // at once, while the screen change is still ending: the pause keeps its lock
    Step(10);
    ASSERT_TRUE(menu->PanelShown("Pause"));
    Tap("ExitLvl");
    // The confirmation now lies over the pause panel while the screen change is still running,
    // which sets up the check after the next wait: the end of that change must not release a lock
    // that the panels hold.
    Step(11);
    Wait(1.0);  // past the end of the screen change
    EXPECT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Open) << "the open panels keep the lock";
    Tap("Close=ExitLvlMenu");
    Wait(3.5);
    EXPECT_EQ(Screen(), "Play_Lvl") << "a level left goes back to its list";
    Key("Escape");
    Wait(3.1);
    EXPECT_EQ(Screen(), "MainMenu");
    Key("Escape");
    Wait(3.6);
    EXPECT_EQ(Screen(), "Load");
}

}  // namespace
}  // namespace fourteen::testing_menu
