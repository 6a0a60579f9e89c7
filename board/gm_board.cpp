// The game manager's boards, snapshot and score bookkeeping, and its scene set-up.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "progression/qv_adven.h"
#include "progression/qv_timer.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {

void QV_GameManager::Register() { GameManager_script = Ref<QV_GameManager>(this); }

void QV_GameManager::Awake() {
    Register();
    Skins();
}

void QV_GameManager::Load(const SceneFields& f) {
    f.Get("Contollers", Contollers);
    f.Get("Box_prefab", Box_prefab);
    f.Get("Game_Mode", Game_Mode);
}

void QV_GameManager::Start() {
    if (TextGame_script) TextGame_script->TextUpdate("LevelInfinity");
}

// An index outside the list falls back to entry 0, and an empty list gives null. With three
// controllers, SkinActiv 5 or -1 both pick entry 0.
const AnimController* QV_GameManager::ActiveController() const {
    int i = Player.SkinActiv;
    if (i < 0 || i >= static_cast<int>(Contollers.size())) i = Contollers.empty() ? -1 : 0;
    return i < 0 ? nullptr : Contollers[static_cast<std::size_t>(i)];
}

// Only Infinity keeps an unfinished board. The running Score is copied into the record before
// SaveProgress, so what is stored carries the current score.
void QV_GameManager::PrevNumSave() {
    if (Game_Mode != GameMode::Infinity) return;
    if (Grid_script) Grid_script->PrevNumSave();
    Player.Score = Score;
    SaveProgress();
    if (TextGame_script) TextGame_script->TextUpdate("MyScore");
}

// Keeps the score that Cancellation puts back. In Infinity that method then replaces it with
// Player.Score.
void QV_GameManager::PrevScreSave() {
    PrevScore = Score;
    if (TextGame_script) TextGame_script->TextUpdate("MyScore");
}

void QV_GameManager::DelSaveBoxNum() {
    if (Grid_script) Grid_script->DelSaveBoxNum();
    Prefs& p = PlayerPrefs();
    // The Continue flag works once. When QV_GameManager::Continue has set it to 1, this call only
    // clears it and the stored score and coins survive; the next call finds 0 and wipes them.
    if (p.GetInt(PrefKeys::Continue) == 1) {
        p.SetInt(PrefKeys::Continue, 0);
    } else {
        p.SetInt(PrefKeys::Score, 0);
        p.SetInt(PrefKeys::CoinInGame, 0);
    }
}

void QV_GameManager::Newbox() {
    QV_TextGame* text = TextGame_script.get();
    if (text) text->TextUpdate("Item_");
    // Cancellation takes a move back only from Move 1 up, so a fresh board has nothing to undo.
    Move = 0;
    // Infinity and Record play on entry 0 of the level table, whatever level was played before.
    if (Game_Mode != GameMode::Arcade && Adven_script) Adven_script->BoardOfEntryZero();
    if (Grid_script) Grid_script->Newbox();
    QV_MenuInGame* menu = MenuInGame_script.get();
    // Infinity resumes from the record, so whoever wants a new Infinity game must reset the record
    // first, as ForgetInfinityGame does. A LevelUp of 250 fills the bar to 0.25; the other modes
    // start at score 0 with a full bar.
    if (Game_Mode == GameMode::Infinity) {
        LevelNow = Player.LevelInfinity;
        Score = Player.Score;
        if (menu) menu->SetFilled(static_cast<float>(Player.LevelUp) / 1000.f);
        HighScore = Player.HighScore;
    } else {
        Score = 0;
        if (menu) menu->SetFilled(1);
    }
    if (text) {
        text->TextUpdate("MyScore");
        text->TextUpdate("MyHighScore");
        text->TextUpdate("LevelNow");
    }
}

void QV_GameManager::NewLvlbox() {
    BoosterActiv = false;
    if (TextGame_script) TextGame_script->TextUpdate("Item_");
    LvlBox();
}

void QV_GameManager::LvlBox() {
    // At five hearts no refill was running: the one of the heart spent starts now.
    if (Player.Hearts == 5) Player.Date_Heart = QV_Timer::SaveDate();
    // Must follow the test for five hearts above, which needs the count from before this attempt
    // was paid for.
    Ledger::Spend(Player, Goods::Hearts, 1, Cause::LevelStart);
    // Lets DecideWin pay out once for the new attempt.
    winDecided_ = false;
    Hearts = std::min(Player.Hearts, 5);
    ShowHearts();
    Move = 0;
    if (QV_Grid* g = Grid_script.get()) {
        // The old board is hidden before its cells are refilled. Showing the new one is left to
        // the caller, which runs SerTile afterwards.
        g->HideTile();
        g->Newbox();
    }
    Score = 0;
    SaveProgress();
    if (TextGame_script) {
        TextGame_script->TextUpdate("MyScore");
        TextGame_script->TextUpdate("LevelNow");
    }
}

// Asks each direct child that carries a QV_Tile; other children are skipped.
void QV_GameManager::WhatMerge() {
    for (Obj c : gameObject().Children())
        if (c)
            if (auto* t = c->GetComponent<QV_Tile>()) t->MyMarge();
}

void QV_GameManager::Lvlop(QV_Obj::Status status) {
    for (Obj c : gameObject().Children())
        if (c)
            if (auto* t = c->GetComponent<QV_Tile>()) t->LVLnm(status);
}

}  // namespace fourteen
