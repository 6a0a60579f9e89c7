/*
 * Builds a lookup of the menu's objects from the scene tree, then uses it to show and hide panels
 * and to drive the in-game display. Start collects the objects by walking the tree, wires the
 * buttons whose names carry a verb, refreshes the texts and, when asked, starts the first board a
 * frame later. Button presses reach the game manager through named actions defined in Awake. The
 * game manager is reached through a shared reference that is tested before use, so the menu also
 * runs in a scene without a board.
 */
#include "ui/qv_menu_in_game.h"

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "online/qv_google_services.h"
#include "ui/qv_text_game.h"
#include "ui/ui_action.h"

namespace fourteen {

int QV_MenuInGame::startArcadeLevel = 0;

void QV_MenuInGame::Register() { MenuInGame_script = Ref<QV_MenuInGame>(this); }

void QV_MenuInGame::Awake() {
    QV_Player::Awake();  // registers, and keeps the first-start check of the base
    DefineActions();
}

void QV_MenuInGame::Load(const SceneFields& f) {
    f.Get("HeartPanels", HeartPanels);
    f.Get("Filled", Filled);
    f.Get("StarProgress", StarProgress);
    f.Get("StarsInGame", StarsInGame);
    f.Get("Combos", Combos);
    f.Get("Shadow", Shadow);
    f.Get("enterBoard", enterBoard);
}

// The order matters: Collect fills the lists that WireButtons reads, and hands over the texts that
// the "All" update is to refresh. Both lists are emptied first so that a second start does not
// keep objects of the first.
void QV_MenuInGame::Start() {
    named_.clear();
    buttons_.clear();
    Collect(object());
    WireButtons();
    SaveLoader();
    if (TextGame_script) TextGame_script->TextUpdate("All");
    if (enterBoard) StartRoutine(FirstBoard());
}

// Every interface object under the canvas, by name; every text to the text behaviour.
void QV_MenuInGame::Collect(Obj o) {
    GameObject* g = o.get();
    if (!g) return;
    // The walk visits a parent before its children, and emplace keeps the entry already there, so
    // of several objects with one name FindUI returns the first one met. Buttons are listed
    // whether or not their name is a repeat.
    named_.emplace(g->name, o);
    if (g->GetComponent<Button>()) buttons_.push_back(o);
    if (auto* t = g->GetComponent<Text>(); t && TextGame_script) TextGame_script->AllTextGame.emplace_back(t);
    for (Obj c : g->Children()) Collect(c);
}

void QV_MenuInGame::WireButtons() {
    for (Obj b : buttons_) {
        const std::string& name = b->name;
        auto* button = b->GetComponent<Button>();
        for (const char* verb : {"Open=", "Close="}) {
            auto at = name.find(verb);
            if (at == std::string::npos) continue;
            // Takes what follows the verb to the end of the name: "Open=Shop" has the verb at 0
            // with length 5, which leaves "Shop". The listener holds its own copy of the panel
            // name, because these locals are gone when the button is pressed.
            std::string panel = name.substr(at + std::string(verb).size());
            bool open = verb[0] == 'O';
            button->AddListener([this, panel, open] { open ? Open(panel) : Close(panel); });
        }
    }
}

void QV_MenuInGame::DefineActions() {
    UiAction::Define("WhatMerge", [this] { WhatMerge(); });
    UiAction::Define("WhatLvl", [this] { WhatLvl(); });
    UiAction::Define("Continue", [this] {
        // The rewarded video comes with the advert service; its payout for a continue is this.
        if (QV_GameManager* gm = GameManager_script.get()) {
            gm->Continue();
            gm->Game_status = GameStatus::Pausa;
        }
        Close("Chance");
    });
    UiAction::Define("Restarted", [this] {
        Close("Chance");
        if (QV_GameManager* gm = GameManager_script.get()) {
            gm->Restarted();
            gm->StartRoutine(gm->Play(1));
        }
    });
    // The item buttons of the board; each opens the shop when the player has none.
    const std::pair<const char*, void (QV_GameManager::*)()> items[] = {
        {"ItemCancel", &QV_GameManager::Cancellation}, {"ItemDel", &QV_GameManager::DelNum},
        {"ItemSwap", &QV_GameManager::SwipeNum}, {"ItemUP", &QV_GameManager::UPNum}};
    for (auto [name, use] : items)
        UiAction::Define(name, [use] {
            // The manager is looked up at each press, not when the action is defined, so the
            // definition does not depend on which behaviour wakes first.
            if (QV_GameManager* gm = GameManager_script.get()) (gm->*use)();
        });
    UiAction::Define("SwitchLanguage", [] {
        if (QV_TextGame* t = TextGame_script.get()) t->SwitchLanguage();
    });
}

Obj QV_MenuInGame::FindUI(const std::string& name) const {
    auto it = named_.find(name);
    return it == named_.end() ? Obj{} : it->second;
}

void QV_MenuInGame::Open(const std::string& i) {
    Obj panel = FindUI(i);
    if (!panel) {
        Log::Message("menu: open " + i);
        return;
    }
    if (i == "Chance") {
        // One continue per game; after it the panel is the final game over.
        bool spent = PlayerPrefs().GetInt(PrefKeys::Continue) == 1;
        if (Obj c = FindUI("ContinueBttn")) c->SetActive(!spent);
        // Settles the record before the panel appears, so its game-over or new-record text is
        // already chosen. In Infinity mode each call also counts an attempt.
        if (GameManager_script) HighScore(GameManager_script->Score);
    }
    panel->SetActive(true);
    panel->SetAsLastSibling();
}

void QV_MenuInGame::OpenTwo(const std::string& i) { Open(i); }

void QV_MenuInGame::Close(const std::string& i) {
    if (Obj panel = FindUI(i)) panel->SetActive(false);
    else Log::Message("menu: close " + i);
}

void QV_MenuInGame::BlackRewardOpen(const std::string& i, int kol, bool activ) {
    // The right side is built from the old value before it is assigned, so the count grows by one
    // per request and tells two equal rewards in a row apart.
    lastReward = {i, kol, activ, lastReward.count + 1};
}

void QV_MenuInGame::Heartss(int hearts) {
    shownHearts = hearts;
    for (Obj panel : HeartPanels) {
        if (!panel) continue;
        for (int k = 0; k < panel->ChildCount(); ++k) {
            Obj heart = panel->Child(k);
            Obj fill = heart ? heart->Child(0) : Obj{};
            // Heart k is full when k is below the count: with 3 hearts in a row of 5, hearts 0 to
            // 2 fill and 3 and 4 empty. A count above the row's length fills the whole row.
            if (auto* img = fill ? fill->GetComponent<Image>() : nullptr) img->fillAmount = k < hearts ? 1.f : 0.f;
        }
    }
}

void QV_MenuInGame::HeartBuy(bool i) {
    for (const char* name : {"BuyHeart", "BuyHeartInGame"})
        if (Obj b = FindUI(name)) b->SetActive(i);
}

void QV_MenuInGame::Combo() {
    Obj display = Combos ? Combos->Parent() : Obj{};
    comboActiv = !comboActiv;
    if (display) display->SetActive(comboActiv);
}

void QV_MenuInGame::SetComboText(const std::string& text) {
    Obj o = Combos;
    // The text sits three first-children below Combos; if a level is absent the walk ends with an
    // empty object and nothing is written.
    for (int depth = 0; depth < 3 && o; ++depth) o = o->Child(0);
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

// Looks at up to six ancestors, not at the button itself. The button must not be empty; BNN tests
// that before calling.
bool QV_MenuInGame::InGameScreen(Obj b) const {
    Obj p = b->Parent();
    for (int up = 0; up < 6 && p; ++up, p = p->Parent())
        if (p->name == "Game") return true;
    return false;
}

void QV_MenuInGame::BNN(bool i) {
    boardButtons = i;
    for (Obj b : buttons_) {
        // The two coin video buttons keep their own state while the rest of the board's buttons
        // are locked or released.
        if (!b || b->name == "GameCoinVideo" || b->name == "Coin_Video_Bttn" || !InGameScreen(b)) continue;
        if (auto* button = b->GetComponent<Button>()) button->interactable = i;
    }
}

void QV_MenuInGame::SetFilled(float fill) {
    if (Filled) Filled->fillAmount = fill;
}

void QV_MenuInGame::ShowStar(int k, bool shown) {
    Obj row = StarsInGame;
    Obj star = row && row->Child(k) ? row->Child(k)->Child(0) : Obj{};
    if (star) star->SetActive(shown);
}

void QV_MenuInGame::SetStarProgress(float fill) {
    if (auto* img = StarProgress ? StarProgress->GetComponent<Image>() : nullptr) img->fillAmount = fill;
}

void QV_MenuInGame::HighScore(int score) {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return;
    if (gm->Game_Mode == GameMode::Infinity) Player.Attempt += 1;
    // Only a strictly higher score is a record: with a best of 500, 500 is not one and 501 is. The
    // result is kept in a field because the best score is overwritten below, before the two texts
    // are chosen.
    lastNewRecord = score > gm->HighScore;
    if (lastNewRecord) {
        if (gm->Game_Mode == GameMode::Infinity) {
            Player.HighScore = score;
            if (GoogleServices_script) GoogleServices_script->HighScore();
        } else {
            for (auto& e : Player.LevelHighScore)
                if (e.Level == gm->LevelNow) e.HighScore = score;
            if (GoogleServices_script) GoogleServices_script->HighScoreLevel(gm->LevelNow);
        }
        gm->HighScore = score;
        if (TextGame_script) TextGame_script->TextUpdate("MyHighScore");
    }
    if (Obj t = FindUI("Text_GameOver")) t->SetActive(!lastNewRecord);
    if (Obj t = FindUI("Text_NewRecord")) t->SetActive(lastNewRecord);
}

void QV_MenuInGame::WhatMerge() {
    SoundPlay();
    if (GameManager_script) GameManager_script->WhatMerge();
    StartRoutine(Bttnactivity(1));
}

void QV_MenuInGame::WhatLvl() {
    SoundPlay();
    if (GameManager_script) GameManager_script->Lvlop(QV_Obj::Status::LvNum);
    StartRoutine(Bttnactivity(1.5f));
}

// Holds the game paused for i seconds while a hint shows, then resumes play and puts the pieces
// back to Smile. The manager is fetched anew after the wait, since it may have gone in the
// meantime.
Routine QV_MenuInGame::Bttnactivity(float i) {
    if (GameManager_script) GameManager_script->Game_status = GameStatus::Pausa;
    co_await Seconds(i);
    if (QV_GameManager* gm = GameManager_script.get()) {
        gm->Game_status = GameStatus::Play;
        gm->Lvlop(QV_Obj::Status::Smile);
    }
}

void QV_MenuInGame::SoundPlay() {
    if (PlayerPrefs().GetString(PrefKeys::Sound) != "On") return;
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->Play();
}

void QV_MenuInGame::SaveDataCloud() {
    SoundPlay();
    Log::Message("menu: cloud save asked for");
}

void QV_MenuInGame::UnlockLvl() {}

Routine QV_MenuInGame::FirstBoard() {
    co_await NextFrame();  // after every scene-start hook: the grid empties its cells in its own
    EnterBoard();
}

void QV_MenuInGame::EnterBoard() {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return;
    PlayerPrefs().SetInt(PrefKeys::Tutorial, 1);
    if (startArcadeLevel > 0) {
        gm->ArcadeTestLevel(startArcadeLevel);  // builds, grows in and settles the level; spends a heart
    } else {
        gm->Game_Mode = GameMode::Infinity;
        gm->Newbox();
        if (Grid_script) Grid_script->SerTile();
        gm->StartRoutine(gm->Play(1));
    }
    // Copied after the board is started, so that a heart spent by an arcade start is already taken
    // off. The board holds at most 5: a player with 7 enters with 5, and Player.Hearts keeps its
    // 7.
    gm->Hearts = std::min(Player.Hearts, 5);
    Heartss(gm->Hearts);
}

}  // namespace fourteen
