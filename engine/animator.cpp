/*
 * Turns a state name and an elapsed time into one sprite and writes it to the renderers on the
 * same object. Playing a state, swapping the controller and the frame update lead to Apply(),
 * which asks for the current frame. The state's record is cached, so code that changes the name
 * must clear currentKnown_.
 */
#include "engine/animator.h"

#include <cmath>

#include "engine/render2d.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace fourteen {

void Animator::Load(const SceneFields& f) {
    f.Get("controller", controller);
    f.Get("state", state_);
    currentKnown_ = false;
}

void Animator::Awake() {
    if (state_.empty() && controller) state_ = controller->defaultState;
    currentKnown_ = false;
    Apply();
}

// A null result is cached too. Comparing currentOf_ catches a controller assigned straight to the
// public field.
const AnimState* Animator::Current() const {
    if (!currentKnown_ || currentOf_ != controller) {
        current_ = controller ? controller->Find(state_) : nullptr;
        currentOf_ = controller;
        currentKnown_ = true;
    }
    return current_;
}

void Animator::SetController(const AnimController* c) {
    controller = c;
    Apply();
}

// Replaying the current state keeps its time, so the animation does not restart.
void Animator::Play(std::string_view state) {
    if (state != state_) {
        time_ = 0;
        state_ = std::string(state);
        currentKnown_ = false;
    }
    Apply();
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!controller) return;
    auto it = controller->triggers.find(trigger);
    Play(it == controller->triggers.end() ? trigger : std::string_view(it->second));
}

const Sprite* Animator::CurrentSprite() const {
    const AnimState* s = Current();
    if (!s || s->frames.empty()) return nullptr;
    auto n = static_cast<long>(s->frames.size());
    // With 4 frames at 10 fps, 0.65 s gives index 6: frame 2 when looping, else the last, 3.
    long i = static_cast<long>(std::floor(time_ * s->fps));
    i = s->loop ? i % n : std::min(i, n - 1);
    return s->frames[static_cast<std::size_t>(i)];
}

void Animator::Update() {
    const AnimState* s = Current();
    if (!s || s->frames.size() < 2) return;
    time_ += Time::Delta();
    Apply();
}

void Animator::Apply() {
    const Sprite* sprite = CurrentSprite();
    if (!sprite || !object()) return;
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sprite = sprite;
    if (auto* img = gameObject().GetComponent<Image>()) img->sprite = sprite;
}

}  // namespace fourteen
