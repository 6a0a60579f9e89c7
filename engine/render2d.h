#pragma once
// World components: the orthographic camera, sprites, text meshes, sorting groups and box colliders.
#include <string>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_fields.h"

namespace fourteen {

// Sorting layers by name; "Default" is 0 and "1" above it. Unknown names sort as "Default".
int SortingLayerIndex(std::string_view name);

class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the height of the view in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    void Load(const SceneFields& f) override;
    static Camera* Main();  // the first active camera
};

class SpriteRenderer : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Vec2 size{0, 0};  // world size; zero: the sprite's own size
    bool flipX = false;
    void Load(const SceneFields& f) override;
};

// Text drawn in the world, centred on its object. characterSize is the height of a line in world units.
class TextMesh : public Component {
  public:
    std::string text;
    float characterSize = 0.4f;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void Load(const SceneFields& f) override;
};

// Draws the object and all its children as one unit at this group's layer and order.
class SortingGroup : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void Load(const SceneFields& f) override;
};

// Makes a world object a pointer target.
class BoxCollider : public Component {
  public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    void Load(const SceneFields& f) override;
    bool Contains(Vec2 world) const;
};

}  // namespace fourteen
