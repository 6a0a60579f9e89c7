// Videos in the real main scene: the video between games and its coin every tenth one, the reward
// buttons following their placements' readiness frame by frame, and what a reward video pays by
// its kind (nothing when it is skipped or fails), the board's coin videos and their repeat.
#include "core/pref_keys.h"
#include "engine/json_record.h"
#include "menu_fixture.h"
#include "progression/qv_ads.h"
#include "services/local_advert_service.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_menu {
namespace {

using Kind = QV_MenuInGame::TypeVideoReward;

// Short times, each a whole number of 1/60 s frames.
constexpr AdvertTiming kTiming{.readyAfterInit = 1, .readyAfterShow = 1, .videoSeconds = 2, .skipAfter = 1};

class Videos : public MenuTest {
  protected:
    QV_ADS* ads = nullptr;

    // The next suite finds the service of an ordinary run.
    ~Videos() override { UseAdverts(AdvertMode::Local); }

    void Start(AdvertMode mode = AdvertMode::Local, AdvertTiming timing = kTiming) {
        UseAdverts(mode, timing);
        Load();
        ads = QV_Player::ADS_script.get();
        ASSERT_TRUE(ads);
    }
    void Lose() {
        gm->StartRoutine(gm->Chance());
        Step(15);
        ASSERT_TRUE(menu->PanelShown("Chance"));
    }
    Button* ButtonOf(std::string_view name) {
        Obj b = menu->FindBttn(name);
        return b ? b->GetComponent<Button>() : nullptr;
    }
    // The count toward the next coin on the shop's coins page.
    Text* VideoCoinLabel() {
        Obj o = FindUnder(menu->FindPanel("Shop"), "VideoCoin");
        return o ? o->GetComponent<Text>() : nullptr;
    }
    static Player_Save Stored() {
        Player_Save p;
        EXPECT_TRUE(FromJsonOverwrite(PlayerPrefs().GetString(PrefKeys::Player), p, nullptr));
        return p;
    }
    // The record and the board as far as a payout could change them.
    static std::string Wealth() {
        return ToJson(QV_Player::Player) + " status " +
               std::to_string(static_cast<int>(QV_Player::GameManager_script->Game_status));
    }
};

TEST_F(Videos, EveryTenthVideoBetweenGamesWatchedToTheEndPaysACoin) {
    Start();
    ToMainMenu();
    Text* label = VideoCoinLabel();
    ASSERT_TRUE(label);
    const int coins = QV_Player::Player.Coin;
    for (int video = 1; video <= 10; ++video) {
        SCOPED_TRACE("video " + std::to_string(video));
        Wait(kTiming.readyAfterShow);
        menu->Counter = menu->CounterMax;
        menu->Next = std::string(UiNames::MainMenu);
        ads->ShowADS();
        ASSERT_TRUE(Adverts().Showing());
        WatchVideo();
        EXPECT_EQ(menu->Counter, 0);
        const int expected = video % 10;
        EXPECT_EQ(QV_Player::Player.CoinReward, expected);
        EXPECT_EQ(label->text, std::to_string(expected) + "/10");
        EXPECT_EQ(Stored().CoinReward, expected) << "stored at once";
        EXPECT_EQ(QV_Player::Player.Coin, coins + (video == 10)) << "only the tenth pays";
    }
    EXPECT_EQ(Stored().Coin, coins + 1);
}

// The board entry that makes the count shows the video; whatever its end, play goes on after it.
TEST_F(Videos, TheVideoBetweenGamesSkippedFailedOrMissingPaysNothing) {
    const struct Case {
        AdvertMode mode;
        bool card;         // a card was on screen
        int counterAfter;  // the menu's board count (5 made it ask)
        int coinReward;    // from 9 watched
        int coins;         // coins won
    } cases[] = {{AdvertMode::Local, true, 0, 0, 1},
                 {AdvertMode::Skip, true, 0, 9, 0},
                 {AdvertMode::Fail, false, 5, 9, 0},
                 {AdvertMode::Off, false, 5, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TearDown();
        SetUp();
        Start(c.mode);
        ToMainMenu();
        QV_Player::Player.CoinReward = 9;
        const int coins = QV_Player::Player.Coin;
        menu->Counter = 4;
        Tap("Open=RecordGame");
        bool card = false;
        for (int f = 0; f < 20 * 60 && gm->Game_status != GameStatus::Play; ++f) {
            Step(1);
            card = card || Adverts().Showing();
        }
        EXPECT_EQ(gm->Game_status, GameStatus::Play) << "play goes on";
        EXPECT_EQ(card, c.card);
        EXPECT_EQ(menu->Counter, c.counterAfter);
        EXPECT_EQ(QV_Player::Player.CoinReward, c.coinReward);
        EXPECT_EQ(QV_Player::Player.Coin, coins + c.coins);
        if (c.mode == AdvertMode::Off) {
            EXPECT_GE(Count("NoADS"), 1);
        }
    }
}

TEST_F(Videos, ARewardButtonTakesClicksExactlyInTheFramesItsPlacementHasAVideo) {
    for (AdvertMode mode : {AdvertMode::Local, AdvertMode::Off}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TearDown();
        SetUp();
        Start(mode);
        ASSERT_GE(ads->bttnRewards.size(), 3u);
        std::vector<int> readyFrames(ads->bttnRewards.size(), -1);
        auto check = [&](int frame) {
            for (std::size_t k = 0; k < ads->bttnRewards.size(); ++k) {
                const QV_ADS::BttnReward& b = ads->bttnRewards[k];
                ASSERT_TRUE(b.adButton) << b.placementId;
                const bool ready = Adverts().IsReady(b.placementId);
                EXPECT_EQ(b.adButton->GetComponent<Button>()->interactable, ready)
                    << b.adButton->name << " in frame " << frame;
                if (ready && readyFrames[k] < 0) readyFrames[k] = frame;
            }
        };
        for (int f = 0; f < 90; ++f) {
            Step(1);
            check(f);
        }
        for (int first : readyFrames) EXPECT_EQ(first, mode == AdvertMode::Off ? -1 : 59) << "after 1 s";
        if (mode == AdvertMode::Off) continue;
        // A video on screen: no button takes clicks; afterwards each placement has its own time.
        ads->RewardButton("video")->ShowAd();
        for (int f = 90; f < 90 + 4 * 60; ++f) {
            Step(1);
            check(f);
        }
        auto& local = static_cast<LocalAdvertService&>(Adverts());
        EXPECT_GT(local.ReadyAt("video"), local.ReadyAt("continue"));
    }
}

// Selecting a kind and then not watching to the end: the record and the board are as they were.
TEST_F(Videos, ASkippedOrFailedRewardVideoPaysNothingWhateverTheKind) {
    for (AdvertMode mode : {AdvertMode::Skip, AdvertMode::Fail})
        for (Kind kind : {Kind::Coin, Kind::Everyday, Kind::Move, Kind::Task}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " kind " +
                         std::to_string(static_cast<int>(kind)));
            TearDown();
            SetUp();
            Start(mode);
            ToInfinityBoard();
            Lose();
            QV_Player::Player.DayReward = 1;
            QV_Player::Player.TaskQuest = {{}, true, 8};
            const std::string before = Wealth();
            menu->RRRR(static_cast<int>(kind));
            ads->RewardButton("continue")->ShowAd();
            Wait(kTiming.videoSeconds + 3);
            EXPECT_FALSE(Adverts().Showing());
            EXPECT_EQ(Wealth(), before);
            EXPECT_TRUE(menu->PanelShown("Chance"));
            EXPECT_EQ(menu->CounterVideo, 0);
        }
}

TEST_F(Videos, EachKindPaysOnceForAVideoWatchedToTheEnd) {
    const struct Case {
        Kind kind;
        const char* button;  // its video button, pressed
    } cases[] = {{Kind::Coin, "GameCoinVideo"},
                 {Kind::Everyday, "VideoRewardEveryday_Bttn"},
                 {Kind::Move, "ContinueBttn"},
                 {Kind::Task, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TearDown();
        SetUp();
        Start();
        ToInfinityBoard();
        Player_Save& p = QV_Player::Player;
        p.Coin = 20;
        p.CoinReward = 7;
        p.DayReward = 1;  // the first day (5 coins) was claimed
        p.TaskQuest = {{}, true, 8};
        const Player_Save before = p;
        if (c.kind == Kind::Move) {
            Lose();
            Tap(c.button);
        } else if (c.kind == Kind::Everyday) {
            menu->Open("Everyday");
            Wait(1);
            menu->BttnSerialize(c.button);  // as after a claim
            Tap(c.button);
        } else if (c.button) {
            ButtonOf(c.button)->Click();
        } else {
            menu->RRRR(static_cast<int>(c.kind));
            ads->RewardButton("continue")->ShowAd();
        }
        ASSERT_TRUE(Adverts().Showing());
        EXPECT_EQ(menu->typeVideoReward, c.kind) << "the button selected its kind";
        WatchVideo();
        Wait(9);  // the task chest's pop-ups take 6 s
        switch (c.kind) {
            case Kind::Coin:
                EXPECT_EQ(p.Coin, before.Coin + 1);
                EXPECT_EQ(p.CoinReward, 7) << "the count toward a coin between games stays";
                EXPECT_EQ(menu->CounterVideo, 1);
                break;
            case Kind::Everyday:
                EXPECT_EQ(p.Coin, before.Coin + 5) << "the first day's reward once more";
                EXPECT_EQ(p.DayReward, 1);
                EXPECT_FALSE(menu->FindBttn(c.button)->ActiveSelf()) << "one video a claim";
                break;
            case Kind::Move:
                EXPECT_EQ(p.Coin, before.Coin);
                EXPECT_FALSE(menu->PanelShown("Chance"));
                EXPECT_EQ(gm->Game_status, GameStatus::Play) << "the board goes on";
                break;
            case Kind::Task:
                EXPECT_EQ(p.TaskQuest.ProgresQuest, 0);
                EXPECT_FALSE(p.TaskQuest.QuestComplete);
                EXPECT_EQ(p.Item_Swap, before.Item_Swap + 2);
                EXPECT_EQ(p.Item_UP, before.Item_UP + 2);
                break;
        }
        if (c.kind != Kind::Move) {
            EXPECT_EQ(Stored().Coin, p.Coin) << "stored";
        }
        // Another task video without a full key row pays no second chest.
        if (c.kind == Kind::Task) {
            Wait(kTiming.readyAfterShow);
            ads->RewardButton("continue")->ShowAd();
            WatchVideo();
            Wait(9);
            EXPECT_EQ(p.TaskQuest.ProgresQuest, 0);
            EXPECT_EQ(p.Item_Swap, before.Item_Swap + 2);
        }
    }
}

// The shop opened from the board: ten presses of its coin video button, each video watched.
TEST_F(Videos, TenCoinVideosOnTheBoardBringOutItsCoinVideoButton) {
    Start();
    ToInfinityBoard();
    Obj board = menu->bttnGameCoinVideo;
    ASSERT_TRUE(board);
    Tap("Open=Shop");
    Wait(1);
    Tap("Coins_Bttn");
    const int coins = QV_Player::Player.Coin;
    for (int video = 1; video <= 10; ++video) {
        SCOPED_TRACE("video " + std::to_string(video));
        EXPECT_FALSE(board->ActiveSelf()) << "hidden before the tenth";
        Wait(kTiming.readyAfterShow);
        Tap(std::string(UiNames::CoinVideoBttn));
        ASSERT_TRUE(Adverts().Showing());
        WatchVideo();
        EXPECT_EQ(QV_Player::Player.Coin, coins + video) << "one coin a video";
        Wait(1.5);  // the coin's pop-up
    }
    EXPECT_TRUE(board->ActiveSelf()) << "shown after the tenth";
    EXPECT_EQ(menu->CounterVideo, 9);
    Tap("Close=Shop");
    Wait(2);
    EXPECT_TRUE(FindShown(*engine, std::string(UiNames::GameCoinVideo))) << "on the board";
}

// From the fourth press of the sound button on, each finished coin video starts the next one; the
// repeat gives up after four checks a second apart that find no video ready. The game's own timing
// chains too: its next video is ready before the last check, not on that check's frame.
TEST_F(Videos, CoinVideosRepeatByThemselvesOnceSwitchedOn) {
    struct Case {
        const char* name;
        AdvertTiming timing;
        bool chains;
    };
    AdvertTiming late = kTiming;
    late.readyAfterShow = 4.5;
    AdvertTiming quick = kTiming;
    quick.readyAfterShow = 1;
    for (const Case& c : {Case{"quick", quick, true}, Case{"the game's own", AdvertTiming{}, true},
                          Case{"later than the checks", late, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(AdvertMode::Local, c.timing);
        ToMainMenu();
        for (int press = 0; press < 4; ++press) menu->SndOnOff();
        ASSERT_TRUE(menu->videoAuto);
        const int coins = QV_Player::Player.Coin;
        Wait(c.timing.readyAfterInit);
        ButtonOf(UiNames::GameCoinVideo)->Click();
        ASSERT_TRUE(Adverts().Showing());
        WatchVideo();
        // Each later one takes at most the four checks, two seconds more and the video.
        Wait(3 * (4 + 2 + c.timing.videoSeconds) + 1);
        if (c.chains) {
            EXPECT_GE(QV_Player::Player.Coin, coins + 4);
        } else {
            EXPECT_EQ(QV_Player::Player.Coin, coins + 1) << "no video was ready in four checks";
            EXPECT_FALSE(Adverts().Showing());
        }
    }
}

}  // namespace
}  // namespace fourteen::testing_menu
