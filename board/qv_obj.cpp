/*
 * Turns a piece's level and mood into animator states and a number text. SetLvl and SetController
 * both finish through SetPlayerStatus, which alone decides whether the number is visible, so a
 * change of level, mood or skin leaves the display consistent. The face, number and badge are
 * found by child index, so the template's child order must not change.
 */
#include "board/qv_obj.h"

#include "board/qv_game_manager.h"
#include "engine/render2d.h"

namespace fourteen {

int QV_Obj::qw = 0;

std::string QV_Obj::StatusName(Status s) {
    switch (s) {
        case Status::Smile:
            return "Smile";
        case Status::Glad:
            return "Glad";
        case Status::Happy:
            return "Happy";
        case Status::Sad:
            return "Sad";
        case Status::Heartsore:
            return "Heartsore";
        case Status::LvNum:
            return "LvNum";
    }
    return "Smile";
}

void QV_Obj::Awake() {
    gameObject().name = std::to_string(qw);
    ++qw;
    if (Obj face = Face()) MyEmotion = Ref<Animator>(face->GetComponent<Animator>());
    Myanimator = Ref<Animator>(gameObject().GetComponent<Animator>());
    if (auto& gm = QV_Player::GameManager_script) SetController(gm->ActiveController());
}

void QV_Obj::SetController(const AnimController* c) {
    if (!c) return;
    if (Myanimator) Myanimator->SetController(c);
    if (MyEmotion) MyEmotion->SetController(c);
    // A new controller doesn't know the current states, so both are played again; the status call
    // below also covers a piece still at level 0.
    if (lvl > 0) SetLvl(lvl);
    SetPlayerStatus(playerStatus);
}

void QV_Obj::SetLvl(int value) {
    lvl = value;
    if (Myanimator) {
        std::string state = "Lvl" + std::to_string(value);
        // Above 14 (boosters) every level shares the overflow look; the number says which.
        const AnimController* c = Myanimator->controller;
        // For example, level 17 plays "Lvl15" if the controller has no "Lvl17", while the text
        // still reads 17.
        if (value > 14 && c && !c->Find(state)) state = "Lvl15";
        Myanimator->Play(state);
    }
    if (Obj t = NumberText())
        if (auto* mesh = t->GetComponent<TextMesh>()) mesh->text = std::to_string(value);
    SetPlayerStatus(playerStatus);
}

void QV_Obj::SetPlayerStatus(Status value) {
    playerStatus = value;
    if (MyEmotion) MyEmotion->Play(StatusName(value));
    // The number shows on the level display and on pieces beyond the last level.
    if (Obj t = NumberText()) t->SetActive(value == Status::LvNum || lvl > 14);
}

Obj QV_Obj::Face() const { return gameObject().Child(0); }
Obj QV_Obj::NumberText() const {
    Obj f = Face();
    return f ? f->Child(0) : Obj{};
}
Obj QV_Obj::Badge() const { return gameObject().Child(1); }

}  // namespace fourteen
