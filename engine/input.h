#pragma once
// Pointer and keyboard input. The backend feeds raw events (window pixels, key names); the engine
// turns pointer events into handler calls on the object under the pointer:
//  - a UI element whose graphic is a raycast target is hit before the world behind it;
//  - world objects are hit through their BoxCollider, the one drawn on top first;
//  - press begins: OnPointerDown on the hit object (or the nearest ancestor that consumes it);
//  - the pointer moving onto / off an object: OnPointerEnter / OnPointerExit;
//  - release: OnPointerUp on the object where the press began, then OnPointerClick (a tap) on it
//    when the release is over that same object.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace fourteen {

struct PointerEvent {
    Vec2 screen;  // window pixels, origin top left
    Vec2 canvas;  // canvas units, origin bottom left
    Vec2 world;   // world units through the main camera
    Obj target;   // the object hit
};

struct RawPointer {
    enum class Kind { Move, Press, Release } kind;
    Vec2 screen;
};

class Input {
public:
    // Backend side.
    void QueuePointer(RawPointer::Kind kind, Vec2 screen) { queue_.push_back({kind, screen}); }
    void QueueKey(std::string key) { keyQueue_.push_back({std::move(key), true}); }
    void QueueKeyUp(std::string key) { keyQueue_.push_back({std::move(key), false}); }

    // Game side: keys by name ("L", "Escape", "Space", "Z", "F1", ...), case-insensitive.
    bool GetKeyDown(std::string_view key) const;  // went down this frame
    bool GetKey(std::string_view key) const;      // held
    Vec2 PointerScreen() const { return pointer_; }
    bool PointerHeld() const { return held_; }

    // Engine side: moves the queued events into this frame's state and returns the pointer events.
    std::vector<RawPointer> BeginFrame();

private:
    // Key events wait for the frame like pointer events, so a key pressed and released between two
    // frames is down in the next one and not left held.
    struct KeyEvent {
        std::string key;
        bool down;
    };
    std::vector<RawPointer> queue_;
    std::vector<KeyEvent> keyQueue_;
    std::vector<std::string> keysDown_, keysHeld_;
    Vec2 pointer_{};
    bool held_ = false;
};

Input& GetInput();

}  // namespace fourteen
