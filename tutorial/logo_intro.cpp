#include "tutorial/logo_intro.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene_fields.h"
#include "engine/ui.h"

namespace fourteen {

void LogoIntro::Load(const SceneFields& f) {
    f.Get("grow", grow);
    f.Get("rest", rest);
    f.Get("fade", fade);
}

void LogoIntro::Update() {
    t_ += Time::Delta();
    // A tap or a key cuts the rest short: the logo fades out at once.
    const Input& input = GetInput();
    if (input.DevicePressed() || input.AnyKeyDown()) t_ = std::max(t_, grow + rest);
    GameObject& o = gameObject();
    const float in = std::min(1.f, t_ / std::max(grow, 0.001f));
    const float s = 0.6f + 0.4f * (1 - (1 - in) * (1 - in));  // eases out
    o.localScale = {s, s, 1};
    const float out = std::clamp((t_ - grow - rest) / std::max(fade, 0.001f), 0.f, 1.f);
    if (auto* img = o.GetComponent<Image>()) img->color.a = std::min(in, 1 - out);
    if (out >= 1) o.SetActive(false);
}

}  // namespace fourteen
