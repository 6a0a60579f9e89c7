#pragma once
// The stages of the settling chain that every board's status machine runs alike: the pull pass,
// the wait for its glides, and the merge check. Each reads and writes the machine's status and its
// two guards.
#include "board/board_types.h"

namespace fourteen {

class CellBoard;

namespace SettleStages {

// ProverkaDrop: one pull pass, then the glides start; the status becomes Drop.
void Pass(CellBoard& board, GameStatus& status, bool& et1, bool& et2);
// Drop: every cell final gives `whenFinal`; every cell settled but some not final asks for another
// pass in the next frame, unless the passes can no longer fill the cells still empty (then they
// stay empty and the filling ends as if final).
void Dropping(CellBoard& board, GameStatus& status, bool& et1, bool& et2, GameStatus whenFinal);
// proverkamerge: every piece searches its equal neighbours; then provermove.
void MergeCheck(CellBoard& board, GameStatus& status);

}  // namespace SettleStages
}  // namespace fourteen
