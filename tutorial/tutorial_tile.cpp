// The tutorial's cell and piece: where they differ from the game's.
#include "engine/random.h"
#include "engine/render2d.h"
#include "tutorial/qv_tutorial_menu.h"
#include "tutorial/qv_tutorial_tile.h"

namespace fourteen {

Ref<QV_Obj> QV_TutorialTile::ComboTile;

QV_Obj::Status QV_TutorialObj::Face(StatusTut s) {
    switch (s) {
        case StatusTut::Smile:
            return Status::Smile;
        case StatusTut::Happy:
            return Status::Happy;
        case StatusTut::Sad:
            return Status::Sad;
        case StatusTut::LvNum:
            return Status::LvNum;
    }
    return Status::Smile;
}

void QV_TutorialObj::Awake() {
    QV_Obj::Awake();
    const QV_Tutorial* t = QV_Tutorial::tutorial_script.get();
    if (t && kSkin < static_cast<int>(t->Contollers.size())) SetController(t->Contollers[kSkin]);
}

const QV_Tile::CellRules& QV_TutorialTile::Rules() const {
    static const CellRules tutorial{
        .previewScale = {1.7f, 1.7f, 1},
        .settleWait = 0.3f,
        .mergeShrink = "DownS",
        .newPieceFromZero = false,
        .previewFaces = false,
        .armedFace = false,
        .undoFaces = false,
        .itemWaitsForOverlay = false,
        .itemCountsMove = false,
        .hideDestroys = false,
    };
    return tutorial;
}

bool QV_TutorialTile::Shown(const char* lesson) {
    const QV_TutorialMenu* menu = QV_Tutorial::TutorialMenu_script.get();
    return menu && menu->Shown(lesson);
}

// Only the level: every tutorial cell is a standard one filling from above.
void QV_TutorialTile::LoadSaveNum(int lvl) {
    const int level = lvl != 0 ? lvl : Random::Range(1, 2);
    MakePiece(level);
    prevnum = level;
}

bool QV_TutorialTile::OnPointerDown(const PointerEvent& e) {
    // The level-number lesson: a press only pauses the board until the button is found.
    if (QV_Tutorial::Game_status == GameStatus::Play && Shown("Tutor4")) {
        QV_Tutorial::Game_status = GameStatus::Pausa;
        return true;
    }
    return QV_Tile::OnPointerDown(e);
}

Vec3 QV_TutorialTile::TargetSPOs(const std::string& I) {
    if (I == "UpS") return {0, 0.1f, 0};
    if (I == "UpS1") return {-0.1f, 0.1f, 0};
    if (I == "UpS-1") return {0.1f, 0.1f, 0};
    return {0, 0, 0};
}

Vec3 QV_TutorialTile::PreviewOffset(const std::string& cellName) const {
    if (cellName == "Tile0" || cellName == "Tile1" || cellName == "Tile2") return TargetSPOs("UpS1");
    if (cellName == "Tile6" || cellName == "Tile7" || cellName == "Tile8") return TargetSPOs("UpS-1");
    return TargetSPOs("UpS");
}

// The combo shows as "2x Combo" on the combo display.
void QV_TutorialTile::ShowComboCount(int combo) {
    QV_TutorialMenu* menu = QV_Tutorial::TutorialMenu_script.get();
    if (menu && menu->ComboText) menu->ComboText->text = std::to_string(combo) + "x Combo";
}

// Combos count only in the combo lessons and the final game; only the final game scores.
void QV_TutorialTile::MergeScore(QV_Obj& p, int newLevel) {
    p.SetLvl(newLevel);
    QV_TutorialGrid* grid = TutorialGrid_script.get();
    QV_TutorialMenu* menu = QV_Tutorial::TutorialMenu_script.get();
    if (!grid || !menu) return;
    if (Shown("Tutor6") || Shown("Tutor7") || Shown("End")) {
        if (ComboTile == &p) {
            grid->combo += 1;
            if (!menu->ActiveCombo) menu->ComboActive();
            ShowComboCount(grid->combo);
            CombTile(grid->combo);
            if (grid->combo > 1 && Shown("Tutor6")) {
                menu->Close("6");
                menu->StartRoutine(menu->Playing());
            }
            if (grid->combo > 2) menu->end = true;
        } else {
            if (menu->ActiveCombo) menu->ComboActive();
            grid->combo = 1;
            CombTile(1);
            ComboTile = Ref<QV_Obj>(&p);
        }
    }
    if (Shown("End"))
        if (QV_Tutorial* t = tutorial_script.get()) t->Score += p.Lvl() * grid->combo;
}

// A piece comes back; the combo of the merge it was absorbed by is taken back once per undo.
void QV_TutorialTile::CancelDel(int i) {
    QV_Tile::CancelDel(i);
    QV_TutorialGrid* grid = TutorialGrid_script.get();
    if (!grid || !MyObj || !(ComboTile == MyObj) || comboCancel) return;
    comboCancel = true;
    if (grid->combo > 0) grid->combo -= 1;
    if (Obj badge = MyObj->Badge()) {
        if (grid->combo <= 0)
            StartRoutine(HideComb(badge));
        else if (Obj text = badge->Child(0))
            if (auto* mesh = text->GetComponent<TextMesh>()) mesh->text = BadgeText(grid->combo);
    }
    QV_TutorialMenu* menu = QV_Tutorial::TutorialMenu_script.get();
    if (grid->combo > 1)
        ShowComboCount(grid->combo);
    else if (menu && menu->ActiveCombo)
        menu->ComboActive();
}

// The merge's level change is taken back with its points; only the final game's merges scored.
void QV_TutorialTile::CancelNewLvl(int i, Type_Tile) {
    QV_TutorialGrid* grid = TutorialGrid_script.get();
    QV_Tutorial* t = tutorial_script.get();
    if (MyObj && t && grid && Shown("End")) t->Score -= MyObj->Lvl() * grid->combo;
    if (MyObj) MyObj->SetLvl(i);
    next = true;
    if (t) t->PrevNumSave();
}

}  // namespace fourteen
