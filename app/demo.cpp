/*
 * Three small components that move objects and widgets: two run endless routines that advance once
 * a frame, and a button switches an object on and off.
 */
#include "app/demo.h"

#include <cmath>

#include "engine/scene_loader.h"
#include "engine/world.h"

namespace fourteen {

void DemoSpinner::Start() { StartRoutine(Spin()); }
void DemoSpinner::Load(const SceneFields& f) { f.Get("degreesPerSecond", degreesPerSecond); }

Routine DemoSpinner::Spin() {
    float t = 0;
    for (;;) {
        t += Time::Delta();
        GameObject& o = gameObject();
        o.localEulerAngles.z += degreesPerSecond * Time::Delta();
        // Swings between 0.8 and 1.0; at 4 radians a second one pulse takes about 1.57 seconds.
        float s = 0.9f + 0.1f * std::sin(t * 4);
        o.localScale = {s, s, 1};
        co_await NextFrame();
    }
}

void DemoFill::Start() { StartRoutine(Fill()); }

Routine DemoFill::Fill() {
    auto* img = gameObject().GetComponent<Image>();
    if (!img) co_return;
    for (;;) {
        while (img->fillAmount < 1) {
            // Half the image a second, so a fill takes about 2 seconds; min keeps the last step
            // from passing 1, which ends the inner loop.
            img->fillAmount = std::min(1.f, img->fillAmount + 0.5f * Time::Delta());
            co_await NextFrame();
        }
        co_await Seconds(0.5);
        img->fillAmount = 0;
    }
}

void DemoToggle::Load(const SceneFields& f) {
    f.Get("spinner", spinner);
    f.Get("label", label);
}

void DemoToggle::Awake() {
    if (auto* b = gameObject().GetComponent<Button>()) b->AddListener([this] { Toggle(); });
}

void DemoToggle::Toggle() {
    // Without a spinner the button does nothing; the label is optional.
    if (!spinner) return;
    bool on = !spinner->ActiveSelf();
    spinner->SetActive(on);
    if (label) label->text = on ? "Spin: on / Вращение: вкл" : "Spin: off / Вращение: выкл";
}

void RegisterDemoComponents() {
    RegisterComponent<DemoSpinner>("DemoSpinner");
    RegisterComponent<DemoFill>("DemoFill");
    RegisterComponent<DemoToggle>("DemoToggle");
}

}  // namespace fourteen
