// The motion of the interface: a panel's window grows out of the button that opened it into the
// largest square that fits the panel and shrinks back into it, with its frame ornaments; the
// darkening layer fades; screen contents pop out and in; the main menu gets its decorative tiles.
//
// Every animation is a routine on the menu that keeps a handle to the object it moves and checks it
// after every wait. A window moves its anchors in exactly ten frames, whatever the distance.
#include <algorithm>
#include <cmath>

#include "board/qv_game_manager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render2d.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "ui/free_place.h"
#include "ui/qv_menu_in_game.h"
#include "ui/ui_names.h"

namespace fourteen {
namespace N = UiNames;

namespace {
constexpr float kPopSpeed = 4;    // scale per second
constexpr float kBlackSpeed = 2;  // alpha per second
constexpr float kBlackFull = QV_MenuInGame::kDarkened;
constexpr int kWindowSteps = 10;

// Ten float steps may miss the target by a rounding error, so arrival is tested with a small
// tolerance.
bool Near(Vec2 a, Vec2 b) { return (a - b).Length() < 0.00001f; }

// One step toward the target on each axis, never past it.
float Toward(float v, float target, float step) {
    // The step is a positive size and the direction comes from the comparison: from 0.5 toward 0
    // with step 0.05 gives 0.45, and from 0.02 it stops at 0.
    if (v > target) return std::max(target, v - step);
    return std::min(target, v + step);
}

// The pointer leads into the Image component, so it must not be kept across a wait. Blacking asks
// for it again on every pass and ends when the layer is gone.
Color* LayerColor(Obj o) {
    if (auto* img = o ? o->GetComponent<Image>() : nullptr) return &img->color;
    return nullptr;
}

bool ShopWindow(Obj window) {
    Obj panel = window ? window->Parent() : Obj{};
    if (!panel) return false;
    for (std::string_view shop : N::ShopPanels)
        if (panel->name == shop) return true;
    return false;
}

// The parts of a window hidden while it moves: the content's "Panel", the window's second child,
// and the third and fourth of both shops.
void InnerParts(Obj window, bool shown) {
    // ContentPanel expects the owning panel, so an Indent between window and panel is stepped
    // over. The window must have a parent here.
    if (Obj p =
            ContentPanel(window->Parent()->name == N::Indent ? window->Parent()->Parent() : window->Parent()))
        p->SetActive(shown);
    if (window->ChildCount() > 1) window->Child(1)->SetActive(shown);
    if (ShopWindow(window))
        for (int k : {2, 3})
            if (Obj c = window->Child(k)) c->SetActive(shown);
}
}  // namespace

std::pair<Vec2, Vec2> QV_MenuInGame::comparison(Vec2 size) {
    const float w = size.x, h = size.y;
    // A panel without a size would divide by zero below, so the window then takes the whole panel.
    if (w <= 0 || h <= 0) return {{0, 0}, {1, 1}};
    // The longer side is cut to the length of the shorter and the rest split evenly. For 800 by
    // 600, r is 0.75 and a is 0.125, so the anchors run from 0.125 to 0.875 across and the full
    // height: a centred square of 600.
    const float r = w > h ? h / w : w / h;
    const float a = (1 - r) * 0.5f;
    if (w > h) return {{a, 0}, {1 - a, 1}};
    return {{0, a}, {1, 1 - a}};
}

std::pair<Vec2, Vec2> QV_MenuInGame::Razmer(std::string_view name, bool open) {
    // The names pick a cell of a 3 by 3 division whose border is t wide. Open, "в" gives {0.05,
    // 0.95} to {0.95, 1}, a thin strip along the top; closed, the strip is 0.15 high. A name not
    // in the list collapses to the bottom left point.
    const float t = open ? 0.05f : 0.15f, u = 1 - t;
    if (name == "в") return {{t, u}, {u, 1}};
    if (name == "н") return {{t, 0}, {u, t}};
    if (name == "л") return {{0, t}, {t, u}};
    if (name == "п") return {{u, t}, {1, u}};
    if (name == "вл") return {{0, u}, {t, 1}};
    if (name == "вп") return {{u, u}, {1, 1}};
    if (name == "нл") return {{0, 0}, {t, t}};
    if (name == "нп") return {{u, 0}, {1, t}};
    if (name == "с") return {{t, t}, {u, u}};
    return {{0, 0}, {0, 0}};
}

Vec3 QV_MenuInGame::Tarfpos() { return {Random::Range(0.f, 8.f), Random::Range(-3.f, 10.f), 0}; }

// ---- panel windows ----------------------------------------------------------------------------

void QV_MenuInGame::OpenANIM(const std::string& i) {
    if (Obj p = FindPanel(i))
        OpenPanelAnim(p);
    else
        Log::Error("menu: no panel named '" + i + "'");
}

void QV_MenuInGame::CloseANIM(const std::string& i) {
    if (Obj p = FindPanel(i))
        ClosePanelAnim(p);
    else
        Log::Error("menu: no panel named '" + i + "'");
}

void QV_MenuInGame::MoveOrnaments(Obj content, bool open) {
    // The ornaments sit two levels down, grouped under the content's children, and an ornament's
    // name chooses its place through Razmer. The body is left out because InnerParts shows and
    // hides it as a whole.
    for (Obj x : content->Children()) {
        if (!x || x->name == N::PanelBody) continue;
        for (Obj y : x->Children()) {
            if (!y || !y->IsUI()) continue;
            auto [amin, amax] = Razmer(y->name, open);
            StartRoutine(ChildMin(y, amin, open ? 1 : 0));
            StartRoutine(ChildMax(y, amax));
        }
    }
}

void QV_MenuInGame::OpenPanelAnim(Obj panel) {
    Obj window = PanelWindow(panel);
    if (!window || !panel->IsUI()) return;
    // The rectangle is read on the next line, so the layout has to be up to date; a stale size
    // would give the window the wrong proportions.
    Engine::Current().EnsureLayout();
    auto [amin, amax] = comparison({panel->Rect().rect.Width(), panel->Rect().rect.Height()});
    window->SetActive(true);
    // The button the window grows from is hidden while the panel is open, and WindowEnd shows it
    // again after closing with the same substring search.
    const std::string home = std::string(N::OpenPrefix) + panel->name;
    for (Obj b : buttons)
        if (b && b->name.find(home) != std::string::npos) b->SetActive(false);
    // The two corners move in separate routines. The end actions hang on ChildMin, so the value
    // passed here, 1 for opening and 0 for closing, also decides what WindowEnd does.
    StartRoutine(ChildMin(window, amin, 1));
    StartRoutine(ChildMax(window, amax));
    Obj content = WindowContent(window);
    if (!content) return;
    if (Obj corner = content->Child(3)) {
        StartRoutine(ChildMin(corner, {0.04f, 0.82f}, 1));
        StartRoutine(ChildMax(corner, {0.17f, 0.95f}));
    }
    MoveOrnaments(content, true);
}

void QV_MenuInGame::ClosePanelAnim(Obj panel) {
    Obj window = PanelWindow(panel);
    // A window that is not shown is closed already: closing it again would run its end rule twice
    // (a lost level's exit left for its list two or three times).
    if (!window || !window->ActiveSelf()) return;
    window->SetActive(true);
    const bool minor = window->Parent() && window->Parent()->name == N::Indent;
    Obj home = FindBttn(minor ? panel->name : std::string(N::OpenPrefix) + panel->name);
    Vec2 amin{0.5f, 0.5f}, amax{0.5f, 0.5f};
    if (home && home->IsUI()) amin = home->Rect().anchorMin, amax = home->Rect().anchorMax;
    StartRoutine(ChildMin(window, amin, 0));
    StartRoutine(ChildMax(window, amax));
    Obj content = WindowContent(window);
    if (!content) return;
    if (Obj corner = content->Child(3)) {
        StartRoutine(ChildMin(corner, {0.2f, 0.2f}, 0));
        StartRoutine(ChildMax(corner, {0.8f, 0.8f}));
    }
    MoveOrnaments(content, false);
}

// Moves anchorMin to the target in ten steps, one a frame; a window's end runs its end actions.
Routine QV_MenuInGame::ChildMin(Obj child, Vec2 target, int p) {
    if (!child || !child->IsUI()) co_return;
    Obj parent = child->Parent();
    if (parent && parent->name == N::Indent && p == 1) {
        Obj panel = parent->Parent();
        if (panel && panel->ChildCount() > 1) panel->Child(1)->SetActive(true);
    }
    const bool window = child->name == N::Window;
    Transitions::Hold hold;
    if (window) hold = Engine::Current().transitions().Take();
    if (window && p == 0) InnerParts(child, false);
    Vec2 from = child->Rect().anchorMin;
    Vec2 step{std::abs(target.x - from.x) / kWindowSteps, std::abs(target.y - from.y) / kWindowSteps};
    for (;;) {
        Vec2& a = child->Rect().anchorMin;
        a = {Toward(a.x, target.x, step.x), Toward(a.y, target.y, step.y)};
        co_await NextFrame();
        if (!child) co_return;
        if (Near(child->Rect().anchorMin, target)) break;
    }
    child->Rect().anchorMin = target;
    if (window) WindowEnd(child, p);
}

// The counterpart of ChildMin for the upper corner. It has no end actions, so a window does not
// finish twice.
Routine QV_MenuInGame::ChildMax(Obj child, Vec2 target) {
    if (!child || !child->IsUI()) co_return;
    Vec2 from = child->Rect().anchorMax;
    Vec2 step{std::abs(target.x - from.x) / kWindowSteps, std::abs(target.y - from.y) / kWindowSteps};
    for (;;) {
        Vec2& a = child->Rect().anchorMax;
        a = {Toward(a.x, target.x, step.x), Toward(a.y, target.y, step.y)};
        co_await NextFrame();
        if (!child) co_return;
        if (Near(child->Rect().anchorMax, target)) break;
    }
    child->Rect().anchorMax = target;
}

void QV_MenuInGame::WindowEnd(Obj window, int p) {
    if (p == 1) {
        InnerParts(window, true);
    } else {
        // The end rule runs while the window is still active, before it is hidden.
        WindowEndRule(window);
        window->SetActive(false);
    }
    // Buttons are unlocked at the end of either direction. This goes through ActivBttn, which also
    // puts the level lists' locks back.
    ActivBttn(true);
    if (p == 0 && window->Parent()) {
        // The home button is named after the panel, so an Indent is stepped over here too.
        Obj owner = window->Parent()->name == N::Indent ? window->Parent()->Parent() : window->Parent();
        const std::string home = std::string(N::OpenPrefix) + owner->name;
        for (Obj b : buttons)
            if (b && b->name.find(home) != std::string::npos) b->SetActive(true);
    }
}

// ---- the darkening layer ----------------------------------------------------------------------

namespace {
using Fades = std::vector<std::pair<Obj, RoutineRef>>;
// Stops the fade of that layer still running in `fades`; true when there was one.
bool StopFade(Component& owner, Fades& fades, Obj black) {
    auto f = std::find_if(fades.begin(), fades.end(), [&](const auto& e) { return e.first == black; });
    if (f == fades.end()) return false;
    const bool running = f->second.Running();
    owner.StopRoutine(f->second);
    fades.erase(f);
    return running;
}
void Remember(Fades& fades, Obj black, RoutineRef r) { fades.emplace_back(black, r); }
}  // namespace

void QV_MenuInGame::Darken(Obj black, bool OnOff) {
    if (!black) return;
    if (!OnOff) {
        StopFade(*this, fadeIns_, black);
        StopFade(*this, fadeOuts_, black);
        Remember(fadeOuts_, black, StartRoutine(Blacking(black, false)));
        return;
    }
    // A panel opened while the layer fades out takes it back from where the fade has brought it
    // (else the layer would leave from under the new panel).
    if (StopFade(*this, fadeOuts_, black)) black->SetActive(false);
    if (black->ActiveSelf()) return;  // shown already: nothing to do
    StopFade(*this, fadeIns_, black);
    Remember(fadeIns_, black, StartRoutine(Blacking(black, true)));
}

Routine QV_MenuInGame::Blacking(Obj black, bool OnOff) {
    Color* c = LayerColor(black);
    if (!c) co_return;
    // The panels' darkening is part of their transitions (not the reward pop-ups' layer).
    Transitions::Hold hold;
    if (black == Black) hold = Engine::Current().transitions().Take();
    if (OnOff) {
        if (black->ActiveSelf()) co_return;
        black->SetActive(true);
        for (;;) {
            if (!(c = LayerColor(black))) co_return;
            c->a += kBlackSpeed * Time::Delta();
            if (c->a > kBlackFull) break;
            co_await NextFrame();
        }
        c->a = kBlackFull;
    } else {
        for (;;) {
            if (!(c = LayerColor(black))) co_return;
            c->a -= kBlackSpeed * Time::Delta();
            if (c->a < 0) break;
            co_await NextFrame();
        }
        c->a = 0;
        black->SetActive(false);
    }
}

// ---- pop animations ---------------------------------------------------------------------------

namespace {
// Moves the scale toward the target by at most speed x frame time a frame (as a 3D vector).
bool StepScale(GameObject& g, Vec3 target) {
    // The distance runs along the diagonal: from 1.1 on all three axes to 0 it is about 1.91,
    // which takes about 0.48 seconds at speed 4.
    g.localScale = MoveTowards(g.localScale, target, kPopSpeed * Time::Delta());
    return g.localScale == target;
}
}  // namespace

// Every child gets its own routine, so all of them move at once and the call returns before they
// finish.
void QV_MenuInGame::ObjHide(Obj parent) {
    if (parent)
        for (Obj c : parent->Children()) StartRoutine(HJ(c));
}

void QV_MenuInGame::ObjSerializable(Obj parent) {
    if (parent)
        for (Obj c : parent->Children()) StartRoutine(SB(c));
}

void QV_MenuInGame::TileHide(Obj parent) {
    // A tile still popping in would hold its scale against the shrink and outlive the menu.
    for (RoutineRef r : tilePops_) StopRoutine(r);
    tilePops_.clear();
    if (parent)
        for (Obj c : parent->Children()) StartRoutine(THJ(c));
}

void QV_MenuInGame::TileSerializable(Obj parent) {
    if (!parent) return;
    std::vector<Rect> taken = MenuTaken();
    for (Obj c : parent->Children()) {
        const float s = Random::Range(0.5f, 2.f);
        if (PlaceMenuTile(c, s, taken))
            tilePops_.push_back(StartRoutine(TSB(c, s)));
        else
            Destroy(c);  // no room left for it
    }
}

// What the main menu shows, in window pixels, as its contents stand once popped in: the tiles keep
// off it.
std::vector<Rect> QV_MenuInGame::MenuTaken() {
    std::vector<Rect> taken;
    Engine& engine = Engine::Current();
    engine.Layout();
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    Obj content = FindUnder(FindObj(N::MainMenu), N::HideSerizObj);
    if (!canvas || !content || !content->IsUI()) return taken;
    const Rect& p = content->Rect().canvasRect;
    const float pw = p.Width(), ph = p.Height(), gap = 6;
    for (Obj c : content->Children()) {
        if (!c || !c->ActiveSelf() || !c->IsUI()) continue;
        const RectTransform& rt = c->Rect();
        const Vec2 a = engine.CanvasToScreen(*canvas, {p.x0 + pw * rt.anchorMin.x + rt.offsetMin.x,
                                                       p.y0 + ph * rt.anchorMin.y + rt.offsetMin.y});
        const Vec2 b = engine.CanvasToScreen(*canvas, {p.x0 + pw * rt.anchorMax.x + rt.offsetMax.x,
                                                       p.y0 + ph * rt.anchorMax.y + rt.offsetMax.y});
        taken.push_back({std::min(a.x, b.x) - gap, std::min(a.y, b.y) - gap, std::max(a.x, b.x) + gap,
                         std::max(a.y, b.y) + gap});
    }
    return taken;
}

// Moves a menu tile of scale s to a free place of the window, clear of the menu and of the tiles
// placed before it (added to `taken`); false when there is none.
bool QV_MenuInGame::PlaceMenuTile(Obj tile, float s, std::vector<Rect>& taken) {
    auto* sprite = tile ? tile->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite || !sprite->sprite) return false;
    Engine& engine = Engine::Current();
    const float ppu = engine.WorldToScreen({1, 0}).x - engine.WorldToScreen({0, 0}).x;
    const Vec2 size = sprite->sprite->WorldSize() * (s * ppu);
    const float w = static_cast<float>(engine.backend().Width()),
                h = static_cast<float>(engine.backend().Height());
    const float margin = 4;
    const auto at = FreePlace({margin, margin, w - margin, h - margin}, taken, size);
    if (!at) return false;
    taken.push_back({at->x - size.x / 2, at->y - size.y / 2, at->x + size.x / 2, at->y + size.y / 2});
    const Vec2 world = engine.ScreenToWorld(*at);
    const Vec3 parent = tile->Parent() ? tile->Parent()->WorldPosition() : Vec3{};
    tile->localPosition = {world.x - parent.x, world.y - parent.y, 0};
    return true;
}

Routine QV_MenuInGame::HJ(Obj o) {
    if (!o) co_return;
    // The jump above normal size gives the pop before shrinking. The object ends at scale 0 but
    // stays active, ready for SB.
    o->localScale = {1.1f, 1.1f, 1.1f};
    for (;;) {
        co_await NextFrame();
        if (!o || StepScale(*o, {0, 0, 0})) co_return;
    }
}

Routine QV_MenuInGame::SB(Obj o) {
    if (!o) co_return;
    o->localScale = {0, 0, 0};
    for (;;) {
        co_await NextFrame();
        if (!o) co_return;
        // The scale grows past its normal size to 1.1 and then drops to 1 in one go.
        if (StepScale(*o, {1.1f, 1.1f, 1.1f})) break;
    }
    o->localScale = {1, 1, 1};
}

Routine QV_MenuInGame::THJ(Obj o) {
    if (!o) co_return;
    // Tiles differ in size, so the pop is added to the tile's own scale instead of starting from a
    // fixed one. The x scale stands for all three axes.
    const float s = o->localScale.x + 0.1f;
    o->localScale = {s, s, s};
    for (;;) {
        co_await NextFrame();
        if (!o) co_return;
        if (StepScale(*o, {0, 0, 0})) break;
    }
    Destroy(o);
}

Routine QV_MenuInGame::TSB(Obj o, float s) {
    if (!o) co_return;
    const Vec3 target{s, s, s};
    o->localScale = {0, 0, 0};
    for (;;) {
        co_await NextFrame();
        if (!o) co_return;
        if (StepScale(*o, target)) break;
    }
    o->localScale = target;
}

// 9 to 13 numbered tiles behind the main menu; each finds its place as it pops in, in the menu's
// free space (a tile that finds none is dropped).
void QV_MenuInGame::MenuTile() {
    if (!Ntile || !MenuTiles) return;
    const int n = Random::Range(10, 14);
    const QV_GameManager* gm = GameManager_script.get();
    const AnimController* skin = gm && !gm->Contollers.empty() ? gm->Contollers.front() : nullptr;
    // The loop makes one tile fewer than n, so n = 10 gives nine.
    for (int k = 0; k < n - 1; ++k) {
        Obj tile = Instantiate(*Ntile, Tarfpos(), gameObject().localEulerAngles, MenuTiles);
        if (!tile) continue;
        // A tile starts at scale 0 and stays unseen until something such as TSB grows it.
        tile->localScale = {0, 0, 0};
        if (auto* anim = tile->GetComponent<Animator>()) {
            // Without a skin from the game manager the tile keeps the controller of its prefab.
            if (skin) anim->controller = skin;
            anim->SetTrigger("Lvl" + std::to_string(Random::Range(1, 13)));
        }
    }
}

}  // namespace fourteen
