/*
 * Describes what is on screen as JSON and taps objects by name. ScreenDump brings the layout up to
 * date, walks the world and converts each rectangle from canvas or world space to screen pixels
 * and then to script pixels. TapShown goes the other way, from a name to pointer events, and steps
 * the engine itself so that they take effect.
 */
#include "engine/screen_dump.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/file_io.h"
#include "engine/render2d.h"
#include "engine/ui.h"

namespace fourteen {
namespace {
using Json = nlohmann::ordered_json;

// Screen pixels to reference-canvas pixels (the inverse of Engine::ScriptToScreen).
Vec2 ToScript(Engine& e, Vec2 screen) {
    // Finds the offset and scale by mapping two points. If (0, 0) lands on (100, 0) and (1, 1) on
    // (100.5, 0.5), s is 0.5 and screen (150, 50) becomes (100, 100). The x scale serves both
    // axes. A scale that is not positive cannot be divided by, so the point is returned as it is.
    Vec2 o = e.ScriptToScreen({0, 0}), one = e.ScriptToScreen({1, 1});
    float s = one.x - o.x;
    return s > 0 ? Vec2{(screen.x - o.x) / s, (screen.y - o.y) / s} : screen;
}

// Takes opposite corners in either order, since an axis may flip on the way to the screen: (10,
// 50) and (30, 20) give [10, 20, 20, 30].
Json Box(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Json::array({x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

// Looks at the topmost ancestor alone; null when that object has no Canvas, and the dump then
// leaves g out.
const Canvas* RootCanvas(const GameObject& g) {
    const GameObject* r = &g;
    while (r->Parent()) r = r->Parent().get();
    return r->GetComponent<Canvas>();
}

// World objects count when they draw or take taps: the board's cells, pieces and badges.
bool Drawn(const GameObject& g) {
    return g.GetComponent<SpriteRenderer>() || g.GetComponent<BoxCollider>() || g.GetComponent<TextMesh>();
}

// Multiplies scales up to the root and ignores rotation: 2 under a parent of 0.5 gives 1.
Vec2 WorldScale(const GameObject& g) {
    Vec2 s = g.localScale.xy();
    for (Obj p = g.Parent(); p; p = p->Parent()) s = {s.x * p->localScale.x, s.y * p->localScale.y};
    return s;
}
}  // namespace

std::string ObjectPath(const GameObject& g) {
    std::string path = g.name;
    for (Obj p = g.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

Json ScreenDump(Engine& engine) {
    engine.Layout();
    Json out = Json::array();
    engine.world().ForEachObject(
        [&](GameObject& g) {
            Json e;
            if (g.IsUI()) {
                const Canvas* c = RootCanvas(g);
                if (!c) return;
                const Rect& r = g.rect->canvasRect;
                e["rect"] = Box(ToScript(engine, engine.CanvasToScreen(*c, {r.x0, r.y0})),
                                ToScript(engine, engine.CanvasToScreen(*c, {r.x1, r.y1})));
            } else {
                if (!Drawn(g)) return;
                // A world object is taken as a unit square times its scale, whatever the size of
                // its sprite or collider.
                Vec2 p = g.WorldPosition().xy(), half = WorldScale(g) * 0.5f;
                e["rect"] = Box(ToScript(engine, engine.WorldToScreen(p - half)),
                                ToScript(engine, engine.WorldToScreen(p + half)));
            }
            Json entry;
            entry["name"] = g.name;
            entry["path"] = ObjectPath(g);
            entry["rect"] = e["rect"];
            if (auto* t = g.GetComponent<Text>())
                entry["text"] = t->text;
            else if (auto* m = g.GetComponent<TextMesh>())
                entry["text"] = m->text;
            auto* b = g.GetComponent<Button>();
            entry["button"] = b != nullptr;
            entry["interactable"] = b ? b->interactable : false;
            out.push_back(std::move(entry));
        },
        false);
    return out;
}

bool WriteScreenDump(Engine& engine, const std::filesystem::path& file, std::string* error) {
    return WriteFileAtomic(file, ScreenDump(engine).dump(1) + "\n", error);
}

Obj FindShown(Engine& engine, std::string_view name) { return engine.world().Find(name); }

Obj ReadyButton(Engine& engine, std::string_view name) {
    Obj found;
    engine.world().ForEachObject(
        [&](GameObject& g) {
            // The walk cannot be stopped early, so later objects are skipped once one is found.
            auto* b = found ? nullptr : g.GetComponent<Button>();
            if (b && b->interactable && g.name == name && g.ActiveInHierarchy()) found = g.self();
        },
        false);
    return found;
}

bool TapShown(Engine& engine, std::string_view name) {
    Obj o = FindShown(engine, name);
    if (!o) return false;
    engine.Layout();  // an object shown in this frame has its rectangle from the next layout
    // Taken once: the release goes to the same point even if the first frame moves or removes the
    // object.
    const auto at = engine.ScreenCenter(o);
    if (!at) return false;
    engine.PointerEvent(RawPointer::Kind::Move, *at);
    engine.PointerEvent(RawPointer::Kind::Press, *at);
    // A frame between press and release lets the engine handle each in turn. True means the events
    // were sent, not that something reacted.
    engine.Frame(1.f / 60.f, false);
    engine.PointerEvent(RawPointer::Kind::Release, *at);
    engine.Frame(1.f / 60.f, false);
    return true;
}

}  // namespace fourteen
