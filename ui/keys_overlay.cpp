/*
 * Builds a full-screen panel with the key list, opens and closes it by key or click, and creates
 * the object that carries the keyboard components. Update toggles the panel, stamps the frame and
 * consumes the keys it answers to. The open flag and the frame stamp are static, so other
 * components can ask TookKeys without a handle to the overlay.
 */
#include "ui/keys_overlay.h"

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "ui/board_keys.h"
#include "ui/menu_keyboard.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
constexpr int kOverlayOrder = 1000;  // over every canvas of the scenes

// A question mark counts in two forms: the character itself, or the slash key while a Shift is
// held.
bool AskedFor(const Input& in) {
    const bool shift = in.GetKey("Left Shift") || in.GetKey("Right Shift");
    return in.GetKeyDown("F1") || in.GetKeyDown("?") || (shift && in.GetKeyDown("/"));
}
bool Dismissed(const Input& in) {
    return in.GetKeyDown("Escape") || in.GetKeyDown("Return") || in.GetKeyDown("Space");
}
void Stretch(GameObject& o, Vec2 min, Vec2 max) {
    o.rect->anchorMin = min;
    o.rect->anchorMax = max;
    // With zero offsets the rectangle is exactly the anchors' share of its parent: {0.08, 0.1} to
    // {0.92, 0.9} gives 84% of the width and 80% of the height.
    o.rect->offsetMin = o.rect->offsetMax = {0, 0};
}
}  // namespace

std::string KeysOverlay::KeysText() {
    QV_TextGame* t = QV_Player::TextGame_script.get();
    std::string s;
    if (!t) return s;
    // The first line is the heading; a blank line between the keys keeps wrapped lines apart.
    for (const std::string& line : t->Laya.BasicText.Keys) s += (s.empty() ? "" : "\n\n") + line;
    return s;
}

void KeysOverlay::Awake() {
    World& w = World::Current();
    canvas_ = w.CreateObject("KeysOverlay", {}, true);
    w.DontDestroyOnLoad(canvas_);
    canvas_->AddComponent<Canvas>()->sortingOrder = kOverlayOrder;
    Obj panel = w.CreateObject("KeysPanel", canvas_, true);
    Stretch(*panel, {0, 0}, {1, 1});
    panel->AddComponent<Image>()->color = {0.05f, 0.06f, 0.1f, 0.92f};
    // The button is the whole panel, so a click anywhere on it closes the overlay.
    panel->AddComponent<Button>()->AddListener([this] { Show(false); });
    text_ = w.CreateObject("KeysText", panel, true);
    Stretch(*text_, {0.08f, 0.1f}, {0.92f, 0.9f});
    auto* label = text_->AddComponent<Text>();
    label->fontSize = 42;
    label->autoSize = true;
    label->maxSize = 44;
    label->alignment = TextAnchor::MiddleLeft;
    canvas_->SetActive(false);
}

// The frame test covers the rest of the frame in which a key closed the overlay, when open_ is
// already false.
bool KeysOverlay::TookKeys() { return open_ || tookFrame_ == World::Current().Frame(); }

void KeysOverlay::Update() {
    Input& in = GetInput();
    if (!open_ && AskedFor(in))
        Show(true);
    else if (open_ && (AskedFor(in) || Dismissed(in)))
        Show(false);
    else if (!open_)
        return;
    // Open, or closed by this key: the menu's own keys (Escape pauses) must not act on it too.
    tookFrame_ = World::Current().Frame();
    for (const char* k : {"Escape", "Return", "Keypad Enter", "Space", "F1", "?", "/"}) in.ConsumeKey(k);
}

void KeysOverlay::OnDestroy() {
    // The flag is static and would outlive this component, leaving TookKeys true and the board
    // without keys.
    open_ = false;
    if (canvas_) Destroy(canvas_);
}

void KeysOverlay::Show(bool shown) {
    open_ = shown;
    if (shown) text_->GetComponent<Text>()->text = KeysText();  // the language may have changed
    canvas_->SetActive(shown);
}

// Each call creates another persistent set, so one call per program run is enough.
Obj AddDesktopControls() {
    World& w = World::Current();
    Obj o = w.CreateObject("DesktopControls");
    w.DontDestroyOnLoad(o);
    o->AddComponent<KeysOverlay>();
    o->AddComponent<BoardKeys>();
    o->AddComponent<MenuKeys>();
    return o;
}

}  // namespace fourteen
