#pragma once
// Menus from the keyboard: the arrow keys (and Tab) move a drawn focus between the buttons shown on
// screen in reading order, Enter or Space presses the focused one. A button counts as shown when a
// tap at its centre would reach it, so only the open panel's buttons take part. On a level list
// Left and Right page the list instead. Escape and Enter
// without a focus are the menu's own keys (back, and the panel's main button); an Enter that
// presses the focus is taken from them.
#include <cstdint>
#include <vector>

#include "engine/object.h"

namespace fourteen {

class MenuKeys : public Component {
  public:
    // The focused button while the focus is drawn (none otherwise).
    Obj Focused() const { return shown_ ? focus_ : Obj{}; }
    // The buttons a tap could reach now, in reading order (top to bottom, left to right).
    static std::vector<Obj> ShownButtons();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Step(int by);
    void Draw();

    Obj canvas_, frame_;
    Obj focus_;
    bool shown_ = false;
};

}  // namespace fourteen
