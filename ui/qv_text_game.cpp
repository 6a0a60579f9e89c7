/*
 * Fills the game's labels with text in the chosen language, picking each text by the keys that the
 * label's object name contains. Awake loads the language file into `Laya`, which has to happen
 * before Start refreshes the labels. TextUpdate walks `AllTextGame`, matches names against a key,
 * and asks JJJ for the text: a fixed field, a list entry chosen by the number in the name, or a
 * live value read from another behaviour. Time bypasses JJJ and writes the countdown labels
 * directly. A change of language replaces `Laya` first and then refreshes everything.
 */
#include "ui/qv_text_game.h"

#include <map>
#include <string_view>

#include "board/qv_game_manager.h"
#include "core/pref_keys.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "progression/qv_adven.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

namespace {

// Each string is both the value stored under PrefKeys::Language and the resource name that
// JsLoader reads, so the two uses have to change together.
constexpr const char* kEnglish = "En-en";
constexpr const char* kRussian = "Ru-ru";

using Basic = QV_TextGame::BasicText;

// Keys whose text is a BasicText field as it stands. Three keys differ from their field's name.
const std::map<std::string_view, std::string Basic::*>& PlainKeys() {
    // The table holds member pointers, not texts, so it is built once and still gives the right
    // language after `Laya` is replaced.
    static const std::map<std::string_view, std::string Basic::*> keys{
        {"Play", &Basic::Play},
        {"Everyday", &Basic::Everyday},
        {"Tasks", &Basic::Tasks},
        {"Exit", &Basic::Exit},
        {"Shop", &Basic::Shop},
        {"Setting", &Basic::Setting},
        {"Tutorial", &Basic::Tutorial},
        {"Booster", &Basic::Booster},
        {"Block", &Basic::Block},
        {"Continue", &Basic::Continue},
        {"TextExt", &Basic::TextExt},
        {"Hearts", &Basic::Hearts},
        {"GameOver", &Basic::GameOver},
        {"Winner", &Basic::Winner},
        {"NewRecord", &Basic::NewRecord},
        {"Pause", &Basic::Pause},
        {"Load", &Basic::Load},
        {"Restart", &Basic::Restart},
        {"StartOver", &Basic::StartOver},
        {"LevelTargetTask", &Basic::LevelTargetTask},
        {"ClickToPlay", &Basic::ClickToPlay},
        {"ClickToCont", &Basic::ClickToCont},
        {"ComingSoon", &Basic::ComingSoon},
        {"GetanAward", &Basic::GetanReward},
        {"moves", &Basic::Moves},
        // The heart timer's label while no countdown runs.
        {"TimeHeart", &Basic::FullHeart},
    };
    return keys;
}

// Keys whose text is entry n of a BasicText list.
const std::map<std::string_view, std::vector<std::string> Basic::*>& ListKeys() {
    // The entry number is not part of the key: JJJ takes it from the label's name through Num, so
    // "Title" serves every numbered title label.
    static const std::map<std::string_view, std::vector<std::string> Basic::*> keys{
        {"Title", &Basic::Title},     {"Description", &Basic::Description}, {"NotMoving", &Basic::NotMoving},
        {"TutText", &Basic::TutText}, {"CloudStatus", &Basic::CloudStatus},
    };
    return keys;
}

// The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, because an empty string is found at every position and the loop
// would not end.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string TwoDigits(int v) { return v <= 9 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

void QV_TextGame::Register() { TextGame_script = Ref<QV_TextGame>(this); }

void QV_TextGame::Awake() {
    Register();
    Prefs& prefs = PlayerPrefs();
    // Chosen once, on the first start; after that the player's own choice stands.
    if (!prefs.HasKey(PrefKeys::Language))
        prefs.SetString(PrefKeys::Language, fourteen::Language() == "ru" ? kRussian : kEnglish);
    // Read back from the preferences, so a first start and a later one load the language by the
    // same path.
    JsLoader(prefs.GetString(PrefKeys::Language));
}

void QV_TextGame::Start() { TextUpdate("All"); }

void QV_TextGame::Update() {
    if (GetInput().GetKeyDown("L")) SwitchLanguage();
}

void QV_TextGame::SwitchLanguage() {
    Prefs& prefs = PlayerPrefs();
    // Any stored value other than English leads to English, so an unknown value also ends on a
    // language that this class names.
    const std::string next = prefs.GetString(PrefKeys::Language) == kEnglish ? kRussian : kEnglish;
    prefs.SetString(PrefKeys::Language, next);
    JsLoader(next);
    TextUpdate("All");
}

void QV_TextGame::JsLoader(const std::string& i) {
    // Reset before reading, so that a missing file does not leave the previous language's texts in
    // place. No label changes here; the caller has to follow with TextUpdate("All").
    Laya = Create{};
    const std::optional<std::string> text = Resources::Text(i);
    if (!text) {
        WarnOnce("the language file \"" + i + "\" is missing; labels stay empty");
        return;
    }
    std::string error;
    if (!FromJsonOverwrite(*text, Laya, &error))
        WarnOnce("the language file \"" + i + "\" cannot be read: " + error);
}

// ---- refreshing ------------------------------------------------------------------------------

void QV_TextGame::TextUpdate(const std::string& why) {
    // Drops the oldest reason before adding the new one, which keeps the list at no more than
    // kKeptUpdates entries.
    if (updates.size() == kKeptUpdates) updates.erase(updates.begin());
    updates.push_back(why);
    const bool all = why == "All";
    for (const Ref<Text>& label : AllTextGame) {
        Text* text = label.get();
        if (!text) continue;  // destroyed with its screen
        const std::string& name = text->gameObject().name;
        if (!all) {
            // A partial refresh hands `why` itself to JJJ as the key, so it has to be spelled
            // exactly like a key; a mere fragment would match names but produce an empty text.
            if (name.find(why) != std::string::npos && !LongerKeyIn(name, why)) text->text = JJJ(why, name);
            continue;
        }
        // A later key that also matches wins, so PoiskL lists contained keys first.
        for (const std::string& key : Laya.PoiskL)
            if (name.find(key) != std::string::npos) text->text = JJJ(key, name);
    }
}

// "LevelMove_Text" holds "Move" too: a refresh of "Move" must leave it to its own, longer key.
bool QV_TextGame::LongerKeyIn(const std::string& name, const std::string& why) const {
    // The longer key must be in the label's name as well. For "Move_Text" and "Move", the key
    // "LevelMove" is longer and contains "Move" but is absent from the name, so the label is still
    // refreshed.
    for (const std::string& key : Laya.PoiskL)
        if (key.size() > why.size() && key.find(why) != std::string::npos &&
            name.find(key) != std::string::npos)
            return true;
    return false;
}

void QV_TextGame::Time(int h, int m, int s, const std::string& i) {
    const BasicText& b = Laya.BasicText;
    // An `i` other than these three gets no heading, and the shown text then starts with an empty
    // line. A full refresh that matches a TimeHeart label writes FullHeart over its countdown
    // until the next call here.
    const std::string heading = i == "TimeNextTask"     ? b.TimeNextTask
                                : i == "TimeNextReward" ? b.TimeNextReward
                                : i == "TimeHeart"      ? b.TimeHeart
                                                        : std::string();
    // One hour, 5 minutes and 30 seconds give the heading and, on the next line, "01 : 05 : 30".
    const std::string shown = heading + "\n" + TwoDigits(h) + " : " + TwoDigits(m) + " : " + TwoDigits(s);
    for (const Ref<Text>& label : AllTextGame)
        if (Text* text = label.get(); text && text->gameObject().name.find(i) != std::string::npos)
            text->text = shown;
}

// Finds digits anywhere in the name, so the largest match wins wherever it stands: "Day_27" gives
// 7, because 27 is never tried. A name without digits gives 0, the same as one numbered 0, and so
// shows the first entry of a list.
int QV_TextGame::Num(const std::string& name) {
    // Largest first, so "Day_12" reads as 12 and not as 1 or 2; numbers above 26 are not whole.
    for (int i = 26; i >= 0; --i)
        if (name.find(std::to_string(i)) != std::string::npos) return i;
    return 0;
}

// ---- the texts of the keys -------------------------------------------------------------------

std::string QV_TextGame::JJJ(const std::string& jk, const std::string& name) {
    // The two tables come first and the computed keys after them; a key that nothing handles ends
    // in NumberText and yields an empty text.
    if (const auto plain = PlainKeys().find(jk); plain != PlainKeys().end())
        return Laya.BasicText.*(plain->second);
    if (const auto list = ListKeys().find(jk); list != ListKeys().end())
        return Entry(Laya.BasicText.*(list->second), Num(name), jk);
    const int n = Num(name);
    if (jk == "Day_") return Laya.BasicText.Day + std::to_string(n);
    if (jk == "SkinName") return Entry(Laya.ShopText.SkinName, n, jk);
    if (jk == "Buy") return Laya.ShopText.Buy;
    if (jk == "SkinU") return UseSkin(name);
    if (jk == "CoinWays") return Laya.ShopText.CoinWays;
    if (jk == "LevelTask") return LevelTask(n);
    if (jk == "GoalWords") return GoalWords();
    if (jk == "TaskText") return Task(name);
    if (jk == "Progress") return Progress(name);
    // Five is the length of "Item_", so the name has to begin with the key: "Item_Del_Text" passes
    // on "Del_Text". The size test is needed because substr throws when it starts past the end.
    if (jk == "Item_") return ItemName(name.size() < 5 ? std::string() : name.substr(5));
    if (jk == "RewardDay") return RewardDay(n);
    // Entry 0 is the text for "On"; any other stored value, an unset one included, takes entry 1.
    if (jk == "SoundState")
        return Entry(Laya.BasicText.OnOff, PlayerPrefs().GetString(PrefKeys::Sound) == "On" ? 0 : 1, "OnOff");
    return NumberText(jk);
}

// The keys that show values of other behaviours.
std::string QV_TextGame::NumberText(const std::string& jk) {
    if (jk == "MyCoin") return std::to_string(Player.Coin);
    if (jk == "VideoCoin") return std::to_string(Player.CoinReward) + "/" + std::to_string(RewardCoin);
    if (jk == "AmountStars") {
        const QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script");
        return menu ? std::to_string(menu->AmountStars) + "/" + std::to_string(menu->Allstars)
                    : std::string();
    }
    if (jk == "MyScore" || jk == "MyHighScore" || jk == "LevelNow") {
        const QV_GameManager* manager = Registered(GameManager_script, "GameManager_script");
        if (!manager) return {};
        if (jk == "MyScore") return std::to_string(manager->Score);
        if (jk == "MyHighScore") return std::to_string(manager->HighScore);
        return Laya.BasicText.LevelNow + std::to_string(manager->LevelNow);
    }
    if (jk == "Move" || jk == "LevelMove") {
        const QV_Adven* adven = Registered(Adven_script, "Adven_script");
        // With no level behaviour registered `moves` is empty: "Move" then shows nothing, while
        // "LevelMove" shows its sentence with the "_" removed.
        const std::string moves = adven ? std::to_string(adven->LevelNow.Move) : std::string();
        return jk == "Move" ? moves : ReplaceAll(Laya.BasicText.LevelMove, "_", moves);
    }
    return {};
}

std::string QV_TextGame::RewardDay(int n) {
    const QV_Timer* timer = Registered(Timer_script, "Timer_script");
    const auto* days = timer ? &timer->rewardDays.RewardDays : nullptr;
    // Num never returns a negative number, so only the upper end needs a test. Days count from 0,
    // and a label beyond the list stays empty without a warning.
    if (!days || n >= static_cast<int>(days->size())) return {};
    return "+" + std::to_string((*days)[static_cast<std::size_t>(n)].KolvoReward);
}

std::string QV_TextGame::LevelTask(int i) {
    const QV_Adven* adven = Registered(Adven_script, "Adven_script");
    if (!adven) return {};
    const auto& goals = adven->LevelNow.Tasks;
    if (i >= static_cast<int>(goals.size())) {
        WarnOnce("the arcade level has no goal " + std::to_string(i) + "; its label stays empty");
        return {};
    }
    const QV_Adven::TaskAD& goal = goals[static_cast<std::size_t>(i)];
    return std::to_string(goal.Progress) + "/" + std::to_string(goal.Target);
}

std::string QV_TextGame::GoalWords() {
    const QV_Adven* adven = Registered(Adven_script, "Adven_script");
    if (!adven) return {};
    std::string lines;
    for (const QV_Adven::TaskAD& g : adven->LevelNow.Tasks) {
        const int level = static_cast<int>(g.target_ADven);
        // Chooses the sentence: entry 2 for every Sbor goal, otherwise entry 0 when the level is 0
        // and entry 1 for any other level. In the sentence "_" stands for the target and "#" for
        // the level, so a non-Sbor goal of 5 at level 3 fills entry 1 with 5 and 3.
        const int kind = g.typeADven == TypeADven::Sbor ? 2 : level == 0 ? 0 : 1;
        const std::string line =
            ReplaceAll(Entry(Laya.TasksText.Goals, kind, "Goals"), "_", std::to_string(g.Target));
        lines += (lines.empty() ? "" : "\n") + ReplaceAll(line, "#", std::to_string(level));
    }
    return lines;
}

// Task n of the three working tasks; a label without a task stays empty.
const QV_Tasks::Task* QV_TextGame::TaskOf(const std::string& name) {
    const QV_Tasks* tasks = Registered(Task_script, "Task_script");
    const int n = Num(name);
    if (!tasks || n >= static_cast<int>(tasks->tasks.size())) return nullptr;
    // Points into the live task list, so use it at once and do not keep it across a change of that
    // list.
    return &tasks->tasks[static_cast<std::size_t>(n)];
}

std::string QV_TextGame::Task(const std::string& name) {
    const QV_Tasks::Task* t = TaskOf(name);
    return t ? TaskLine(static_cast<int>(t->TypeTask), static_cast<int>(t->TargetTask), t->Completed)
             : std::string();
}

std::string QV_TextGame::Progress(const std::string& name) {
    const QV_Tasks::Task* t = TaskOf(name);
    return t ? ProgressLine(t->Progress(), t->Max) : std::string();
}

std::string QV_TextGame::TaskLine(int typeTask, int targetTask, bool completed) {
    const TasksText& t = Laya.TasksText;
    if (completed) return t.Completed;
    std::string target;
    // Targets 2 to 14 share entry 2 with their number put in for "_", so 8 fills in "8". Targets
    // 15 to 24 have entries of their own, 3 to 12, hence the 12 subtracted; 0 and 1 use the
    // entries of the same number. Any other target adds nothing after the task type.
    if (targetTask >= 2 && targetTask <= 14)
        target = ReplaceAll(Entry(t.Target_Task, 2, "Target_Task"), "_", std::to_string(targetTask));
    else if (targetTask >= 15 && targetTask <= 24)
        target = Entry(t.Target_Task, targetTask - 12, "Target_Task");
    else if (targetTask >= 0 && targetTask <= 1)
        target = Entry(t.Target_Task, targetTask, "Target_Task");
    return Entry(t.TypeTask, typeTask, "TypeTask") + target;
}

std::string QV_TextGame::Filled(const std::vector<std::string>& list, int n, const std::string& what,
                                const std::string& value) {
    return ReplaceAll(Entry(list, n, what), "_", value);
}

std::string QV_TextGame::CloudLine(int n, const std::string& value) {
    return Filled(Laya.BasicText.CloudStatus, n, "CloudStatus", value);
}

std::string QV_TextGame::NoticeLine(int n, const std::string& value) {
    return Filled(Laya.BasicText.Notices, n, "Notices", value);
}

std::string QV_TextGame::ProgressLine(int progress, int max) {
    return std::to_string(progress) + " / " + std::to_string(max);
}

// The skin in use is the record's: nothing keeps a stored copy of it that could fall behind.
std::string QV_TextGame::UseSkin(const std::string& name) const {
    const int n = Num(name);
    // The skin in use is tested before ownership, since it would otherwise read as merely owned.
    // Without a menu, or with a number past the skin list, the label falls through to the buy
    // text.
    if (Player.SkinActiv == n) return Laya.ShopText.Use;
    const QV_MenuInGame* menu = MenuInGame_script.get();
    if (menu && n < static_cast<int>(menu->SkinsNum.skins.size()) &&
        menu->SkinsNum.skins[static_cast<std::size_t>(n)].Buy)
        return Laya.ShopText.Used;
    return Laya.ShopText.Buy;
}

std::string QV_TextGame::ItemName(const std::string& rest) const {
    // Cuts the label suffix, so "Del_Text" becomes "Del". When "_Text" is absent, find returns
    // npos and substr keeps the whole string.
    const std::string item = rest.substr(0, rest.find("_Text"));
    if (item == "Del") return std::to_string(Player.Item_Del);
    if (item == "Swap") return std::to_string(Player.Item_Swap);
    if (item == "UP") return std::to_string(Player.Item_UP);
    if (item == "Cancel") return std::to_string(Player.Item_Cancel);
    return {};
}

const std::string& QV_TextGame::Entry(const std::vector<std::string>& list, int n, const std::string& what) {
    // Static because the function returns a reference, which has to outlive the call. A reference
    // to a real entry lasts only until `Laya` is loaded again, so callers copy it.
    static const std::string none;
    if (n >= 0 && n < static_cast<int>(list.size())) return list[static_cast<std::size_t>(n)];
    WarnOnce("the language file has no entry " + std::to_string(n) + " of " + what +
             "; the label stays empty");
    return none;
}

void QV_TextGame::WarnOnce(const std::string& what) {
    // insert reports whether the message is new, so a label refreshed repeatedly logs its problem
    // once. The whole message is the key: two missing entries of one list warn separately.
    if (warned_.insert(what).second) Log::Warning(what);
}

}  // namespace fourteen
