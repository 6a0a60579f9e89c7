#include "board/settle_stages.h"

#include "board/cell_board.h"

namespace fourteen::SettleStages {

void Pass(CellBoard& board, GameStatus& status, bool& et1, bool& et2) {
    et1 = true;
    board.ProverkaDrop();
    board.Drop();
    status = GameStatus::Drop;
    et2 = false;
}

void Dropping(CellBoard& board, GameStatus& status, bool& et1, bool& et2, GameStatus whenFinal) {
    if (board.VV(3)) {
        status = whenFinal;
        return;
    }
    if (et2) return;
    et2 = true;
    if (board.VV(2)) {
        board.NewMove();
        status = GameStatus::ProverkaDrop;
        et1 = false;
    } else {
        et2 = false;
    }
}

void MergeCheck(CellBoard& board, GameStatus& status) {
    board.ProveraMerge();
    if (board.VV(0)) status = GameStatus::provermove;
}

}  // namespace fourteen::SettleStages
