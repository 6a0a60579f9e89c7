#pragma once
// Keyboard play on the board: a cursor on one cell, moved by the arrow keys (and W A S D); holding
// Space or Enter presses the pointer on that cell and letting go releases it, through the pointer's
// own path, so the press preview, the tap and the armed items behave exactly as with the mouse.
// Keys 1 to 4 press the undo, delete, swap and level-up buttons, H the hint and N the level numbers.
// The cursor shows as soon as a key is used and hides again when the mouse moves.
#include <string>

#include "engine/input.h"
#include "engine/object.h"

namespace fourteen {

class QV_Tile;

class BoardKeys : public Component {
  public:
    // The cell under the cursor, columns and rows from 1 (bottom left).
    int column = 4, row = 4;
    bool Shown() const { return shown_; }
    bool Holding() const { return !heldKey_.empty(); }

    void Awake() override;
    void Update() override;

    // Whether the board is in a game that takes the cursor keys (no panel over it, not over).
    static bool BoardInPlay();
    // The button bound to this action that a tap could press now (shown and interactable), if any.
    static class Button* ShownButton(const std::string& call);

  private:
    QV_Tile* CursorCell() const;
    void MoveCursor(int dc, int dr);
    void PressKeys();
    void ItemKeys();
    void Place();
    void Pointer(RawPointer::Kind kind);

    Obj cursor_;
    bool shown_ = false;
    std::string heldKey_;  // the key holding the pointer down
};

}  // namespace fourteen
