// The undo walks the step counter down one step number at a time: every cell takes back its
// records of that number, and the next step waits until all of their animations are over.
#include <vector>

#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"

namespace fourteen {

bool CellBoard::UndoFrame() {
    if (History > 0) {
        if (!cancel_) {
            cancel_ = true;
            UndoStepStarted();
            std::vector<Ref<QV_Tile>> undoing;
            for (const auto& t : Tiles) {
                if (!t) continue;
                if (!t->MyHistory.empty() && t->MyHistory.back().Historynum == History)
                    undoing.push_back(t);
                else
                    t->next = true;
            }
            // Every piece that leaves its cell in this step lets go of it before any piece lands: a
            // step's routine may end as it starts (a short flight at a long frame) and land its piece
            // in a cell whose own piece is about to leave, in whatever order the cells come.
            for (const auto& t : undoing)
                if (t) t->LetGoForUndo();
            for (const auto& t : undoing)
                if (t) t->CCancel();
        }
        bool done = true;
        for (const auto& t : Tiles)
            if (t && !t->next) done = false;
        if (!done) return false;
        for (const auto& t : Tiles)
            if (t) t->next = false;
        cancel_ = false;
        History -= 1;
    }
    if (History > 0) return false;
    cancel_ = false;
    return true;
}

void QV_Grid::Cancel() {
    if (UndoFrame()) CancelDone();
}

void QV_Grid::UndoStepStarted() {
    if (GameManager_script) GameManager_script->move -= 1;
}

void QV_Grid::CancelDone() {
    for (const auto& t : Tiles)
        if (t) t->Mylock = false;
    NoAnim();
    for (const auto& t : Tiles)
        if (t) t->RememberNUM();
    if (QV_GameManager* gm = GameManager_script.get()) {
        gm->Game_status = GameStatus::proverkamerge;
        gm->PrevNumSave();
    }
}

}  // namespace fourteen
