/*
 * Fills the widgets' fields from scene data, works out a canvas's scale and runs a button's tint
 * and clicks. The pointer handlers at most set pressed_ or call Click; LateUpdate then turns that
 * state into the target graphic's colour. It remembers the colour it last wrote, by which it and
 * BaseColor tell the game's own colour from a tinted one.
 */
#include "engine/ui.h"

#include "engine/input.h"

namespace fourteen {

void Canvas::Load(const SceneFields& f) {
    f.Get("referenceResolution", referenceResolution);
    f.Get("overlay", overlay);
    f.Get("sortingOrder", sortingOrder);
    f.Get("widestShape", widestShape);
}

float Canvas::ScaleFor(float w, float h) const {
    const Vec2 ref = referenceResolution;
    const float fit = std::min(w / ref.x, h / ref.y);
    return std::min(w / ref.x, std::max(fit, h * WidestShape() / ref.x));
}

void Graphic::Load(const SceneFields& f) {
    f.Get("color", color);
    f.Get("raycastTarget", raycastTarget);
}

void Image::Load(const SceneFields& f) {
    Graphic::Load(f);
    f.Get("sprite", sprite);
    f.Get("imageType", type);  // "type" names the component itself
    f.Get("fillMethod", fillMethod);
    f.Get("fillOrigin", fillOrigin);
    f.Get("fillAmount", fillAmount);
    f.Get("preserveAspect", preserveAspect);
}

void Text::Load(const SceneFields& f) {
    Graphic::Load(f);
    f.Get("text", text);
    f.Get("fontSize", fontSize);
    f.Get("autoSize", autoSize);
    f.Get("minSize", minSize);
    f.Get("maxSize", maxSize);
    f.Get("alignment", alignment);
    f.Get("wrap", wrap);
}

void GridLayout::Load(const SceneFields& f) {
    f.Get("cellSize", cellSize);
    f.Get("spacing", spacing);
    f.Get("padding", padding);
    f.Get("columns", columns);
    f.Get("centered", centered);
}

void AspectFitter::Load(const SceneFields& f) {
    f.Get("aspect", aspect);
    f.Get("widest", widest);
}

void Button::Load(const SceneFields& f) {
    f.Get("interactable", interactable);
    f.Get("normalColor", normalColor);
    f.Get("pressedColor", pressedColor);
    f.Get("disabledColor", disabledColor);
    f.Get("targetGraphic", targetGraphic);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
}

Color Button::Tint() const {
    // Tested before pressed_, so a button disabled while held shows the disabled colour.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::LateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // The game may set the graphic's colour itself; keep that as the base under the tint.
    if (!baseKnown_ || !(g->color == applied_)) {
        base_ = g->color;
        baseKnown_ = true;
    }
    // Tinted from base_, not from the graphic's present colour, or a held button would darken
    // every frame: 0.78, then 0.61.
    applied_ = base_ * Tint();
    g->color = applied_;
}

Color Button::BaseColor() const {
    // Before its first Awake (an inactive button) the target is its own graphic.
    const Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
    if (!g) return Color::White();
    // A colour other than applied_ was set since the last LateUpdate and is itself the base.
    return baseKnown_ && g->color == applied_ ? base_ : g->color;
}

void Button::Click() {
    if (!interactable) return;
    // Listeners may add or remove listeners; run the ones present at the click.
    auto listeners = onClick;
    // interactable is not tested again here: a listener that disables the button does not stop the
    // rest.
    for (auto& f : listeners) f();
}

bool Button::OnPointerDown(const PointerEvent&) {
    pressed_ = interactable;
    return true;
}
bool Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    return true;
}
bool Button::OnPointerExit(const PointerEvent&) {
    pressed_ = false;
    return true;
}
bool Button::OnPointerEnter(const PointerEvent&) { return true; }
bool Button::OnPointerClick(const PointerEvent&) {
    Click();
    return true;
}

}  // namespace fourteen
