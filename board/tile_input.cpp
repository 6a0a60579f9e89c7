// The pointer handlers of a cell and the press preview.
#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {

bool QV_Tile::OnPointerDown(const PointerEvent&) {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return true;
    if (gm->Game_status == GameStatus::Play) {
        if (MyMerge && !Anim) {
            merge = true;
            MouseDown = Ref<QV_Tile>(this);
            MYAnim();
        }
    } else if (gm->Game_status == GameStatus::DelNum || gm->Game_status == GameStatus::Swap) {
        gm->PrevNumSave();
    }
    return true;
}

bool QV_Tile::OnPointerEnter(const PointerEvent&) {
    dragbox = Ref<QV_Tile>(this);
    if (MouseDown == this && !merge) {
        merge = true;  // back onto the pressed cell: the preview shows again
        MYAnim();
    }
    return true;
}

bool QV_Tile::OnPointerExit(const PointerEvent&) {
    if (MouseDown == this) {
        MYAnimNormal();
        merge = false;
    }
    dragbox = {};
    return true;
}

bool QV_Tile::OnPointerUp(const PointerEvent&) {
    if (!(dragbox == MouseDown)) {
        MouseDown = {};
        merge = false;
    }
    return true;
}

bool QV_Tile::OnPointerClick(const PointerEvent&) {
    QV_GameManager* gm = GameManager_script.get();
    if (!gm) return true;
    switch (gm->Game_status) {
        case GameStatus::Play:
            if (MyMerge && MouseDown) {
                PlayTap();
                gm->Game_status = GameStatus::generalmerge;
                BBBBB();
                MouseDown = {};
            }
            break;
        case GameStatus::Swap:
        case GameStatus::DelNum: ItemTap(gm->Game_status); break;
        default: break;
    }
    return true;
}

void QV_Tile::PlayTap() {
    if (PlayerPrefs().GetString(PrefKeys::Sound) != "On") return;
    if (QV_MenuInGame* menu = QV_Player::MenuInGame_script.get())
        if (auto* src = menu->gameObject().GetComponent<AudioSource>()) src->Play();
}

void QV_Tile::MYAnim() {
    QV_Obj* p = MyObj.get();
    if (!p) return;
    Sort(p->object(), "1");
    p->SetPlayerStatus(QV_Obj::Status::Happy);
    Anim = true;
    if (ProfitNum >= 15) Io();
    StartRoutine(TScale(p->object(), "UpS"));
    const std::pair<Ref<QV_Tile>*, const char*> sides[] = {
        {&mergeBox_Left, "Left"}, {&mergeBox_Right, "Right"}, {&mergeBox_Up, "Up"}, {&mergeBox_Down, "Down"}};
    for (auto& [box, name] : sides)
        if (QV_Tile* n = box->get(); n && n->MyObj) {
            StartRoutine(Drag(n->MyObj->object(), name));
            n->MyObj->SetPlayerStatus(QV_Obj::Status::Happy);
        }
    p->SetLvl(ProfitNum >= 15 ? 14 : ProfitNum);
}

void QV_Tile::MYAnimNormal() {
    if (!MouseDown) return;
    StopAllRoutines();
    for (Ref<QV_Tile>* box : {&mergeBox_Left, &mergeBox_Right, &mergeBox_Up, &mergeBox_Down})
        if (QV_Tile* n = box->get(); n && n->MyObj) {
            StartRoutine(Drag(n->MyObj->object(), "Normal"));
            n->MyObj->SetPlayerStatus(QV_Obj::Status::Smile);
        }
    if (QV_Obj* p = MyObj.get()) {
        StartRoutine(TScale(p->object(), "DownS"));
        p->SetPlayerStatus(QV_Obj::Status::Smile);
        p->SetLvl(prevnum);
    }
    Anim = false;
}

}  // namespace fourteen
