#pragma once
// UI widgets: canvas, image, text, grid layout, button. They are components on objects that
// carry a RectTransform; the layout pass places them and the render pass draws them.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_fields.h"

namespace fourteen {

// The root of a UI tree. The canvas is scaled from its reference resolution to the window so that
// the reference rectangle always fits (the canvas grows on the longer side). A window wider than
// the reference may take a canvas shorter than the reference, down to the shape `widestShape`
// (width / height; 0: the reference's own), so that the reference width fills more of it and
// everything sized in canvas units grows with it. An overlay canvas is drawn after the world, a
// background one before it; canvases draw in sortingOrder.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float widestShape = 0;
    bool overlay = true;
    int sortingOrder = 0;
    // Filled by the layout pass.
    float scale = 1;        // window pixels per canvas unit
    Vec2 size{1080, 1920};  // canvas units
    void Load(const SceneFields& f) override;
    // Window pixels per canvas unit in a window of w x h pixels.
    float ScaleFor(float w, float h) const;
    // The shapes (width / height) that the reference width spans a window of: from the reference's
    // own to the widest.
    float TallestShape() const { return referenceResolution.x / referenceResolution.y; }
    float WidestShape() const { return std::max(TallestShape(), widestShape); }
};

// Base of drawable UI elements.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    void Load(const SceneFields& f) override;
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    const Sprite* sprite = nullptr;  // none: a plain rectangle of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: from the left / bottom / top (radial), 1: from the right / top
    float fillAmount = 1;
    bool preserveAspect = false;
    void Load(const SceneFields& f) override;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// UTF-8 text in the element's rectangle. With autoSize the renderer picks the largest size from
// minSize to maxSize that fits the rectangle (wrapping at word boundaries); otherwise fontSize.
class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 48;
    bool autoSize = false;
    int minSize = 10;
    int maxSize = 72;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    void Load(const SceneFields& f) override;
};

// Places the active children in rows from the upper left: cellSize and spacing in canvas units,
// `columns` per row (0: as many as fit the width).
class GridLayout : public Component {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec2 padding{0, 0};  // left, top
    int columns = 0;
    bool centered = false;  // centre the block of cells in the rectangle
    void Load(const SceneFields& f) override;
};

// Keeps an element's rectangle at one shape (width / height): the largest of that shape inside the
// rectangle its anchors and offsets give, centred in it, so that a square stays square on a canvas
// of any shape. With `widest` above `aspect` the shape may be anything from one to the other: the
// rectangle is cut only on the side that leaves that range (a column on a window of any shape).
class AspectFitter : public Component {
  public:
    float aspect = 1;
    float widest = 0;
    // The shape a rectangle of this shape is fitted to.
    float ShapeFor(float shape) const { return widest > aspect ? std::clamp(shape, aspect, widest) : aspect; }
    void Load(const SceneFields& f) override;
};

// A clickable element. Colours tint the target graphic (its own Image by default).
class Button : public Component {
  public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void RemoveAllListeners() { onClick.clear(); }
    void Click();  // as a tap does: only when interactable
    bool Pressed() const { return pressed_; }
    // The target graphic's colour under the tint (what the game set; the tint only shows it
    // pressed or disabled).
    Color BaseColor() const;

    void Awake() override;
    void LateUpdate() override;
    bool OnPointerDown(const PointerEvent&) override;
    bool OnPointerUp(const PointerEvent&) override;
    bool OnPointerExit(const PointerEvent&) override;
    bool OnPointerEnter(const PointerEvent&) override;
    bool OnPointerClick(const PointerEvent&) override;
    void Load(const SceneFields& f) override;

  private:
    Color Tint() const;
    bool pressed_ = false;
    Color base_ = Color::White();  // the graphic's own colour, kept under the tint
    Color applied_ = Color::White();
    bool baseKnown_ = false;
};

}  // namespace fourteen
