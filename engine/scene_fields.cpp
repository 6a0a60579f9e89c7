/*
 * Turns the fields of one JSON object into typed members, warning about values of the wrong type.
 * Each Get goes through Field, directly or by way of another Get or Defer; an absent key leaves
 * the target alone, and so does a wrong type for plain values and lists of them. Resource names
 * are passed on to Resources, while object paths are queued on build_ with a callback that assigns
 * them later. Unread reports the keys not asked for, so it makes sense only after the Get calls.
 */
#include "engine/scene_fields.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/scene_loader.h"

namespace fourteen {
namespace {
void WrongType(std::string_view key, std::string_view expected) {
    Log::Warning("scene field '" + std::string(key) + "' should be " + std::string(expected));
}
// out holds n floats and the list must have from need to n entries; places it does not fill keep
// what the caller put there. On failure earlier entries may already be written, so callers use out
// only on true.
bool Floats(const nlohmann::ordered_json& j, float* out, std::size_t n, std::size_t need) {
    if (!j.is_array() || j.size() < need || j.size() > n) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
// Checked as a double first: converting an out-of-range number to int is undefined.
bool AsInt(const nlohmann::ordered_json& j, int& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    // A fraction is accepted and cut toward zero: 2.7 gives 2 and -2.7 gives -2.
    out = static_cast<int>(d);
    return true;
}
}  // namespace

std::vector<std::string> SceneFields::Unread() const {
    std::vector<std::string> out;
    // A "*" in read_ accounts for all keys at once, so nothing is reported then.
    if (!j_.is_object() || std::find(read_.begin(), read_.end(), "*") != read_.end()) return out;
    for (auto& [k, v] : j_.items())
        if (k != "type" && k != "enabled" && std::find(read_.begin(), read_.end(), k) == read_.end())
            out.push_back(k);
    return out;
}

const SceneFields::Json* SceneFields::Field(std::string_view key) const {
    // Mark runs before the lookup, so it also gets keys the data does not have.
    Mark(key);
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
}

void SceneFields::Get(std::string_view key, bool& out) const {
    // The void casts give both arms of the choice one type.
    if (auto* v = Field(key)) v->is_boolean() ? void(out = v->get<bool>()) : WrongType(key, "true or false");
}
void SceneFields::Get(std::string_view key, int& out) const {
    if (auto* v = Field(key); v && !AsInt(*v, out)) WrongType(key, "an integer");
}
void SceneFields::Get(std::string_view key, float& out) const {
    if (auto* v = Field(key)) v->is_number() ? void(out = v->get<float>()) : WrongType(key, "a number");
}
void SceneFields::Get(std::string_view key, std::string& out) const {
    if (auto* v = Field(key)) v->is_string() ? void(out = v->get<std::string>()) : WrongType(key, "a text");
}
void SceneFields::Get(std::string_view key, Vec2& out) const {
    float f[2];
    if (auto* v = Field(key)) Floats(*v, f, 2, 2) ? void(out = {f[0], f[1]}) : WrongType(key, "[x, y]");
}
void SceneFields::Get(std::string_view key, Vec3& out) const {
    // The zeros stand in for a missing z: [1, 2] gives {1, 2, 0}.
    float f[3] = {0, 0, 0};
    if (auto* v = Field(key))
        Floats(*v, f, 3, 2) ? void(out = {f[0], f[1], f[2]}) : WrongType(key, "[x, y, z]");
}
void SceneFields::Get(std::string_view key, Color& out) const {
    // A colour without alpha is opaque: [1, 0, 0] gives {1, 0, 0, 1}.
    float f[4] = {1, 1, 1, 1};
    if (auto* v = Field(key))
        Floats(*v, f, 4, 3) ? void(out = {f[0], f[1], f[2], f[3]}) : WrongType(key, "[r, g, b, a]");
}
void SceneFields::Get(std::string_view key, std::vector<std::string>& out) const {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, "a list of texts");
    out.clear();
    // A bad entry becomes an empty text instead of being dropped, so the others keep their index.
    for (auto& e : *v) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
}
void SceneFields::Get(std::string_view key, std::vector<int>& out) const {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, "a list of integers");
    out.clear();
    for (auto& e : *v) {
        // AsInt leaves i alone on failure, so a bad entry counts as 0.
        int i = 0;
        AsInt(e, i);
        out.push_back(i);
    }
}
void SceneFields::Get(std::string_view key, std::vector<float>& out) const {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, "a list of numbers");
    out.clear();
    for (auto& e : *v) out.push_back(e.is_number() ? e.get<float>() : 0.f);
}

void SceneFields::Get(std::string_view key, const Sprite*& out) const {
    std::string name;
    Get(key, name);
    // Without the Has test an absent key would leave name empty, and GetSprite would then replace
    // the member's default with null.
    if (Has(key)) out = Resources::GetSprite(name);
}
void SceneFields::Get(std::string_view key, const AnimController*& out) const {
    std::string name;
    Get(key, name);
    if (Has(key)) out = Resources::GetController(name);
}
void SceneFields::Get(std::string_view key, const AudioClip*& out) const {
    std::string name;
    Get(key, name);
    if (Has(key)) out = Resources::GetClip(name);
}
void SceneFields::Get(std::string_view key, const Template*& out) const {
    std::string name;
    Get(key, name);
    if (Has(key)) out = Resources::GetTemplate(name);
}
void SceneFields::Get(std::string_view key, std::vector<const Sprite*>& out) const {
    std::vector<std::string> names;
    Get(key, names);
    if (!Has(key)) return;
    out.clear();
    // A name without a sprite, or an entry that was no text, gives null at its own index.
    for (auto& n : names) out.push_back(Resources::GetSprite(n));
}
void SceneFields::Get(std::string_view key, std::vector<const AnimController*>& out) const {
    std::vector<std::string> names;
    Get(key, names);
    if (!Has(key)) return;
    out.clear();
    for (auto& n : names) out.push_back(Resources::GetController(n));
}

void SceneFields::Get(std::string_view key, Obj& out) const {
    // out is held by reference until the assignment runs, so the member must still exist at the
    // same address then.
    Defer(key, [&out](Obj o) { out = o; });
}
void SceneFields::Get(std::string_view key, std::vector<Obj>& out) const {
    DeferList(key, [&out](std::vector<Obj> l) { out = std::move(l); });
}

void SceneFields::Defer(std::string_view key, std::function<void(Obj)> assign) const {
    auto* v = Field(key);
    // An explicit null keeps the member as it is, without a warning.
    if (!v || v->is_null()) return;
    if (!v->is_string()) return WrongType(key, "an object path");
    // With no build to queue on, the type is still checked but the member is not assigned.
    if (!build_) return;
    build_->pending.push_back({v->get<std::string>(), std::move(assign), {}, {}});
}

void SceneFields::DeferList(std::string_view key, std::function<void(std::vector<Obj>)> assign) const {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_array()) return WrongType(key, "a list of object paths");
    if (!build_) return;
    SceneBuild::Pending p;
    // Empty paths hold the place of entries that are not texts, so the list keeps its length.
    for (auto& e : *v) p.paths.push_back(e.is_string() ? e.get<std::string>() : std::string());
    p.list = std::move(assign);
    build_->pending.push_back(std::move(p));
}

}  // namespace fourteen
