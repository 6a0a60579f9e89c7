#pragma once
// The fields a scene or template file sets on a component, read in the component's Load().
//
// References to other objects are paths ("Canvas/Menu/Play") or names; they are resolved after
// the whole tree is built, before any Awake, first among the objects of the same build, then in
// the world (inactive objects included).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace fourteen {

class SceneBuild;

class SceneFields {
  public:
    using Json = nlohmann::ordered_json;
    SceneFields(const Json& fields, SceneBuild* build) : j_(fields), build_(build) {}

    bool Has(std::string_view key) const {
        Mark(key);
        return j_.is_object() && j_.contains(key);
    }
    // The whole description: every key counts as read.
    const Json& Raw() const {
        Mark("*");
        return j_;
    }
    // The keys of the description that no Get, Has or Raw asked for (but "type" and "enabled").
    std::vector<std::string> Unread() const;

    // Plain values; a field that is absent leaves `out` as it is, one of the wrong type is logged.
    void Get(std::string_view key, bool& out) const;
    void Get(std::string_view key, int& out) const;
    void Get(std::string_view key, float& out) const;
    void Get(std::string_view key, std::string& out) const;
    void Get(std::string_view key, Vec2& out) const;
    void Get(std::string_view key, Vec3& out) const;
    void Get(std::string_view key, Color& out) const;
    void Get(std::string_view key, std::vector<std::string>& out) const;
    void Get(std::string_view key, std::vector<int>& out) const;
    void Get(std::string_view key, std::vector<float>& out) const;
    template <class E>
    requires std::is_enum_v<E>
    void Get(std::string_view key, E& out) const {
        int v = static_cast<int>(out);
        Get(key, v);
        out = static_cast<E>(v);
    }

    // Resources by name.
    void Get(std::string_view key, const Sprite*& out) const;
    void Get(std::string_view key, const AnimController*& out) const;
    void Get(std::string_view key, const AudioClip*& out) const;
    void Get(std::string_view key, const Template*& out) const;
    void Get(std::string_view key, std::vector<const Sprite*>& out) const;
    void Get(std::string_view key, std::vector<const AnimController*>& out) const;

    // Deferred references.
    void Get(std::string_view key, Obj& out) const;
    void Get(std::string_view key, std::vector<Obj>& out) const;
    template <class T>
    void Get(std::string_view key, Ref<T>& out) const {
        Defer(key, [&out](Obj o) { out = o ? Ref<T>(o->template GetComponent<T>()) : Ref<T>(); });
    }
    template <class T>
    void Get(std::string_view key, std::vector<Ref<T>>& out) const {
        DeferList(key, [&out](std::vector<Obj> list) {
            out.clear();
            for (Obj o : list) out.push_back(o ? Ref<T>(o->template GetComponent<T>()) : Ref<T>());
        });
    }

  private:
    void Defer(std::string_view key, std::function<void(Obj)> assign) const;
    void DeferList(std::string_view key, std::function<void(std::vector<Obj>)> assign) const;
    const Json* Field(std::string_view key) const;
    void Mark(std::string_view key) const { read_.emplace_back(key); }
    const Json& j_;
    mutable std::vector<std::string> read_;
    SceneBuild* build_;
};

}  // namespace fourteen
