#pragma once
// The engine's demo scene: a few behaviours that exercise the engine without any game rules.
#include "engine/object.h"
#include "engine/scene_fields.h"
#include "engine/ui.h"

namespace fourteen {

// Spins and pulses its object in a routine while active.
class DemoSpinner : public Component {
  public:
    float degreesPerSecond = 90;
    void Start() override;
    void Load(const SceneFields& f) override;

  private:
    Routine Spin();
};

// Moves an image's fill amount back and forth.
class DemoFill : public Component {
  public:
    void Start() override;

  private:
    Routine Fill();
};

// A button that switches the spinner on and off and says so on its label.
class DemoToggle : public Component {
  public:
    Obj spinner;
    Ref<Text> label;
    void Awake() override;
    void Load(const SceneFields& f) override;

  private:
    void Toggle();
};

void RegisterDemoComponents();

}  // namespace fourteen
