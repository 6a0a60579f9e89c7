// The in-game display: hearts, the level bar, stars, the combo display, the board's buttons and
// hints, best scores at the end of a game, the click sound and the reward pop-ups.
#include <filesystem>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "online/qv_google_services.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

void QV_MenuInGame::Heartss(int hearts) {
    shownHearts = hearts;
    for (Obj panel : HeartPanels) {
        if (!panel) continue;
        for (int k = 0; k < panel->ChildCount(); ++k) {
            Obj heart = panel->Child(k);
            Obj fill = heart ? heart->Child(0) : Obj{};
            if (auto* img = fill ? fill->GetComponent<Image>() : nullptr)
                img->fillAmount = k < hearts ? 1.f : 0.f;
        }
    }
}

void QV_MenuInGame::HeartBuy(bool i) {
    for (const char* name : {"BuyHeart", "BuyHeartInGame"})
        if (Obj b = FindObj(name)) b->SetActive(i);
    heartBuyShown = i;
    ShowHeartChoices();
}

// In a game the heart panel offers to play on or go back to the list; on the list only to close.
void QV_MenuInGame::Resetlevelheart(bool i) {
    heartInGame = i;
    ShowHeartChoices();
}

void QV_MenuInGame::ShowHeartChoices() {
    Obj body = ContentPanel(FindPanel("Heart"));
    auto show = [&](std::string_view name, bool shown) {
        if (Obj o = FindUnder(body, name)) o->SetActive(shown);
    };
    show(N::HeartsOutTitle, heartBuyShown);
    show(N::HeartsTitle, !heartBuyShown);
    show(N::HeartPlay, heartInGame && !heartBuyShown);
    show(N::NoHeartMenu, heartInGame);
    if (Obj price = FindUnder(body, N::HeartPrice))
        if (auto* t = price->GetComponent<Text>()) t->text = std::to_string(QV_GameManager::kHeartPrice);
}

// The combo display pops its children in and out.
void QV_MenuInGame::Combo() {
    Obj display = Combos ? Combos->Parent() : Obj{};
    if (comboActiv) {
        ObjHide(display);
        comboActiv = false;
    } else {
        if (display) display->SetActive(true);
        ObjSerializable(display);
        comboActiv = true;
    }
}

void QV_MenuInGame::SetComboText(const std::string& text) {
    Obj o = Combos;
    for (int depth = 0; depth < 3 && o; ++depth) o = o->Child(0);
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

bool QV_MenuInGame::InGameScreen(Obj b) const {
    Obj p = b->Parent();
    for (int up = 0; up < 6 && p; ++up, p = p->Parent())
        if (p->name == N::Game) return true;
    return false;
}

void QV_MenuInGame::BNN(bool i) {
    boardButtons = i;
    const bool on = i && !Engine::Current().transitions().UnderWay();
    for (Obj b : boardButtonList)
        if (auto* button = b ? b->GetComponent<Button>() : nullptr) button->interactable = on;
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

// Settles the best score when a game has ended for good and shows whether it is a new record.
void QV_MenuInGame::HighScore(int score) {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return;
    if (gm->Game_Mode == GameMode::Infinity) Player.Attempt += 1;
    lastNewRecord = score > gm->HighScore;
    if (lastNewRecord) {
        if (gm->Game_Mode == GameMode::Infinity) {
            Ledger::RaiseBest(Player, score, Cause::GameOver);
            if (GoogleServices_script) GoogleServices_script->HighScore();
        } else {
            Ledger::RaiseLevelBest(Player, gm->LevelNow, score, Cause::GameOver);
            if (GoogleServices_script) GoogleServices_script->HighScoreLevel(gm->LevelNow);
        }
        gm->HighScore = score;
        if (TextGame_script) TextGame_script->TextUpdate("MyHighScore");
    }
    for (const char* panel : {"GameOver", "NoChance"}) {
        Obj c = ContentPanel(FindPanel(panel));
        if (Obj t = FindUnder(c, N::NewRecordText)) t->SetActive(lastNewRecord);
        if (Obj t = FindUnder(c, N::GameOverText)) t->SetActive(!lastNewRecord);
    }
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

Routine QV_MenuInGame::Bttnactivity(float i) {
    if (GameManager_script) GameManager_script->Game_status = GameStatus::Pausa;
    co_await Seconds(i);
    if (QV_GameManager* gm = GameManager_script.get()) {
        // Back to play only on the board as it was left: not under a panel opened meanwhile.
        if (gm->Game_status == GameStatus::Pausa && !PanelOverBoard() &&
            !Engine::Current().transitions().UnderWay() && ShownScreen() == N::Game)
            gm->Game_status = GameStatus::Play;
        gm->Lvlop(QV_Obj::Status::Smile);
    }
}

void QV_MenuInGame::SoundPlay() {
    if (PlayerPrefs().GetString(PrefKeys::Sound) != "On") return;
    if (auto* src = gameObject().GetComponent<AudioSource>()) src->Play();
}

// The forwarding buttons: the online service's own screens, and an upload of the saved game.
void QV_MenuInGame::SaveDataCloud() {
    SoundPlay();
    if (GoogleServices_script) GoogleServices_script->SaveData();
}

void QV_MenuInGame::ShowLeaderboard() {
    SoundPlay();
    if (GoogleServices_script) GoogleServices_script->ShowLeaderboardUI();
}

void QV_MenuInGame::ShowAchievements() {
    SoundPlay();
    if (GoogleServices_script) GoogleServices_script->ShowAchievementsUI();
}

// The privacy notice: an address, or a page of the game's own data folder.
void QV_MenuInGame::Url() {
    SoundPlay();
    if (!Engine::HasCurrent() || privacyUrl.empty()) return;
    const bool file = privacyUrl.find("://") == std::string::npos;
    const std::string where =
        file ? std::filesystem::absolute(Resources::DataDir() / privacyUrl).lexically_normal().string()
             : privacyUrl;
    Engine::Current().OpenUrl(file ? "file://" + where : where);
    // Whether a browser came up is not known here (the opener runs apart): always say where it is.
    if (QV_TextGame* t = TextGame_script.get()) Notice(t->NoticeLine(2, where));
}

}  // namespace fourteen
