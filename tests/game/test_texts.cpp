// The localized labels: the language choice and switch, the full and single-key refreshes, the
// numbered and composite texts, the countdowns, and the two language files themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/qv_game_manager.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "progression/qv_adven.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {

using Json = nlohmann::ordered_json;

// Gives each test its own headless engine and world. A test calls MakeText first, because Label
// and Basic go through the `text` pointer it sets, then enters labels and refreshes them with
// TextUpdate or a frame.
class TextTest : public ::testing::Test {
  protected:
    // Declared before the engine, which is built on it, so it is also destroyed after the engine.
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    // Null until MakeText runs. The component belongs to the world, so this pointer is not valid
    // once TearDown has destroyed the engine.
    QV_TextGame* text = nullptr;

    void SetUp() override {
        Log::SetQuiet(true);
        // Warnings() counts lines in the recent log, so lines left by an earlier test would spoil
        // its exact counts.
        Log::ClearRecent();
        engine = std::make_unique<Engine>(backend);
        QV_Player::ResetStatics();
        // Pins the device language, so a test does not depend on the machine it runs on.
        SetLanguageOverride("en");
    }

    void TearDown() override {
        // The engine goes before the player's statics are reset, so nothing its destruction writes
        // there can reach the next test.
        engine.reset();
        QV_Player::ResetStatics();
        SetLanguageOverride("");
    }

    Prefs& prefs() { return engine->prefs(); }

    // The text behaviour of a scene whose stored language is `language` (none: a first start).
    QV_TextGame* MakeText(const std::string& language = "En-en") {
        // An empty `language` writes nothing, so whatever is already stored still counts. A test
        // of a true first start has to clear the prefs itself.
        if (!language.empty()) prefs().SetString(PrefKeys::Language, language);
        // Adding the component already picks the language and loads its file: tests read the
        // stored choice and Basic() straight after this, with no frame between. The first refresh
        // of the labels waits for the first frame.
        text = World::Current().CreateObject("TextGame")->AddComponent<QV_TextGame>();
        return text;
    }

    // A label as the menu hands it over: a UI text widget, entered in AllTextGame.
    Text* Label(const std::string& name, const std::string& shown = "") {
        Text* label = World::Current().CreateObject(name, {}, true)->AddComponent<Text>();
        label->text = shown;
        // Entering the label does not refresh it. `shown` stays until a TextUpdate or a frame,
        // which lets a test tell a rewritten label from one left alone.
        text->AllTextGame.push_back(Ref<Text>(label));
        return label;
    }

    void Step() { engine->Frame(1.f / 60.f, false); }

    const QV_TextGame::BasicText& Basic() const { return text->Laya.BasicText; }

    // Counts the warnings whose text contains `part`; lines of other levels do not count. Tests
    // use it to show that a repeated refresh warns once.
    static int Warnings(const std::string& part) {
        const auto& lines = Log::Recent();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Log::Line& l) {
            return l.level == Log::Level::Warning && l.text.find(part) != std::string::npos;
        }));
    }
};

// ---- numbers in label names ------------------------------------------------------------------

TEST_F(TextTest, LabelNumberPicksTheListEntryAndReadsAtMost26Whole) {
    MakeText();
    // 12 and 26 are read whole, while 27 is past the limit and gives its last digit, 7. In
    // "Title_26_3" the 26 counts and the 3 after it does not. A name without digits gives entry 0.
    const struct {
        const char* name;
        int n;
    } cases[] = {{"Title12", 12}, {"Title27", 7}, {"Title", 0}, {"Title_26_3", 26}};
    for (const auto& c : cases) {
        EXPECT_EQ(QV_TextGame::Num(c.name), c.n) << c.name;
        Text* label = Label(c.name);
        text->TextUpdate("Title");
        // The highest index here is 26, so Title needs at least 27 entries, or at() throws.
        EXPECT_EQ(label->text, Basic().Title.at(static_cast<std::size_t>(c.n))) << c.name;
    }
}

// ---- single keys and the full refresh --------------------------------------------------------

TEST_F(TextTest, AMoveRefreshLeavesLevelMoveLabelsTheirWords) {
    MakeText();
    QV_Adven* adven = World::Current().CreateObject("Adven")->AddComponent<QV_Adven>();
    adven->LevelNow.Move = 17;
    Text* move = Label("Move");
    Text* levelMove = Label("LevelMove");
    Text* coins = Label("MyCoin", "untouched");

    text->TextUpdate("LevelMove");
    // Without this stop a template lacking "_" would make find() return npos, and the replace()
    // below would throw instead of failing with a message.
    ASSERT_NE(Basic().LevelMove.find('_'), std::string::npos) << "the template shows where the moves go";
    std::string filled = Basic().LevelMove;
    filled.replace(filled.find('_'), 1, "17");
    EXPECT_EQ(levelMove->text, filled);
    // A label matches when its name contains the key, not the other way round: "Move" does not
    // contain "LevelMove", so this refresh passes it by.
    EXPECT_EQ(move->text, "");

    // A new number tells a fresh write from an old one. The "Move" label must go to 16, while the
    // other must still show the 17 of the refresh before.
    adven->LevelNow.Move = 16;
    text->TextUpdate("Move");
    EXPECT_EQ(move->text, "16");
    EXPECT_EQ(levelMove->text, filled) << "\"LevelMove\" contains \"Move\" but is a key of its own";
    EXPECT_EQ(coins->text, "untouched");
}

// The labels of the game screen, read through the full refresh of each language file.
class FullRefreshTest : public TextTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FullRefreshTest, EveryLabelGetsTheTextOfItsLastMatchingKey) {
    MakeText(GetParam());
    QV_GameManager* manager = World::Current().CreateObject("GameManager")->AddComponent<QV_GameManager>();
    // The values from here on all differ, so a label filled from the wrong field cannot pass by
    // chance.
    manager->Score = 1234;
    manager->HighScore = 5678;
    manager->LevelNow = 6;
    QV_Adven* adven = World::Current().CreateObject("Adven")->AddComponent<QV_Adven>();
    adven->LevelNow.Move = 9;
    QV_Player::Player.Coin = 42;
    QV_Player::Player.Item_Cancel = 3;
    QV_Player::Player.Item_Del = 4;
    QV_Player::Player.Item_Swap = 5;
    QV_Player::Player.Item_UP = 6;
    QV_Player::Player.CoinReward = 7;

    const QV_TextGame::BasicText& b = Basic();
    std::string levelMove = b.LevelMove;
    levelMove.replace(levelMove.find('_'), 1, "9");
    // Label names need not equal their keys: "ClickToContinue" is found by "ClickToCont", and
    // "Day_12" by "Day_" with 12 as its number. "Item_Boost_Text" matches "Item_" but names none
    // of the four counted items, so it is emptied. "TimeHeart_Text" shows the full-hearts text
    // because no countdown has written it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Play", b.Play},
        {"ClickToPlay", b.ClickToPlay},
        {"ClickToContinue", b.ClickToCont},
        {"Move", "9"},
        {"LevelMove", levelMove},
        {"MyScore", "1234"},
        {"MyHighScore", "5678"},
        {"LevelNow", b.LevelNow + "6"},
        {"MyCoin", "42"},
        {"VideoCoin", "7/10"},
        {"Day_12", b.Day + "12"},
        {"Item_Cancel_Text", "3"},
        {"Item_Del_Text", "4"},
        {"Item_Swap_Text", "5"},
        {"Item_UP_Text", "6"},
        {"Item_Boost_Text", ""},
        {"Text_GameOver", b.GameOver},
        {"Text_NotMoving0", b.NotMoving.at(0)},
        {"Text_Continue", b.Continue},
        {"Text_Restart", b.Restart},
        {"GetanAward", b.GetanReward},
        {"moves", b.Moves},
        {"TimeHeart_Text", b.FullHeart},
        {"TutText13", b.TutText.at(13)},
    };
    std::vector<Text*> labels;
    // The "stale" start makes a label that was skipped fail, even where the expected text is
    // empty.
    for (const auto& [name, expected] : cases) labels.push_back(Label(name, "stale"));
    Text* combo = Label("ComboText", "x3");

    // The labels must be entered before this first frame, since the test makes no TextUpdate call
    // of its own.
    Step();  // the scene start refreshes everything

    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(labels[i]->text, cases[i].second) << cases[i].first;
    EXPECT_EQ(combo->text, "x3") << "a label that no key matches is left alone";
}

// The parameter serves both as the stored language and as the name of the language file.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FullRefreshTest, ::testing::Values("En-en", "Ru-ru"));

TEST_F(TextTest, LaterKeysOfTheSearchListWin) {
    MakeText();
    Text* label = Label("ClickToPlay");
    // Both keys are contained in the label's name, so both write to it in list order and the last
    // one stays. With "Play" last the label reads "Play", although the other key fits its name
    // exactly.
    text->Laya.PoiskL = {"ClickToPlay", "Play"};
    text->TextUpdate("All");
    EXPECT_EQ(label->text, Basic().Play);
    text->Laya.PoiskL = {"Play", "ClickToPlay"};
    text->TextUpdate("All");
    EXPECT_EQ(label->text, Basic().ClickToPlay);
}

TEST_F(TextTest, KeysWithoutTextAndDestroyedLabelsAreHarmless) {
    MakeText();
    Text* infinity = Label("LevelInfinity", "old");
    Text* gone = Label("MyCoin");
    // Destroyed at once but still entered in AllTextGame, so the "MyCoin" refresh below meets a
    // reference to a dead label. That part has no assertion: it passes by getting through.
    World::Current().DestroyImmediate(gone->object());
    text->TextUpdate("LevelInfinity");
    text->TextUpdate("MyCoin");
    EXPECT_EQ(infinity->text, "");
}

// ---- countdowns ------------------------------------------------------------------------------

TEST_F(TextTest, CountdownsPadToTwoDigitsUnderTheirHeading) {
    MakeText();
    using Fields = QV_TextGame::BasicText;
    // The heading is a pointer to a field, so the expected words are read from the loaded language
    // file when the check runs, and only the clock is spelt out here.
    const struct {
        int h, m, s;
        const char* i;
        std::string Fields::*heading;
        const char* clock;
    } cases[] = {
        {0, 5, 30, "TimeHeart", &Fields::TimeHeart, "00 : 05 : 30"},
        {12, 10, 9, "TimeNextTask", &Fields::TimeNextTask, "12 : 10 : 09"},
        {24, 20, 0, "TimeNextReward", &Fields::TimeNextReward, "24 : 20 : 00"},
    };
    // All three labels exist before the first countdown runs, so the loop can see whether one
    // countdown spills into another's label.
    std::vector<Text*> labels;
    for (const auto& c : cases) labels.push_back(Label(std::string(c.i) + "_Text", "before"));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        text->Time(c.h, c.m, c.s, c.i);
        EXPECT_EQ(labels[k]->text, Basic().*(c.heading) + "\n" + c.clock) << c.i;
        // Only later labels can be checked for "before", as the earlier ones already show their
        // own clocks. After k = 0, labels 1 and 2 must be untouched.
        for (std::size_t later = k + 1; later < labels.size(); ++later)
            EXPECT_EQ(labels[later]->text, "before") << "each countdown writes only its own labels";
    }

    // The label is still found by the name passed in, and the line break stays even with no
    // heading before it.
    Text* other = Label("Timer", "before");
    text->Time(1, 2, 3, "Timer");
    EXPECT_EQ(other->text, "\n01 : 02 : 03") << "an unknown countdown has no heading";
}

// ---- composite texts -------------------------------------------------------------------------

TEST_F(TextTest, TaskLinesJoinTypeAndTargetTexts) {
    MakeText();
    // The lists are replaced in memory, so the expected lines do not depend on the wording of a
    // language file.
    QV_TextGame::TasksText& t = text->Laya.TasksText;
    t.TypeTask = {"star:", "lvl:", "item:", "merge:"};
    // Target numbers are not indexes into this list. Targets 15, 18, 21 and 24 use entries 3, 6, 9
    // and 12, twelve lower, while 7 and 14 share the level template in entry 2 and put their own
    // number into it. Targets 0 and 1 use the entries of the same number.
    t.Target_Task = {"none", "all",  "L_v_", "s1",    "s2",   "s3",  "undo",
                     "del",  "swap", "two",  "three", "four", "five"};
    t.Completed = "done";
    const struct {
        int type, target;
        bool completed;
        const char* line;
    } cases[] = {
        {3, 24, true, "done"},      // completed, whatever its type and target
        {1, 7, false, "lvl:L7v7"},  // Lvl_7: every "_" of the template becomes the level
        {1, 14, false, "lvl:L14v14"}, {3, 24, false, "merge:five"},  // Five (24) is entry 12
        {3, 21, false, "merge:two"},  {0, 15, false, "star:s1"},    {2, 18, false, "item:undo"},
        {1, 1, false, "lvl:all"},     {0, 0, false, "star:none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text->TaskLine(c.type, c.target, c.completed), c.line) << c.type << "/" << c.target;
    EXPECT_EQ(QV_TextGame::ProgressLine(2, 5), "2 / 5");
}

TEST_F(TextTest, ArcadeGoalLabelsShowProgressOverTarget) {
    MakeText();
    QV_Adven* adven = World::Current().CreateObject("Adven")->AddComponent<QV_Adven>();
    // The number in a label's name picks the goal: "LevelTask0" reads the first one as 4/10. There
    // are two goals, so "LevelTask2" has none and must be emptied rather than keep its old text.
    adven->LevelNow.Tasks = {{.Target = 10, .Progress = 4}, {.Target = 3, .Progress = 3}};
    Text* first = Label("LevelTask0");
    Text* second = Label("LevelTask1");
    Text* beyond = Label("LevelTask2", "old");
    text->TextUpdate("LevelTask");
    // The second, identical refresh is here for the warning count below: the missing goal is
    // reported once, not on each refresh.
    text->TextUpdate("LevelTask");
    EXPECT_EQ(first->text, "4/10");
    EXPECT_EQ(second->text, "3/3");
    EXPECT_EQ(beyond->text, "");
    EXPECT_EQ(Warnings("no goal 2"), 1);
}

TEST_F(TextTest, SkinButtonsTellInUseFromForSale) {
    MakeText();
    QV_Player::Player.SkinActiv = 2;  // no menu here: no other skin is owned
    const struct {
        const char* name;
        std::string QV_TextGame::ShopText::*shown;
    } cases[] = {
        {"SkinU2", &QV_TextGame::ShopText::Use},
        {"SkinU0", &QV_TextGame::ShopText::Buy},
        {"SkinU3", &QV_TextGame::ShopText::Buy},
    };
    // Skin 2 is the active one, so "SkinU2" reads as in use and 0 and 3 read as for sale. Labels
    // of earlier cases stay entered and are refreshed again, but only the newest is checked.
    for (const auto& c : cases) {
        Text* label = Label(c.name);
        text->TextUpdate("SkinU");
        EXPECT_EQ(label->text, text->Laya.ShopText.*(c.shown)) << c.name;
    }
    Text* name = Label("SkinName3");
    text->TextUpdate("SkinName");
    EXPECT_EQ(name->text, text->Laya.ShopText.SkinName.at(3));
}

// ---- the language ----------------------------------------------------------------------------

TEST_F(TextTest, FirstStartFollowsTheDeviceAndKeepsAStoredChoice) {
    const struct {
        const char* device;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"ru", "", "Ru-ru"}, {"en", "", "En-en"}, {"ru", "En-en", "En-en"}, {"en", "Ru-ru", "Ru-ru"}};
    for (const auto& c : cases) {
        // Each case stores a language, chosen or given. Without this the next case would find it
        // and no longer be a first start.
        prefs().DeleteAll();
        SetLanguageOverride(c.device);
        MakeText(c.stored);
        EXPECT_EQ(prefs().GetString(PrefKeys::Language), c.expected) << c.device << " " << c.stored;
        // The language code is also the resource name, so the loaded text can be compared with the
        // file itself and not just with the stored code.
        const Json file = Json::parse(*Resources::Text(c.expected));
        EXPECT_EQ(Basic().Play, file["BasicText"]["Play"].get<std::string>()) << "the chosen file is loaded";
    }
}

TEST_F(TextTest, SwitchingTogglesAndRefreshesEveryLabel) {
    MakeText("Ru-ru");
    Text* play = Label("Play");
    // A copy, because the switch replaces the texts that Basic() refers to.
    const std::string russian = Basic().Play;

    text->SwitchLanguage();
    EXPECT_EQ(prefs().GetString(PrefKeys::Language), "En-en");
    EXPECT_EQ(play->text, Basic().Play);
    // Guards the check above: if both files had the same word for "Play", a label that was never
    // refreshed would pass.
    EXPECT_NE(play->text, russian);

    // A queued key takes effect in the next frame, hence the Step. The direct call above needs no
    // frame and refreshes the label at once.
    engine->input().QueueKey("L");
    Step();
    EXPECT_EQ(prefs().GetString(PrefKeys::Language), "Ru-ru") << "the L key switches too";
    EXPECT_EQ(play->text, russian);

    // A stored code that is neither of the two languages must not get stuck: the switch lands on
    // "En-en".
    prefs().SetString(PrefKeys::Language, "De-de");
    text->SwitchLanguage();
    EXPECT_EQ(prefs().GetString(PrefKeys::Language), "En-en");
}

TEST_F(TextTest, MissingFileOrEntryLeavesLabelsEmptyWithOneWarning) {
    // The process id and the counter keep the directory name distinct across parallel processes
    // and repeated runs in one process.
    static std::atomic<int> serial{0};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("fourteen-texts-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(dir);
    const std::filesystem::path data = Resources::DataDir();
    Resources::SetDataDir(dir);
    // Text cached from the real directory would hide that the file is missing, so the cache is
    // emptied after the move to the empty directory.
    Resources::Clear();
    MakeText("En-en");
    // Restored right after the load and before the checks, so a failing check cannot leave later
    // tests with an empty data directory.
    Resources::SetDataDir(data);
    Resources::Clear();
    std::filesystem::remove_all(dir);

    Text* play = Label("Play", "old");
    // The search list is itself part of the language file that was not found, so the test supplies
    // the one key it needs.
    text->Laya.PoiskL = {"Play"};
    text->TextUpdate("All");
    EXPECT_EQ(play->text, "");
    EXPECT_EQ(Warnings("En-en"), 1);

    // One entry, so the label numbered 5 lies past the end. It must be emptied, with a single
    // warning over two refreshes.
    text->Laya.BasicText.NotMoving = {"stuck"};
    Text* beyond = Label("Text_NotMoving5", "old");
    text->TextUpdate("NotMoving");
    text->TextUpdate("NotMoving");
    EXPECT_EQ(beyond->text, "");
    EXPECT_EQ(Warnings("entry 5 of NotMoving"), 1);
}

// ---- the language files ----------------------------------------------------------------------

// The keys of every object in `a`, compared with those of `b` at the same place.
void ExpectSameKeys(const Json& a, const Json& b, const std::string& where) {
    // A fatal failure here leaves just this call; the caller goes on with its next key.
    ASSERT_TRUE(b.is_object()) << where;
    std::vector<std::string> keysA, keysB;
    for (const auto& [k, v] : a.items()) keysA.push_back(k);
    for (const auto& [k, v] : b.items()) keysB.push_back(k);
    // The JSON type keeps keys in file order, so this compares their order as well as their names.
    EXPECT_EQ(keysA, keysB) << where;
    // Goes down into nested objects, with `where` growing to a path such as "Ru-ru.BasicText". The
    // contents of lists are not compared here. The contains() test matters because indexing a
    // constant JSON object with an absent key is not allowed.
    for (const auto& [k, v] : a.items())
        if (v.is_object() && b.contains(k)) ExpectSameKeys(v, b[k], where + "." + k);
}

// Reads the language files directly, with no engine or scene.
class TextFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TextFileTest, HoldsEveryFieldAndEveryEntryTheGameReads) {
    const std::string name = GetParam();
    const std::optional<std::string> source = Resources::Text(name);
    ASSERT_TRUE(source) << name;
    const Json file = Json::parse(*source);
    // A default-built struct written out as JSON gives the expected keys, so a field added to the
    // struct must also be added to both language files, in the same place.
    ExpectSameKeys(Json::parse(ToJson(QV_TextGame::Create{})), file, name);
    const Result<QV_TextGame::Create> read = FromJson<QV_TextGame::Create>(*source);
    ASSERT_TRUE(read.ok()) << read.error();
    const QV_TextGame::Create& c = read.value();

    // The entries are references into `c`, which itself refers into `read`, so both must outlive
    // the table. Each size is a minimum: Title needs 27 because a label number can reach 26.
    const struct {
        const char* list;
        const std::vector<std::string>& entries;
        std::size_t size;
    } lists[] = {
        {"TutText", c.BasicText.TutText, 17},
        {"Title", c.BasicText.Title, 27},
        {"Description", c.BasicText.Description, 25},
        {"NotMoving", c.BasicText.NotMoving, 3},
        {"Keys", c.BasicText.Keys, 10},
        {"CloudStatus", c.BasicText.CloudStatus, 14},
        {"Notices", c.BasicText.Notices, 3},
        {"OnOff", c.BasicText.OnOff, 2},
        {"Goals", c.TasksText.Goals, 3},
        {"SkinName", c.ShopText.SkinName, 4},
        {"TypeTask", c.TasksText.TypeTask, 4},
        {"Target_Task", c.TasksText.Target_Task, 13},
        {"Tips", c.AdvertText.Tips, 3},
    };
    for (const auto& l : lists) {
        // A list may be longer than required, but its extra entries must have text too.
        EXPECT_GE(l.entries.size(), l.size) << name << " " << l.list;
        for (std::size_t i = 0; i < l.entries.size(); ++i) {
            // Target_Task entry 0 is the unused target: no event, no text.
            if (std::string(l.list) == "Target_Task" && i == 0) continue;
            EXPECT_FALSE(l.entries[i].empty()) << name << " " << l.list << i;
        }
    }
    for (const auto& [key, value] : file["BasicText"].items()) {
        // Lists inside BasicText are skipped here; the table above checks those it names.
        if (!value.is_string()) continue;
        EXPECT_FALSE(value.get<std::string>().empty()) << name << " " << key;
    }
    EXPECT_FALSE(c.AdvertText.Heading.empty() || c.AdvertText.Skip.empty()) << name << " advert card";
    EXPECT_NE(c.BasicText.LevelMove.find('_'), std::string::npos);
    for (const std::string& notice : c.BasicText.Notices)
        EXPECT_NE(notice.find('_'), std::string::npos) << name << " " << notice;
    // Entry 2 is the template for level targets. Without a "_" there would be nowhere to put the
    // level number.
    EXPECT_NE(c.TasksText.Target_Task.at(2).find('_'), std::string::npos);

    const bool russian = name == "Ru-ru";
    // A skin's name stands both in the language file's list and in the skin's own file, in a field
    // for each language. The two must agree, so renaming a skin means changing both.
    for (int skin = 0; skin < static_cast<int>(c.ShopText.SkinName.size()); ++skin) {
        const Json own = Json::parse(*Resources::Text("Skins/" + std::to_string(skin) + "/skin"));
        EXPECT_EQ(c.ShopText.SkinName.at(static_cast<std::size_t>(skin)),
                  own[russian ? "name_ru" : "name_en"]);
    }
}

TEST_P(TextFileTest, SearchListPutsContainedKeysFirst) {
    const Result<QV_TextGame::Create> read = FromJson<QV_TextGame::Create>(*Resources::Text(GetParam()));
    ASSERT_TRUE(read.ok()) << read.error();
    const std::vector<std::string>& keys = read.value().PoiskL;
    // Gives a key's place in the list, the first one if it occurs twice.
    const auto at = [&](const std::string& key) {
        return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    // Every pair of keys where one contains the other: the longer one must come later.
    for (const std::string& a : keys) {
        for (const std::string& b : keys) {
            // Pairs that do not contain one another may stand in any order. "Play" is inside
            // "ClickToPlay" and must come first: in a full refresh the later key has the last
            // word, so the reverse order would leave the shorter key's text on the label.
            if (a == b || b.find(a) == std::string::npos) continue;
            EXPECT_LT(at(a), at(b)) << a << " inside " << b;
        }
    }
    // Every key that has a text, spelt as the labels spell it (the countdown keys are written by
    // their clocks, and "LevelInfinity" has no text).
    std::vector<std::string> sorted = keys;
    // Both lists are sorted because only membership matters here; the order was checked above. A
    // missing, extra or doubled key still makes them differ.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> expected = {
        "Play",        "Everyday",        "Tasks",       "Exit",        "Shop",       "Setting",
        "Tutorial",    "Booster",         "Block",       "Continue",    "TextExt",    "Hearts",
        "GameOver",    "Winner",          "NewRecord",   "Pause",       "Load",       "Restart",
        "StartOver",   "LevelTargetTask", "ClickToPlay", "ClickToCont", "ComingSoon", "GetanAward",
        "moves",       "TimeHeart",       "Day_",        "LevelNow",    "LevelMove",  "Title",
        "Description", "NotMoving",       "TutText",     "SkinName",    "Buy",        "SkinU",
        "MyCoin",      "MyScore",         "MyHighScore", "Move",        "VideoCoin",  "AmountStars",
        "RewardDay",   "LevelTask",       "TaskText",    "Progress",    "Item_",      "CoinWays",
        "GoalWords",   "CloudStatus",     "SoundState"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFileTest, ::testing::Values("En-en", "Ru-ru"));

}  // namespace
}  // namespace fourteen
