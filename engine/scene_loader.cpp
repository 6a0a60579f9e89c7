/*
 * Turns JSON descriptions of scenes and templates into trees of live objects. An entry point opens
 * a build on the current world, and Build then walks the description, creating each object before
 * its components and children. A component's Load can queue references to other objects in the
 * shared SceneBuild, since their targets may not exist yet. ResolveAll fills those in once the
 * tree stands, and EndBuild comes last, so that the objects wake with their references set. Errors
 * in the description are collected and logged while the rest is still built, so a result with an
 * error can come with objects.
 */
#include "engine/scene_loader.h"

#include <algorithm>
#include <map>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/json_depth.h"
#include "engine/log.h"
#include "engine/render2d.h"
#include "engine/scene_fields.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace fourteen {
namespace {
using Json = nlohmann::ordered_json;

// A local static is made on first use, so a registration that runs during static initialisation
// still finds the map. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, ComponentFactory, std::less<>>& Factories() {
    static std::map<std::string, ComponentFactory, std::less<>> f;
    return f;
}

}  // namespace

bool IsComponentRegistered(std::string_view type) { return Factories().contains(type); }

std::vector<std::string> RegisteredComponentTypes() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

namespace {

// Reads never throw: a wrong type is logged and gives the default.
bool Typed(const Json& j, const char* key, bool (Json::*is)() const noexcept, const char* expected) {
    // An absent key is silent and gives false; one of the wrong type gives false with a warning.
    // The readers below index j[key] only after a true result, because operator[] on a const Json
    // must not be given a missing key.
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (((*it).*is)()) return true;
    Log::Warning("scene field '" + std::string(key) + "' should be " + expected);
    return false;
}
std::string Str(const Json& j, const char* key, std::string def = {}) {
    return Typed(j, key, &Json::is_string, "a text") ? j[key].get<std::string>() : def;
}
bool Flag(const Json& j, const char* key, bool def) {
    return Typed(j, key, &Json::is_boolean, "true or false") ? j[key].get<bool>() : def;
}
// A number written as 3.0 is a float to the JSON library, so it is warned about and gives def.
int Int(const Json& j, const char* key, int def) {
    return Typed(j, key, &Json::is_number_integer, "an integer") ? j[key].get<int>() : def;
}

// Logs each error but keeps the first one in b.error. An error text left there is what makes
// LoadSceneJson report a scene as not ok.
void Note(SceneBuild& b, const std::string& e) {
    Log::Error(e);
    if (b.error.empty()) b.error = e;
}

// Keys that nothing reads are reported, so a misspelt field cannot pass for a default.
void NoteUnread(SceneBuild& b, const std::string& where, const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    std::string list;
    // Keys "tga" and "siz" give the list 'tga', 'siz'.
    for (const auto& k : keys) list += (list.empty() ? "'" : ", '") + k + "'";
    std::string w = where + ": unread " + (keys.size() == 1 ? "key " : "keys ") + list;
    Log::Warning(w);
    b.warnings.push_back(std::move(w));
}

template <std::size_t N>
std::vector<std::string> UnknownKeys(const Json& j, const char* const (&known)[N]) {
    std::vector<std::string> out;
    if (!j.is_object()) return out;
    for (const auto& item : j.items()) {
        const std::string& k = item.key();  // clang 14 cannot capture a structured binding
        if (std::find_if(std::begin(known), std::end(known), [&](const char* n) { return k == n; }) ==
            std::end(known))
            out.push_back(k);
    }
    return out;
}

constexpr const char* kObjectKeys[] = {"name",  "tag",      "layer", "active",     "ui",       "position",
                                       "scale", "rotation", "rect",  "components", "children", "template"};
constexpr const char* kRectKeys[] = {"anchorMin", "anchorMax", "offsetMin", "offsetMax",
                                     "pivot",     "size",      "position"};

// For plain values only: the reader gets no SceneBuild, so there is nowhere to queue a reference.
template <class T>
void ReadVec(const Json& j, std::string_view key, T& out) {
    SceneFields(j, nullptr).Get(key, out);
}

void ReadRect(const Json& j, RectTransform& r) {
    if (!j.is_object()) return Log::Warning("scene field 'rect' should be an object");
    SceneFields f(j, nullptr);
    f.Get("anchorMin", r.anchorMin);
    f.Get("anchorMax", r.anchorMax);
    f.Get("offsetMin", r.offsetMin);
    f.Get("offsetMax", r.offsetMax);
    f.Get("pivot", r.pivot);
    // Shorthands: a size and position about the anchors.
    Vec2 size = r.SizeDelta(), pos = r.AnchoredPosition();
    // Both start from the values that the anchors and offsets above give, so a key of the wrong
    // type leaves the current value. The setters run only for a key that is present; a rect given
    // by offsets alone is left as read.
    f.Get("size", size);
    f.Get("position", pos);
    if (j.contains("size")) r.SetSizeDelta(size);
    if (j.contains("position")) r.SetAnchoredPosition(pos);
}

Obj Build(const Json& desc, Obj parent, SceneBuild& b, int depth);

// A bad entry is noted and skipped, and the entries after it are still built.
void BuildComponents(const Json& list, GameObject& o, SceneBuild& b) {
    if (!list.is_array()) return Note(b, "object '" + o.name + "': components must be a list");
    for (auto& cj : list) {
        if (!cj.is_object()) {
            Note(b, "object '" + o.name + "': a component must be a JSON object");
            continue;
        }
        std::string type = Str(cj, "type");
        auto it = Factories().find(type);
        if (it == Factories().end()) {
            Note(b, "object '" + o.name + "': unknown component type '" + type + "'");
            continue;
        }
        Component* c = it->second(o);
        // Set before Load, so a component's own Load has the last word on it.
        c->enabled = Flag(cj, "enabled", c->enabled);
        SceneFields fields(cj, &b);
        // A reference field queues a callback holding the address of the member to fill, so the
        // component must stay where it is until ResolveAll has run. Unread makes sense only after
        // Load, which marks the keys it asks for.
        c->Load(fields);
        NoteUnread(b, "object '" + o.name + "', component " + type, fields.Unread());
    }
}

// A template instance: the template's root description with the instance's keys laid over it.
Json Merge(const Json& base, const Json& over) {
    // The merge is one level deep: a key of the instance replaces the template's whole value. With
    // a base of position [0, 0, 0] and two children, an instance giving position [1, 2, 0] keeps
    // the children, while one giving "children" loses both. The instance's own "template" key is
    // dropped, or Build would expand the same template again; one in the base stays, so a template
    // can build on another.
    Json out = base;
    for (auto& [k, v] : over.items())
        if (k != "template") out[k] = v;
    return out;
}

// Returns an empty Obj when the description itself is unusable. Faults further down are noted in b
// and the object is still returned.
Obj Build(const Json& desc, Obj parent, SceneBuild& b, int depth) {
    // Children and template expansions both add one to depth, so a template that contains itself
    // ends here: depth 64 is still built, 65 is refused.
    if (depth > 64) {
        Note(b, "object tree too deep (a template that includes itself?)");
        return {};
    }
    if (!desc.is_object()) {
        Note(b, "an object description must be a JSON object");
        return {};
    }
    if (desc.contains("template")) {
        std::string name = Str(desc, "template");
        const Template* t = Resources::GetTemplate(name);
        if (!t) {
            Note(b, "unknown template '" + name + "'");
            return {};
        }
        // The merged description is a temporary that lives until this call returns, long enough
        // for the references the nested Build takes into it.
        return Build(Merge(t->root, desc), parent, b, depth + 1);
    }
    bool ui = Flag(desc, "ui", false) || desc.contains("rect");
    // A child of an interface object is one too unless it has a "ui" key of its own. A "rect"
    // makes it one in any case, even beside "ui": false.
    if (GameObject* p = parent.get(); p && p->IsUI() && !desc.contains("ui")) ui = true;
    Obj o = World::Current().CreateObject(Str(desc, "name", "Object"), parent, ui);
    NoteUnread(b, "object '" + Str(desc, "name", "Object") + "'", UnknownKeys(desc, kObjectKeys));
    if (desc.contains("rect"))
        NoteUnread(b, "object '" + Str(desc, "name", "Object") + "', rect",
                   UnknownKeys(desc["rect"], kRectKeys));
    // Added before the children are built, so parents precede their children in the list. Resolve
    // depends on this order when names repeat.
    b.built.push_back(o);
    GameObject& g = *o;
    g.tag = Str(desc, "tag");
    g.layer = Int(desc, "layer", 0);
    ReadVec(desc, "position", g.localPosition);
    ReadVec(desc, "scale", g.localScale);
    ReadVec(desc, "rotation", g.localEulerAngles);
    if (ui && desc.contains("rect")) ReadRect(desc["rect"], *g.rect);
    if (desc.contains("active")) g.SetActive(Flag(desc, "active", true));
    if (desc.contains("components")) BuildComponents(desc["components"], g, b);
    // A child that fails gives an empty Obj, which is ignored here; its siblings are still built.
    if (desc.contains("children")) {
        if (!desc["children"].is_array())
            Note(b, "object '" + g.name + "': children must be a list");
        else
            for (auto& c : desc["children"]) Build(c, o, b, depth + 1);
    }
    return o;
}

Obj FindPath(std::string_view path) {
    // "Canvas/Menu/Play" splits into "Canvas" and "Menu/Play"; without a slash the head is the
    // whole path and the rest is empty. Roots may share a name, so a root without the wanted child
    // does not end the search.
    std::string_view head = path.substr(0, path.find('/'));
    std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : std::string_view();
    for (Obj r : World::Current().Roots())
        if (r && r->name == head) {
            if (rest.empty()) return r;
            if (Obj f = r->FindChild(rest)) return f;
        }
    return {};
}
}  // namespace

// Registering a name again replaces its factory.
void RegisterComponent(std::string type, ComponentFactory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

// Must run before a description using these types is built, or they are noted as unknown.
void RegisterEngineComponents() {
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<GridLayout>("GridLayout");
    RegisterComponent<AspectFitter>("AspectFitter");
    RegisterComponent<Button>("Button");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<TextMesh>("TextMesh");
    RegisterComponent<SortingGroup>("SortingGroup");
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<AudioSource>("AudioSource");
}

Obj SceneBuild::Resolve(std::string_view path) const {
    if (path.empty()) return {};
    if (path.find('/') != std::string_view::npos) {
        // A path from the root of this build first, then from the world's roots.
        for (Obj o : built) {
            // Paths start at objects without a parent. When the build hangs under an existing
            // object, its own root is passed over here and the path is looked up from the world's
            // roots instead.
            if (!o || o->Parent()) continue;
            std::string_view head = path.substr(0, path.find('/'));
            if (o->name == head)
                if (Obj f = o->FindChild(path.substr(head.size() + 1))) return f;
        }
        return FindPath(path);
    }
    // Among equal names the object created first wins, and this build goes before the rest of the
    // world.
    for (Obj o : built)
        if (o && o->name == path) return o;
    Obj found;
    World::Current().ForEachObject([&](GameObject& g) {
        if (!found && g.name == path) found = g.self();
    });
    return found;
}

// The callbacks run while pending is being walked, so they must not queue further references. An
// unknown target is noted, and its callback still gets an empty Obj.
void SceneBuild::ResolveAll() {
    for (auto& p : pending) {
        if (p.one) {
            Obj o = Resolve(p.path);
            if (!o) Note(*this, "reference to unknown object '" + p.path + "'");
            p.one(o);
        } else if (p.list) {
            std::vector<Obj> list;
            for (auto& path : p.paths) {
                Obj o = Resolve(path);
                // An empty path in a list is a blank slot: it adds an empty Obj without an error,
                // so positions match the JSON list.
                if (!o && !path.empty()) Note(*this, "reference to unknown object '" + path + "'");
                list.push_back(o);
            }
            p.list(std::move(list));
        }
    }
    // The callbacks hold addresses of component members, so they are dropped once used.
    pending.clear();
}

Obj BuildObject(const Json& desc, Obj parent, std::string* error) {
    World& w = World::Current();
    SceneBuild b;
    w.BeginBuild();
    Obj root = Build(desc, parent, b, 0);
    b.ResolveAll();
    w.EndBuild({root});
    if (error) *error = b.error;
    return root;
}

Obj Instantiate(const Template& t, Vec3 position, Vec3 euler, Obj parent) {
    const Json& desc = t.root;  // read only: no copy of the template per instance
    World& w = World::Current();
    SceneBuild b;
    w.BeginBuild();
    Obj root = Build(desc, parent, b, 0);
    // Placed before EndBuild, so the objects wake where they belong. The arguments replace the
    // template's own values even when left at their zero defaults; an interface object takes the
    // rotation but keeps its position. The angles are local, hence relative to the parent.
    if (GameObject* g = root.get()) {
        g->localEulerAngles = euler;
        if (!g->IsUI()) g->SetWorldPosition(position);
    }
    b.ResolveAll();
    w.EndBuild({root});
    return root;
}

Obj Instantiate(std::string_view name, Vec3 position, Vec3 euler, Obj parent) {
    const Template* t = Resources::GetTemplate(name);
    return t ? Instantiate(*t, position, euler, parent) : Obj{};
}

SceneLoadResult LoadSceneJson(const Json& scene) {
    SceneLoadResult r;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        r.error = "a scene needs a list of objects";
        return r;
    }
    r.name = Str(scene, "name");
    World& w = World::Current();
    SceneBuild b;
    w.BeginBuild();
    std::vector<Obj> roots;
    // A root that fails leaves an empty Obj in the list, which is passed to EndBuild with the
    // others.
    for (auto& o : scene["objects"]) roots.push_back(Build(o, {}, b, 0));
    b.ResolveAll();
    // Wake the whole scene at once: every object exists before the first Awake.
    w.EndBuild(roots);
    // Not ok means that something was noted, not that nothing was built: the objects that could be
    // made are in the world.
    r.ok = b.error.empty();
    r.error = b.error;
    r.warnings = std::move(b.warnings);
    return r;
}

SceneLoadResult LoadSceneFile(const std::string& name) {
    SceneLoadResult r;
    auto text = Resources::Text("scenes/" + name);
    if (!text) {
        r.error = "no scene '" + name + "' in " + Resources::DataDir().string();
        return r;
    }
    r = LoadSceneText(*text);
    if (!r.ok) r.error = "scene '" + name + "': " + r.error;
    return r;
}

SceneLoadResult LoadSceneText(std::string_view text) {
    SceneLoadResult r;
    // The tree is built by recursion: a scene nested past the bound is refused, not walked.
    if (JsonTooDeepAt(text) != std::string_view::npos) {
        r.error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return r;
    }
    // With exceptions turned off, bad input comes back as a discarded value.
    auto j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        r.error = "not valid JSON";
        return r;
    }
    return LoadSceneJson(j);
}

}  // namespace fourteen
