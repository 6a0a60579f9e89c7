// The board status machine: one pass per frame, after the frame's routines, so a move whose last
// glide ends in a frame is back in Play in that same frame.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "board/settle_stages.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "ui/qv_menu_in_game.h"
#include "ui/qv_text_game.h"

namespace fourteen {

void QV_GameManager::LateUpdate() {
    staticCol = QV_Tile::MouseDown ? QV_Tile::MouseDown->object() : Obj{};
    StatusProv();
}

void QV_GameManager::StatusProv() {
    StatusPass();
    // The board's buttons (the pause and shop buttons too) work only in Play, as this pass left it.
    if (QV_MenuInGame* menu = MenuInGame_script.get()) menu->BNN(Game_status == GameStatus::Play);
}

void QV_GameManager::StatusPass() {
    if (Game_status == GameStatus::ProverkaDrop) {
        if (et1) return;
        EtapProverkiDrop();
    }
    if (Game_status == GameStatus::Drop) EtapProverkDrop();
    if (Game_status == GameStatus::Nostandart) EtapNostan();
    if (Game_status == GameStatus::Save) EtapSave();
    if (Game_status == GameStatus::proverkamerge) EtapProverkiMerg();
    if (Game_status == GameStatus::provermove) EtapProverkiMove();
    if (Game_status == GameStatus::NewN) EtapProverkiDel();
    if (Game_status == GameStatus::Cancel) EtapCancel();
}

void QV_GameManager::EtapProverkiDrop() {
    if (TextGame_script) TextGame_script->TextUpdate("MyScore");
    if (QV_Grid* g = Grid_script.get()) {
        SettleStages::Pass(*g, Game_status, et1, et2);
    } else {
        et1 = true;
        Game_status = GameStatus::Drop;
        et2 = false;
    }
}

void QV_GameManager::EtapProverkDrop() {
    if (QV_Grid* g = Grid_script.get())
        SettleStages::Dropping(*g, Game_status, et1, et2, GameStatus::Nostandart);
    else
        Game_status = GameStatus::Nostandart;
}

void QV_GameManager::EtapNostan() {
    if (Grid_script) Grid_script->noStandart();
    if (lockOpen) {
        lockOpen = false;
        et1 = false;
        Game_status = GameStatus::ProverkaDrop;
    } else {
        Game_status = GameStatus::Save;
    }
}

void QV_GameManager::EtapSave() {
    QV_Grid* g = Grid_script.get();
    if (g) g->SavePrevNUm();
    PrevNumSave();
    if (!g || g->VV(1)) Game_status = GameStatus::proverkamerge;
    et2 = false;
}

void QV_GameManager::EtapProverkiMerg() {
    if (QV_Grid* g = Grid_script.get())
        SettleStages::MergeCheck(*g, Game_status);
    else
        Game_status = GameStatus::provermove;
}

void QV_GameManager::EtapProverkiMove() {
    QV_Grid* g = Grid_script.get();
    if (!g || g->MoveZero()) {
        StartRoutine(Chance());
    } else {
        Game_status = GameStatus::NewN;
        et1 = false;
    }
}

void QV_GameManager::EtapProverkiDel() {
    if (QV_Grid* g = Grid_script.get()) {
        g->NewMove();
        g->NoAnim();
    }
    if (Game_Mode == GameMode::Arcade) {
        GG();
    } else {
        LevelInfinty();
        Game_status = GameStatus::Play;
    }
}

void QV_GameManager::EtapCancel() {
    if (Grid_script)
        Grid_script->Cancel();
    else
        Game_status = GameStatus::proverkamerge;
}

Routine QV_GameManager::Play(float zaderzhka) {
    co_await Seconds(zaderzhka);
    // A board that is still growing in (a restart's new cells) is checked once it stands.
    const double until = Time::Total() + 1;
    auto standing = [until] {
        QV_Grid* g = Grid_script.get();
        if (!g || Time::Total() >= until) return true;
        for (const auto& t : g->Tiles)
            if (t && !(t->gameObject().localScale == Vec3{1, 1, 1})) return false;
        return true;
    };
    if (!standing()) co_await Until(standing);
    // The board plays only with nothing over it: a resume waits for the transition under way, and
    // one that then finds a panel open or another screen shown is dropped (the won board behind a
    // closing "Win", a lost board behind the coin shop; that panel's own close resumes play).
    auto underWay = [] { return Engine::Current().transitions().UnderWay(); };
    const QV_MenuInGame* menu = MenuInGame_script.get();
    const bool changing = menu && menu->ChangingScreen();
    if (underWay()) co_await Until([underWay] { return !underWay(); });
    if ((menu = MenuInGame_script.get()) &&
        (menu->PanelOverBoard() || (changing && menu->ShownScreen() != "Game")))
        co_return;
    // A resume that comes due while a move runs (a continue's resume after the panel already
    // resumed play) would cut the move short: play is resumed only from a resting status.
    switch (Game_status) {
        case GameStatus::Menu:
        case GameStatus::Play:
        case GameStatus::Pausa:
        case GameStatus::Restart:
        case GameStatus::Gameover:
            break;
        default:
            co_return;
    }
    // A press preview shows a raised level: the save pass must see the board as it is.
    if (QV_Tile* pressed = QV_Tile::MouseDown.get(); pressed && QV_Tile::Anim) pressed->CancelPreview();
    Game_status = GameStatus::Save;
}

}  // namespace fourteen
