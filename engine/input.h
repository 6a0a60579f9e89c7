#pragma once
// Pointer and keyboard input. The backend feeds raw events (window pixels, key names); the engine
// turns pointer events into handler calls on the object under the pointer:
//  - a UI element whose graphic is a raycast target is hit before the world behind it;
//  - world objects are hit through their BoxCollider, the one drawn on top first;
//  - press begins: OnPointerDown on the hit object (or the nearest ancestor that consumes it);
//  - the pointer moving onto / off an object: OnPointerEnter / OnPointerExit;
//  - release: OnPointerUp on the object where the press began, then OnPointerClick (a tap) on it
//    when the release is over that same object.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/transitions.h"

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
    bool derived = false;  // made by the game from other input (keyboard play), not by a device
};

// What a device (or a script standing in for one) fed in, for input recording.
struct RawInput {
    enum class Kind { Pointer, KeyDown, KeyUp } kind;
    RawPointer pointer{};
    std::string key;
};

class Input {
  public:
    // Backend side.
    void QueuePointer(RawPointer::Kind kind, Vec2 screen);
    void QueueKey(std::string key);
    void QueueKeyUp(std::string key);
    // Every device event queued from now on is also handed to `observer` (none: stop).
    void SetObserver(std::function<void(const RawInput&)> observer) { observer_ = std::move(observer); }

    // Game side: pointer events made from other input. They take the pointer's own path in the next
    // frame, but are not device input: not observed, and they do not count as the device moving.
    void QueueDerivedPointer(RawPointer::Kind kind, Vec2 screen) { queue_.push_back({kind, screen, true}); }

    // Game side: keys by name ("L", "Escape", "Space", "Z", "F1", ...), case-insensitive.
    bool GetKeyDown(std::string_view key) const;  // went down this frame
    bool GetKey(std::string_view key) const;      // held
    bool GetKeyUp(std::string_view key) const;    // let go this frame
    bool AnyKeyDown() const { return !keysDown_.empty(); }
    // A handler that acted on a key taking it: later readers in this frame see it not gone down
    // (behaviours run in creation order, so the desktop controls made at start-up read first).
    void ConsumeKey(std::string_view key);
    // A device pointer event (a mouse moving or pressing) arrived this frame.
    bool DevicePointerActive() const { return devicePointer_; }
    Vec2 PointerScreen() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    // A device press (a click or a touch) arrived this frame.
    bool DevicePressed() const { return devicePressed_; }

    // Engine side: moves the queued events into this frame's state and returns the pointer events.
    std::vector<RawPointer> BeginFrame();
    // Engine side: keys going down while a transition is under way are dropped (a key that went
    // down earlier in the frame reads as not down once one has begun).
    void HoldKeysDuring(const Transitions* t) { transitions_ = t; }

  private:
    // Key events wait for the frame like pointer events, so a key pressed and released between two
    // frames is down in the next one and not left held.
    struct KeyEvent {
        std::string key;
        bool down;
    };
    std::vector<RawPointer> queue_;
    std::vector<KeyEvent> keyQueue_;
    std::vector<std::string> keysDown_, keysHeld_, keysUp_;
    Vec2 pointer_{};
    bool held_ = false;
    bool devicePointer_ = false;
    bool devicePressed_ = false;
    std::function<void(const RawInput&)> observer_;
    const Transitions* transitions_ = nullptr;
    bool Held() const { return transitions_ && transitions_->UnderWay(); }
};

Input& GetInput();

}  // namespace fourteen
