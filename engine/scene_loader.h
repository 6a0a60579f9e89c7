#pragma once
// Scenes and templates as JSON, in our own format:
//
//   {"name": "Game",
//    "objects": [
//      {"name": "Canvas", "tag": "", "active": true, "ui": true,
//       "position": [x, y, z], "scale": [x, y, z], "rotation": [x, y, z],
//       "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0], "pivot":
//       [0.5, 0.5]}, "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}, ...],
//       "children": [ ... ]},
//      {"template": "Piece", "name": "P", "position": [...]}      // an instance of data/templates/Piece.json
//    ]}
//
// Component fields are the component's own (see each Load()); object references are paths or
// names, templates and resources are names. Components are made by type name from a registry that
// the engine fills with its own widgets and the game with its behaviours.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

namespace fourteen {

using ComponentFactory = std::function<Component*(GameObject&)>;
void RegisterComponent(std::string type, ComponentFactory factory);
template <class T>
void RegisterComponent(std::string type) {
    RegisterComponent(std::move(type), [](GameObject& o) -> Component* { return o.AddComponent<T>(); });
}
void RegisterEngineComponents();
bool IsComponentRegistered(std::string_view type);
// The names of every registered type, in name order.
std::vector<std::string> RegisteredComponentTypes();

// Collects the deferred references of one build.
class SceneBuild {
  public:
    using Json = nlohmann::ordered_json;
    struct Pending {
        std::string path;
        std::function<void(Obj)> one;
        std::vector<std::string> paths;
        std::function<void(std::vector<Obj>)> list;
    };
    std::vector<Obj> built;  // every object of this build, in creation order
    std::vector<Pending> pending;
    std::string error;                  // first error met; the build goes on where it can
    std::vector<std::string> warnings;  // keys of the description that nothing reads
    Obj Resolve(std::string_view path) const;
    void ResolveAll();
};

// Builds an object tree from a JSON object description under parent. The objects are awake when it returns.
Obj BuildObject(const nlohmann::ordered_json& desc, Obj parent, std::string* error = nullptr);
// An instance of a template at a world position and rotation (degrees) under parent.
Obj Instantiate(const Template& t, Vec3 position = {}, Vec3 euler = {}, Obj parent = {});
Obj Instantiate(std::string_view templateName, Vec3 position = {}, Vec3 euler = {}, Obj parent = {});

// A whole scene from data/scenes/<name>.json (scenes by number are named "0", "1", ...). Returns the scene's
// name, or an error text.
struct SceneLoadResult {
    bool ok = false;
    std::string name;
    std::string error;
    std::vector<std::string> warnings;  // keys nothing reads: a typo in the scene or a field not built
};
SceneLoadResult LoadSceneFile(const std::string& name);
// A scene's text: one nested deeper than kMaxJsonDepth, or no JSON, is refused with an error.
SceneLoadResult LoadSceneText(std::string_view text);
SceneLoadResult LoadSceneJson(const nlohmann::ordered_json& scene);

}  // namespace fourteen
