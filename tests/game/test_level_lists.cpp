// The level lists in the real main scene: which level buttons are open for the record, the stars
// they show, the page a list opens on, and paging by the arrows, the keys and the wheel.
#include "menu_fixture.h"
#include "tools/bot/bot.h"
#include "ui/keys_overlay.h"
#include "ui/menu_keyboard.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_menu {
namespace {
namespace N = UiNames;

// Opens the arcade and record level lists in the main scene and checks which buttons are open,
// what their faces show and how the strip of pages moves. The player's progress and gm->LevelNow
// are set first, since the list takes its locks, stars and opening page from them. Then either
// ActivBttn and UnlockLvl are called directly, or OpenList walks there through the main menu as a
// player would. After a tap or key that pages, the tests wait longer than the half-second slide
// before reading the position. The last test joins it up by having the bot win level 1.
class LevelLists : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Load();
    }
    // A level button's face: 0 number, 1 stars, 2 lock, 3 second number.
    static bool PartShown(Obj button, int k) { return button->Child(0)->Child(k)->ActiveSelf(); }
    static bool Pressable(Obj button) { return button->GetComponent<Button>()->interactable; }
    // The wait covers the change of screen. A failed ASSERT in here leaves only this helper, and
    // the calling test carries on.
    void OpenList(const char* screen) {
        ToMainMenu();
        Tap(std::string(N::OpenPrefix) + screen);
        Wait(3.1);
        ASSERT_EQ(Screen(), screen);
    }
    // Page p rests at -p times the column width, so the strip's left offset shows which page is in
    // view.
    float StripX(Obj strip) { return strip->Rect().offsetMin.x; }
    // Read anew at each use, because a resize changes the width of the column.
    float W() { return menu->ColumnSize().x; }
    // The named label has to be on screen, as the result of FindShown is used without a null test.
    std::string Label(const std::string& name) {
        return FindShown(*engine, name)->GetComponent<Text>()->text;
    }
};

TEST(LevelListPages, AListOpensOnThePageOfTheCurrentLevelButNeverOnTheClosingPage) {
    struct Case {
        int levelNow, pages, page;
    } cases[] = {{0, 4, 0},   {1, 4, 0},  {25, 4, 0}, {26, 4, 1},
                 {50, 4, 1},  {51, 4, 2}, {80, 4, 2},  // page 3 is the closing page
                 {500, 6, 4}, {-3, 4, 0}};
    // A page holds 25 levels: 26 gives (26 - 1) / 25 = 1. The result stays between 0 and pages -
    // 2, so level 80 of 4 pages lands on 2 instead of 3, and level 500 of 6 pages on 4. Zero and
    // negative levels give page 0.
    for (const Case& c : cases)
        EXPECT_EQ(QV_MenuInGame::OpeningPage(c.levelNow, c.pages), c.page) << c.levelNow << " of " << c.pages;
}

TEST_F(LevelLists, ArcadeLevelsAreOpenUpToTheOneAfterTheLastStarred) {
    // The pairs are the last starred level and the last open one: with no stars level 1 is open,
    // with 7 level 8 is.
    for (auto [unlock, lastOpen] : {std::pair{0, 1}, std::pair{7, 8}}) {
        SCOPED_TRACE(unlock);
        QV_Player::Player.levelUnlock = unlock;
        menu->ActivBttn(true);
        menu->UnlockLvl();
        // The loop runs one level past the last open one, so the first locked button is checked
        // too. Levels count from 1 and the buttons from 0.
        for (int level = 1; level <= lastOpen + 1; ++level) {
            Obj b = menu->bttnlvl[static_cast<std::size_t>(level - 1)];
            const bool open = level <= lastOpen;
            EXPECT_EQ(Pressable(b), open) << level;
            EXPECT_EQ(PartShown(b, 0), open) << level;
            EXPECT_EQ(PartShown(b, 1), open) << level;
            EXPECT_EQ(PartShown(b, 2), !open) << level;
            EXPECT_FALSE(PartShown(b, 3)) << level;
        }
    }
}

TEST_F(LevelLists, ButtonsPastTheTableAreNotShownAndCountNoStars) {
    // The number of levels is one less than the size of the table, so the last level's button has
    // index levels - 1.
    const int levels = static_cast<int>(QV_Player::Adven_script->ADven.levels.size()) - 1;
    // Progress far past the end leaves the length of the table as the limit on which buttons
    // appear.
    QV_Player::Player.levelUnlock = 1000;
    QV_Player::Player.LevelsStars = {{1, 1}, {2, 3}, {3, 2}};
    menu->ActivBttn(true);
    menu->UnlockLvl();
    EXPECT_TRUE(menu->bttnlvl[static_cast<std::size_t>(levels - 1)]->ActiveSelf());
    if (menu->bttnlvl.size() > static_cast<std::size_t>(levels)) {
        EXPECT_FALSE(menu->bttnlvl[static_cast<std::size_t>(levels)]->ActiveSelf());
    }
    // 1 + 3 + 2 from the records above; a level without a record adds nothing, while the possible
    // total counts three for each level.
    EXPECT_EQ(menu->AmountStars, 6);
    EXPECT_EQ(menu->Allstars, 3 * levels);
    // The first star images of a level show the earned star, the others stay empty.
    Obj row = menu->bttnlvl[0]->Child(0)->Child(1);
    // Level 1 has one star, so the first image carries the star sprite and the second does not.
    // Level 2 below has the full three.
    EXPECT_EQ(row->Child(0)->GetComponent<Image>()->sprite, menu->star);
    EXPECT_NE(row->Child(1)->GetComponent<Image>()->sprite, menu->star);
    Obj full = menu->bttnlvl[1]->Child(0)->Child(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(full->Child(k)->GetComponent<Image>()->sprite, menu->star);
}

TEST_F(LevelLists, TheArcadeListShowsItsStarCountInBothLanguages) {
    QV_Player::Player.levelUnlock = 3;
    QV_Player::Player.LevelsStars = {{1, 3}, {2, 1}};
    OpenList("Play_Lvl");
    // 3 + 1 stars earned, out of the possible total the menu worked out itself.
    const std::string expected = "4/" + std::to_string(menu->Allstars);
    EXPECT_EQ(Label("AmountStars_Text"), expected);
    // Switching rewrites the labels on screen. The count is put together at run time, so it has to
    // survive this, while the title must change to the text of the new language.
    QV_Player::TextGame_script->SwitchLanguage();
    EXPECT_EQ(Label("AmountStars_Text"), expected);
    EXPECT_EQ(Label("Title4_Text"), QV_Player::TextGame_script->Laya.BasicText.Title[4]);
}

// The record list holds every difficulty on its one page of buttons: it does not page on to an empty
// closing page, by its arrow or by the Right key; a level past the reached difficulty stays locked.
TEST_F(LevelLists, TheRecordListEndsOnItsPageOfButtonsWithItsLocksKept) {
    QV_Player::Player.LevelInfinityUnlock = 1;
    OpenList("Record_Lvl");
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        Obj first = menu->bttnRec[0], second = menu->bttnRec[1];
        EXPECT_TRUE(Pressable(first));
        EXPECT_TRUE(PartShown(first, 3));
        EXPECT_FALSE(PartShown(first, 2));
        EXPECT_FALSE(Pressable(second));
        EXPECT_FALSE(PartShown(second, 3));
        EXPECT_TRUE(PartShown(second, 2));
        EXPECT_FALSE(PartShown(first, 0)) << "the arcade number stays hidden on a record button";
    };
    check("opened");
    EXPECT_FALSE(FindShown(*engine, "RecNext"));
    EXPECT_FALSE(FindShown(*engine, "RecPrevious"));
    AddDesktopControls();
    Key("Right");
    menu->NextRec();
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->RecPanel), 0);
    check("after the Right key and a Next with nowhere to go");
}

TEST_F(LevelLists, TheArcadeListOpensOnThePageOfTheLevelPlayedLast) {
    // Level 26 is the first of the second page, (26 - 1) / 25 = 1, so the strip should rest one
    // column width to the left.
    gm->LevelNow = 26;
    OpenList("Play_Lvl");
    EXPECT_EQ(menu->Activpa, 1);
    EXPECT_FLOAT_EQ(StripX(menu->LvlPanel), -W());
    EXPECT_TRUE(FindShown(*engine, "LvlPrevious"));
    EXPECT_TRUE(FindShown(*engine, "Lvl26")) << "the level's page is in view";
    EXPECT_FALSE(FindShown(*engine, "Lvl1")) << "only the page in view is shown";
}

TEST_F(LevelLists, NextOnTheLastPageOfButtonsMovesToTheClosingPageInHalfASecond) {
    // The closing page is the last child, at ChildCount() - 1, so the last page with buttons is
    // the one before it.
    const int last = menu->LvlPanel->ChildCount() - 2;  // the last page of buttons
    // The first level of that page: with last = 2 it is 51, which opens on page 2.
    gm->LevelNow = last * 25 + 1;
    OpenList("Play_Lvl");
    ASSERT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), static_cast<float>(last));
    ASSERT_TRUE(FindShown(*engine, "LvlNext"));
    Tap("LvlNext");  // two frames
    // The strip covers a page in 30 frames. The two frames of the tap and these 15 bring it to 17
    // / 30, about 0.57, which the tolerance of 0.075, a little over two frames, still allows.
    Wait(0.25);
    // Half way a quarter second after the tap (give or take the frames of the tap).
    EXPECT_NEAR(menu->StripPage(menu->LvlPanel), last + 0.5f, 4.5f / 60);
    EXPECT_FALSE(Pressable(menu->FindBttn("LvlPrevious"))) << "nothing is pressable while the strip moves";
    // Together with the wait before, 0.55 seconds have passed, just beyond the half second of the
    // slide.
    Wait(0.3);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), static_cast<float>(last + 1));
    EXPECT_FLOAT_EQ(StripX(menu->LvlPanel), -W() * static_cast<float>(last + 1));
    EXPECT_FALSE(FindShown(*engine, "LvlNext"));
    EXPECT_TRUE(FindShown(*engine, "LvlPrevious"));
    EXPECT_TRUE(FindShown(*engine, "ComingSoon_Text"));
    Tap("LvlPrevious");
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), static_cast<float>(last));
    EXPECT_TRUE(FindShown(*engine, "LvlNext"));
}

TEST_F(LevelLists, TheWheelAndTheSideKeysPageTheListAndLeaveTheFocusAlone) {
    // The controls are added before the list is opened, so that their keys are already being read
    // when the first page shows.
    auto* keys = AddDesktopControls()->GetComponent<MenuKeys>();
    ASSERT_NE(keys, nullptr);
    OpenList("Play_Lvl");
    Key("Right");
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), 1);
    EXPECT_FALSE(keys->Focused()) << "Right paged; it did not show the focus";
    // Down pages forward and Up back, so the strip goes from 1 to 2, back to 1, and with Left to
    // 0.
    Key("Wheel Down");
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), 2);
    Key("Wheel Up");
    Wait(0.6);
    Key("Left");
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), 0);
    Key("Left");  // nothing before the first page
    Wait(0.6);
    EXPECT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), 0);
    Key("Down");
    EXPECT_TRUE(keys->Focused()) << "the other keys still walk the focus";
}

TEST_F(LevelLists, AResizeKeepsTheStripOnItsPage) {
    gm->LevelNow = 30;
    OpenList("Play_Lvl");
    // Level 30 opens page 1. The column's width is different after this, so the strip has to be
    // set again to the new -W() or it would rest between two pages.
    backend.Resize(1920, 1080);
    Step(2);
    EXPECT_FLOAT_EQ(StripX(menu->LvlPanel), -W());
    EXPECT_LT(W(), menu->rast.x) << "the column of a wide window";
    Obj b = FindShown(*engine, "Lvl30");
    ASSERT_TRUE(b);
    // Only the left and right edges are compared: the button has to lie inside the list's column,
    // not merely somewhere in the wide window.
    const Rect r = b->Rect().canvasRect, column = menu->FindObj("Play_Lvl")->Rect().canvasRect;
    EXPECT_GE(r.x0, column.x0);
    EXPECT_LE(r.x1, column.x1);
}

}  // namespace
}  // namespace fourteen::testing_menu

namespace fourteen::testing_menu {
namespace {

// The whole way through the pointer: the arcade list paged there and back, a level opened from it
// and played to a win by the bot's taps, and the list again with the level's stars and the next
// level open.
TEST_F(LevelLists, ALevelWonFromTheListShowsItsStarsThere) {
    // Starting without progress makes level 1 the only open one and lets the star total at the end
    // equal the stars of this single win.
    QV_Player::Player.levelUnlock = 0;
    QV_Player::Player.LevelsStars.clear();
    OpenList("Play_Lvl");
    Tap("LvlNext");
    Wait(0.6);
    Tap("LvlPrevious");
    Wait(0.6);
    ASSERT_FLOAT_EQ(menu->StripPage(menu->LvlPanel), 0);
    EXPECT_FALSE(Pressable(menu->bttnlvl[1])) << "level 2 waits for level 1";
    Tap("Lvl1");
    Wait(1);
    ASSERT_TRUE(menu->PanelShown("Arcade_Lvl_Info"));
    Tap("Close=Arcade_Lvl_Play");
    Wait(4.5);
    ASSERT_EQ(Screen(), "Game");
    ASSERT_TRUE(menu->PanelShown("LvlInfoGame"));
    Tap("Play_Close=LvlInfoGame");
    // The level starts some frames after the panel closes; the cap of 200 turns a hang into a
    // failed check.
    for (int f = 0; f < 200 && gm->Game_status != GameStatus::Play; ++f) Step(1);
    ASSERT_EQ(gm->Game_status, GameStatus::Play);
    BotConfig config;
    config.seed = kSeed;
    // No items, so the win comes from merges alone, and the fixed seed repeats the bot's choices.
    config.itemChance = 0;
    Bot bot(*engine, config);  // it plays the board in front of it
    // At most 60 * 120 = 7200 frames, two minutes of play. BeforeFrame runs ahead of Step so that
    // the bot's taps reach the frame about to run, and the first fault it reports ends the test.
    for (int f = 0; f < 60 * 120 && !menu->PanelShown("Win"); ++f) {
        bot.BeforeFrame();
        Step(1);
        ASSERT_TRUE(bot.Faults().empty()) << bot.Faults().front();
    }
    ASSERT_TRUE(menu->PanelShown("Win")) << bot.Summary();
    Wait(6);  // the count-up of the moves left and the stars
    Tap("Close=Win");
    Wait(4);
    ASSERT_EQ(Screen(), "Play_Lvl");
    // The best result for level 1 is taken, so the check holds even if the list has more than one
    // record for it.
    int stars = 0;
    for (const Levelstar& s : QV_Player::Player.LevelsStars)
        if (s.Level == 1) stars = std::max(stars, s.Star);
    ASSERT_GT(stars, 0) << "this game's win earned stars";
    Obj row = FindShown(*engine, "Lvl1")->Child(0)->Child(1);
    // The images fill from the left: with 2 stars, images 0 and 1 carry the sprite and image 2
    // does not.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(row->Child(k)->GetComponent<Image>()->sprite == menu->star, k < stars)
            << k << " of " << stars;
    EXPECT_TRUE(Pressable(menu->bttnlvl[1])) << "level 2 is open now";
    EXPECT_TRUE(menu->bttnlvl[1]->Child(0)->Child(0)->ActiveSelf());
    EXPECT_EQ(menu->AmountStars, stars);
}

}  // namespace
}  // namespace fourteen::testing_menu
