// The board shadow that the delete and swap items fade in while they wait for a tap.
#include "engine/render2d.h"
#include "engine/world.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {
constexpr float kFadeSpeed = 3;  // alpha per second
constexpr float kShadowFull = 0.9f;

// The overlay's colour: a canvas image or a sprite over the board.
Color* ShadowColor(const Obj& shadow) {
    if (!shadow) return nullptr;
    if (auto* img = shadow->GetComponent<Image>()) return &img->color;
    if (auto* sprite = shadow->GetComponent<SpriteRenderer>()) return &sprite->color;
    return nullptr;
}
}  // namespace

float QV_MenuInGame::ShadowAlpha() const {
    const Color* c = ShadowColor(Shadow);
    return c ? c->a : shadowAlpha;
}

void QV_MenuInGame::Shadows(bool OnOff) {
    StopRoutine(shadowFade);
    shadowFade = StartRoutine(Shadowing(OnOff ? 1 : 0));
}

Routine QV_MenuInGame::Shadowing(int OnOff) {
    auto shop = [this](bool on) {
        if (Obj b = FindUI("Open=Shop"))
            if (auto* button = b->GetComponent<Button>()) button->interactable = on;
    };
    auto set = [this](float a) {
        shadowAlpha = a;
        if (Color* c = ShadowColor(Shadow)) c->a = a;
    };
    if (OnOff == 1) shop(false);
    for (;;) {
        float a = ShadowAlpha() + (OnOff == 1 ? 1.f : -1.f) * kFadeSpeed * Time::Delta();
        if (OnOff == 1 && a > kShadowFull) a = kShadowFull;
        if (OnOff != 1 && a < 0) a = 0;
        set(a);
        if (a == (OnOff == 1 ? kShadowFull : 0.f)) break;
        co_await NextFrame();
    }
    if (OnOff != 1) shop(true);
}

}  // namespace fourteen
