// The pointer handlers of a cell and the press preview.
#include "board/qv_game_manager.h"
#include "board/qv_tile.h"

namespace fourteen {

// In Play a press starts a preview if the cell can merge and no other preview runs, as Anim is
// shared by all cells. MouseDown then names the pressed cell until the click, a cancel or a
// release elsewhere.
bool QV_Tile::OnPointerDown(const PointerEvent&) {
    CellBoard* board = Board();
    if (!board) return true;
    const GameStatus status = board->Status();
    if (status == GameStatus::Play) {
        if (MyMerge && !Anim) {
            merge = true;
            MouseDown = Ref<QV_Tile>(this);
            MYAnim();
        }
    } else if (status == GameStatus::DelNum || status == GameStatus::Swap) {
        // Called on the press, ahead of the click in which ItemTap starts to change the board.
        board->StoreBoard();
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
        // MouseDown stays set, as MYAnimNormal needs it and coming back onto the cell shows the
        // preview again.
        MYAnimNormal();
        merge = false;
    }
    dragbox = {};
    return true;
}

bool QV_Tile::OnPointerUp(const PointerEvent&) {
    // The game left Play while the preview was shown (a pause, a resume's save pass): the tap
    // cannot merge, so the preview goes back, or every later press would find a preview running.
    QV_GameManager* gm = GameManager_script.get();
    if (MouseDown == this && Anim && gm && gm->Game_status != GameStatus::Play) {
        CancelPreview();
        return true;
    }
    // Released away from the pressed cell: the exit has already taken the preview back, and
    // clearing MouseDown keeps a click from merging. On the same cell it stays set for
    // OnPointerClick.
    if (!(dragbox == MouseDown)) {
        MouseDown = {};
        merge = false;
    }
    return true;
}

bool QV_Tile::OnPointerClick(const PointerEvent&) {
    CellBoard* board = Board();
    if (!board) return true;
    switch (const GameStatus status = board->Status()) {
        case GameStatus::Play:
            if (MyMerge && MouseDown) {
                board->PlayTap();
                board->SetStatus(GameStatus::generalmerge);
                BBBBB();
                // Cleared so that a later pointer exit does not run MYAnimNormal, which would stop
                // this cell's merge routines and put the old level back.
                MouseDown = {};
            }
            break;
        case GameStatus::Swap:
        case GameStatus::DelNum:
            ItemTap(status);
            break;
        default:
            break;
    }
    return true;
}

void QV_Tile::MYAnim() {
    QV_Obj* p = MyObj.get();
    if (!p) return;
    const bool faces = Rules().previewFaces;
    Sort(p->object(), "1");
    p->SetPlayerStatus(QV_Obj::Status::Happy);
    Anim = true;
    if (ProfitNum >= 15) Io();
    StartRoutine(TScale(p->object(), "UpS"));
    const std::pair<Ref<QV_Tile>*, const char*> sides[] = {
        {&mergeBox_Left, "Left"}, {&mergeBox_Right, "Right"}, {&mergeBox_Up, "Up"}, {&mergeBox_Down, "Down"}};
    for (auto& [box, name] : sides)
        if (QV_Tile* n = box->get(); n && n->MyObj) {
            // The neighbours' glides run as routines of the pressed cell, so its StopAllRoutines
            // ends them too.
            StartRoutine(Drag(n->MyObj->object(), name));
            if (faces) n->MyObj->SetPlayerStatus(QV_Obj::Status::Happy);
        }
    // The result shows before the merge happens, capped at 14: a ProfitNum of 16 shows 14.
    // MYAnimNormal restores prevnum.
    p->SetLvl(ProfitNum >= 15 ? 14 : ProfitNum);
}

void QV_Tile::CancelPreview() {
    // Must come before MouseDown is cleared, or it would return without doing anything.
    MYAnimNormal();
    MouseDown = {};
    merge = false;
}

void QV_Tile::LetGoHeldPress() {
    if (QV_Tile* held = MouseDown.get()) held->CancelPreview();
    MouseDown = {};
}

void QV_Tile::MYAnimNormal() {
    if (!MouseDown) return;
    const bool faces = Rules().previewFaces;
    // Ends the growth and the pulls first, or they would work against the return glides started
    // below.
    StopAllRoutines();
    for (Ref<QV_Tile>* box : {&mergeBox_Left, &mergeBox_Right, &mergeBox_Up, &mergeBox_Down})
        if (QV_Tile* n = box->get(); n && n->MyObj) {
            StartRoutine(Drag(n->MyObj->object(), "Normal"));
            if (faces) n->MyObj->SetPlayerStatus(QV_Obj::Status::Smile);
        }
    if (QV_Obj* p = MyObj.get()) {
        StartRoutine(TScale(p->object(), "DownS"));
        if (faces) p->SetPlayerStatus(QV_Obj::Status::Smile);
        p->SetLvl(prevnum);
    }
    // Cleared while the pieces are still gliding back, so the next press need not wait for them.
    Anim = false;
}

}  // namespace fourteen
