#pragma once
// What a board is to its cells: the cell list in processing order, the undo step counter, the
// stage drivers the status machine calls, arming for the items and the level-up item, and the few
// things a cell asks of the behaviours around the board (the status, the move count, the tap sound,
// the item overlay). The game's grid and the tutorial's 3 × 3 board are both one, so their cells
// share one implementation; each board answers the questions in its own way.
#include <vector>

#include "board/board_types.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace fourteen {

class QV_Tile;

class CellBoard {
  public:
    virtual ~CellBoard() = default;

    std::vector<Ref<QV_Tile>> Tiles;
    int History = 0;
    // Rows and columns run from 1 to size - 1. A board of the game's data is checked against the
    // bounds at start (beyond them, a board of billions of cells).
    static constexpr int kMinSize = 2, kMaxSize = 16;
    int size = 8;

    // A cell by coordinates (linear search, as the rules ask), or none.
    QV_Tile* At(int column, int row) const;

    // The board the keyboard plays: the last one woken (the game's or the tutorial's), while its
    // behaviour lives.
    static CellBoard* Keyed() { return keyedOwner_ ? keyed_ : nullptr; }
    static void SetKeyed(Component& owner, CellBoard& board) {
        keyedOwner_ = Ref<Component>(&owner);
        keyed_ = &board;
    }

    // Stage drivers.
    void ProverkaDrop();
    void Drop();
    bool VV(int etap) const;
    // Whether the last pull pass moved a piece or changed a lock. A pass that did neither leaves
    // the board as it was, so the next would do the same: the cells still empty can never fill.
    bool passChanged = false;
    // Whether it brought new pieces onto the board or changed a lock. Passes that only move the
    // pieces already there end soon on any layout, unless the pieces go round in a circle.
    bool passGrew = false;
    // Pull passes in a row of the filling under way that brought nothing new; bounded, so every
    // move settles whatever the layout.
    int pullPasses = 0;
    // Marks every cell still empty as final for this filling (said once per board in the log).
    void EndFilling();
    void NewMove();
    void SavePrevNUm();
    void ProveraMerge();
    bool MoveZero() const;
    void NoAnim();

    // Undo: one frame of it; true once every step number has been taken back.
    bool UndoFrame();
    // Items: arm every piece, and the level-up item (all level-1 pieces rise to the lowest level
    // that gives one of them an equal neighbour; the search stops at 14).
    void ItemActiv();
    Routine UpNum();
    // A delete or swap has been chosen and is being carried out; further item taps wait.
    bool ItemChosen() const { return chosen_; }
    void SetItemChosen(bool v) { chosen_ = v; }

    // Whole boards grow into view.
    void SerTile();

    // What the cells ask of the behaviours around the board.
    virtual GameStatus Status() const = 0;
    virtual void SetStatus(GameStatus s) = 0;
    // A new move's undo history: the score before it is kept, every cell's records emptied.
    virtual void NewHistory() = 0;
    // A merge was made.
    virtual void CountMove() = 0;
    // A press while delete or swap is armed.
    virtual void StoreBoard() {}
    // The delete or swap is carried out: disarm every piece and fade the overlay out.
    virtual void ItemsOff() = 0;
    // The item overlay's alpha: taps count only while it rests at 0 or 0.9.
    virtual float OverlayAlpha() const = 0;
    virtual void PlayTap() = 0;
    // The tutorial's lessons react to the item choices.
    virtual void Deleting() {}
    virtual void Swapped() {}

  protected:
    // Routines of the drivers run on the board's own behaviour.
    virtual Component& Owner() = 0;
    // Every cell's records emptied, History back to 1.
    void ClearHistory();
    // A new board: its first unfillable filling is logged again.
    void FillingReset() { fillWarned_ = false; }
    // A step number of the undo begins.
    virtual void UndoStepStarted() {}
    // The level-up item has ended (raised: false when no level up to 14 gives a partner).
    virtual void UpNumDone(bool raised) = 0;

  private:
    bool cancel_ = false;
    bool chosen_ = false;
    bool fillWarned_ = false;
    std::vector<char> locksBefore_;  // the lock flags before the pass under way
    int UpTarget(const std::vector<Ref<QV_Tile>>& ones) const;
    static inline Ref<Component> keyedOwner_;
    static inline CellBoard* keyed_ = nullptr;
};

}  // namespace fourteen
