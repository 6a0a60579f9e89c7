/*
 * Keeps one shared map from action names to callbacks and connects buttons to it. Components
 * register callbacks through Define, and a button's click finds its callback by name through Run.
 * Both look names up with Live, which erases an entry whose owner is gone, so its callback no
 * longer runs.
 */
#include "ui/ui_action.h"

#include <map>

#include "engine/log.h"
#include "engine/ui.h"

namespace fourteen {
namespace {
struct Entry {
    Obj owner;
    UiAction::WithArg action;
};
std::map<std::string, Entry>& Actions() {
    static std::map<std::string, Entry> a;
    return a;
}

// The live entry of a name; one whose owner is gone is dropped.
Entry* Live(const std::string& name) {
    auto it = Actions().find(name);
    if (it == Actions().end()) return nullptr;
    if (!it->second.owner) {
        Actions().erase(it);
        return nullptr;
    }
    return &it->second;
}
}  // namespace

void UiAction::Load(const SceneFields& f) {
    f.Get("call", call);
    f.Get("arg", arg);
}

void UiAction::Awake() {
    // Copies the name and argument, so Load must have filled them by now. The action itself is
    // looked up on each click, so it may be defined later.
    if (auto* b = gameObject().GetComponent<Button>())
        b->AddListener([name = call, a = arg] {
            if (!Run(name, a)) Log::Warning("button action '" + name + "' does not exist");
        });
}

bool UiAction::Define(const Component& owner, const std::string& name, WithArg action) {
    // The same owner may define a name again, which replaces its callback.
    if (Entry* e = Live(name); e && e->owner != owner.object()) {
        Log::Error("button action '" + name + "' is defined twice (by '" + e->owner->name + "' and '" +
                   owner.gameObject().name + "')");
        return false;
    }
    Actions()[name] = {owner.object(), std::move(action)};
    return true;
}

bool UiAction::Define(const Component& owner, const std::string& name, std::function<void()> action) {
    // The wrapper ignores the argument, so both overloads share one ownership check.
    return Define(owner, name, WithArg([a = std::move(action)](const std::string&) { a(); }));
}

bool UiAction::Defined(const std::string& name) { return Live(name) != nullptr; }

bool UiAction::Run(const std::string& name, const std::string& arg) {
    Entry* e = Live(name);
    if (!e) return false;
    auto action = e->action;  // the action may redefine itself
    action(arg);
    return true;
}

void UiAction::Clear() { Actions().clear(); }

}  // namespace fourteen
