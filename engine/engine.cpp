/*
 * Runs the game frame by frame and turns the scene's objects into what the window shows and what
 * the pointer hits. Frame() carries a frame through events, layout, pointer handlers, updates, a
 * pending scene change, the store's write and the drawing. Layout() works out every active UI
 * rectangle under the enabled root canvases, and both the draw list and the hit tests read those
 * results, so positions must be laid out before either runs. Drawing goes back to front and
 * HitTest() asks front to back. Pointer handlers get their events through Deliver(), which climbs
 * from the hit object to its parents until one takes the event.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/render2d.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"

namespace fourteen {
namespace {
// Set by the constructor and put back by the destructor, so engines may nest as long as the inner
// one is destroyed first.
Engine* current = nullptr;

// ---- UI layout -------------------------------------------------------------------------------

// The largest rectangle of this shape (width / height) centred in r.
Rect Fitted(const Rect& r, float aspect) {
    // The tighter side decides: in a 100 by 50 rectangle a shape of 1 gives min(100, 50) = 50 by
    // 50, a shape of 4 gives min(100, 200) = 100 by 25. The shape must not be 0, as the height
    // divides by it.
    const float w = std::min(r.Width(), r.Height() * aspect), h = w / aspect;
    const Vec2 c = r.Center();
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

// Only writes the children's anchors and offsets; LayoutRect() turns them into rectangles
// afterwards. The grid's own rectangle must be known already.
void LayoutGrid(GameObject& o, const GridLayout& grid) {
    const Rect& r = o.rect->rect;
    int cols = grid.columns;
    // With no column count, as many as fit: n cells need n - 1 gaps, hence the one spacing added.
    // Width 320, padding 10, cells of 100 and spacing 10 give 320 / 110, so 2 columns. At least 1,
    // because the count divides below.
    if (cols <= 0)
        cols = std::max(1, static_cast<int>((r.Width() - grid.padding.x + grid.spacing.x) /
                                            (grid.cellSize.x + grid.spacing.x)));
    int count = 0;
    for (Obj c : o.Children())
        if (c && c->ActiveSelf() && c->IsUI()) ++count;
    // Rounded up without adding: a column count near INT_MAX would overflow.
    int rows = count / cols + (count % cols != 0 ? 1 : 0);
    // Measured from the top left corner, downwards in y. Centring replaces the padding and uses
    // the columns really filled: two cells of 100 with a gap of 10 in a width of 320 start at (320
    // - 210) / 2 = 55.
    Vec2 start = grid.padding;
    if (grid.centered) {
        int used = std::min(count, cols);
        start.x = (r.Width() - (used * grid.cellSize.x + (used - 1) * grid.spacing.x)) / 2;
        start.y = (r.Height() - (rows * grid.cellSize.y + (rows - 1) * grid.spacing.y)) / 2;
    }
    int i = 0;
    for (Obj c : o.Children()) {
        // The same condition as in the count above, so a hidden child leaves no empty cell.
        if (!c || !c->ActiveSelf() || !c->IsUI()) continue;
        RectTransform& cr = *c->rect;
        int col = i % cols, row = i / cols;
        ++i;
        // Both anchors sit at the parent's top left corner, and y grows upwards, so rows go into
        // negative offsets: with cells 100 high, spacing 10 and no padding, row 1 spans -210 to
        // -110.
        cr.anchorMin = cr.anchorMax = {0, 1};
        cr.offsetMin = {start.x + col * (grid.cellSize.x + grid.spacing.x),
                        -start.y - row * (grid.cellSize.y + grid.spacing.y) - grid.cellSize.y};
        cr.offsetMax = cr.offsetMin + grid.cellSize;
    }
}

// Lays out one object and then its active UI children, parent first, since each child is placed in
// its parent's finished rectangle. An inactive child is passed over and keeps the values of its
// last layout.
void LayoutRect(GameObject& o, const Rect& parentRect, const Affine& parentToCanvas) {
    RectTransform& rt = *o.rect;
    float pw = parentRect.Width(), ph = parentRect.Height();
    // Anchors are fractions of the parent's size and offsets are added to them: in a parent from 0
    // to 200, anchors of 0.5 with offsets -50 and 50 give 50 to 150.
    Rect r{parentRect.x0 + pw * rt.anchorMin.x + rt.offsetMin.x,
           parentRect.y0 + ph * rt.anchorMin.y + rt.offsetMin.y,
           parentRect.x0 + pw * rt.anchorMax.x + rt.offsetMax.x,
           parentRect.y0 + ph * rt.anchorMax.y + rt.offsetMax.y};
    if (auto* fit = o.GetComponent<AspectFitter>(); fit && fit->aspect > 0 && r.Height() > 0)
        r = Fitted(r, fit->ShapeFor(r.Width() / r.Height()));
    Vec2 pivot{r.x0 + r.Width() * rt.pivot.x, r.y0 + r.Height() * rt.pivot.y};
    // The rectangle is kept relative to its pivot (100 wide with pivot 0.5 is -50 to 50), so
    // rotation and scale turn about the pivot. The matrix then puts the pivot in its place in the
    // parent.
    rt.rect = {r.x0 - pivot.x, r.y0 - pivot.y, r.x1 - pivot.x, r.y1 - pivot.y};
    rt.toCanvas = parentToCanvas * Affine::TRS(pivot, o.localEulerAngles.z, o.localScale.xy());
    Vec2 corners[4] = {
        rt.toCanvas.Apply({rt.rect.x0, rt.rect.y0}), rt.toCanvas.Apply({rt.rect.x1, rt.rect.y0}),
        rt.toCanvas.Apply({rt.rect.x0, rt.rect.y1}), rt.toCanvas.Apply({rt.rect.x1, rt.rect.y1})};
    // The upright box around the four corners, which a rotation may have tilted.
    Rect b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (auto& c : corners) {
        b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
    }
    rt.canvasRect = b;
    // Before the children's own layout, which reads the offsets the grid writes.
    if (auto* grid = o.GetComponent<GridLayout>()) LayoutGrid(o, *grid);
    for (Obj c : o.Children())
        if (c && c->IsUI() && c->ActiveSelf()) LayoutRect(*c, rt.rect, rt.toCanvas);
}

// ---- drawing ---------------------------------------------------------------------------------

struct WorldItem {
    // The sort key, compared field by field in BuildDrawList(). Items of one sorting group share
    // the first three values and so stay together; an item without a group puts its own layer and
    // order there and competes with whole groups.
    int groupLayer, groupOrder;
    std::size_t groupSeq;
    int layer, order;
    std::size_t seq;
    DrawItem item;
};

// Maps world units to window pixels. The camera's position lands in the middle, and y flips
// because window y grows downwards: at 100 pixels per unit in a window 1000 high, one unit above
// the camera is at 500 - 100 = 400.
struct View {
    Vec2 camera;
    float pixelsPerUnit;
    float w, h;
    Vec2 ToScreen(Vec2 p) const {
        return {(p.x - camera.x) * pixelsPerUnit + w / 2, h / 2 - (p.y - camera.y) * pixelsPerUnit};
    }
};

// The camera's size is half the visible height: size 5 in a window 1000 high gives 100 pixels per
// unit. Without a camera the view is centred on the origin at 100 pixels per unit. The lower bound
// keeps a size of 0 from dividing by zero.
View MakeView(const Backend& b) {
    View v{{0, 0}, 100, static_cast<float>(b.Width()), static_cast<float>(b.Height())};
    if (Camera* cam = Camera::Main()) {
        v.camera = cam->gameObject().WorldPosition().xy();
        v.pixelsPerUnit = v.h / (2 * std::max(0.01f, cam->orthographicSize));
    }
    return v;
}

// Walks depth first, numbering items as they are added, so at equal layer and order a child draws
// over its parent and a later sibling over an earlier one. A UI object ends the walk of its
// branch.
void CollectWorld(GameObject& o, const View& v, const SortingGroup* group, std::size_t groupSeq,
                  std::vector<WorldItem>& out, std::size_t& seq) {
    if (!o.ActiveSelf() || o.IsUI()) return;
    // Holds for this object and everything below it, until an inner group takes its place. The
    // group is numbered by where it begins, which orders it among groups of the same layer and
    // order.
    if (auto* g = o.GetComponent<SortingGroup>(); g && g->enabled) {
        group = g;
        groupSeq = seq;
    }
    Affine m = o.WorldMatrix();
    Vec2 scale = m.Scale();
    auto push = [&](DrawItem d, std::string_view layerName, int order) {
        int layer = SortingLayerIndex(layerName);
        std::size_t s = seq++;
        if (group)
            out.push_back({SortingLayerIndex(group->sortingLayerName), group->sortingOrder, groupSeq, layer,
                           order, s, std::move(d)});
        else
            out.push_back({layer, order, s, 0, 0, s, std::move(d)});
    };
    // A sprite of alpha 0 (a faded-out overlay, say) changes no pixel: it is not drawn.
    if (auto* r = o.GetComponent<SpriteRenderer>(); r && r->enabled && r->sprite && r->color.a > 0) {
        // A size set on the renderer wins over the sprite's natural one.
        Vec2 size = r->size.x > 0 ? r->size : r->sprite->WorldSize();
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.sprite = r->sprite;
        if (auto* a = o.GetComponent<Animator>(); a && a->controller) d.family = &a->controller->Sprites();
        d.center = v.ToScreen(m.Apply({0, 0}));
        d.size = {size.x * scale.x * v.pixelsPerUnit, size.y * scale.y * v.pixelsPerUnit};
        d.angle = m.Rotation();
        d.color = r->color;
        d.flipX = r->flipX;
        if (d.size.x > 0.01f && d.size.y > 0.01f) push(std::move(d), r->sortingLayerName, r->sortingOrder);
    }
    if (auto* t = o.GetComponent<TextMesh>(); t && t->enabled && !t->text.empty() && t->color.a > 0) {
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        d.text = t->text;
        d.center = v.ToScreen(m.Apply({0, 0}));
        // World text carries a position but no box to wrap or align in; below one pixel of font
        // size it is left out.
        d.fontPx = t->characterSize * scale.y * v.pixelsPerUnit;
        d.size = {0, 0};
        d.angle = m.Rotation();
        d.color = t->color;
        d.wrap = false;
        if (d.fontPx >= 1) push(std::move(d), t->sortingLayerName, t->sortingOrder);
    }
    for (Obj c : o.Children())
        if (GameObject* g = c.get()) CollectWorld(*g, v, group, groupSeq, out, seq);
}

// Adds the image, then the text, then the children, and the list's order is the painting order.
// Reads the matrices and rectangles of the last layout.
void CollectUI(GameObject& o, float s, float canvasH, DrawList& out) {
    if (!o.ActiveSelf() || !o.IsUI()) return;
    const RectTransform& rt = *o.rect;
    Vec2 scale = rt.toCanvas.Scale();
    auto toScreen = [&](Vec2 c) { return Vec2{c.x * s, (canvasH - c.y) * s}; };
    Vec2 center = toScreen(rt.toCanvas.Apply(rt.rect.Center()));
    Vec2 size{rt.rect.Width() * scale.x * s, rt.rect.Height() * scale.y * s};
    if (auto* img = o.GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
        DrawItem d;
        d.kind = img->sprite ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
        d.sprite = img->sprite;
        d.center = center;
        d.size = size;
        // The largest size of the picture's shape inside the box: a 50 by 50 picture in a 200 by
        // 100 box gets min(4, 2) = 2 and is drawn 100 by 100.
        if (img->preserveAspect && img->sprite) {
            Vec2 ps = img->sprite->PixelSize();
            float k = std::min(size.x / std::max(1.f, ps.x), size.y / std::max(1.f, ps.y));
            d.size = ps * k;
        }
        d.angle = rt.toCanvas.Rotation();
        d.color = img->color;
        // Other image types keep the item's full fill of 1, so the test for an empty fill below
        // drops filled images alone.
        if (img->type == Image::Type::Filled) {
            d.fillMethod = img->fillMethod;
            d.fillOrigin = img->fillOrigin;
            d.fillAmount = std::clamp(img->fillAmount, 0.f, 1.f);
        }
        if (d.fillAmount > 0 && d.size.x > 0.01f && d.size.y > 0.01f) out.items.push_back(std::move(d));
    }
    if (auto* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0) {
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        d.text = t->text;
        d.center = center;
        d.size = size;
        d.angle = rt.toCanvas.Rotation();
        d.color = t->color;
        d.alignment = t->alignment;
        d.wrap = t->wrap;
        // Font sizes grow with the canvas scale and the object's own height scale: at 0.5 and 1,
        // an automatic size from 20 to 60 becomes 10 to 30 pixels.
        float k = s * scale.y;
        d.fontPx = (t->autoSize ? t->maxSize : t->fontSize) * k;
        d.minFontPx = t->autoSize ? t->minSize * k : 0;
        if (d.fontPx >= 1 && size.x > 0.5f && size.y > 0.5f) out.items.push_back(std::move(d));
    }
    for (Obj c : o.Children())
        if (GameObject* g = c.get()) CollectUI(*g, s, canvasH, out);
}

// The enabled canvases on active root objects, back to front; the stable sort keeps the scene's
// order among equals. Drawing walks the list forwards and hit testing backwards.
std::vector<Canvas*> Canvases() {
    std::vector<Canvas*> list;
    for (Obj r : World::Current().Roots())
        if (r && r->ActiveSelf() && r->IsUI())
            if (auto* c = r->GetComponent<Canvas>(); c && c->enabled) list.push_back(c);
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

// ---- pointer hits ----------------------------------------------------------------------------

Obj HitUI(GameObject& o, Vec2 canvasPoint) {
    if (!o.ActiveSelf() || !o.IsUI()) return {};
    // Children draw over their parent: test them first, the last child first.
    const auto& kids = o.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (GameObject* g = it->get())
            if (Obj hit = HitUI(*g, canvasPoint)) return hit;
    for (auto& c : o.Components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        // An object scaled to nothing has no inverse matrix and cannot be hit. For the rest the
        // point is brought into the object's own space, so a rotated rectangle is tested by its
        // true outline and not by its bounding box.
        if (!gr || !gr->enabled || !gr->raycastTarget || !o.rect->toCanvas.Invertible()) continue;
        Vec2 local = o.rect->toCanvas.Inverse().Apply(canvasPoint);
        if (o.rect->rect.Contains(local)) return o.self();
    }
    return {};
}

// Offers an event to the target's enabled components, then to each parent's, and stops at the
// first object where one of them takes it; that object goes into `consumer`. An inactive object is
// passed over, but its parents are still asked.
bool Deliver(Obj target, const std::function<bool(Component&)>& call, Obj* consumer) {
    for (Obj o = target; o;) {
        GameObject& g = *o;
        bool consumed = false;
        if (g.ActiveInHierarchy())
            for (std::size_t i = 0; i < g.Components().size(); ++i) {
                Component* c = g.Components()[i].get();
                // The call stands left of the `||`, so the other components of the same object
                // still get the event after one has taken it.
                if (c->enabled) consumed = call(*c) || consumed;
                if (!o) break;  // the handler destroyed nothing at once, but be safe
            }
        if (consumed) {
            if (consumer) *consumer = o;
            return true;
        }
        o = o ? o->Parent() : Obj{};
    }
    return false;
}
}  // namespace

// The previous engine is remembered before this one takes its place. The store starts in memory,
// and a backend without audio leaves the audio device as it is.
Engine::Engine(Backend& backend) : backend_(backend), previous_(current) {
    current = this;
    prefs_.OpenInMemory();
    input_.HoldKeysDuring(&transitions_);
    RegisterEngineComponents();
    if (AudioDevice* a = backend_.Audio()) SetAudioDevice(a);
}

// The scene is cleared while this engine is still the current one and its audio device still in
// place, so hooks run by the clearing can reach both.
Engine::~Engine() {
    prefs_.Flush();
    world_.ClearScene();
    SetAudioDevice(nullptr);
    current = previous_;
}

// Needs a living engine; ask HasCurrent() where there may be none.
Engine& Engine::Current() { return *current; }
bool Engine::HasCurrent() { return current != nullptr; }

// Without an engine, callers share one in-memory store made at the first call. What is written
// there does not pass into an engine made later.
Prefs& PlayerPrefs() {
    if (current) return current->prefs();
    static Prefs fallback = [] {
        Prefs p;
        p.OpenInMemory();
        return p;
    }();
    return fallback;
}

bool Engine::Frame(float dt, bool draw) {
    // A long stall counts as one frame of at most kMaxFrameTime, so game time does not leap.
    dt = std::min(dt, kMaxFrameTime);
    // Closing the window does not cut the frame short: it runs to its end and then returns false.
    if (!backend_.PollEvents(input_)) quit_ = true;
    world_.BeginFrame(dt);
    // The last drawing laid out everything after the last frame's updates; a new window size or
    // scene needs a layout before the behaviours read their canvas.
    const Vec2 size{static_cast<float>(backend_.Width()), static_cast<float>(backend_.Height())};
    if (!(size == laidOutSize_) || sceneUnlaid_) Layout();
    const auto events = input_.BeginFrame();
    if (!events.empty()) EnsureLayout();
    for (const RawPointer& p : events) Dispatch(p);
    layoutFresh_ = false;  // from here on handlers and behaviours move things
    world_.RunFixedUpdates();
    world_.RunUpdates();
    world_.RunRoutines();
    world_.RunLateUpdates();
    world_.EndFrame();
    // The scene changes only after the updates, so no behaviour loses its scene while it runs. The
    // request is taken and cleared before loading, so one made by the new scene's own hooks
    // survives for the next frame.
    const bool sceneChange = !pendingFile_.empty();
    if (sceneChange) {
        std::string file = std::move(pendingFile_);
        pendingFile_.clear();
        DoLoadScene(file, pendingScene_);
    }
    // The store's write leaves the frame, except at a scene change, which waits for it.
    if (sceneChange)
        prefs_.Flush();
    else
        prefs_.FlushInBackground();
    drew_ = false;
    if (draw) {
        DrawList list = BuildDrawList();
        // The comparison is with the list last rendered, not the last one built, so frames run
        // without drawing do not confuse it.
        if (!(list == lastDrawn_) || backend_.NeedsRedraw()) {
            backend_.Render(list);
            lastDrawn_ = std::move(list);
            drew_ = true;
            // The moment a scene first shows: what a launch is timed by.
            if (std::exchange(sceneUndrawn_, false)) {
                char ms[32];
                std::snprintf(ms, sizeof ms, "%.1f", (backend_.RealSeconds() - sceneLoadStart_) * 1000);
                Log::Message("scene '" + sceneName_ + "' drawn, " + ms + " ms after its load began");
            }
        } else {
            backend_.Quiet();
        }
    }
    return !quit_;
}

// Loads at once before the first frame; later the request waits for the end of the frame, and a
// second one in the same frame replaces the first.
void Engine::LoadScene(int index) {
    if (!EverFramed()) return DoLoadScene(std::to_string(index), index);
    pendingScene_ = index;
    pendingFile_ = std::to_string(index);
}

void Engine::LoadSceneNamed(const std::string& name) {
    int index = -1;
    // A name made only of digits is also the scene's index: "12" gives 12, "menu" stays at -1. The
    // test for an empty name comes first, since an empty string would pass the digit test and
    // std::stoi would throw.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) index = std::stoi(name);
    if (!EverFramed()) return DoLoadScene(name, index);
    pendingScene_ = index;
    pendingFile_ = name;
}

void Engine::DoLoadScene(const std::string& file, int index) {
    sceneLoadStart_ = backend_.RealSeconds();
    world_.ClearScene();
    // The old scene's hover and press are forgotten, so a release after the change makes no click
    // in the new scene.
    hovered_ = pressHit_ = pressConsumer_ = {};
    SceneLoadResult r = LoadSceneFile(file);
    sceneIndex_ = index;
    sceneName_ = r.name;
    // A failed load still completes the change: the error is kept and logged, and the frames go
    // on.
    sceneError_ = r.error;
    sceneUndrawn_ = true;
    layoutFresh_ = false;
    sceneUnlaid_ = true;
    if (!r.error.empty()) Log::Error("scene " + std::to_string(index) + ": " + r.error);
}

// The overlay canvas with the lowest sorting order, else the lowest of the others, or null without
// canvases.
Canvas* Engine::MainCanvas() const {
    for (Canvas* c : Canvases())
        if (c->overlay) return c;
    auto all = Canvases();
    return all.empty() ? nullptr : all.front();
}

void Engine::Layout() {
    float w = static_cast<float>(backend_.Width()), h = static_cast<float>(backend_.Height());
    layoutFresh_ = true;
    sceneUnlaid_ = false;
    laidOutSize_ = {w, h};
    for (Canvas* c : Canvases()) {
        GameObject& o = c->gameObject();
        // Canvas units are window pixels divided by the scale: 1080 pixels at scale 0.5 are 2160
        // units. The root is stretched over all of that on every layout, with its pivot at the
        // bottom left, where canvas coordinates begin.
        c->scale = c->ScaleFor(w, h);
        c->size = {w / c->scale, h / c->scale};
        RectTransform& rt = *o.rect;
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.offsetMin = rt.offsetMax = {0, 0};
        rt.pivot = {0, 0};
        LayoutRect(o, Rect{0, 0, c->size.x, c->size.y}, Affine{});
    }
}

// Lays out anew, because updates have moved things, then lists three layers from back to front:
// the canvases that are not overlays, the world, the overlay canvases. HitTest() relies on the
// same order, reversed.
DrawList Engine::BuildDrawList() {
    Layout();
    DrawList list;
    list.width = backend_.Width();
    list.height = backend_.Height();
    if (Camera* cam = Camera::Main()) list.clear = cam->backgroundColor;
    auto canvases = Canvases();
    for (Canvas* c : canvases)
        if (!c->overlay) CollectUI(c->gameObject(), c->scale, c->size.y, list);
    View v = MakeView(backend_);
    std::vector<WorldItem> world;
    std::size_t seq = 0;
    for (Obj r : world_.Roots())
        if (GameObject* g = r.get()) CollectWorld(*g, v, nullptr, 0, world, seq);
    // The running number comes last in the key and differs for each item, so equal layers and
    // orders cannot flicker between frames.
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        return std::tie(a.groupLayer, a.groupOrder, a.groupSeq, a.layer, a.order, a.seq) <
               std::tie(b.groupLayer, b.groupOrder, b.groupSeq, b.layer, b.order, b.seq);
    });
    for (auto& w : world) list.items.push_back(std::move(w.item));
    for (Canvas* c : canvases)
        if (c->overlay) CollectUI(c->gameObject(), c->scale, c->size.y, list);
    return list;
}

bool Engine::Screenshot(const std::filesystem::path& file, std::string* error) {
    return backend_.Screenshot(BuildDrawList(), file, error);
}

// Maps a point given in the main canvas's reference resolution into the window, scaled to fit
// whole and centred: 1080 by 1920 in a window of 1080 by 2400 has scale 1 and moves down by 240.
Vec2 Engine::ScriptToScreen(Vec2 p) const {
    Canvas* c = MainCanvas();
    Vec2 ref = c ? c->referenceResolution : Vec2{1080, 1920};
    float w = static_cast<float>(backend_.Width()), h = static_cast<float>(backend_.Height());
    float s = std::min(w / ref.x, h / ref.y);
    return {p.x * s + (w - ref.x * s) / 2, p.y * s + (h - ref.y * s) / 2};
}

// Canvas y counts from the bottom: at scale 0.5 and a canvas 1920 high, window point (100, 100) is
// canvas point (200, 1720). Scale and size come from the last Layout().
Vec2 Engine::ScreenToCanvas(const Canvas& c, Vec2 screen) const {
    return {screen.x / c.scale, c.size.y - screen.y / c.scale};
}
Vec2 Engine::CanvasToScreen(const Canvas& c, Vec2 canvas) const {
    return {canvas.x * c.scale, (c.size.y - canvas.y) * c.scale};
}

// The inverse of View::ToScreen().
Vec2 Engine::ScreenToWorld(Vec2 screen) const {
    View v = MakeView(backend_);
    return {(screen.x - v.w / 2) / v.pixelsPerUnit + v.camera.x,
            (v.h / 2 - screen.y) / v.pixelsPerUnit + v.camera.y};
}
Vec2 Engine::WorldToScreen(Vec2 world) const { return MakeView(backend_).ToScreen(world); }

// Empty for a destroyed object and for a UI object whose topmost parent has no canvas.
std::optional<Vec2> Engine::ScreenCenter(Obj o) {
    GameObject* g = o.get();
    if (!g) return std::nullopt;
    EnsureLayout();
    if (!g->IsUI()) return WorldToScreen(g->WorldPosition().xy());
    Obj root = o;
    while (root->Parent()) root = root->Parent();
    auto* c = root->GetComponent<Canvas>();
    if (!c) return std::nullopt;
    return CanvasToScreen(*c, g->rect->canvasRect.Center());
}

Obj Engine::HitTest(Vec2 screen) {
    EnsureLayout();
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->overlay)
            if (Obj hit = HitUI((*it)->gameObject(), ScreenToCanvas(**it, screen))) return hit;
    // The world: the collider whose object draws on top.
    Vec2 world = ScreenToWorld(screen);
    Obj best;
    // Lower than the key of any collider on layer 0 or above. A collider without a sprite counts
    // as layer 0, order 0, and at equal layer and order the object visited later wins.
    std::tuple<int, int, std::size_t> bestKey{-1, 0, 0};
    std::size_t seq = 0;
    world_.ForEachObject(
        [&](GameObject& g) {
            ++seq;
            if (g.IsUI()) return;
            auto* col = g.GetComponent<BoxCollider>();
            if (!col || !col->enabled || !g.ActiveInHierarchy() || !col->Contains(world)) return;
            auto* r = g.GetComponent<SpriteRenderer>();
            std::tuple<int, int, std::size_t> key{r ? SortingLayerIndex(r->sortingLayerName) : 0,
                                                  r ? r->sortingOrder : 0, seq};
            if (key > bestKey) bestKey = key, best = g.self();
        },
        false);
    if (best) return best;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (!(*it)->overlay)
            if (Obj hit = HitUI((*it)->gameObject(), ScreenToCanvas(**it, screen))) return hit;
    return {};
}

// Feeds in one pointer event outside Frame(), along the same path as the player's own.
void Engine::PointerEvent(RawPointer::Kind kind, Vec2 screen) {
    EnsureLayout();
    Dispatch({kind, screen});
    layoutFresh_ = false;  // the handlers may have moved things
}

void Engine::Dispatch(const RawPointer& p) {
    // Written with its namespace because inside the class the plain name means the method
    // PointerEvent().
    fourteen::PointerEvent e;
    e.screen = p.screen;
    e.world = ScreenToWorld(p.screen);
    if (Canvas* c = MainCanvas()) e.canvas = ScreenToCanvas(*c, p.screen);
    Obj hit = HitTest(p.screen);
    e.target = hit;
    // The old object hears of the exit before the new one hears of the entry, and hovered_ is
    // already up to date when either handler runs.
    if (!(hit == hovered_)) {
        Obj old = hovered_;
        hovered_ = hit;
        if (old)
            Deliver(
                old, [&](Component& c) { return c.OnPointerExit(e); }, nullptr);
        if (hit)
            Deliver(
                hit, [&](Component& c) { return c.OnPointerEnter(e); }, nullptr);
    }
    // Read once, before the press or release is delivered, so a transition started by OnPointerUp
    // does not swallow the click of the same tap. While one is under way presses are dropped; a
    // release still reaches the object that took its press, but makes no click.
    const bool held = transitions_.UnderWay();
    if (p.kind == RawPointer::Kind::Press && held) {
        pressHit_ = pressConsumer_ = {};  // dropped
    } else if (p.kind == RawPointer::Kind::Press) {
        pressHit_ = hit;
        pressConsumer_ = {};
        if (hit)
            Deliver(
                hit, [&](Component& c) { return c.OnPointerDown(e); }, &pressConsumer_);
    } else if (p.kind == RawPointer::Kind::Release) {
        // Copied and cleared before any handler runs, so a handler that starts another press or a
        // scene change does not have its state wiped afterwards.
        Obj consumer = pressConsumer_, pressed = pressHit_;
        pressConsumer_ = pressHit_ = {};
        if (consumer) {
            Deliver(
                consumer, [&](Component& c) { return c.OnPointerUp(e); }, nullptr);
            // A tap: released over the object that took the press (or one of its children).
            bool over = false;
            for (Obj o = hit; o; o = o->Parent())
                if (o == consumer) over = true;
            // The consumer is checked again, since its OnPointerUp may have destroyed it.
            if (over && consumer && !held)
                Deliver(
                    consumer, [&](Component& c) { return c.OnPointerClick(e); }, nullptr);
        } else if (pressed && hit == pressed && !held) {
            // Nobody took the press: the click is offered from the pressed object upwards,
            // provided the release hit that very object and not merely a child of it.
            Deliver(
                pressed, [&](Component& c) { return c.OnPointerClick(e); }, nullptr);
        }
    }
}

void Engine::OpenUrl(const std::string& url) { backend_.OpenUrl(url); }

}  // namespace fourteen
