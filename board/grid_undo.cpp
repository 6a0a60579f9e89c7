// The undo walks the step counter down one step number at a time: every cell takes back its
// records of that number, and the next step waits until all of their animations are over.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"

namespace fourteen {

void QV_Grid::Cancel() {
    if (History > 0) {
        if (!cancel) {
            cancel = true;
            if (GameManager_script) GameManager_script->move -= 1;
            for (const auto& t : Tiles) {
                if (!t) continue;
                if (!t->MyHistory.empty() && t->MyHistory.back().Historynum == History) t->CCancel();
                else t->next = true;
            }
        }
        bool done = true;
        for (const auto& t : Tiles)
            if (t && !t->next) done = false;
        if (!done) return;
        for (const auto& t : Tiles)
            if (t) t->next = false;
        cancel = false;
        History -= 1;
    }
    if (History <= 0) CancelDone();
}

void QV_Grid::CancelDone() {
    cancel = false;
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
