// The player record at the start of a scene: the first-start defaults, loading with its repairs,
// the fallback for a record that is missing or unreadable, and the one online-service behaviour.
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/qv_game_manager.h"
#include "core/kept_aside.h"
#include "core/player_limits.h"
#include "online/qv_google_services.h"
#include "progression/qv_ads.h"
#include "progression/qv_adven.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "tests/game/player_fixture.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen::testing_player {
namespace {

using Json = nlohmann::ordered_json;

// The defaults of the very first start, as the table of the record gives them, with the dates at
// the test clock's now and the heart date never set.
Json FirstStartDefaults() {
    // The same moment as the fixture's clock, so a default dated "now" can be compared as a plain
    // value. The two have to be changed together.
    const Json now = {{"Year", 2025}, {"Month", 3}, {"Day", 14}, {"Hour", 9}, {"Minute", 26}, {"Second", 53}};
    const Json never = {{"Year", 0}, {"Month", 0}, {"Day", 0}, {"Hour", 0}, {"Minute", 0}, {"Second", 0}};
    // The quests of a new record differ in type alone. Task, progress and both flags start at zero
    // or false, which is how the three entries of types 0, 1 and 2 are made below.
    auto quest = [](int type) {
        return Json{
            {"Type_Task", type}, {"Task", 0}, {"Progress", 0}, {"Completed", false}, {"NewTask", false}};
    };
    // The order of the fields matters: Json is the ordered variant, and the first-start test
    // compares the list of keys as a sequence. A field added to the record has to be added here at
    // the same place.
    return Json{
        {"Name", ""},
        {"levelUnlock", 0},
        {"MaxCombo", 0},
        {"Max_14", 0},
        {"HighScore", 0},
        {"Attempt", 0},
        {"Score", 0},
        {"Hearts", 5},
        {"Item_Del", 10},
        {"Item_Swap", 10},
        {"Item_UP", 10},
        {"Item_Cancel", 10},
        {"Coin", 10},
        {"SkinActiv", 3},
        {"DayReward", 0},
        {"CoinReward", 0},
        {"LevelInfinity", 1},
        {"LevelInfinityUnlock", 1},
        {"LevelUp", 0},
        {"LevelsStars", Json::array()},
        {"LevelHighScore", Json::array({{{"Level", 1}, {"HighScore", 0}}})},
        {"Date_Everyday", now},
        {"Date_Heart", never},
        {"Date_Task", now},
        {"Date_FristStart", now},
        {"TaskQuest",
         {{"QuestP", {quest(0), quest(1), quest(2)}}, {"QuestComplete", false}, {"ProgresQuest", 0}}}};
}

// Lists the top-level keys in stored order, since an ordered object is walked in the order of
// insertion. Comparing two such lists therefore catches a moved key as well as a missing or extra
// one.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

// A record as an earlier run stored it: every date set, nothing to repair.
Player_Save StoredRecord() {
    // The values are chosen to differ from the first-start defaults, such as 77 coins against 10,
    // 3 hearts against 5 and skin 1 against 3, so a test can tell a loaded record from a fallback.
    Player_Save p;
    p.Name = "player-7";
    p.Coin = 77;
    p.Hearts = 3;
    p.Item_UP = 4;
    p.SkinActiv = 1;
    p.LevelInfinity = 2;
    p.LevelInfinityUnlock = 2;
    p.LevelHighScore = {{1, 40}, {2, 90}};
    p.LevelsStars = {{1, 3}};
    // No date is left at year 0, because loading would turn such a start or heart date into the
    // present and the round trip would no longer give back the same text.
    p.Date_Everyday = p.Date_Heart = p.Date_Task = p.Date_FristStart = Date(2024, 11, 2, 18, 5, 0);
    // Three quests are what loading expects; a shorter list would be filled up and reported as out
    // of range. The first carries progress 2, so the rebuilt task can be recognised.
    p.TaskQuest.QuestP = {Quest{.Type_Task = 3, .Task = 4, .Progress = 2}, Quest{.Type_Task = 1},
                          Quest{.Type_Task = 2}};
    return p;
}

// The main scene's behaviours that loading talks to.
class LoadTest : public PlayerTest {
  protected:
    // These pointers are null until BuildScene has run, and Refreshed uses text without a check,
    // so a test calls BuildScene before anything else that touches them.
    QV_ADS* ads = nullptr;
    QV_GameManager* manager = nullptr;
    QV_MenuInGame* menu = nullptr;
    QV_TextGame* text = nullptr;
    QV_Tasks* tasks = nullptr;
    QV_GoogleServices* online = nullptr;

    // Builds the scene over what the store holds now.
    void BuildScene() {
        // Over an empty store, building the scene is itself a first start: the menu's creation
        // hook writes the default record and the sound setting. A test that wants a returning
        // player stores a record first, or overwrites the store afterwards.
        LoadScene("Game");
        online = Add<QV_GoogleServices>("GoogleServices");
        Add<QV_Timer>("Timer");
        text = Add<QV_TextGame>("TextGame");
        tasks = Add<QV_Tasks>("Tasks");
        menu = Add<QV_MenuInGame>("Canvas");
        manager = Add<QV_GameManager>("GameManager");
        ads = Add<QV_ADS>("ADS");
    }

    // The flag is written along with the record so that the pair looks like that of a player who
    // has already passed the first start, and loading has nothing to correct in the flag itself.
    void Store(const Player_Save& p) {
        prefs().SetInt(PrefKeys::Tutorial, 1);
        prefs().SetString(PrefKeys::Player, ToJson(p));
    }

    // The list of refreshed keys grows from load to load. A test that loads more than once has to
    // clear it in between, or a refresh from an earlier load would be counted for the present one.
    bool Refreshed(const std::string& key) const {
        return std::find(text->updates.begin(), text->updates.end(), key) != text->updates.end();
    }
};

// ---- the very first start ------------------------------------------------------------------

// The stored "Tutorial" value; none: the key is absent.
class FirstStartTest : public PlayerTest, public ::testing::WithParamInterface<std::optional<int>> {};

TEST_P(FirstStartTest, StoresTheDefaultsKeyByKeyInOrder) {
    // An empty parameter writes nothing, which leaves the key absent. That is a different state of
    // the store from a key holding 0, and both must count as a first start.
    if (GetParam()) prefs().SetInt(PrefKeys::Tutorial, *GetParam());
    LoadScene("Game");
    Add<QV_Timer>("Timer");
    // Two behaviours keep the base creation hook; the defaults must not pile up.
    QV_ADS* ads = Add<QV_ADS>("ADS");
    Add<QV_Adven>("Adven");

    const Json stored = Json::parse(Stored());
    const Json expected = FirstStartDefaults();
    // This has to stop the test on failure: the loop below looks up each expected key in a const
    // object, and nlohmann's operator[] requires the key to exist there.
    ASSERT_EQ(Keys(stored), Keys(expected));
    // Comparing whole values also covers the nested lists. If the second hook appended its
    // defaults to the first's, there would be six quests instead of three, or two entries for
    // level 1, and the comparison would fail.
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(stored[key], value) << key;
    // The sound setting has a key of its own outside the record, so the comparison above does not
    // cover it.
    EXPECT_EQ(prefs().GetString(PrefKeys::Sound), "On");

    // Loading then gives the heart period its start.
    ads->SaveLoader();
    // The stored default has the heart date at all zeros, as checked above. Loading replaces it
    // with the clock's time in the record held in memory.
    EXPECT_EQ(QV_Player::Player.Date_Heart, kNowDate);
    EXPECT_EQ(QV_Player::Player.Coin, 10);
}

// The test name depends on whether the optional holds something, not on the number in it: an
// optional holding 0 still converts to true and gives "KeyZero".
INSTANTIATE_TEST_SUITE_P(TutorialNotPassed, FirstStartTest, ::testing::Values(std::nullopt, 0),
                         [](const auto& info) { return info.param ? "KeyZero" : "KeyAbsent"; });

TEST_F(PlayerTest, AStoredRecordPlaysOnWhateverTheFlagSays) {
    // Only three fields are present, and 500 coins and a best score of 9000 cannot come from the
    // defaults, so either number proves that the stored record was used.
    const std::string record = R"({"Name":"ann","Coin":500,"HighScore":9000})";
    const struct {
        const char* what;
        std::function<void(Prefs&)> tutorial;
        const char* keptFlag;  // what "Tutorial.unreadable" then holds; none: nothing was wrong with it
    } cases[] = {
        {"absent", [](Prefs& p) { p.DeleteKey(PrefKeys::Tutorial); }, nullptr},
        {"zero", [](Prefs& p) { p.SetInt(PrefKeys::Tutorial, 0); }, nullptr},
        {"a half", [](Prefs& p) { p.SetFloat(PrefKeys::Tutorial, 0.5f); }, "0.5"},
        {"not a number", [](Prefs& p) { p.SetString(PrefKeys::Tutorial, "abc"); }, "\"abc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is wiped, not just the flag, since the copy of a bad flag kept by one case
        // would otherwise still be found by the next.
        prefs().DeleteAll();
        prefs().SetString(PrefKeys::Player, record);
        c.tutorial(prefs());
        LoadScene("Game");
        Add<QV_Timer>("Timer");
        // Loading comes between the two behaviours on purpose. The hook of the second one runs
        // after the record has been loaded, and it must not put the defaults over it either.
        Add<QV_ADS>("ADS")->SaveLoader();
        Add<QV_Adven>("Adven");
        EXPECT_EQ(QV_Player::Player.HighScore, 9000) << "the record is played, not the defaults";
        EXPECT_EQ(Json::parse(Stored())["Coin"], 500);
        EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial), 1) << "a played record is a returning player's";
        // A key that is absent reads as an empty string, so the cases with nothing to keep compare
        // against "".
        EXPECT_EQ(prefs().GetString(PrefKeys::TutorialUnreadable), c.keptFlag ? c.keptFlag : "");
    }
    // A record stored as a JSON object rather than as its text is read, and kept as it was.
    const std::filesystem::path save = dir / "save";
    // The file is written by hand because SetString would store the record as text, and this case
    // needs a bare JSON object as the value. The temporary stream closes at the end of its
    // statement, so the content is on disk before Open reads it.
    std::filesystem::create_directories(save);
    std::ofstream(save / "prefs.json") << R"({"Tutorial":1,"Player":)" << record << "}";
    ASSERT_TRUE(prefs().Open(save));
    LoadScene("Game");
    Add<QV_ADS>("ADS")->SaveLoader();
    EXPECT_EQ(QV_Player::Player.HighScore, 9000);
    // Both sides are parsed before they are compared, so the spacing of the kept copy does not
    // matter.
    EXPECT_EQ(Json::parse(prefs().GetString(PrefKeys::PlayerUnreadable)), Json::parse(record));
}

// The first check fails as soon as one of the four behaviours starts writing the record. The menu
// then shows that a single behaviour with the base hook is enough to write it.
TEST_F(PlayerTest, FirstStartIsLeftToTheBehavioursThatKeepTheBaseHook) {
    // The online service, timer, text and task behaviours have creation hooks of their own.
    LoadScene("Game");
    Add<QV_GoogleServices>("GoogleServices");
    Add<QV_Timer>("Timer");
    Add<QV_TextGame>("TextGame");
    Add<QV_Tasks>("Tasks");
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Player));
    Add<QV_MenuInGame>("Canvas");
    EXPECT_TRUE(prefs().HasKey(PrefKeys::Player));
}

// ---- a later start -------------------------------------------------------------------------

TEST_F(LoadTest, SecondStartWritesNoDefaultsAndLoadsWhatWasStored) {
    // The text is taken before the scene is built and compared as a whole string, so a change of
    // any field, or of the order of fields, by the creation hooks or by loading would show.
    const std::string stored = ToJson(StoredRecord());
    Store(StoredRecord());
    BuildScene();
    EXPECT_EQ(Stored(), stored);
    // The sound setting is written together with the first-start defaults, so its absence is a
    // second sign that this path was not taken.
    EXPECT_FALSE(prefs().HasKey(PrefKeys::Sound));

    ads->SaveLoader();
    EXPECT_EQ(ToJson(QV_Player::Player), stored);
    EXPECT_EQ(manager->Hearts, 3);
    EXPECT_EQ(menu->shownHearts, 3);
    EXPECT_TRUE(Refreshed("MyCoin"));
    // The heart timer's text is refreshed on loading only when the hearts had to be cut to five;
    // three hearts need no cut.
    EXPECT_FALSE(Refreshed("TimeHeart"));
    // The working tasks are rebuilt from the stored ones.
    EXPECT_EQ(tasks->tasks[0].TypeTask, Type_Task::MergeTask);
    EXPECT_EQ(tasks->tasks[0].Progress(), 2);
    EXPECT_EQ(tasks->tasks[1].TypeTask, Type_Task::LvlUpTask);
    EXPECT_EQ(tasks->tasks[2].TypeTask, Type_Task::ItemUsed);
    // The whole list is compared, so order and number count: the name, the overall best, then one
    // request for each level up to LevelInfinityUnlock, which is 2 here.
    EXPECT_EQ(online->requests,
              (std::vector<std::string>{"LoadName", "HighScore", "HighScoreLevel 1", "HighScoreLevel 2"}));
}

struct RepairCase {
    // One change to an otherwise good record, with what must hold after loading. The change is
    // applied to a fresh StoredRecord, so a field it leaves alone keeps that record's value, such
    // as 3 hearts and levels 2 and 2.
    const char* what;
    std::function<void(Player_Save&)> change;
    int hearts;           // the manager's copy and the count shown
    bool timerRefreshed;  // "TimeHeart"
    int levelInfinity;
    int levelInfinityUnlock;
    std::vector<LevelHighScore> highScores;
};

TEST_F(LoadTest, LoadingRepairsOldAndOutOfRangeRecords) {
    // clang-format off
    const RepairCase cases[] = {
        {"hearts above five", [](Player_Save& p) { p.Hearts = 8; }, 5, true, 2, 2, {{1, 40}, {2, 90}}},
        {"six hearts", [](Player_Save& p) { p.Hearts = 6; }, 5, true, 2, 2, {{1, 40}, {2, 90}}},
        {"five hearts", [](Player_Save& p) { p.Hearts = 5; }, 5, false, 2, 2, {{1, 40}, {2, 90}}},
        {"no hearts", [](Player_Save& p) { p.Hearts = 0; }, 0, false, 2, 2, {{1, 40}, {2, 90}}},
        {"from before difficulty levels",
         [](Player_Save& p) { p.LevelInfinity = 0, p.LevelInfinityUnlock = 0, p.LevelHighScore.clear(); },
         3, false, 1, 1, {{1, 0}}},
        {"difficulty 0 with best scores kept",
         [](Player_Save& p) { p.LevelInfinity = 0, p.LevelInfinityUnlock = 6, p.LevelHighScore = {{1, 50}}; },
         3, false, 1, 1, {{1, 50}}},
        {"no best scores up to level 4",
         [](Player_Save& p) { p.LevelInfinityUnlock = 4, p.LevelHighScore.clear(); },
         3, false, 2, 4, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
    };
    // clang-format on
    Store(StoredRecord());
    // The scene is built once and each case loads into the same behaviours, so the loop also shows
    // that a load replaces what the load before it left in the manager and the menu.
    BuildScene();
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.what);
        Player_Save p = StoredRecord();
        c.change(p);
        Store(p);
        text->updates.clear();
        ads->SaveLoader();
        EXPECT_EQ(manager->Hearts, c.hearts);
        EXPECT_EQ(menu->shownHearts, c.hearts);
        // Only the manager's working copy and the count on show are cut to five. With 8 hearts
        // stored, the manager holds 5 while the record still says 8.
        EXPECT_EQ(QV_Player::Player.Hearts, p.Hearts) << "the record keeps its own hearts";
        EXPECT_EQ(Refreshed("TimeHeart"), c.timerRefreshed);
        // A current difficulty of 0 sets both level fields to 1, even where the stored unlock was
        // 6. With a valid difficulty the unlock stays, and an empty list of best scores is filled
        // with zeros: unlock 4 gives levels 1 to 4.
        EXPECT_EQ(QV_Player::Player.LevelInfinity, c.levelInfinity);
        EXPECT_EQ(QV_Player::Player.LevelInfinityUnlock, c.levelInfinityUnlock);
        EXPECT_EQ(ToJson(QV_Player::Player.LevelHighScore), ToJson(c.highScores));
        // Repairs live in memory until something saves the record, so the store must still hold
        // the text as it was before loading.
        EXPECT_EQ(Stored(), ToJson(p)) << "loading stores nothing";
    }
    // This looks at the last request of the last case, whose unlock is 4. Reordering the table or
    // adding a case at its end changes the number expected here.
    EXPECT_EQ(online->requests.back(), "HighScoreLevel 4")
        << "best scores are asked for every unlocked level";
}

TEST_F(LoadTest, DatesNeverSetBecomeNowAndOthersStay) {
    BuildScene();
    const Date earlier(2024, 11, 2, 18, 5, 0);
    // The year alone decides whether a date counts as never set: the third case has 5 in every
    // other part but year 0, and is still replaced by the present.
    struct {
        Date firstStart, heart;
        Date expectFirstStart, expectHeart;
    } const cases[] = {
        {Date{}, earlier, kNowDate, earlier},
        {earlier, Date{}, earlier, kNowDate},
        {Date{0, 5, 5, 5, 5, 5}, Date{}, kNowDate, kNowDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.firstStart) + " / " + ::testing::PrintToString(c.heart));
        Player_Save p = StoredRecord();
        p.Date_FristStart = c.firstStart;
        p.Date_Heart = c.heart;
        Store(p);
        ads->SaveLoader();
        EXPECT_EQ(QV_Player::Player.Date_FristStart, c.expectFirstStart);
        EXPECT_EQ(QV_Player::Player.Date_Heart, c.expectHeart);
        // The task date is a valid one in every case, and must come through while its neighbours
        // are replaced.
        EXPECT_EQ(QV_Player::Player.Date_Task, earlier);
    }
}

TEST_F(PlayerTest, LoadingWithoutTheOtherBehavioursWarnsOncePerMissingOne) {
    prefs().SetInt(PrefKeys::Tutorial, 1);
    prefs().SetString(PrefKeys::Player, ToJson(StoredRecord()));
    LoadScene("Game");
    QV_ADS* ads = Add<QV_ADS>("ADS");
    // Loading twice is the point: the count of 1 for each name below holds only if a missing
    // behaviour is reported the first time and not again.
    ads->SaveLoader();
    ads->SaveLoader();
    // The missing partners do not stop the load; the record itself is still read.
    EXPECT_EQ(QV_Player::Player.Coin, 77);
    for (const char* field : {"GameManager_script", "TextGame_script", "Task_script", "MenuInGame_script",
                              "GoogleServices_script"})
        EXPECT_EQ(Logged(Log::Level::Warning, field), 1) << field;
}

// ---- a record that cannot be loaded --------------------------------------------------------

TEST_F(LoadTest, MissingOrUnreadableRecordFallsBackToTheDefaultsAndKeepsTheText) {
    // An absent key and an empty text both count as no record, so there is nothing to keep. Any
    // other text that fails to load is copied aside before the defaults take its place.
    const struct {
        const char* what;
        std::optional<std::string> text;  // none: the key is absent
        bool backedUp;
    } cases[] = {
        {"absent", std::nullopt, false},
        {"empty", "", false},
        {"cut short", R"({"Name":"player-7","Coin":77,"Hea)", true},
        {"not an object", "[1,2,3]", true},
        {"not JSON", "Coin=77", true},
    };
    BuildScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearRecent();
        // The record in memory is filled with other values first, so the 10 coins and 5 hearts
        // checked below must have been set by this load and cannot be left over from the previous
        // case.
        QV_Player::Player = StoredRecord();
        prefs().SetInt(PrefKeys::Tutorial, 1);
        prefs().DeleteKey(PrefKeys::PlayerUnreadable);
        // The sound key exists at this point because the scene was built over an empty store. It
        // is removed so that the check below can tell whether the fallback writes it again.
        prefs().DeleteKey(PrefKeys::Sound);
        prefs().DeleteKey(PrefKeys::Player);
        if (c.text) prefs().SetString(PrefKeys::Player, *c.text);

        ads->SaveLoader();
        const Player_Save& p = QV_Player::Player;
        EXPECT_EQ(p.Coin, 10);
        EXPECT_EQ(p.Hearts, 5);
        EXPECT_EQ(p.SkinActiv, 3);
        EXPECT_EQ(p.TaskQuest.QuestP.size(), 3u);
        EXPECT_EQ(ToJson(p.LevelHighScore), ToJson(std::vector<LevelHighScore>{{1, 0}}));
        EXPECT_EQ(p.Date_Heart, kNowDate);
        EXPECT_EQ(manager->Hearts, 5);

        // The store is read back and parsed separately from the record in memory, as the fallback
        // has to set both.
        const Result<Player_Save> stored = FromJson<Player_Save>(Stored());
        ASSERT_TRUE(stored.ok()) << "the defaults are stored in place";
        EXPECT_EQ(stored.value().Coin, 10);
        EXPECT_EQ(prefs().HasKey(PrefKeys::PlayerUnreadable), c.backedUp);
        if (c.backedUp) {
            EXPECT_EQ(prefs().GetString(PrefKeys::PlayerUnreadable), *c.text);
        }
        EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial), 1);
        EXPECT_FALSE(prefs().HasKey(PrefKeys::Sound)) << "the player's own settings are not reset";
        EXPECT_EQ(Logged(Log::Level::Warning, "defaults"), 1);
    }
}

TEST_F(LoadTest, FieldsThatCannotBeReadKeepTheirEmptyValueAndTheRestIsRead) {
    // Valid JSON with wrong types in single fields: text or an object where a number or a list
    // belongs, a bare 7 among the best scores, and the number 1 for a true-or-false value.
    const std::string text =
        R"({"Name":"ann","Coin":"seventy","Hearts":4,"LevelsStars":{"Level":1},"LevelInfinity":2,)"
        R"("LevelInfinityUnlock":2,"LevelHighScore":[{"Level":1,"HighScore":40},7,{"Level":2,"HighScore":"x"}],)"
        R"("Date_Heart":{"Year":2024,"Month":"May","Day":3},"TaskQuest":{"QuestP":[{"Type_Task":4},{"Type_Task":1},)"
        R"({"Type_Task":2}],"QuestComplete":1}})";
    BuildScene();
    prefs().SetInt(PrefKeys::Tutorial, 1);
    prefs().SetString(PrefKeys::Player, text);
    ads->SaveLoader();
    const Player_Save& p = QV_Player::Player;
    EXPECT_EQ(p.Name, "ann");
    EXPECT_EQ(p.Coin, 0) << "unreadable: the empty value";
    EXPECT_EQ(p.Hearts, 4);
    EXPECT_EQ(manager->Hearts, 4);
    EXPECT_TRUE(p.LevelsStars.empty());
    EXPECT_EQ(ToJson(p.LevelHighScore), ToJson(std::vector<LevelHighScore>{{1, 40}, {2, 0}}))
        << "an entry that is no record is left out; a bad field of an entry keeps its empty value";
    // The month that is a word stays 0 while year and day are read. Since the year is set, the
    // date is not taken for one that was never set, and the present does not replace it.
    EXPECT_EQ(p.Date_Heart, Date(2024, 0, 3, 0, 0, 0));
    EXPECT_EQ(p.TaskQuest.QuestP[0].Type_Task, 4);
    EXPECT_FALSE(p.TaskQuest.QuestComplete);
    EXPECT_EQ(p.LevelInfinity, 2);
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerUnreadable), text) << "the original text is kept";
    // The names in the log are paths into the stored text. The entry with the bad score is
    // therefore number 2, counted with the dropped 7 before it, although it ends up second in
    // memory.
    for (const char* key : {"'Coin'", "'LevelsStars'", "'LevelHighScore[1]'", "'LevelHighScore[2].HighScore'",
                            "'Date_Heart.Month'", "'TaskQuest.QuestComplete'"})
        EXPECT_EQ(Logged(Log::Level::Warning, key), 1) << key;
    // Bad single fields must not lead to the fallback, which would throw away the fields that
    // could be read.
    EXPECT_EQ(Logged(Log::Level::Warning, "defaults"), 0);
}

// Builds the long names below from whole characters, so the expected number of characters can be
// written down directly. Zero times gives an empty string.
std::string Repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += piece;
    return all;
}

// The long names follow from a limit of 256 bytes. One byte and 127 two-byte characters make 255,
// and another would make 257; two bytes and 84 three-byte characters make 254, and another would
// again make 257; 64 four-byte characters make exactly 256.
TEST_F(LoadTest, EveryFieldIsBroughtIntoItsRangeAndLogged) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Values go to the nearest bound and do not carry over into their neighbours: month 13, day
    // 40, hour 25, minute 61 and second -1 become 12, 31, 23, 59 and 0, with the year untouched.
    const struct {
        const char* what;
        std::function<void(Player_Save&)> change;
        std::function<bool(const Player_Save&)> holds;
    } cases[] = {
        {"a huge difficulty unlock",
         [](Player_Save& p) { p.LevelInfinityUnlock = kMax, p.LevelHighScore.clear(); },
         [](const Player_Save& p) { return p.LevelInfinityUnlock == 10 && p.LevelHighScore.size() == 10; }},
        {"counts at the integer limit",
         [](Player_Save& p) { p.Score = p.HighScore = p.Attempt = p.Max_14 = p.MaxCombo = kMax; },
         [](const Player_Save& p) {
             return p.Score == kMaxCount && p.HighScore == kMaxCount && p.Attempt == kMaxCount;
         }},
        {"progress past a level", [](Player_Save& p) { p.LevelUp = kMax; },
         [](const Player_Save& p) { return p.LevelUp == 1000; }},
        {"negative hearts, coins, items and levels",
         [](Player_Save& p) {
             p.Hearts = p.Coin = p.Item_Del = p.Item_UP = p.LevelInfinity = p.levelUnlock = kMin;
         },
         [](const Player_Save& p) {
             return p.Hearts == 0 && p.Coin == 0 && p.Item_Del == 0 && p.Item_UP == 0 &&
                    p.LevelInfinity == 1 && p.levelUnlock == 0;
         }},
        {"a skin and a day far out", [](Player_Save& p) { p.SkinActiv = kMax, p.DayReward = -4; },
         [](const Player_Save& p) { return p.SkinActiv == kMaxSkinIndex && p.DayReward == 0; }},
        {"a date of month 13", [](Player_Save& p) { p.Date_Task = Date(2024, 13, 40, 25, 61, -1); },
         [](const Player_Save& p) { return p.Date_Task == Date(2024, 12, 31, 23, 59, 0); }},
        {"stars beyond three and levels that do not exist, beside the highest that do",
         [](Player_Save& p) {
             p.LevelsStars = {{2, 9}, {-1, 1}, {kMaxArcadeLevel, 2}};
             p.LevelHighScore = {{1, -5}, {11, 9}, {kMax, 1}, {kMaxDifficultyLevel, 40}};
         },
         [](const Player_Save& p) {
             // A bad value is corrected but a bad level number removes the entry: 9 stars become 3
             // and a score of -5 becomes 0, while levels -1, 11 and the integer maximum disappear.
             // The highest valid level stays, which pins the bound as inclusive.
             return ToJson(p.LevelsStars) == ToJson(std::vector<Levelstar>{{2, 3}, {kMaxArcadeLevel, 2}}) &&
                    ToJson(p.LevelHighScore) ==
                        ToJson(std::vector<LevelHighScore>{{1, 0}, {kMaxDifficultyLevel, 40}});
         }},
        {"one quest instead of three", [](Player_Save& p) { p.TaskQuest.QuestP.resize(1); },
         [](const Player_Save& p) {
             // The surviving quest keeps its place and its type 3. The missing ones are added
             // behind it with the default type of their position, hence type 2 at index 2.
             return p.TaskQuest.QuestP.size() == 3 && p.TaskQuest.QuestP[0].Type_Task == 3 &&
                    p.TaskQuest.QuestP[2].Type_Task == 2;
         }},
        {"a name of a megabyte", [](Player_Save& p) { p.Name = std::string(1 << 20, 'n'); },
         [](const Player_Save& p) { return p.Name.size() == kMaxNameBytes; }},
        // Long names of characters of two, three and four bytes: cut before the one that would not fit.
        {"a long name of two-byte characters", [](Player_Save& p) { p.Name = "n" + Repeated("é", 300); },
         [](const Player_Save& p) { return p.Name == "n" + Repeated("é", 127); }},
        {"a long name of three-byte characters", [](Player_Save& p) { p.Name = "nn" + Repeated("€", 300); },
         [](const Player_Save& p) { return p.Name == "nn" + Repeated("€", 84); }},
        {"a long name of four-byte characters, the last one ending at the limit",
         [](Player_Save& p) { p.Name = Repeated("🂡", 300); },
         [](const Player_Save& p) { return p.Name == Repeated("🂡", 64); }},
    };
    BuildScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearRecent();
        // The copy kept by the previous case is removed, so the text compared below can only come
        // from this load.
        prefs().DeleteKey(PrefKeys::PlayerUnreadable);
        Player_Save p = StoredRecord();
        c.change(p);
        Store(p);
        ads->SaveLoader();
        EXPECT_TRUE(c.holds(QV_Player::Player)) << ToJson(QV_Player::Player).substr(0, 400);
        EXPECT_EQ(prefs().GetString(PrefKeys::PlayerUnreadable), ToJson(p)) << "the original text is kept";
        // One warning covers the whole load, even where a case spoils several fields at once.
        EXPECT_EQ(Logged(Log::Level::Warning, "out of range"), 1);
        EXPECT_EQ(Stored(), ToJson(p)) << "loading stores nothing";
    }
    // Counters at their cap stay there, whatever is added.
    QV_Player::Player.Coin = kMaxCount;
    // The amount is the largest int, so a plain addition would overflow; the sum has to be limited
    // before or while it is formed.
    ads->CoinPlus(kMax, Cause::Video);
    EXPECT_EQ(QV_Player::Player.Coin, kMaxCount);
    // The first call reaches the cap from 4 pieces, and the second starts at the cap, so both ways
    // of meeting it are covered.
    ads->ItemPlus("Item_UP", kMax, Cause::Purchase);
    ads->ItemPlus("Item_UP", kMax, Cause::Purchase);
    EXPECT_EQ(QV_Player::Player.Item_UP, kMaxCount);
    // Spending exactly what is there succeeds and leaves 0. The next request is refused with false
    // and must leave the balance alone.
    EXPECT_TRUE(ads->CoinMinus(kMaxCount, Cause::Purchase));
    EXPECT_FALSE(ads->CoinMinus(kMax, Cause::Purchase));
    EXPECT_EQ(QV_Player::Player.Coin, 0) << "never below nothing";
}

TEST_F(LoadTest, OneCopyOfBoundedSizeIsKeptAside) {
    // Larger than any saved game, and unreadable.
    const std::string huge = "{\"Name\":\"" + std::string(kMostKeptWhole, 'x');
    const std::string numbered = std::string(PrefKeys::PlayerUnreadable) + ".";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before;  // kept by earlier starts or versions
        std::string text;                                         // the stored record ("": readable)
        std::string kept;
        // A part of the warning, which must occur in exactly one logged line. It tells the cases
        // apart where the kept text alone would not, such as a first copy from one that replaced
        // another.
        const char* logged;
    } cases[] = {
        {"a first unreadable record", {}, "{second", "{second", "(whole)"},
        {"the newest in place of the copy kept before",
         {{PrefKeys::PlayerUnreadable, "{first"}},
         "{second",
         "{second",
         "in place of the text kept there before"},
        {"the numbered copies of earlier versions go",
         {{PrefKeys::PlayerUnreadable, "{first"}, {numbered + "2", "{x"}, {numbered + "3", huge}},
         "{third",
         "{third",
         "in place of"},
        {"a record larger than any saved game keeps only its beginning",
         {},
         huge,
         huge.substr(0, kKeptSample),
         "(its first 65536 of 3145737 bytes)"},
        {"what earlier versions kept is brought down at the next start",
         {{PrefKeys::PlayerUnreadable, huge}, {numbered + "2", huge}, {numbered + "3", "{y"}},
         "",
         huge.substr(0, kKeptSample),
         "2 earlier copies dropped"},
    };
    BuildScene();
    prefs().SetInt(PrefKeys::Tutorial, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log::ClearRecent();
        for (const auto& [key, text] : c.before) prefs().SetString(key, text);
        // An empty text in the table stands for a good record. In that case nothing new is set
        // aside, and the load still has to shorten the old copy and drop the numbered ones.
        prefs().SetString(PrefKeys::Player, c.text.empty() ? ToJson(StoredRecord()) : c.text);
        ads->SaveLoader();
        EXPECT_EQ(prefs().GetString(PrefKeys::PlayerUnreadable), c.kept);
        EXPECT_FALSE(prefs().HasKey(numbered + "2"));
        EXPECT_FALSE(prefs().HasKey(numbered + "3"));
        EXPECT_EQ(Logged(Log::Level::Warning, c.logged), 1) << c.logged;
        // The numbered keys are already gone by the checks above, so removing this one lets the
        // next case start with only its own copies.
        prefs().DeleteKey(PrefKeys::PlayerUnreadable);
    }
}

// ---- the online-service behaviour across scenes --------------------------------------------

TEST_F(PlayerTest, OnlyTheOnlineServiceFromTheFirstSceneLives) {
    // Both scenes are loaded from the same description, so the second one brings a service object
    // of its own and a duplicate really arises.
    const std::string objects =
        R"([{"name": "GoogleServices", "components": [{"type": "QV_GoogleServices"}]}])";
    LoadScene("Tutorial", objects);
    QV_GoogleServices* first = QV_Player::GoogleServices_script.get();
    ASSERT_NE(first, nullptr);
    LoadScene("Game", objects);
    // A frame runs before the count, so that a removal put off until the frame is processed has
    // taken effect.
    Step();

    int alive = 0;
    // The comparison yields 0 or 1 for each object, so the sum is the number of objects that carry
    // the service.
    world().ForEachObject([&](GameObject& o) { alive += o.GetComponent<QV_GoogleServices>() != nullptr; });
    EXPECT_EQ(alive, 1);
    // A count of one would also fit if the newcomer had replaced the first; comparing the pointers
    // settles which of the two survived.
    EXPECT_EQ(QV_Player::GoogleServices_script.get(), first);
    EXPECT_TRUE(world().IsPersistent(first->object()));
}

}  // namespace
}  // namespace fourteen::testing_player
