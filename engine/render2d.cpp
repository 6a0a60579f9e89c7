/*
 * Fills the view, drawing and pointer components from scene data, finds the camera in use, and
 * tests points against boxes. Each Load passes its members to SceneFields::Get by reference, so a
 * key absent from the scene keeps the member's default.
 */
#include "engine/render2d.h"

#include "engine/world.h"

namespace fourteen {

int SortingLayerIndex(std::string_view name) { return name == "1" ? 1 : 0; }

void Camera::Load(const SceneFields& f) {
    f.Get("orthographicSize", orthographicSize);
    f.Get("backgroundColor", backgroundColor);
}

namespace {
// Depth first over the active objects, stopping at the first enabled camera.
Camera* FirstCamera(const GameObject& g) {
    // An inactive object ends the search for its whole subtree; a disabled camera, below, only
    // passes it on to the children.
    if (!g.ActiveSelf()) return nullptr;
    if (auto* c = g.GetComponent<Camera>(); c && c->enabled) return c;
    for (Obj ch : g.Children())
        if (const GameObject* o = ch.get())
            if (Camera* c = FirstCamera(*o)) return c;
    return nullptr;
}
}  // namespace

Camera* Camera::Main() {
    for (Obj r : World::Current().Roots())
        if (const GameObject* g = r.get())
            if (Camera* c = FirstCamera(*g)) return c;
    return nullptr;
}

void SpriteRenderer::Load(const SceneFields& f) {
    f.Get("sprite", sprite);
    f.Get("color", color);
    f.Get("sortingLayerName", sortingLayerName);
    f.Get("sortingOrder", sortingOrder);
    f.Get("size", size);
    f.Get("flipX", flipX);
}

void TextMesh::Load(const SceneFields& f) {
    f.Get("text", text);
    f.Get("characterSize", characterSize);
    f.Get("color", color);
    f.Get("sortingLayerName", sortingLayerName);
    f.Get("sortingOrder", sortingOrder);
}

void SortingGroup::Load(const SceneFields& f) {
    f.Get("sortingLayerName", sortingLayerName);
    f.Get("sortingOrder", sortingOrder);
}

void BoxCollider::Load(const SceneFields& f) {
    f.Get("size", size);
    f.Get("offset", offset);
}

bool BoxCollider::Contains(Vec2 world) const {
    const Affine m = gameObject().WorldMatrix();
    if (!m.Invertible()) return false;  // scaled to nothing: covers no point
    // Working in the object's own space takes in its rotation and scale: size {2, 1} with offset
    // {1, 0} covers x from 0 to 2 there, edges included.
    Vec2 local = m.Inverse().Apply(world) - offset;
    return local.x >= -size.x / 2 && local.x <= size.x / 2 && local.y >= -size.y / 2 && local.y <= size.y / 2;
}

}  // namespace fourteen
