#include "ui/ui_action.h"

#include <map>

#include "engine/log.h"
#include "engine/ui.h"

namespace fourteen {
namespace {
std::map<std::string, std::function<void()>>& Actions() {
    static std::map<std::string, std::function<void()>> a;
    return a;
}
}  // namespace

void UiAction::Load(const SceneFields& f) { f.Get("call", call); }

void UiAction::Awake() {
    if (auto* b = gameObject().GetComponent<Button>())
        b->AddListener([name = call] {
            if (!Run(name)) Log::Warning("button action '" + name + "' does not exist");
        });
}

void UiAction::Define(const std::string& name, std::function<void()> action) { Actions()[name] = std::move(action); }

bool UiAction::Run(const std::string& name) {
    auto it = Actions().find(name);
    if (it == Actions().end()) return false;
    auto action = it->second;  // the action may redefine itself
    action();
    return true;
}

void UiAction::Clear() { Actions().clear(); }

}  // namespace fourteen
