/*
 * Lets arrows, Tab, Enter and Space work the menus: a frame marks one button, and the confirming
 * keys click it. Each Update reads the input, moves or clicks through a freshly built list of
 * reachable buttons, then redraws. No list is kept between frames, only the focused object and
 * whether the frame is shown. The frame lives on its own canvas, which Awake must have built
 * before anything is drawn.
 */
#include "ui/menu_keyboard.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/board_keys.h"
#include "ui/keys_overlay.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {
constexpr int kFocusOrder = 999;  // over the scenes' canvases, under the keys overlay
constexpr float kEdge = 8, kRim = 4;

// A button counts only if a hit test at its centre lands on it or on something inside it, such as
// its label, hence the walk up the parents. One covered there by a popup is left out.
bool Reachable(Engine& e, GameObject& o) {
    auto* b = o.GetComponent<Button>();
    if (!b || !b->interactable || !o.IsUI() || !o.ActiveInHierarchy()) return false;
    auto at = e.ScreenCenter(o.self());
    if (!at) return false;
    for (Obj hit = e.HitTest(*at); hit; hit = hit->Parent())
        if (hit == o.self()) return true;
    return false;
}

void Place(GameObject& o, Rect r) {
    o.rect->anchorMin = o.rect->anchorMax = {0, 0};
    o.rect->offsetMin = {r.x0, r.y0};
    o.rect->offsetMax = {r.x1, r.y1};
}
}  // namespace

std::vector<Obj> MenuKeys::ShownButtons() {
    Engine& e = Engine::Current();
    // The hit tests and the sorting below both read laid-out positions.
    e.Layout();
    std::vector<Obj> found;
    World::Current().ForEachObject(
        [&](GameObject& o) {
            if (Reachable(e, o)) found.push_back(o.self());
        },
        false);
    // Rows from the top (canvas y grows upward), then left to right within a row.
    auto rectOf = [](Obj o) { return o->rect->canvasRect; };
    std::stable_sort(found.begin(), found.end(), [&](Obj a, Obj b) { return rectOf(a).y1 > rectOf(b).y1; });
    std::vector<Obj> ordered;
    for (std::size_t i = 0; i < found.size();) {
        const Rect first = rectOf(found[i]);
        std::size_t j = i;
        // A button joins the row if its centre is above the first one's bottom and its top above
        // the first one's centre. With a first button from y 100 to 200, one from 80 to 180 joins
        // (130 > 100, 180 > 150), while one from 20 to 120 starts a new row (70 < 100).
        while (j < found.size() && rectOf(found[j]).Center().y > first.y0 &&
               rectOf(found[j]).y1 > first.Center().y)
            ++j;
        std::vector<Obj> row(found.begin() + static_cast<long>(i), found.begin() + static_cast<long>(j));
        std::stable_sort(row.begin(), row.end(), [&](Obj a, Obj b) { return rectOf(a).x0 < rectOf(b).x0; });
        ordered.insert(ordered.end(), row.begin(), row.end());
        i = j;
    }
    return ordered;
}

void MenuKeys::Awake() {
    World& w = World::Current();
    canvas_ = w.CreateObject("MenuFocus", {}, true);
    w.DontDestroyOnLoad(canvas_);
    auto* c = canvas_->AddComponent<Canvas>();
    c->sortingOrder = kFocusOrder;
    frame_ = w.CreateObject("FocusFrame", canvas_, true);
    frame_->rect->anchorMin = {0, 0};  // the whole canvas: the edges are placed in canvas units
    frame_->rect->anchorMax = {1, 1};
    frame_->rect->offsetMin = frame_->rect->offsetMax = {0, 0};
    // Four dark bars with four bright ones inside them: a crisp frame around any button.
    for (int layer = 0; layer < 2; ++layer)
        for (int side = 0; side < 4; ++side) {
            Obj bar = w.CreateObject("Edge", frame_, true);
            auto* img = bar->AddComponent<Image>();
            img->color = layer == 0 ? Color{0.1f, 0.1f, 0.16f, 1} : Color{1, 0.81f, 0.2f, 1};
            // The bars reach past the focused button, so as targets they could block a neighbour
            // in Reachable's hit test.
            img->raycastTarget = false;
        }
    canvas_->SetActive(false);
}

// The canvas outlives scene changes, so it has to be removed here by hand.
void MenuKeys::OnDestroy() {
    if (canvas_) Destroy(canvas_);
}

void MenuKeys::Update() {
    Input& in = GetInput();
    // Pointer use hides the frame but keeps focus_, so the next step key brings it back on the
    // same button if that is still reachable.
    if (in.DevicePointerActive()) shown_ = false;
    if (KeysOverlay::TookKeys() || BoardKeys::BoardInPlay()) {
        shown_ = false;
    } else {
        const bool shift = in.GetKey("Left Shift") || in.GetKey("Right Shift");
        // On a level list Left and Right page it (the menu's own keys).
        const QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
        const bool sideways = !menu || menu->PagedList().empty();
        if (in.GetKeyDown("Down") || (sideways && in.GetKeyDown("Right")) || (in.GetKeyDown("Tab") && !shift))
            Step(1);
        if (in.GetKeyDown("Up") || (sideways && in.GetKeyDown("Left")) || (in.GetKeyDown("Tab") && shift))
            Step(-1);
        if (shown_ && (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter") || in.GetKeyDown("Space"))) {
            // The list is built anew because the focused button may have been disabled or covered
            // since the last step; then the key is left unconsumed.
            std::vector<Obj> shown = ShownButtons();
            if (std::find(shown.begin(), shown.end(), focus_) != shown.end()) {
                // Taken: the menu's own Enter (its panel's main button) must not press a second one.
                for (const char* k : {"Return", "Keypad Enter", "Space"}) in.ConsumeKey(k);
                focus_->GetComponent<Button>()->Click();
            }
        }
    }
    Draw();
}

void MenuKeys::Step(int by) {
    std::vector<Obj> shown = ShownButtons();
    if (shown.empty()) return;
    auto at = std::find(shown.begin(), shown.end(), focus_);
    const int n = static_cast<int>(shown.size());
    // A lost focus restarts at the first button going forward, at the last going back.
    int i = at == shown.end() ? (by > 0 ? 0 : n - 1) : static_cast<int>(at - shown.begin());
    // The second modulo keeps a step back from going negative: with three buttons, 0 - 1 gives -1,
    // then 2.
    if (shown_ && at != shown.end()) i = ((i + by) % n + n) % n;  // the first key only shows the focus
    focus_ = shown[static_cast<std::size_t>(i)];
    shown_ = true;
}

void MenuKeys::Draw() {
    const bool on = shown_ && focus_ && focus_->ActiveInHierarchy();
    canvas_->SetActive(on);
    if (!on) return;
    Engine::Current().EnsureLayout();
    Rect r = focus_->rect->canvasRect;
    const auto& bars = frame_->Children();
    for (int layer = 0; layer < 2; ++layer) {
        // The dark layer runs from the button's edge to 12 units out, the bright one from 4 to 8,
        // leaving a dark rim of 4 on both sides of it.
        const float out = layer == 0 ? kEdge + kRim : kEdge, in = layer == 0 ? 0 : kRim;
        const Rect o{r.x0 - out, r.y0 - out, r.x1 + out, r.y1 + out};
        const float t = out - in;
        const Rect sides[4] = {{o.x0, o.y1 - t, o.x1, o.y1},
                               {o.x0, o.y0, o.x1, o.y0 + t},
                               {o.x0, o.y0, o.x0 + t, o.y1},
                               {o.x1 - t, o.y0, o.x1, o.y1}};
        // The index relies on Awake creating the four dark bars before the four bright ones.
        for (int s = 0; s < 4; ++s) Place(*bars[static_cast<std::size_t>(layer * 4 + s)], sides[s]);
    }
}

}  // namespace fourteen
