// Taking back a cell's last record: the steps of one move played backward, one record per step.
#include <utility>

#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "engine/render2d.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "progression/qv_adven.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {
// World units per second, since each use multiplies it by Time::Delta(). Scales change at twice
// this number, 10 per second.
constexpr float kUndoSpeed = 5;
// Takes the place of kUndoSpeed while a piece leaving a Teleport cell crosses the board at zero
// scale.
constexpr float kTeleportJump = 30;
// Scale of a piece at rest in a cell. The growing loop in MoveCancel ends on exact equality with
// it.
const Vec3 kRest{0.9f, 0.9f, 1};

// Does nothing for an object that is gone or carries no QV_Obj.
void SetFace(Obj piece, QV_Obj::Status s) {
    if (GameObject* g = piece.get())
        if (auto* p = g->GetComponent<QV_Obj>()) p->SetPlayerStatus(s);
}
}  // namespace

// A level of 0 stands for an empty cell; Etaps[1] is set in both cases.
void QV_Tile::RememberNUM() {
    prevnum = MyObj ? MyObj->Lvl() : 0;
    Etaps[1] = true;
}

// Runs before CCancel for the same record: it only looks at the record, and CCancel pops it.
// MyHistory must not be empty here, because back() is read without a test.
void QV_Tile::LetGoForUndo() {
    using H = HistoryTile::Histor;
    const HistoryTile& record = MyHistory.back();
    // A Drop whose first target is absent or gone keeps its piece in the cell, since there is
    // nowhere to send it. The other record kinds leave MyObj alone.
    const bool leaves =
        record.TypeHistory == H::Spawn ||
        (record.TypeHistory == H::Drop && !record.TargetTile.empty() && record.TargetTile.front());
    // MyObj is emptied at once, before any routine runs, so that a piece arriving from another
    // cell can take the place while this one is still travelling.
    if (leaves && MyObj) leavingPiece = std::exchange(MyObj, {})->object();
}

// Plays back the newest record. Changes without movement set next before returning; those with
// movement set undoPending and let UndoStepDone set next. An empty history counts as done, so a
// caller waiting on next is not held up by this cell.
void QV_Tile::CCancel() {
    if (MyHistory.empty()) {
        next = true;
        return;
    }
    // A copy, because pop_back destroys the stored record while its fields are still needed below.
    const HistoryTile record = MyHistory.back();
    MyHistory.pop_back();
    using H = HistoryTile::Histor;
    switch (record.TypeHistory) {
        case H::Spawn:
            // The count is set before the routine starts: with no piece, SpawnCancel goes straight
            // to UndoStepDone.
            undoPending = 1;
            StartRoutine(SpawnCancel(std::exchange(leavingPiece, {})));
            break;
        case H::Drop:
            // Counts every target before the first routine starts, or the first one to end would
            // finish the cell early.
            undoPending = static_cast<int>(record.TargetTile.size());
            if (undoPending == 0) next = true;
            // The first routine takes the piece and the exchange leaves an empty handle for the
            // rest, which just count down. With two targets undoPending starts at 2, the second
            // routine brings it to 1, and the arrival of the piece brings it to 0.
            for (const auto& target : record.TargetTile)
                StartRoutine(MoveCancel(target, std::exchange(leavingPiece, {})));
            break;
        case H::Merge: {
            // The pieces brought back by this merge's Del records wait in this cell, after its own piece.
            std::vector<Obj> back;
            // All pieces are looked up before any MergeCancel starts, because that routine moves a
            // child to another cell and would shift the numbering. A piece that is not found stays
            // in the list as an empty handle, so that indices still match TargetTile.
            for (int k = 1; k <= static_cast<int>(record.TargetTile.size()); ++k)
                back.push_back(RestoredPiece(k));
            undoPending = static_cast<int>(back.size());
            if (undoPending == 0) next = true;
            for (std::size_t k = 0; k < back.size(); ++k)
                StartRoutine(MergeCancel(record.TargetTile[k], back[k]));
            break;
        }
        case H::Del:
            CancelDel(record.Lvl);
            break;
        case H::NewLvl:
            CancelNewLvl(record.Lvl, record.MyType);
            break;
        case H::NewType:
            MyType = record.MyType;
            ShowKind();
            next = true;
            break;
        case H::Swipe:
            // Both cells are changed from here, so one swap must have its record in one of the two
            // cells: a second CancelSwap would exchange the pieces again.
            for (const auto& target : record.TargetTile)
                if (QV_Tile* other = target.get()) CancelSwap(*other);
            next = true;
            break;
    }
}

// One of the step's routines has ended; the cell is done when the last one has.
void QV_Tile::UndoStepDone() {
    if (--undoPending <= 0) {
        undoPending = 0;
        next = true;
    }
}

// Returns the k-th piece, counted from 1 in child order, that is not the cell's own. With children
// own, A, B, k = 1 gives A, k = 2 gives B and k = 3 an empty handle.
Obj QV_Tile::RestoredPiece(int k) const {
    Obj own = MyObj ? MyObj->object() : Obj{};
    int seen = 0;
    for (Obj c : gameObject().Children()) {
        GameObject* g = c.get();
        // A child already marked for destruction, or one that is no piece, must not use up a
        // number, or the merge would send back the wrong object.
        if (!g || g->PendingDestroy() || c == own || !g->GetComponent<QV_Obj>()) continue;
        if (++seen == k) return c;
    }
    return {};
}

// The handle is taken by value because the coroutine outlives the statement that starts it.
Routine QV_Tile::SpawnCancel(Obj piece) {
    if (piece) {
        if (Rules().undoFaces) {
            SetFace(piece, QV_Obj::Status::Sad);
            // Runs beside the slide; this routine does not wait for it.
            StartRoutine(HideMyObj(piece));
        }
        const Vec3 out = Tarfpos();
        // The handle is resolved again after each frame, since the piece may be destroyed while
        // the routine is suspended.
        while (GameObject* p = piece.get()) {
            p->SetWorldPosition(MoveTowards(p->WorldPosition(), out, kUndoSpeed * Time::Delta()));
            Sort(piece, "Default");
            if (p->WorldPosition() == out) break;
            co_await NextFrame();
        }
        Destroy(piece);
    }
    // Outside the test, so that a routine without a piece still counts as ended.
    UndoStepDone();
}

// Carries the piece back to the cell it came from. From a Teleport cell it shrinks to nothing,
// crosses at the higher speed and grows again; otherwise it slides in full size.
Routine QV_Tile::MoveCancel(Ref<QV_Tile> parent, Obj piece) {
    // Read once, so that the shrinking and the growing stay paired even if MyType changes between
    // frames.
    const bool teleport = MyType == Type_Tile::Teleport;
    float speed = kUndoSpeed;
    if (piece) {
        if (Rules().undoFaces) SetFace(piece, QV_Obj::Status::Sad);
        if (teleport) {
            while (GameObject* p = piece.get()) {
                p->localScale = MoveTowards(p->localScale, Vec3{0, 0, 0}, 2 * kUndoSpeed * Time::Delta());
                if (p->localScale == Vec3{0, 0, 0}) break;
                co_await NextFrame();
            }
            speed = kTeleportJump;
        }
        // The target position is read every frame. If the piece or the cell disappears the loop
        // ends, and the handover below is skipped.
        while (piece && parent) {
            const Vec3 to = parent->gameObject().WorldPosition();
            piece->SetWorldPosition(MoveTowards(piece->WorldPosition(), to, speed * Time::Delta()));
            Sort(piece, "Default");
            if (piece->WorldPosition() == to) break;
            co_await NextFrame();
        }
        if (teleport)
            while (GameObject* p = piece.get()) {
                p->localScale = MoveTowards(p->localScale, kRest, 2 * kUndoSpeed * Time::Delta());
                if (p->localScale == kRest) break;
                co_await NextFrame();
            }
        if (piece && parent) {
            // The cell gets its piece on arrival. Whatever MyObj held there is overwritten, which
            // is why LetGoForUndo must have emptied that cell first.
            parent->MyObj = Ref<QV_Obj>(piece->GetComponent<QV_Obj>());
            piece->SetParent(parent->object(), true);
            piece->SetSiblingIndex(0);
        }
    }
    UndoStepDone();
}

// Sends one restored piece from the merged cell back to its source, growing it from zero on the
// way. Travel and growth share one loop, which ends on arrival.
Routine QV_Tile::MergeCancel(Ref<QV_Tile> parent, Obj child) {
    if (child && parent) {
        if (Rules().undoFaces) SetFace(child, QV_Obj::Status::Sad);
        child->localScale = {0, 0, 0};
        while (child && parent) {
            const Vec3 to = parent->gameObject().WorldPosition();
            child->SetWorldPosition(MoveTowards(child->WorldPosition(), to, kUndoSpeed * Time::Delta()));
            child->localScale = MoveTowards(child->localScale, kRest, 2 * kUndoSpeed * Time::Delta());
            Sort(child, "Default");
            if (child->WorldPosition() == to) break;
            co_await NextFrame();
        }
        if (child && parent) {
            parent->MyObj = Ref<QV_Obj>(child->GetComponent<QV_Obj>());
            child->SetParent(parent->object(), true);
            child->SetSiblingIndex(0);
        }
    }
    UndoStepDone();
}

// Brings back a deleted piece of level i. In an empty cell it becomes MyObj; in an occupied one it
// stays as an extra child, where RestoredPiece finds it when the Merge record is undone.
void QV_Tile::CancelDel(int i) {
    if (NumPrefab) {
        Obj o =
            Instantiate(*NumPrefab, gameObject().WorldPosition(), gameObject().localEulerAngles, object());
        if (auto* p = o ? o->GetComponent<QV_Obj>() : nullptr) {
            Sort(o, "Default");
            p->SetLvl(i);
            p->SetPlayerStatus(QV_Obj::Status::Sad);
            if (!MyObj) {
                MyObj = Ref<QV_Obj>(p);
                o->SetSiblingIndex(0);
            }
        }
    }
    if (MyObj) MyObj->SetPlayerStatus(QV_Obj::Status::Sad);
    if (MyType == Type_Tile::Sborchik && Adven_script) Adven_script->SborCancel(i);
    if (MyType == Type_Tile::Lock) {
        kolvonow -= 1;
        ShowKind();
    }
    next = true;
}

// Puts the piece back to level i. SetLvl comes last, because Adven_script->MergeCancel needs the
// level that is being taken away.
void QV_Tile::CancelNewLvl(int i, Type_Tile type_Tile) {
    QV_GameManager* gm = GameManager_script.get();
    QV_Obj* p = MyObj.get();
    if (type_Tile == Type_Tile::Standart && gm && gm->Game_Mode == GameMode::Arcade && Adven_script && p)
        Adven_script->MergeCancel(p->Lvl());
    // Only the piece that carries the combo lowers it, and comboCancel keeps further records from
    // lowering it again while the flag is set.
    if (p && ComboTile == p && !comboCancel) {
        comboCancel = true;
        if (combo >= 1) combo -= 1;
        QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
        // From 3 to 2 the menu text is rewritten; from 2 to 1 the menu's Combo() is called if
        // comboActiv is set; from 1 to 0 the badge goes to HideComb as well.
        if (combo < 2) {
            if (menu && menu->comboActiv) menu->Combo();
        } else if (menu) {
            menu->SetComboText(BadgeText(combo) + " Combo");
        }
        if (Obj badge = p->Badge()) {
            if (combo < 1)
                StartRoutine(HideComb(badge));
            else if (Obj text = badge->Child(0))
                if (auto* mesh = text->GetComponent<TextMesh>()) mesh->text = BadgeText(combo);
        }
    }
    if (p) p->SetLvl(i);
    next = true;
}

// Either cell may be empty; the emptiness then changes sides too. The local position is reset
// after the new parent is set, because it is relative to that parent.
void QV_Tile::CancelSwap(QV_Tile& other) {
    std::swap(MyObj, other.MyObj);
    for (QV_Tile* cell : {this, &other})
        if (QV_Obj* p = cell->MyObj.get()) {
            p->gameObject().SetParent(cell->object());
            p->gameObject().SetSiblingIndex(0);
            p->gameObject().localPosition = {0, 0, 0};
        }
}

}  // namespace fourteen
