/*
 * Gathers raw pointer and key events as they arrive and turns them into per-frame state. The Queue
 * methods only append to the queues, telling the observer as they do. BeginFrame then drains both,
 * in arrival order, into the down, held and up lists and the pointer fields that the getters read
 * until the next call.
 */
#include "engine/input.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace fourteen {
namespace {
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Through unsigned char, since tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
bool Contains(const std::vector<std::string>& v, std::string_view k) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return SameKey(s, k); });
}
}  // namespace

bool Input::GetKeyDown(std::string_view key) const { return !Held() && Contains(keysDown_, key); }
// A key tapped between two frames has already left keysHeld_, so its down state counts as held for
// that frame.
bool Input::GetKey(std::string_view key) const { return Contains(keysHeld_, key) || GetKeyDown(key); }
bool Input::GetKeyUp(std::string_view key) const { return Contains(keysUp_, key); }
void Input::ConsumeKey(std::string_view key) {
    std::erase_if(keysDown_, [&](const std::string& s) { return SameKey(s, key); });
}

void Input::QueuePointer(RawPointer::Kind kind, Vec2 screen) {
    queue_.push_back({kind, screen});
    if (observer_) observer_({RawInput::Kind::Pointer, queue_.back(), {}});
}
void Input::QueueKey(std::string key) {
    // Observed first, because the next line moves the key away.
    if (observer_) observer_({RawInput::Kind::KeyDown, {}, key});
    keyQueue_.push_back({std::move(key), true});
}
void Input::QueueKeyUp(std::string key) {
    if (observer_) observer_({RawInput::Kind::KeyUp, {}, key});
    keyQueue_.push_back({std::move(key), false});
}

std::vector<RawPointer> Input::BeginFrame() {
    keysDown_.clear();
    keysUp_.clear();
    for (auto& e : keyQueue_) {
        if (!e.down) {
            if (std::erase_if(keysHeld_, [&](const std::string& s) { return SameKey(s, e.key); }) > 0 ||
                Contains(keysDown_, e.key))
                keysUp_.push_back(e.key);
            continue;
        }
        if (Held()) continue;  // dropped: not down, not held, and its release is no key-up
        keysDown_.push_back(e.key);
        // A repeated down without a release counts as going down again but is listed as held once.
        if (!Contains(keysHeld_, e.key)) keysHeld_.push_back(e.key);
    }
    keyQueue_.clear();
    std::vector<RawPointer> events = std::move(queue_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    queue_.clear();
    devicePointer_ = devicePressed_ = false;
    for (auto& e : events) {
        devicePointer_ = devicePointer_ || !e.derived;
        devicePressed_ = devicePressed_ || (!e.derived && e.kind == RawPointer::Kind::Press);
        // Derived events move the pointer and its held state too; only the device flags above skip
        // them.
        pointer_ = e.screen;
        if (e.kind == RawPointer::Kind::Press) held_ = true;
        if (e.kind == RawPointer::Kind::Release) held_ = false;
    }
    return events;
}

Input& GetInput() { return Engine::Current().input(); }

}  // namespace fourteen
