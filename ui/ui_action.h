#pragma once
// Binds a button to a named action of the game ("WhatMerge", "Continue", "ItemDel", ...). The
// behaviours that own the actions enter them by name; a click on an unknown name is logged.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/scene_fields.h"

namespace fourteen {

class UiAction : public Component {
public:
    std::string call;
    void Awake() override;
    void Load(const SceneFields& f) override;

    static void Define(const std::string& name, std::function<void()> action);
    static bool Run(const std::string& name);  // false when no action has that name
    static void Clear();
};

}  // namespace fourteen
