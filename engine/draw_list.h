#pragma once
// What one frame draws, in order, in window pixels: built by the engine from the world and the
// canvases, drawn by a backend.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"
#include "engine/ui.h"

namespace fourteen {

struct DrawItem {
    enum class Kind { Sprite, Rect, Text } kind = Kind::Sprite;
    const Sprite* sprite = nullptr;  // Sprite
    // The sprites its animator may switch to (none without one): the backend may make their
    // pictures ahead, at the size this one is drawn, while the screen is still.
    const std::vector<const Sprite*>* family = nullptr;
    Vec2 center;      // window pixels
    Vec2 size;        // window pixels, before rotation
    float angle = 0;  // degrees, counter-clockwise
    bool flipX = false;
    Color color = Color::White();
    // Filled images.
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    // Text: drawn inside the box of `size` at `center`.
    std::string text;
    float fontPx = 0;     // fixed size, or the largest size with autoSize
    float minFontPx = 0;  // autoSize lower bound; 0 = fixed size
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;

    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    Color clear{0, 0, 0, 1};
    std::vector<DrawItem> items;
    int width = 0, height = 0;

    // The same items in the same order on the same surface: the same pixels, so a window that
    // showed one need not draw the other.
    bool operator==(const DrawList&) const = default;
};

}  // namespace fourteen
