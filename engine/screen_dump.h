#pragma once
// What is on screen, as data: one entry per active object of the interface and of the world that
// draws or takes taps, with its rectangle in reference-canvas pixels (origin top left, as scripts
// use them). Tests, the bot and people read it to see what a player sees; `FindShown` finds an
// object the way a script's `tap NAME` does.
//
//   [{"name": "Open=Pause", "path": "Canvas/Game/HideSerizObj/Open=Pause",
//     "rect": [x, y, w, h], "text": "...", "button": true, "interactable": true}, ...]
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace fourteen {

class Engine;

nlohmann::ordered_json ScreenDump(Engine& engine);
bool WriteScreenDump(Engine& engine, const std::filesystem::path& file, std::string* error);
// The path of an object from its root ("Canvas/Game/TopBar").
std::string ObjectPath(const GameObject& g);
// The first active object with this name (world order), or none.
Obj FindShown(Engine& engine, std::string_view name);
// The first button of that name that is shown and takes presses, or none.
Obj ReadyButton(Engine& engine, std::string_view name);
// A press on the centre of the shown object of that name and its release a frame later, as a player
// taps it (two frames of 1/60 s); false when nothing of that name is shown.
bool TapShown(Engine& engine, std::string_view name);

}  // namespace fourteen
