// Screens that hold: taps and keys in the middle of a transition do nothing, a panel's close never
// resumes a board that is being left, one screen change runs at a time, and the shop opened over a
// panel closes alone. Each case is a player's way of breaking the game that once worked.
#include <cmath>

#include "board/qv_grid.h"
#include "menu_fixture.h"
#include "progression/qv_adven.h"
#include "services/advert_service.h"

namespace fourteen {
namespace {

using testing_menu::MenuTest;

class Transitions : public MenuTest {
  protected:
    QV_Adven* adven = nullptr;

    // A new engine for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    std::string StoredBoard() { return engine->prefs().GetString(PrefKeys::SaveGrid); }

    // An Infinity game stored with some points, and the main menu again.
    void StoredInfinityGameThenMenu() {
        ToInfinityBoard();
        gm->Score = 500;
        Key("Escape");
        Tap("Close=PauseBackToMenu");
        Wait(3.2);
        ASSERT_EQ(Screen(), "MainMenu");
    }

    // The arcade list, level 1's start panel, and "Play": the board with its information panel.
    void ToLevelStart() {
        Tap("Open=Play_Lvl");
        Wait(3.1);
        Tap("Lvl1");
        Settle();
        ASSERT_TRUE(menu->PanelShown("Arcade_Lvl_Info"));
        Tap("Close=Arcade_Lvl_Play");
    }

    // Level 1 in play.
    void ToArcadeLevel() {
        ToMainMenu();
        ToLevelStart();
        Wait(4);
        Settle();
        ASSERT_TRUE(menu->PanelShown("LvlInfoGame"));
        Tap("Play_Close=LvlInfoGame");
        for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        adven = QV_Player::Adven_script.get();
        ASSERT_TRUE(adven);
    }

    // The level's goal reached (or failed) with this many moves left, as the next move's judge sees it.
    void JudgeNext(bool won, int moves) {
        adven->LevelNow.Move = moves;
        (won ? adven->TaskComplet : adven->TaskFail) = true;
        gm->StartRoutine(gm->Play(0));
    }

    bool WaitForPanel(const std::string& panel, double seconds = 15) {
        for (int f = 0; f < seconds * 60 && !menu->PanelShown(panel); ++f) Step(1);
        return menu->PanelShown(panel);
    }

    // The scale of the first pop-in object of a screen (1 once it stands).
    float ContentScale(const std::string& screen) {
        Obj s = menu->FindObj(screen);
        Obj parts = FindUnder(s, UiNames::HideSerizObj);
        return parts && parts->Child(0) ? parts->Child(0)->localScale.x : -1;
    }

    bool Darkened() {
        Obj black = menu->Black;
        auto* img = black ? black->GetComponent<Image>() : nullptr;
        return black && black->ActiveSelf() && img && std::abs(img->color.a - 0.75f) < 0.001f;
    }
};

// Escape or the list's back button while "Play" on an arcade level changes to its board: the
// board comes, in Arcade, and the stored Infinity game stays as it was.
TEST_F(Transitions, BackDuringTheChangeToALevelDoesNothing) {
    struct Case {
        double after;
        bool escape;
    };
    for (Case c : {Case{0.5, true}, Case{1.5, false}, Case{2.6, true}, Case{2.9, false}}) {
        SCOPED_TRACE(testing::Message() << c.after << (c.escape ? " Escape" : " back button"));
        Fresh();
        Load();
        StoredInfinityGameThenMenu();
        const std::string stored = StoredBoard();
        ToLevelStart();
        Wait(c.after);
        if (c.escape)
            KeyNow("Escape");
        else
            fourteen::TapShown(*engine, "Close=Play_Lvl");  // shown while the list pops out
        Wait(5);
        EXPECT_EQ(Screen(), "Game");
        EXPECT_EQ(gm->Game_Mode, GameMode::Arcade);
        EXPECT_TRUE(menu->PanelShown("LvlInfoGame"));
        EXPECT_EQ(StoredBoard(), stored);
    }
}

// A second tap on the pause button after "Exit" leaves for the main menu with no pause over it.
TEST_F(Transitions, ThePauseButtonDuringTheExitDoesNothing) {
    Load();
    ToInfinityBoard();
    Key("Escape");
    Tap("Close=PauseBackToMenu");
    const std::string stored = StoredBoard();
    for (double at : {0.2, 0.6, 1.2}) {
        Wait(at - (at > 0.2 ? 0.4 : 0));
        fourteen::TapShown(*engine, "Open=Pause");
    }
    Wait(4);
    EXPECT_EQ(Screen(), "MainMenu");
    EXPECT_FALSE(menu->PanelShown("Pause"));
    EXPECT_EQ(gm->Game_status, GameStatus::Menu);
    EXPECT_EQ(StoredBoard(), stored);
}

// A won level: "Win" once; closing it goes to the list, where nothing more opens.
TEST_F(Transitions, AWonLevelIsJudgedOnceAndItsCloseGoesToTheList) {
    Load();
    ToArcadeLevel();
    JudgeNext(true, 2);
    ASSERT_TRUE(WaitForPanel("Win"));
    Tap("Close=Win");
    Wait(6);
    EXPECT_EQ(Screen(), "Play_Lvl");
    EXPECT_FALSE(menu->PanelShown("Win"));
    EXPECT_FALSE(menu->PanelShown("Chance"));
    EXPECT_EQ(Count("menu: open Win"), 1);
}

// The count-out of a won level's moves: no pause or shop during it, it stops at zero, and the
// score stops with it.
TEST_F(Transitions, TheCountOutRunsOnceToZero) {
    Load();
    ToArcadeLevel();
    JudgeNext(true, 30);
    Wait(0.5);
    EXPECT_EQ(gm->Game_status, GameStatus::Win);
    fourteen::TapShown(*engine, "Open=Pause");
    KeyNow("Escape");
    fourteen::TapShown(*engine, "Open=Shop");
    Step(30);
    EXPECT_FALSE(menu->PanelShown("Pause"));
    EXPECT_FALSE(menu->PanelShown("Shop"));
    ASSERT_TRUE(WaitForPanel("Win"));
    EXPECT_EQ(adven->LevelNow.Move, 0);
    const int score = gm->Score;
    Wait(3);
    EXPECT_EQ(gm->Score, score);
    EXPECT_EQ(adven->LevelNow.Move, 0);
    // A second judge while the count-out runs starts no second one.
    Tap("Close=Win");
    Wait(6);
    ASSERT_EQ(Screen(), "Play_Lvl");
    EXPECT_EQ(Count("menu: open Win"), 1);
}

// A lost level: "Restart" starts it again on its board; "Exit" goes to the list once.
TEST_F(Transitions, ALostLevelRestartsOnItsBoardAndExitsOnce) {
    for (const char* way : {"Close=GameOverReset", "Close=GameOverLvl"}) {
        SCOPED_TRACE(way);
        Fresh();
        Load();
        ToArcadeLevel();
        JudgeNext(false, 5);
        ASSERT_TRUE(WaitForPanel("Chance"));
        Tap("GameOver");  // declines the offer: the game-over panel over it
        ASSERT_TRUE(WaitForPanel("GameOver"));
        Tap(way);
        const bool restart = std::string(way) == "Close=GameOverReset";
        if (restart) {
            Wait(4);
            EXPECT_EQ(Screen(), "Game");
            EXPECT_TRUE(menu->PanelShown("LvlInfoGame"));
            Tap("Play_Close=LvlInfoGame");
            Wait(3);
            EXPECT_EQ(Screen(), "Game");
            EXPECT_FALSE(menu->PanelShown("Chance"));
            EXPECT_EQ(gm->Game_status, GameStatus::Play);
        } else {
            Wait(4.5);
            ASSERT_EQ(Screen(), "Play_Lvl");
            Settle();
            ASSERT_EQ(ContentScale("Play_Lvl"), 1.f);
            bool again = false;  // a second change would pop the list's contents out and in again
            for (int f = 0; f < 6 * 60; ++f, Step(1)) again = again || ContentScale("Play_Lvl") < 1;
            EXPECT_FALSE(again);
            EXPECT_EQ(Screen(), "Play_Lvl");
        }
    }
}

// The coin shop that a purchase opens over its panel closes alone: the panel stays with its lock
// and its darkening, and the lost board does not resume.
TEST_F(Transitions, TheCoinShopOverAPanelClosesAlone) {
    for (bool heart : {true, false}) {
        SCOPED_TRACE(heart ? "heart panel" : "continue offer");
        Fresh();
        Load();
        if (heart) {
            ToMainMenu();
            QV_Player::Player.Hearts = gm->Hearts = 0;
            Tap("Open=Play_Lvl");
            Wait(3.1);
            Tap("Lvl1");
            ASSERT_TRUE(WaitForPanel("Heart"));
        } else {
            ToArcadeLevel();
            JudgeNext(false, 5);
            ASSERT_TRUE(WaitForPanel("Chance"));
        }
        QV_Player::Player.Coin = 0;
        Tap(heart ? "BuyHeart" : "ContinueLvlBttn");
        ASSERT_TRUE(WaitForPanel("Shop"));
        Tap("Close=Shop");
        Settle();
        Wait(1.5);
        EXPECT_FALSE(menu->PanelShown("Shop"));
        EXPECT_TRUE(menu->PanelShown(heart ? "Heart" : "Chance"));
        EXPECT_FALSE(menu->PanelShown("NoChance"));
        EXPECT_EQ(menu->statusMain, QV_MenuInGame::StatusMain::Open);
        EXPECT_TRUE(Darkened());
        EXPECT_NE(gm->Game_status, GameStatus::Play);
    }
}

// The booster button with no level-up item opens the shop over the level's start panel, and the
// shop's close button or Escape closes it, leaving the start panel.
TEST_F(Transitions, TheBoosterShopOpensOverTheStartPanel) {
    Load();
    QV_Player::Player.Item_UP = 0;
    ToMainMenu();
    ToLevelStart();
    ASSERT_TRUE(WaitForPanel("LvlInfoGame", 6));
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        Tap("Close=LvlInfoGameBooster");
        ASSERT_TRUE(WaitForPanel("Shop"));
        Settle();
        Obj closeShop = menu->FindBttn("Close=Shop");
        ASSERT_TRUE(closeShop);
        EXPECT_EQ(engine->HitTest(*engine->ScreenCenter(closeShop)), closeShop) << "the shop is on top";
        if (escape)
            Key("Escape");
        else
            Tap("Close=Shop");
        Settle();
        EXPECT_FALSE(menu->PanelShown("Shop"));
        EXPECT_TRUE(menu->PanelShown("LvlInfoGame"));
        EXPECT_NE(gm->Game_status, GameStatus::Play);
    }
    Tap("Play_Close=LvlInfoGame");
    for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
}

// While a move settles the board's pause and shop buttons cannot be pressed: a merge by a tap, and
// the merger booster's pieces flying into their cells (the board once stayed in play then, and the
// refill half a second later ran under a pause opened meanwhile, and left the board playing there).
TEST_F(Transitions, ThePauseWaitsForTheMoveToSettle) {
    for (bool merger : {false, true}) {
        SCOPED_TRACE(merger ? "merger booster" : "merge");
        Fresh();
        Load();
        ToInfinityBoard();
        if (merger) {
            QV_Player::Grid_script->BOOOster();
            Step(1);
        } else {
            QV_Tile* merge = nullptr;
            for (const auto& t : QV_Player::Grid_script->Tiles)
                if (t && t->MyMerge) merge = t.get();
            ASSERT_TRUE(merge);
            TapShown(*engine, merge->gameObject().name);
        }
        ASSERT_NE(gm->Game_status, GameStatus::Play);
        EXPECT_FALSE(menu->FindBttn("Open=Pause")->GetComponent<Button>()->interactable);
        fourteen::TapShown(*engine, "Open=Pause");
        EXPECT_FALSE(menu->PanelShown("Pause"));
        for (int f = 0; f < 600 && gm->Game_status != GameStatus::Play; ++f) Step(1);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        EXPECT_FALSE(menu->PanelShown("Pause"));
        Step(1);
        Tap("Open=Pause");
        EXPECT_TRUE(WaitForPanel("Pause", 1));
    }
}

// Escape while the continue offer's video plays leaves the offer alone: the video continues the game.
TEST_F(Transitions, EscapeDuringTheContinueVideoDoesNotDecline) {
    Load();
    ToInfinityBoard();
    gm->StartRoutine(gm->Chance());
    ASSERT_TRUE(WaitForPanel("Chance"));
    Tap("ContinueBttn");
    ASSERT_TRUE(Adverts().Showing());
    Wait(0.5);
    KeyNow("Escape");
    Step(30);
    EXPECT_FALSE(menu->PanelShown("GameOver"));
    WatchVideo();
    for (int f = 0; f < 300 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    EXPECT_EQ(gm->Game_status, GameStatus::Play);
    EXPECT_FALSE(menu->PanelShown("GameOver"));
}

// A panel opened while the darkening fades out has its darkening.
TEST_F(Transitions, APanelOpenedDuringTheFadeOutIsDarkened) {
    Load();
    ToInfinityBoard();
    Key("Escape");
    Tap("Close=Pause");
    Wait(0.25);
    KeyNow("Escape");  // dropped: the close has not ended
    Wait(1);
    EXPECT_FALSE(menu->PanelShown("Pause"));
    // The game's own opens in a fade-out (a panel after a panel) fade the layer back in.
    Key("Escape");
    Tap("Close=Pause");
    Wait(0.25);
    menu->Open("Pause");
    Wait(1);
    EXPECT_TRUE(menu->PanelShown("Pause"));
    EXPECT_TRUE(Darkened());
}

// A tap on Infinity in the last moments of the title's change builds no board.
TEST_F(Transitions, InfinityDuringTheTitlesChangeBuildsNoBoard) {
    for (double at : {2.1, 2.6, 2.95}) {
        SCOPED_TRACE(at);
        Fresh();
        Load();
        Tap("Close=Load");
        Wait(at);
        fourteen::TapShown(*engine, "Open=RecordGame");
        Wait(1);
        EXPECT_EQ(Screen(), "MainMenu");
        int cells = 0;
        for (Obj o : engine->world().Roots())
            for (Obj c : o->Children()) cells += c->GetComponent<QV_Tile>() != nullptr;
        EXPECT_EQ(cells, 0);
    }
}

// Enter on the "out of hearts" panel presses nothing that spends coins.
TEST_F(Transitions, EnterSpendsNoCoins) {
    Load();
    ToMainMenu();
    QV_Player::Player.Hearts = gm->Hearts = 0;
    QV_Player::Player.Coin = 50;
    Tap("Open=Play_Lvl");
    Wait(3.1);
    Tap("Lvl1");
    ASSERT_TRUE(WaitForPanel("Heart"));
    Key("Return");
    Settle();
    EXPECT_EQ(QV_Player::Player.Coin, 50);
    EXPECT_EQ(gm->Hearts, 0);
    EXPECT_TRUE(menu->PanelShown("Heart"));
}

}  // namespace
}  // namespace fourteen
