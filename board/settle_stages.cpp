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
        board.pullPasses = 0;
        status = whenFinal;
        return;
    }
    if (et2) return;
    et2 = true;
    if (board.VV(2)) {
        // Every piece is at rest and some cell is still empty. A pass that changed nothing, or a
        // board side's worth of passes that only moved the pieces already there (round in a
        // circle), cannot fill it.
        board.pullPasses = board.passGrew ? 0 : board.pullPasses + 1;
        if (!board.passChanged || board.pullPasses >= board.size - 1) {
            board.EndFilling();
            board.pullPasses = 0;
            status = whenFinal;
            return;
        }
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
