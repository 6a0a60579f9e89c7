// What the game's grid answers its cells: the game manager's status and move count, the snapshot
// stored on a press while an item is armed, the menu's item overlay and its tap sound.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

GameStatus QV_Grid::Status() const {
    return GameManager_script ? GameManager_script->Game_status : GameStatus::Menu;
}

void QV_Grid::SetStatus(GameStatus s) {
    if (GameManager_script) GameManager_script->Game_status = s;
}

void QV_Grid::CountMove() {
    if (GameManager_script) GameManager_script->Move += 1;
}

void QV_Grid::StoreBoard() {
    if (GameManager_script) GameManager_script->PrevNumSave();
}

void QV_Grid::ItemsOff() {
    if (GameManager_script) GameManager_script->ITFalse();
}

float QV_Grid::OverlayAlpha() const {
    QV_MenuInGame* menu = MenuInGame_script.get();
    return menu ? menu->ShadowAlpha() : 0;
}

// The tap sound, only while the sound setting is on.
void QV_Grid::PlayTap() {
    if (PlayerPrefs().GetString(PrefKeys::Sound) != "On") return;
    if (QV_MenuInGame* menu = MenuInGame_script.get())
        if (auto* src = menu->gameObject().GetComponent<AudioSource>()) src->Play();
}

}  // namespace fourteen
