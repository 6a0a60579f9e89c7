/*
 * Works out world positions through the parent chain, edits sibling order and active flags, and
 * hands routines, activation and reparenting to the current World. World transforms are not
 * stored: each call climbs the parents and recomputes them. The active flag is stored, so a change
 * has to be pushed down the subtree by RefreshActive. Parents and children are handles that can go
 * stale, so they are tested before use.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/world.h"

namespace fourteen {

void RectTransform::SetSizeDelta(Vec2 s) {
    // The pivot point is read first and both offsets are rebuilt around it, so the element grows
    // about its pivot. With pivot 0.5 and offsets -50 and 50, a size of 200 gives -100 and 100.
    Vec2 p = AnchoredPosition();
    offsetMin = p - Vec2(s.x * pivot.x, s.y * pivot.y);
    offsetMax = offsetMin + s;
}

Vec2 RectTransform::AnchoredPosition() const {
    // The anchors' reference point is the pivot's place between anchorMin and anchorMax.
    Vec2 s = SizeDelta();
    return offsetMin + Vec2(s.x * pivot.x, s.y * pivot.y);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec2 d = p - AnchoredPosition();
    offsetMin += d;
    offsetMax += d;
}

RoutineRef Component::StartRoutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}
void Component::StopAllRoutines() { World::Current().StopRoutines(this); }
void Component::StopRoutine(RoutineRef r) { World::Current().StopRoutine(r); }

bool RoutineRef::Running() const { return id_ != 0 && World::Current().RoutineRunning(id_); }

Affine GameObject::WorldMatrix() const {
    Affine local = Affine::TRS(localPosition.xy(), localEulerAngles.z, localScale.xy());
    if (GameObject* p = parent_.get()) return p->WorldMatrix() * local;
    return local;
}

Vec3 GameObject::WorldPosition() const {
    Vec2 p = localPosition.xy();
    float z = localPosition.z;
    if (GameObject* par = parent_.get()) {
        p = par->WorldMatrix().Apply(p);
        z += par->WorldPosition().z;
    }
    return {p.x, p.y, z};
}

void GameObject::SetWorldPosition(Vec3 w) {
    if (GameObject* par = parent_.get()) {
        // A parent scaled to zero has no inverse; Inverse() then returns all zeros, so the local x
        // and y become 0.
        Vec2 l = par->WorldMatrix().Inverse().Apply(w.xy());
        localPosition = {l.x, l.y, w.z - par->WorldPosition().z};
    } else {
        localPosition = w;
    }
}

void GameObject::RefreshActive() {
    const GameObject* p = parent_.get();
    activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
    // This object's flag must be settled first, since its children read it.
    for (Obj c : children_)
        if (GameObject* g = c.get()) g->RefreshActive();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // The hooks of an activation see the tree active; those of a deactivation still see it active.
    if (active) RefreshActive();
    World::Current().OnActiveChanged(*this, was);
    if (!active) RefreshActive();
}

Obj GameObject::Child(int i) const {
    if (i < 0 || i >= ChildCount()) return {};
    return children_[static_cast<std::size_t>(i)];
}

void GameObject::SetParent(Obj parent, bool keepWorldPosition) {
    // Has to be read before Reparent, while the old parent still applies. Only the position is
    // restored, not the world rotation or scale.
    Vec3 world = WorldPosition();
    World::Current().Reparent(*this, parent);
    if (keepWorldPosition) SetWorldPosition(world);
}

int GameObject::SiblingIndex() const {
    const std::vector<Obj>& list = parent_ ? parent_->children_ : std::vector<Obj>{};
    if (!parent_) {
        auto roots = World::Current().Roots();
        auto it = std::find(roots.begin(), roots.end(), self_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), self_);
    return static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int i) {
    GameObject* p = parent_.get();
    if (!p) return;
    auto& list = p->children_;
    list.erase(std::find(list.begin(), list.end(), self_));
    // The limit is the length after removal, so the index counts the other siblings: moving A to 1
    // in A, B, C gives B, A, C.
    i = std::clamp(i, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + i, self_);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Obj GameObject::FindChild(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Obj c : children_) {
        // The first child with a matching name decides: if the rest of the path fails below it, a
        // later sibling of the same name is not tried.
        if (c && c->name == head) return rest.empty() ? c : c->FindChild(rest);
    }
    return {};
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = self_;
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // A cached answer may be a null for the very type being added.
    found_.clear();
    World::Current().OnComponentAdded(*this, ref);
}

void GameObject::CollectInChildren(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : components_) out.push_back(c.get());
    for (Obj ch : children_)
        if (GameObject* g = ch.get()) g->CollectInChildren(out, includeInactive);
}

}  // namespace fourteen
