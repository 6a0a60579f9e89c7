// The undo walks the step counter down one step number at a time: every cell takes back its
// records of that number, and the next step waits until all of their animations are over.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"

namespace fourteen {

bool CellBoard::UndoFrame() {
    if (History > 0) {
        if (!cancel_) {
            cancel_ = true;
            UndoStepStarted();
            for (const auto& t : Tiles) {
                if (!t) continue;
                if (!t->MyHistory.empty() && t->MyHistory.back().Historynum == History)
                    t->CCancel();
                else
                    t->next = true;
            }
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
