#pragma once
// The keys overlay: F1 (or "?") shows every key of the game over the screen in the chosen language;
// the same keys, Escape, Enter, Space or a click close it again.
#include <cstdint>
#include <string>

#include "engine/object.h"

namespace fourteen {

class KeysOverlay : public Component {
  public:
    static bool IsOpen() { return open_; }
    // Whether the overlay used this frame's keys (opening or closing), so nothing else acts on them.
    static bool TookKeys();
    // The overlay's text: the language file's key list, one line each.
    static std::string KeysText();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Show(bool shown);

  private:
    Obj canvas_;
    Obj text_;
    static inline bool open_ = false;
    static inline std::uint64_t tookFrame_ = 0;
};

// The desktop controls of every scene: keyboard play on the board, menus by keys and the keys
// overlay, on one object kept across scene loads.
Obj AddDesktopControls();

}  // namespace fourteen
