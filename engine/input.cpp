#include "engine/input.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace fourteen {
namespace {
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
bool Contains(const std::vector<std::string>& v, std::string_view k) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return SameKey(s, k); });
}
}  // namespace

bool Input::GetKeyDown(std::string_view key) const { return Contains(keysDown_, key); }
bool Input::GetKey(std::string_view key) const { return Contains(keysHeld_, key) || GetKeyDown(key); }

std::vector<RawPointer> Input::BeginFrame() {
    keysDown_.clear();
    for (auto& e : keyQueue_) {
        if (!e.down) {
            std::erase_if(keysHeld_, [&](const std::string& s) { return SameKey(s, e.key); });
            continue;
        }
        keysDown_.push_back(e.key);
        if (!Contains(keysHeld_, e.key)) keysHeld_.push_back(e.key);
    }
    keyQueue_.clear();
    std::vector<RawPointer> events = std::move(queue_);
    queue_.clear();
    for (auto& e : events) {
        pointer_ = e.screen;
        if (e.kind == RawPointer::Kind::Press) held_ = true;
        if (e.kind == RawPointer::Kind::Release) held_ = false;
    }
    return events;
}

Input& GetInput() { return Engine::Current().input(); }

}  // namespace fourteen
