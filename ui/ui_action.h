#pragma once
// Binds a button to a named action of the game ("WhatMerge", "Continue", "ItemDel", ...), with an
// optional text argument set in the scene ("OpenTwo" with "Restart", "KlickLvl" with "7").
//
// An action belongs to the component that defines it: it is gone once that component's object is
// destroyed, and defining a name that a live component already owns is an error. A click on an
// unknown name is logged.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/scene_fields.h"

namespace fourteen {

class UiAction : public Component {
  public:
    std::string call;
    std::string arg;
    void Awake() override;
    void Load(const SceneFields& f) override;

    using WithArg = std::function<void(const std::string& arg)>;
    // False (and an error in the log) when a live component already owns the name.
    static bool Define(const Component& owner, const std::string& name, WithArg action);
    static bool Define(const Component& owner, const std::string& name, std::function<void()> action);
    static bool Defined(const std::string& name);
    static bool Run(const std::string& name, const std::string& arg = {});  // false: no such action
    static void Clear();
};

}  // namespace fourteen
