#pragma once
// Scene objects, their transforms and UI rectangles, and the components attached to them.
//
// Objects live in the engine's object table and are named by generational handles (`Obj`): a handle
// to a destroyed object reads as none, so no reference of the game can dangle. Components are owned
// by their object and live exactly as long as it does; `Ref<T>` names a component through its
// object's handle for the same reason.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"

namespace fourteen {

class GameObject;
class Component;
struct PointerEvent;
class SceneFields;

// A generational handle to a scene object.
// The current world's handle table, read inline by every handle dereference; the world keeps it.
struct HandleSlot {
    GameObject* object = nullptr;
    std::uint32_t generation = 0;
};
struct HandleTable {
    static inline const HandleSlot* slots = nullptr;
    static inline std::size_t size = 0;
};

class Obj {
  public:
    Obj() = default;
    Obj(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    GameObject* get() const {
        // Index 0 and freed slots hold no object.
        if (index_ >= HandleTable::size) return nullptr;
        const HandleSlot& s = HandleTable::slots[index_];
        return s.generation == generation_ ? s.object : nullptr;
    }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Obj& o) const {
        // Two handles to objects that are both gone compare equal (both read as none).
        bool a = get() != nullptr, b = o.get() != nullptr;
        return (!a && !b) || (a && b && index_ == o.index_);
    }
    std::uint32_t Index() const { return index_; }
    std::uint32_t Generation() const { return generation_; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is never issued: a default handle is none
};

// A reference to a component through its object's handle.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* c);  // defined below, after Component
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : owner_(o.Owner()), ptr_(o.Raw()) {}
    T* get() const { return owner_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Obj Owner() const { return owner_; }
    T* Raw() const { return ptr_; }

  private:
    Obj owner_;
    T* ptr_ = nullptr;
};

// Layout rectangle of a UI element, laid out against its parent's rectangle.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50, -50};
    Vec2 offsetMax{50, 50};
    Vec2 pivot{0.5f, 0.5f};
    // Filled by the layout pass: the rectangle in the parent's rectangle space, and the element's
    // transform to canvas units (origin bottom left, y up).
    Rect rect;
    Affine toCanvas;
    Rect canvasRect;  // axis-aligned bounds in canvas units

    Vec2 SizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vec2 s);
    // Position of the pivot relative to the anchors' reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
};

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // A component lives exactly as long as its object, so it keeps the object's address.
    GameObject& gameObject() const { return *owner_; }
    Obj object() const { return object_; }
    bool enabled = true;

    // Life cycle, in the order the engine calls them.
    virtual void Awake() {}     // once, when the object is first active in the hierarchy
    virtual void OnEnable() {}  // after Awake and on every later activation
    virtual void Start() {}     // once, before the first Update
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}  // after the routines of the frame
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer handlers. Return true when the event is consumed; an unconsumed event goes on to the
    // parent object. The object that consumed a press receives its up and tap.
    virtual bool OnPointerDown(const PointerEvent&) { return false; }
    virtual bool OnPointerUp(const PointerEvent&) { return false; }
    virtual bool OnPointerEnter(const PointerEvent&) { return false; }
    virtual bool OnPointerExit(const PointerEvent&) { return false; }
    virtual bool OnPointerClick(const PointerEvent&) { return false; }

    // Scene-set fields, read when the component is built from a scene or template file.
    virtual void Load(const SceneFields&) {}

    // Routines run on this component: started at once, resumed once per frame after every Update,
    // ended when stopped or when the object is destroyed or deactivated.
    RoutineRef StartRoutine(Routine routine);
    void StopAllRoutines();
    void StopRoutine(RoutineRef r);

    // The per-frame hooks the component's type overrides: the world calls only those (AddComponent
    // fills this in from the type; a component attached otherwise gets every call).
    struct Hooks {
        bool fixedUpdate = true, update = true, lateUpdate = true;
    };
    template <class T>
    static constexpr Hooks HooksOf() {
        using Hook = void (Component::*)();
        return {!std::is_same_v<decltype(&T::FixedUpdate), Hook>, !std::is_same_v<decltype(&T::Update), Hook>,
                !std::is_same_v<decltype(&T::LateUpdate), Hook>};
    }
    Hooks hooks_;

    // Internal state of the life cycle.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHook_ = false;  // OnEnable ran and OnDisable has not
    std::uint64_t order_ = 0;   // creation order: the update order

  private:
    friend class World;
    friend class GameObject;
    Obj object_;
    GameObject* owner_ = nullptr;
};

template <class T>
Ref<T>::Ref(T* c) : ptr_(c) {
    if (c) owner_ = static_cast<const Component*>(c)->object();
}

class GameObject {
  public:
    std::string name;
    std::string tag;
    int layer = 0;

    // Transform.
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{};
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Affine WorldMatrix() const;  // world objects: local to world (z rotation only)

    // UI elements have a rectangle; world objects do not.
    std::unique_ptr<RectTransform> rect;
    bool IsUI() const { return rect != nullptr; }
    RectTransform& Rect() { return *rect; }

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    // Kept up to date on activation and reparenting: every behaviour's update asks it each frame.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy: children in sibling order. A destroyed object stays a child until the end of frame.
    Obj Parent() const { return parent_; }
    const std::vector<Obj>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Obj Child(int i) const;
    // Keeps the local transform (world objects move with the new parent).
    void SetParent(Obj parent, bool keepWorldPosition = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    Obj FindChild(std::string_view childName) const;  // direct child by name, or a "a/b/c" path
    Obj self() const { return self_; }
    bool PendingDestroy() const { return pendingDestroy_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;  // self first, then depth first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    void AttachComponent(std::unique_ptr<Component> c);
    void CollectInChildren(std::vector<Component*>& out, bool includeInactive) const;
    // Recomputes activeInHierarchy_ of this object and its subtree from the parent's.
    void RefreshActive();
    Obj self_;
    Obj parent_;
    std::vector<Obj> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const std::type_info*, void*>> found_;  // GetComponent's answers
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->hooks_ = Component::HooksOf<T>();
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    // Per-frame paths ask the same objects for the same types: the answer is kept until a
    // component is added (components are never removed one by one).
    const std::type_info* key = &typeid(T);
    for (const auto& [type, found] : found_)
        if (type == key) return static_cast<T*>(found);
    T* hit = nullptr;
    for (auto& c : components_)
        if ((hit = dynamic_cast<T*>(c.get()))) break;
    found_.push_back({key, hit});
    return hit;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    std::vector<Component*> all;
    CollectInChildren(all, false);
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectInChildren(all, includeInactive);
    std::vector<T*> out;
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

}  // namespace fourteen
