#pragma once
// Plays the states of an animation controller on the sprite of its object (a SpriteRenderer or an
// Image). A state shows at once when played; frame animations advance with game time.
#include <string>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_fields.h"

namespace fourteen {

class Animator : public Component {
  public:
    const AnimController* controller = nullptr;
    // Changing the controller keeps the state name and shows that state of the new controller.
    void SetController(const AnimController* c);
    void Play(std::string_view state);
    void SetTrigger(std::string_view trigger);
    const std::string& State() const { return state_; }
    const Sprite* CurrentSprite() const;

    void Awake() override;
    void Update() override;
    void Load(const SceneFields& f) override;

  private:
    void Apply();
    // The controller's record of the current state, looked up once per change rather than every frame.
    const AnimState* Current() const;
    std::string state_;
    float time_ = 0;
    mutable const AnimState* current_ = nullptr;
    mutable const AnimController* currentOf_ = nullptr;  // the controller current_ was found in
    mutable bool currentKnown_ = false;
};

}  // namespace fourteen
