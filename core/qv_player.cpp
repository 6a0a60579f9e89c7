#include "core/qv_player.h"

#include <set>
#include <string>

#include "board/qv_game_manager.h"
#include "core/kept_aside.h"
#include "core/player_limits.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "online/qv_google_services.h"
#include "progression/qv_tasks.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {

Player_Save QV_Player::Player;
// Any of these can be empty when the scene lacks the component, so the code below fetches them
// through Registered and tests the result.
Ref<QV_Grid> QV_Player::Grid_script;
Ref<QV_GameManager> QV_Player::GameManager_script;
Ref<QV_TextGame> QV_Player::TextGame_script;
Ref<QV_Timer> QV_Player::Timer_script;
Ref<QV_MenuInGame> QV_Player::MenuInGame_script;
Ref<QV_Tasks> QV_Player::Task_script;
Ref<QV_Adven> QV_Player::Adven_script;
Ref<QV_ADS> QV_Player::ADS_script;
Ref<QV_GoogleServices> QV_Player::GoogleServices_script;

namespace {

// Registry fields already reported missing, so a scene error is told once, not every frame.
std::set<std::string, std::less<>>& WarnedFields() {
    // Built on first use, so it does not depend on the initialization order of statics in other
    // files.
    static std::set<std::string, std::less<>> warned;
    return warned;
}

constexpr int kMaxShownHearts = 5;

}  // namespace

void QV_Player::WarnMissing(std::string_view fieldName) {
    // emplace reports false in `second` when the name is already in the set, which ends repeated
    // calls here.
    if (!WarnedFields().emplace(fieldName).second) return;
    Log::Warning(std::string(fieldName) + " is not in the scene; the calls that need it are skipped");
}

void QV_Player::ResetStatics() {
    Player = Player_Save{};
    Grid_script = nullptr;
    GameManager_script = nullptr;
    TextGame_script = nullptr;
    Timer_script = nullptr;
    MenuInGame_script = nullptr;
    Task_script = nullptr;
    Adven_script = nullptr;
    ADS_script = nullptr;
    GoogleServices_script = nullptr;
    ReplayLesson = false;
    WarnedFields().clear();
    Ledger::Reset();
}

void QV_Player::Awake() {
    Register();
    RepairFirstStartFlag();
    // The first start is the one without a record: a missing or damaged flag beside a stored record
    // never throws the record away.
    if (PlayerPrefs().GetInt(PrefKeys::Tutorial) == 0 && !PlayerPrefs().HasKey(PrefKeys::Player))
        FirstStart();
}

void QV_Player::RepairFirstStartFlag() {
    Prefs& prefs = PlayerPrefs();
    const std::string flag = prefs.GetJsonText(PrefKeys::Tutorial);
    const bool sound = flag.empty() || flag == "0" || flag == "1";
    if (!sound) {
        const std::string shown =
            flag.size() <= 40 ? flag : "a text of " + std::to_string(flag.size()) + " bytes";
        fourteen::KeepAside(PrefKeys::TutorialUnreadable, flag, "\"Tutorial\"",
                            "it holds " + shown + ", neither 0 nor 1");
    }
    if (flag == "1") return;
    // A record that shows play means the board was entered before, whatever the flag says.
    Player_Save read;
    std::vector<std::string> problems;
    if (!FromJsonLenient(StoredRecordText(), read, problems, nullptr)) return;
    if (read.Attempt > 0 || read.HighScore > 0 || read.Score > 0) {
        prefs.SetInt(PrefKeys::Tutorial, 1);
        Log::Message("\"Tutorial\" is " + (flag.empty() ? std::string("absent") : flag) +
                     " beside a record that has been played; set to 1 and the record plays on");
    } else if (!sound) {
        prefs.SetInt(PrefKeys::Tutorial, 0);
    }
}

std::string QV_Player::StoredRecordText() {
    Prefs& prefs = PlayerPrefs();
    // A record stored as a JSON object rather than its text (an edited file) is read all the same.
    if (const std::string raw = prefs.GetJsonText(PrefKeys::Player); raw.starts_with('{')) return raw;
    return prefs.GetString(PrefKeys::Player);
}

// ---- first start -----------------------------------------------------------------------------

void QV_Player::FirstStart() {
    // A record the defaults would overwrite (the store was changed from outside) is kept first.
    const std::string stored = PlayerPrefs().GetString(PrefKeys::Player);
    // Text equal to LastDefaults was written by an earlier call in this run and holds nothing of
    // the player's. FirstStart does not set the tutorial flag, so it can run several times.
    if (!stored.empty() && stored != LastDefaults())
        KeepAside(stored,
                  "\"Tutorial\" is absent, 0 or not a number, so the first-start defaults replace it");
    WriteDefaultRecord();
    PlayerPrefs().SetString(PrefKeys::Sound, "On");
}

void QV_Player::WriteDefaultRecord() {
    // From an empty record: every behaviour that keeps the base hook runs this, and the defaults
    // must come out the same however many there are.
    Player = Player_Save{};
    Task_Quest tasks;
    for (int type = 0; type < 3; ++type) tasks.QuestP.push_back(Quest{.Type_Task = type});
    Player.TaskQuest = tasks;
    Player.Name = QV_GoogleServices::LocalUserId();
    Player.SkinActiv = 3;
    Player.LevelInfinity = 1;
    Player.LevelInfinityUnlock = 1;
    Player.LevelHighScore.emplace_back(Player.LevelInfinity, 0);
    Player.Hearts = 5;
    Player.Item_Del = 10;
    Player.Item_Swap = 10;
    Player.Item_Cancel = 10;
    Player.Item_UP = 10;
    Player.Coin = 10;
    const Date now = QV_Timer::SaveDate();
    Player.Date_Task = now;
    Player.Date_FristStart = now;
    Player.Date_Everyday = now;
    // Directly, not through SaveProgress: the defaults are stored in any scene.
    LastDefaults() = ToJson(Player);
    PlayerPrefs().SetString(PrefKeys::Player, LastDefaults());
    Ledger::Stored(Player);
}

// Empty until defaults have been written in this run. Returned by reference because
// WriteDefaultRecord assigns through it.
std::string& QV_Player::LastDefaults() {
    static std::string text;
    return text;
}

void QV_Player::KeepAside(const std::string& text, const std::string& why) {
    fourteen::KeepAside(PrefKeys::PlayerUnreadable, text, "the stored player record", why);
}

// ---- loading ---------------------------------------------------------------------------------

void QV_Player::ReadStoredRecord() {
    for (const char* key : PrefKeys::KeptAside) TidyKeptAside(key);
    const std::string text = StoredRecordText();
    // A value of another kind than text is kept as it was, whether or not it reads as a record.
    if (const std::string raw = PlayerPrefs().GetJsonText(PrefKeys::Player);
        !raw.empty() && !raw.starts_with('"'))
        KeepAside(raw, "it is stored as JSON rather than as its text; " +
                           std::string(text.empty() ? "it cannot be read" : "it is read as the record"));
    if (text.empty()) {
        Log::Warning("no player record is stored; the game starts from the defaults");
        WriteDefaultRecord();
        return;
    }
    // Field by field: what cannot be read keeps its empty value, the rest is the player's.
    Player_Save read;
    std::vector<std::string> problems;
    std::string error;
    if (!FromJsonLenient(text, read, problems, &error)) {
        KeepAside(text, "it cannot be read (" + error + "), so the game starts from the defaults");
        WriteDefaultRecord();
        return;
    }
    const std::vector<std::string> clamped = ClampStoredRecord(read);
    auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines) all += (all.empty() ? "" : "; ") + l;
        return all;
    };
    if (!problems.empty() || !clamped.empty()) {
        std::string why;
        if (!problems.empty())
            why = "fields that cannot be read keep their empty value (" + joined(problems) + ")";
        if (!clamped.empty())
            why += (why.empty() ? "" : ", and ") + std::string("fields out of range are brought into it (") +
                   joined(clamped) + ")";
        KeepAside(text, why);
    }
    Player = std::move(read);
}

// The order matters: the record must be read before the hearts are shown, and the levels repaired
// before scores are requested, since that loop runs up to LevelInfinityUnlock.
void QV_Player::SaveLoader() {
    ReadStoredRecord();
    const Date now = QV_Timer::SaveDate();
    if (Player.Date_FristStart.Year == 0) Player.Date_FristStart = now;
    if (Player.Date_Heart.Year == 0) Player.Date_Heart = now;
    ShowLoadedHearts();
    RepairDifficultyLevels();
    RequestOnlineScores();
}

void QV_Player::ShowLoadedHearts() {
    QV_GameManager* manager = Registered(GameManager_script, "GameManager_script");
    QV_TextGame* text = Registered(TextGame_script, "TextGame_script");
    // The manager's copy; the record keeps its own value until the next heart change.
    int hearts = Player.Hearts;
    // Set before LoadTask runs and read back after it, so that a change made there to the
    // manager's count is not lost.
    if (manager) manager->Hearts = hearts;
    if (text) text->TextUpdate("MyCoin");
    if (QV_Tasks* tasks = Registered(Task_script, "Task_script")) tasks->LoadTask();
    if (manager) hearts = manager->Hearts;
    // With 8 stored hearts the manager and the menu get 5, while Player.Hearts stays at 8.
    if (hearts > kMaxShownHearts) {
        hearts = kMaxShownHearts;
        if (manager) manager->Hearts = hearts;
        if (text) text->TextUpdate("TimeHeart");
    }
    if (QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script")) menu->Heartss(hearts);
}

void QV_Player::RepairDifficultyLevels() {
    // A record from before difficulty levels existed.
    if (Player.LevelInfinity == 0) {
        Player.LevelInfinity = 1;
        Player.LevelInfinityUnlock = 1;
    }
    // Runs after the repair above, which may have just set LevelInfinityUnlock. With 3 levels
    // unlocked, the empty list gets entries 1, 2 and 3, each with score 0.
    if (Player.LevelHighScore.empty())
        for (int level = 1; level <= Player.LevelInfinityUnlock; ++level)
            Player.LevelHighScore.emplace_back(level, 0);
}

void QV_Player::RequestOnlineScores() {
    QV_GoogleServices* online = Registered(GoogleServices_script, "GoogleServices_script");
    if (!online) return;
    online->LoadName();
    online->HighScore();
    // One request per unlocked level, counted from 1.
    for (int level = 1; level <= Player.LevelInfinityUnlock; ++level) online->HighScoreLevel(level);
}

// ---- storing and the record's operations -----------------------------------------------------

void QV_Player::SaveProgress() {
    // Without this component in the scene nothing is stored, and the change lives on in Player
    // alone.
    if (QV_GoogleServices* online = Registered(GoogleServices_script, "GoogleServices_script"))
        online->SaveLocal();
}

void QV_Player::StarOpen(int star, int levelstar) {
    Ledger::Grant(Player, Goods::Stars, star, Cause::LevelWon, levelstar);
    if (Player.levelUnlock < levelstar) Player.levelUnlock = levelstar;
    SaveProgress();
}

bool QV_Player::ItemGoods(std::string_view name, Goods& goods) {
    for (Goods g : {Goods::Item_Del, Goods::Item_Cancel, Goods::Item_Swap, Goods::Item_UP})
        if (name == GoodsName(g)) {
            goods = g;
            return true;
        }
    return false;
}

void QV_Player::ItemPlus(const std::string& i, int kol, Cause cause) {
    if (QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script"))
        menu->BlackRewardOpen(i, kol, false);
    if (Goods g; ItemGoods(i, g)) Ledger::Grant(Player, g, kol, cause);
    SaveProgress();
}

void QV_Player::CoinPlus(int coin, Cause cause) {
    if (QV_MenuInGame* menu = Registered(MenuInGame_script, "MenuInGame_script"))
        menu->BlackRewardOpen("Coin", coin, false);
    Ledger::Grant(Player, Goods::Coin, coin, cause);
    SaveProgress();
    if (QV_TextGame* text = Registered(TextGame_script, "TextGame_script")) text->TextUpdate("MyCoin");
}

bool QV_Player::CoinMinus(int coin, Cause cause) {
    // The callers test the balance first; a shortfall would be goods given without their price.
    const bool paid = Ledger::Spend(Player, Goods::Coin, coin, cause);
    if (!paid) Log::Warning("a spend of " + std::to_string(coin) + " coins beyond the balance is refused");
    SaveProgress();
    if (QV_TextGame* text = Registered(TextGame_script, "TextGame_script")) text->TextUpdate("MyCoin");
    return paid;
}

}  // namespace fourteen
