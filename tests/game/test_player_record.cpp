// The record's operations in play (stars, items, coins, storing), the names read out of objects,
// and the three small behaviours that stand beside the record.
#include <string>
#include <utility>
#include <vector>

#include "core/player_limits.h"
#include "core/qv_cloud_variables.h"
#include "core/qv_coin.h"
#include "core/qv_cool.h"
#include "engine/render2d.h"
#include "online/qv_google_services.h"
#include "progression/qv_ads.h"
#include "progression/qv_timer.h"
#include "tests/game/player_fixture.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_player {
namespace {

// The main scene after loading: the record in play, the store emptied of it so a store shows.
class RecordTest : public PlayerTest {
  protected:
    QV_ADS* ads = nullptr;
    QV_MenuInGame* menu = nullptr;
    QV_TextGame* text = nullptr;

    // The tutorial preference is set before the scene loads, so that loading already sees it, and
    // the three components are added to the loaded scene. Deleting the player key has to come
    // last: a record stored during set-up would otherwise satisfy ExpectStored without the tested
    // call storing anything.
    void SetUp() override {
        PlayerTest::SetUp();
        prefs().SetInt(PrefKeys::Tutorial, 1);
        LoadScene("Game");
        Add<QV_GoogleServices>("GoogleServices");
        text = Add<QV_TextGame>("TextGame");
        menu = Add<QV_MenuInGame>("Canvas");
        ads = Add<QV_ADS>("ADS");
        prefs().DeleteKey(PrefKeys::Player);
    }

    // The whole record in play is what the store holds.
    void ExpectStored() {
        // A failed ASSERT returns from this helper only, so the calling test carries on. Checking
        // the key first gives a clear message when nothing was stored at all.
        ASSERT_TRUE(prefs().HasKey(PrefKeys::Player)) << "the record was not stored";
        // Comparing the JSON texts covers every field that ToJson writes, so a test need not name
        // the fields it expects in the store.
        EXPECT_EQ(Stored(), ToJson(QV_Player::Player));
    }
};

// ---- stars ---------------------------------------------------------------------------------

struct StarCase {
    const char* what;
    // Entries read {level, stars}, the reverse of the calls: the call {2, 5} gives two stars to
    // level 5 and leaves the entry {5, 2}.
    std::vector<Levelstar> before;
    int unlockBefore;
    std::vector<std::pair<int, int>> calls;  // (star, level)
    std::vector<Levelstar> after;
    int unlockAfter;
};

TEST_F(RecordTest, StarOpenKeepsTheBestResultPerLevelAndRaisesTheUnlock) {
    const StarCase cases[] = {
        {"a new level appends and unlocks", {{1, 3}}, 3, {{2, 5}}, {{1, 3}, {5, 2}}, 5},
        {"a worse result changes nothing", {{1, 3}}, 3, {{2, 5}, {1, 5}}, {{1, 3}, {5, 2}}, 5},
        {"a better result raises the entry", {{1, 3}}, 3, {{2, 5}, {1, 5}, {3, 5}}, {{1, 3}, {5, 3}}, 5},
        {"an older level leaves the unlock", {{1, 3}}, 7, {{1, 3}}, {{1, 3}, {3, 1}}, 7},
        {"an equal result is no change", {{4, 2}}, 4, {{2, 4}}, {{4, 2}}, 4},
        {"zero stars still make an entry", {}, 0, {{0, 2}}, {{2, 0}}, 2},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is shared by all cases, so both the stars and the unlock are set afresh;
        // otherwise the entries of one case would leak into the next.
        QV_Player::Player.LevelsStars = c.before;
        QV_Player::Player.levelUnlock = c.unlockBefore;
        for (auto [star, level] : c.calls) {
            // Deleted before each call, not once per case, so a call that changes nothing, such as
            // one star after two on level 5, must still store the record.
            prefs().DeleteKey(PrefKeys::Player);
            ads->StarOpen(star, level);
            ExpectStored();
        }
        // The comparison as text also fixes the order of the entries: level 5 has to follow level
        // 1, where it was appended.
        EXPECT_EQ(ToJson(QV_Player::Player.LevelsStars), ToJson(c.after));
        EXPECT_EQ(QV_Player::Player.levelUnlock, c.unlockAfter);
    }
}

// ---- items and coins -----------------------------------------------------------------------

TEST_F(RecordTest, ItemPlusRaisesOnlyTheNamedItemAndAlwaysShowsAndStores) {
    const struct {
        const char* name;
        // A pointer to member lets one loop check a different field per case.
        int Player_Save::*field;  // null: no field changes
    } cases[] = {
        {"Item_Del", &Player_Save::Item_Del},
        {"Item_Cancel", &Player_Save::Item_Cancel},
        {"Item_Swap", &Player_Save::Item_Swap},
        {"Item_UP", &Player_Save::Item_UP},
        {"Coin", nullptr},
        {"item_up", nullptr},
        {"Item_UP ", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        Player_Save& p = QV_Player::Player;
        // Five different values, so a raise that lands on the wrong item cannot pass unnoticed.
        p.Item_Del = 1, p.Item_Cancel = 2, p.Item_Swap = 3, p.Item_UP = 4, p.Coin = 5;
        // p refers to the live record, so the state before the call has to be kept as a text; the
        // expected record is later rebuilt from it.
        const std::string before = ToJson(p);
        const int shown = menu->lastReward.count;
        prefs().DeleteKey(PrefKeys::Player);

        ads->ItemPlus(c.name, 3, Cause::Purchase);
        Player_Save expected = FromJson<Player_Save>(before).value();
        // For "Item_UP" the expected value goes from 4 to 7. The names with a null field, among
        // them one in lower case and one with a trailing space, must leave the whole record as it
        // was.
        if (c.field) expected.*c.field += 3;
        EXPECT_EQ(ToJson(p), ToJson(expected));
        EXPECT_EQ(menu->lastReward.count, shown + 1);
        EXPECT_EQ(menu->lastReward.i, c.name);
        EXPECT_EQ(menu->lastReward.kol, 3);
        EXPECT_FALSE(menu->lastReward.activ);
        ExpectStored();
    }
}

TEST_F(RecordTest, CoinsAreAddedWithAPopUpAndNeverTakenBeyondTheBalance) {
    QV_Player::Player.Coin = 4;
    ads->CoinPlus(6, Cause::Video);
    EXPECT_EQ(QV_Player::Player.Coin, 10);
    EXPECT_EQ(menu->lastReward.i, "Coin");
    EXPECT_EQ(menu->lastReward.kol, 6);
    EXPECT_EQ(text->updates.back(), "MyCoin");
    ExpectStored();

    prefs().DeleteKey(PrefKeys::Player);
    // Cleared so that the list checked below holds only the updates of the two CoinMinus calls.
    text->updates.clear();
    const int shown = menu->lastReward.count;
    EXPECT_FALSE(ads->CoinMinus(12, Cause::Purchase));
    EXPECT_EQ(QV_Player::Player.Coin, 10) << "a spend beyond the balance takes nothing";
    // Spending exactly the balance is allowed: 10 of 10 leaves 0.
    EXPECT_TRUE(ads->CoinMinus(10, Cause::Purchase));
    EXPECT_EQ(QV_Player::Player.Coin, 0);
    EXPECT_EQ(menu->lastReward.count, shown) << "taking coins shows no pop-up";
    // Two entries for two calls: the refused spend refreshes the label as well.
    EXPECT_EQ(text->updates, (std::vector<std::string>{"MyCoin", "MyCoin"}));
    // The stored text must carry the balance of 0, so a store made by the refused spend alone,
    // still at 10, would not do.
    ExpectStored();
}

// ---- storing -------------------------------------------------------------------------------

TEST_F(PlayerTest, SaveProgressStoresOnlyInTheGameScene) {
    // The last two names differ from "Game" only in case or by a trailing space, so the scene name
    // has to match exactly.
    const struct {
        const char* scene;
        bool stored;
    } cases[] = {{"Game", true}, {"Tutorial", false}, {"game", false}, {"Game ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        LoadScene(c.scene, R"([{"name": "ADS", "components": [{"type": "QV_ADS"}]}])");
        QV_GoogleServices* online = Add<QV_GoogleServices>("GoogleServices");
        // A text that is no record shows whether the store was touched. It is written after the
        // scene and the service are in place, so nothing done while loading can replace it.
        prefs().SetString(PrefKeys::Player, "as before");
        QV_Player::Player.Coin = 31;
        online->SaveProgress();
        if (c.stored)
            EXPECT_EQ(FromJson<Player_Save>(Stored()).value().Coin, 31);
        else
            EXPECT_EQ(Stored(), "as before");
        // Removed at once, so the next pass does not find the service of this one beside its own.
        world().DestroyImmediate(online->object());
    }
}

TEST_F(PlayerTest, SaveProgressWithoutTheOnlineServiceWarnsOnceAndStoresNothing) {
    LoadScene("Game");
    QV_ADS* ads = Add<QV_ADS>("ADS");
    prefs().DeleteKey(PrefKeys::Player);
    // One direct save and two changes that save in turn; together they may leave a single warning,
    // not one each.
    ads->SaveProgress();
    ads->CoinPlus(1, Cause::Video);
    ads->StarOpen(1, 1);
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Player));
    EXPECT_EQ(Logged(Log::Level::Warning, "GoogleServices_script"), 1);
}

TEST_F(PlayerTest, LoadLocalReplacesTheRecordOnlyWithAReadableText) {
    LoadScene("Tutorial");
    QV_GoogleServices* online = Add<QV_GoogleServices>("GoogleServices");
    Player_Save stored;
    stored.Coin = 55;
    stored.LevelsStars = {{2, 1}};
    const struct {
        std::string text;
        // The balance is 9 before each load, so 9 means the text was rejected: empty, cut short or
        // of the wrong type. The last text is readable, and its -5 is raised to 0.
        int coin;
    } cases[] = {{ToJson(stored), 55},
                 {"", 9},
                 {"{\"Coin\":", 9},
                 {"{\"Coin\":true}", 9},
                 {"{\"Coin\":-5,\"LevelInfinity\":2000000000,\"LevelInfinityUnlock\":2000000000}", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QV_Player::Player = Player_Save{};
        QV_Player::Player.Coin = 9;
        prefs().SetString(PrefKeys::Player, c.text);
        online->LoadLocal();
        EXPECT_EQ(QV_Player::Player.Coin, c.coin);
        EXPECT_LE(QV_Player::Player.LevelInfinity, kMaxDifficultyLevel) << "brought into range as at start";
        EXPECT_LE(QV_Player::Player.LevelInfinityUnlock, kMaxDifficultyLevel);
        EXPECT_EQ(prefs().GetString(PrefKeys::Player), c.text) << "reading never changes the store";
    }
    EXPECT_EQ(online->GameDataToString(), ToJson(QV_Player::Player));
}

// ---- numbers in names ----------------------------------------------------------------------

TEST(TextGameNum, FindsTheLargestNumberUpTo26InTheName) {
    // Any run of digits inside the name counts if its value is at most 26. "Tile27" gives 7
    // because 27 is too large and 7 beats 2; "x100" gives 10. A name without digits gives 0, the
    // same as "Tile0".
    const std::pair<const char*, int> cases[] = {
        {"Lvl_12", 12},   {"All", 0},           {"Day_5", 5},       {"Tile0", 0},
        {"Text26", 26},   {"Tile27", 7},        {"Task_1_Bttn", 1}, {"a1b2", 2},
        {"12abc3", 12},   {"Tile48", 8},        {"x100", 10},       {"", 0},
        {"Title_19", 19}, {"NewTask3_Bttn", 3},
    };
    for (auto [name, number] : cases) EXPECT_EQ(QV_TextGame::Num(name), number) << name;
}

// ---- the small behaviours ------------------------------------------------------------------

TEST_F(PlayerTest, TimerDateIsTheDeviceClockNow) {
    EXPECT_EQ(QV_Timer::SaveDate(), kNowDate);
    // One day, one minute and one second, so the carry into the day, the minute and the second is
    // checked in one go.
    clock.advance(86400 + 61);
    EXPECT_EQ(QV_Timer::SaveDate(), Date(2025, 3, 15, 9, 27, 54));
}

TEST_F(PlayerTest, CloudHighscoreIsStoredUnderItsKey) {
    EXPECT_EQ(QV_CloudVariables::Highscore(), 0);
    QV_CloudVariables::SetHighscore(2048);
    EXPECT_EQ(QV_CloudVariables::Highscore(), 2048);
    // Reads the preference directly, which shows that the value went into the store under that key
    // and not just into memory.
    EXPECT_EQ(prefs().GetInt(PrefKeys::Highscore), 2048);
}

TEST_F(PlayerTest, CoinTakesItsNameWhenTheSceneStarts) {
    QV_Coin* coin = Add<QV_Coin>("Coin(Clone)");
    // Adding the component does not rename the object yet; that happens in the step that follows.
    EXPECT_EQ(coin->gameObject().name, "Coin(Clone)");
    Step();
    EXPECT_EQ(coin->gameObject().name, "NewCoin");
}

// Counts the taps that reach an object.
class TapCounter : public Component {
  public:
    int taps = 0;
    bool OnPointerClick(const PointerEvent&) override { return ++taps, true; }
};

TEST_F(PlayerTest, CoolLogsEveryPointerEventAndLetsThemGoOn) {
    Obj parent = world().CreateObject("Parent");
    TapCounter* counter = parent->AddComponent<TapCounter>();
    Obj piece = world().CreateObject("Piece", parent);
    // The piece gets the collider and the parent gets none, so a tap can reach the counter only by
    // way of the piece.
    piece->AddComponent<BoxCollider>();
    piece->AddComponent<QV_Cool>();
    const Vec2 on = engine->WorldToScreen({0, 0});
    const Vec2 off = engine->WorldToScreen({3, 3});

    // Drops what the set-up logged, since the list below must match line for line.
    Log::ClearRecent();
    engine->PointerEvent(RawPointer::Kind::Move, on);
    engine->PointerEvent(RawPointer::Kind::Press, on);
    // The release yields two lines, up and then click, which is why four raw events make five
    // lines.
    engine->PointerEvent(RawPointer::Kind::Release, on);
    engine->PointerEvent(RawPointer::Kind::Move, off);

    std::vector<std::string> lines;
    for (const Log::Line& l : Log::Recent())
        if (l.level == Log::Level::Message && l.text.starts_with("Pointer")) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Pointer enter", "Pointer down", "Pointer up", "Pointer click",
                                               "Pointer exit"}));
    EXPECT_EQ(counter->taps, 1) << "the tap goes on to the parent";
}

}  // namespace
}  // namespace fourteen::testing_player
