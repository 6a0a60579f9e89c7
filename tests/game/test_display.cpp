// The in-game display in the real main scene: hearts, best scores at the end of a game, the win
// panel's count-up, the reward pop-ups one after another, the task chest and the booster pop-up.
#include <algorithm>

#include "core/ledger.h"
#include "menu_fixture.h"
#include "online/qv_google_services.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_menu {
namespace {

// Drives the menu of the loaded main scene and reads back what its objects show: fill amounts,
// texts, sprites and which objects are active. The helpers reach into panels and pop-ups by child
// position, so they depend on the order of children in the scene. Tests either call the menu's
// methods directly or tap through the screens, then let frames or seconds pass before looking,
// since panels, count-ups and rewards run over time. Player data and the game manager hold
// separate values for hearts and best scores, and some tests set both so that they agree.
class Display : public MenuTest {
  protected:
    // Reads the fill of each heart's first child, in child order. `panel` must be below the number
    // of heart panels; it is not checked here.
    std::vector<float> Fills(int panel = 0) {
        std::vector<float> out;
        Obj p = menu->HeartPanels[static_cast<std::size_t>(panel)];
        for (Obj heart : p->Children()) out.push_back(heart->Child(0)->GetComponent<Image>()->fillAmount);
        return out;
    }
    std::string WinScore() { return FindUnder(menu->WinPanel, "WinScore")->GetComponent<Text>()->text; }
    // Child 1 of the reward layer is the item pop-up; child 0 is the booster's, which the last
    // test reads.
    Obj ItemPopup() { return menu->BlackReward->Child(1); }
    std::string PopupAmount() {
        return ItemPopup()->Child(1)->Child(0)->Child(0)->GetComponent<Text>()->text;
    }
    const Sprite* PopupPicture() {
        return ItemPopup()->Child(1)->Child(1)->Child(0)->Child(0)->GetComponent<Image>()->sprite;
    }
    // Counts exact matches in the whole request list, so a test takes the count beforehand and
    // compares the difference.
    int Requests(const std::string& what) {
        const auto& r = QV_Player::GoogleServices_script->requests;
        return static_cast<int>(std::count(r.begin(), r.end(), what));
    }
};

TEST_F(Display, HeartsEmptyFullAndTheNextOneFilling) {
    Load();
    ASSERT_EQ(menu->HeartPanels.size(), 3u);
    menu->Heartss(0);
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_EQ(Fills(panel), std::vector<float>(5, 0.f)) << "panel " << panel;
    menu->Heartss(5);
    EXPECT_EQ(Fills(), std::vector<float>(5, 1.f));
    // HeartsFill takes the number of full hearts from the game manager and gives its argument to
    // the next one: with 3 hearts, the first three are full, the fourth is at 0.5 and the fifth is
    // empty.
    gm->Hearts = 3;
    menu->HeartsFill(0.5f);
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_EQ(Fills(panel), (std::vector<float>{1, 1, 1, 0.5f, 0})) << "panel " << panel;
    EXPECT_FALSE(menu->FindObj("BuyHeart")->ActiveSelf()) << "hearts left: nothing to buy";
    gm->Hearts = 0;
    gm->Game_Mode = GameMode::Arcade;
    menu->HeartsFill(0.25f);
    EXPECT_EQ(Fills(), (std::vector<float>{0.25f, 0, 0, 0, 0}));
    EXPECT_TRUE(menu->FindObj("BuyHeart")->ActiveSelf()) << "an arcade player without hearts may buy one";
}

// At no hearts in an arcade game the heart panel says so and offers the heart at its price and the way
// out; once bought, it says "Hearts" and Play stands beside Exit, each within reach of a tap.
TEST_F(Display, TheHeartPanelSaysWhatItOffersAndEveryButtonCanBePressed) {
    Load();
    ToMainMenu();
    Tap("Open=Play_Lvl");
    Wait(3.1);
    // The saved and the running heart count are set together. One heart is enough to enter the
    // level and leaves none afterwards.
    QV_Player::Player.Hearts = gm->Hearts = 1;
    QV_Player::Player.Coin = 12;
    Tap("Lvl1");
    Step(11);
    Tap("Close=Arcade_Lvl_Play");
    Wait(3.8);
    ASSERT_EQ(Screen(), "Game");
    ASSERT_EQ(QV_Player::Player.Hearts, 0) << "the level took the last heart";
    // Only the saved count was checked above; this makes the running one agree, so that the panel
    // finds no heart.
    gm->Hearts = 0;
    Tap("Play_Close=LvlInfoGame");
    Wait(1.5);
    menu->statusMain = QV_MenuInGame::StatusMain::Close;  // as after a lost level
    menu->Open("Heart");
    Wait(1.5);
    const std::string panel = "Canvas/Heart/";
    auto shown = [&](const char* name) { return static_cast<bool>(FindShown(*engine, name)); };
    EXPECT_TRUE(shown("Title26_Text"));
    EXPECT_FALSE(shown("Hearts_Text"));
    EXPECT_TRUE(shown("BuyHeart"));
    EXPECT_EQ(FindShown(*engine, "HeartPrice")->GetComponent<Text>()->text,
              std::to_string(QV_GameManager::kHeartPrice));
    EXPECT_FALSE(shown("HeartPlay")) << "no heart to play with";
    EXPECT_TRUE(shown("Close=NoHeartMenu"));
    // Checked before and after the purchase, because a different set of buttons is shown in each
    // state.
    ExpectNoButtonsOverlap(panel);

    Tap("BuyHeart");
    Step(2);
    EXPECT_EQ(gm->Hearts, 1);
    // The cost is taken from the same constant as the label, so a new price needs no change here
    // as long as 12 coins cover it.
    EXPECT_EQ(QV_Player::Player.Coin, 12 - QV_GameManager::kHeartPrice);
    EXPECT_FALSE(shown("Title26_Text"));
    EXPECT_EQ(FindShown(*engine, "Hearts_Text")->GetComponent<Text>()->text, "Hearts");
    EXPECT_FALSE(shown("BuyHeart"));
    EXPECT_TRUE(shown("HeartPlay"));
    EXPECT_TRUE(shown("Close=NoHeartMenu"));
    ExpectNoButtonsOverlap(panel);
    Tap("HeartPlay");
    Wait(1.5);
    EXPECT_FALSE(menu->PanelShown("Heart")) << "Play was the button pressed";
}

// The top bar counts moves, with its caption, on arcade levels only; the level panel's "Moves left"
// keeps its words when the count is refreshed.
TEST_F(Display, TheMoveCounterShowsOnArcadeLevelsOnlyAndKeepsItsWords) {
    Load();
    // Infinity comes first and the arcade level follows in the same scene, so the counter has to
    // appear again after being hidden.
    ToInfinityBoard();
    EXPECT_FALSE(FindShown(*engine, "Move")) << "no moves to count on Infinity";
    EXPECT_FALSE(FindShown(*engine, "moves_Text"));
    Tap("Open=Pause");
    Wait(1.5);
    Tap("Close=PauseBackToMenu");
    Wait(4);
    ASSERT_EQ(Screen(), "MainMenu");
    ToArcadeLevelOne();
    ASSERT_EQ(Screen(), "Game");
    ASSERT_TRUE(menu->PanelShown("LvlInfoGame"));
    // Forces a refresh of the count. With 20 moves, the level panel must then read "Moves left:
    // 20" and the top bar just "20".
    QV_Player::TextGame_script->TextUpdate("Move");
    const std::string moves = std::to_string(QV_Player::Adven_script->LevelNow.Move);
    EXPECT_EQ(FindShown(*engine, "LevelMove_Text")->GetComponent<Text>()->text, "Moves left: " + moves);
    EXPECT_EQ(FindShown(*engine, "Move")->GetComponent<Text>()->text, moves);
    EXPECT_EQ(FindShown(*engine, "moves_Text")->GetComponent<Text>()->text, "Moves");
}

TEST_F(Display, AGameOverOnTheBestScoreIsNoNewRecordButCountsAnAttempt) {
    Load();
    gm->Game_Mode = GameMode::Infinity;
    // Both bests start at 500, so a result of 500 only equals the record and 501 is the smallest
    // that beats it.
    gm->HighScore = QV_Player::Player.HighScore = 500;
    const int attempts = QV_Player::Player.Attempt, reports = Requests("HighScore");
    menu->HighScore(500);
    EXPECT_EQ(QV_Player::Player.Attempt, attempts + 1);
    EXPECT_EQ(QV_Player::Player.HighScore, 500);
    EXPECT_EQ(Requests("HighScore"), reports) << "nothing new to report";
    // One call to HighScore prepares both end panels, so each must show the plain title and hide
    // the record one.
    for (const char* panel : {"GameOver", "NoChance"}) {
        Obj body = ContentPanel(menu->FindPanel(panel));
        EXPECT_TRUE(FindUnder(body, "GameOver")->ActiveSelf()) << panel;
        EXPECT_FALSE(FindUnder(body, "NewRecord")->ActiveSelf()) << panel;
    }
    menu->HighScore(501);
    EXPECT_EQ(QV_Player::Player.HighScore, 501);
    EXPECT_EQ(Requests("HighScore"), reports + 1);
    EXPECT_TRUE(FindUnder(ContentPanel(menu->FindPanel("NoChance")), "NewRecord")->ActiveSelf());
}

TEST_F(Display, ANewRecordBestChangesOnlyItsLevelAndIsReportedOnce) {
    Load();
    auto& best = QV_Player::Player.LevelHighScore;
    // `best` is a reference, so this fills the player's own list with pairs of level and score.
    // Level 2 stands at index 1.
    best = {{1, 100}, {2, 200}, {3, 300}};
    gm->Game_Mode = GameMode::Record;
    gm->LevelNow = 2;
    gm->HighScore = 200;
    const int attempts = QV_Player::Player.Attempt, reports = Requests("HighScoreLevel 2");
    // Marks the end of the ledger, so that Since returns just what the next call adds.
    const std::size_t noted = Ledger::History().size();
    menu->HighScore(250);
    const std::vector<LedgerEntry> raised = Ledger::Since(noted, Cause::GameOver);
    ASSERT_EQ(raised.size(), 1u) << "the level's best goes through the ledger";
    EXPECT_EQ(raised[0].goods, Goods::HighScore);
    EXPECT_EQ(raised[0].detail, 2);
    // The ledger notes the difference, not the new best: 250 - 200 = 50. Its detail is the level
    // number.
    EXPECT_EQ(raised[0].change, 50);
    EXPECT_EQ(best[0].HighScore, 100);
    EXPECT_EQ(best[1].HighScore, 250);
    EXPECT_EQ(best[2].HighScore, 300);
    EXPECT_EQ(gm->HighScore, 250);
    EXPECT_EQ(Requests("HighScoreLevel 2"), reports + 1) << "reported once";
    EXPECT_EQ(QV_Player::Player.Attempt, attempts) << "only Infinity counts attempts";
}

TEST_F(Display, TheWinPanelCountsUpInHundredthsAndEndsOnTheScore) {
    struct Case {
        // `step` is a hundredth of the score in whole numbers: 1234 / 100 = 12, and 80 / 100 = 0.
        int score, step;
    } cases[] = {{1234, 12}, {80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Rebuilds the fixture by hand, so that each score starts in a fresh scene. The calls stay
        // paired, as the framework makes the first SetUp and the last TearDown.
        TearDown();
        SetUp();
        Load();
        gm->Score = c.score;
        menu->StartRoutine(menu->WinScoreM());
        EXPECT_TRUE(menu->WinPanel->ActiveSelf());
        EXPECT_EQ(WinScore(), "0");
        Wait(0.95);
        EXPECT_EQ(WinScore(), "0") << "nothing counts in the first second";
        // Together with the wait before it, this comes to 1.05 seconds, just past the second in
        // which the count stands still.
        Wait(0.1);
        // A step of 0 would never reach the score, and the remainder taken below would divide by
        // zero, so this case ends here.
        if (c.step == 0) {
            EXPECT_EQ(WinScore(), std::to_string(c.score)) << "a score below 100 shows at once";
            continue;
        }
        const int shown = std::stoi(WinScore());
        EXPECT_EQ(shown % c.step, 0);
        EXPECT_GT(shown, 0);
        int last = shown;
        // The limit keeps a stuck count from looping forever. For 1234, 102 steps of 12 give 1224;
        // one more would give 1236, so the last change must land on 1234 instead.
        for (int f = 0; f < 200 && WinScore() != std::to_string(c.score); ++f) {
            Step(1);
            const int now = std::stoi(WinScore());
            EXPECT_TRUE(now == last + c.step || now == c.score) << now;
            EXPECT_LE(now, c.score) << "never more than was scored";
            last = now;
        }
        EXPECT_EQ(WinScore(), std::to_string(c.score));
    }
}

TEST_F(Display, RewardPopUpsFollowOneAnotherAndShowTheirPictureAndAmount) {
    Load();
    // Both rewards are asked for at once. The first is up at 0.25 seconds, the second at 1.65, and
    // at 3.25 both are gone.
    menu->CoinPlus(3, Cause::Purchase);
    menu->ItemPlus("Item_Swap", 2, Cause::Purchase);
    Wait(0.25);
    ASSERT_TRUE(ItemPopup()->ActiveSelf());
    EXPECT_EQ(PopupAmount(), "+3");
    EXPECT_EQ(PopupPicture(), menu->NJ("Coin").sprite);
    // Without this, two missing sprites would compare equal and the check above would pass with no
    // picture.
    EXPECT_NE(menu->NJ("Coin").sprite, nullptr);
    Wait(1.4);
    EXPECT_EQ(PopupAmount(), "+2") << "the second follows the first";
    EXPECT_EQ(PopupPicture(), menu->NJ("Item_Swap").sprite);
    EXPECT_TRUE(menu->BlackReward->ActiveSelf()) << "the layer stayed between them";
    Wait(1.6);
    EXPECT_FALSE(ItemPopup()->ActiveSelf());
    EXPECT_FALSE(menu->BlackReward->ActiveSelf()) << "and goes after the last";
    // An unknown name yields no sprite and an alpha of 0, so nothing would be drawn.
    const auto none = menu->NJ("NoSuchReward");
    EXPECT_EQ(none.sprite, nullptr);
    EXPECT_EQ(none.color.a, 0.f);
}

TEST_F(Display, TheTaskChestPaysTwoOfEachItemInFourPopUpsTwoSecondsApart) {
    Load();
    auto& p = QV_Player::Player;
    p.TaskQuest.ProgresQuest = 9;
    p.TaskQuest.QuestComplete = true;
    const int up = p.Item_UP, cancel = p.Item_Cancel, del = p.Item_Del, swap = p.Item_Swap;
    menu->StartRoutine(menu->TaskRewarD());
    // The quest is reset as soon as the routine starts, before the pop-ups have run their course.
    EXPECT_EQ(p.TaskQuest.ProgresQuest, 1);
    EXPECT_FALSE(p.TaskQuest.QuestComplete);
    std::vector<std::pair<int, std::string>> seen;  // frame, reward
    // Eight seconds at 60 frames each. The fourth pop-up begins about six seconds after the first,
    // which leaves time for it to close.
    for (int f = 0; f < 60 * 8; ++f) {
        // Looked at before each step, so a reward given when the routine starts is noted at frame
        // 0. The count tells one pop-up from the next.
        if (menu->lastReward.count > static_cast<int>(seen.size())) seen.emplace_back(f, menu->lastReward.i);
        Step(1);
    }
    ASSERT_EQ(seen.size(), 4u);
    const char* order[] = {"Item_UP", "Item_Cancel", "Item_Del", "Item_Swap"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(seen[k].second, order[k]);
        if (k) {
            // Two seconds are 120 frames; one frame either way allows for where the wait happens
            // to end.
            EXPECT_NEAR(seen[k].first - seen[k - 1].first, 120, 1) << "two seconds apart";
        }
    }
    EXPECT_EQ(p.Item_UP, up + 2);
    EXPECT_EQ(p.Item_Cancel, cancel + 2);
    EXPECT_EQ(p.Item_Del, del + 2);
    EXPECT_EQ(p.Item_Swap, swap + 2);
    EXPECT_FALSE(menu->BlackReward->ActiveSelf()) << "the last pop-up takes the layer away";
}

TEST_F(Display, TheBoosterPopUpShowsTheGiftThenTheBoosterDrawn) {
    Load();
    Obj R = menu->BlackReward->Child(0);
    // Reads the sprite anew at each call, so the same helper sees the gift and then the booster.
    auto picture = [&] { return R->Child(0)->Child(0)->GetComponent<Image>()->sprite; };
    menu->StartRoutine(menu->BlackingBooster(2));
    // Still hidden at 1.1 seconds, the gift is up at 1.3, the booster has replaced it at 2.3, and
    // all is gone at 3.6.
    Wait(1.1);
    EXPECT_FALSE(R->ActiveSelf());
    Wait(0.2);
    ASSERT_TRUE(R->ActiveSelf());
    EXPECT_EQ(picture(), menu->NJ("Item_Booster").sprite);
    Wait(1);
    EXPECT_EQ(picture(), menu->Boo("Merger").sprite);
    EXPECT_NE(menu->Boo("Merger").sprite, nullptr);
    Wait(1.3);
    EXPECT_FALSE(R->ActiveSelf());
    EXPECT_FALSE(menu->BlackReward->ActiveSelf());
}

}  // namespace
}  // namespace fourteen::testing_menu
