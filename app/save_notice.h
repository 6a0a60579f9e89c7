#pragma once
// The one thing the player is told about the store: when progress cannot be written to disk, a
// banner across the top of the window says so and why, once a run. It stays until the store is
// written again or the player taps it away; the store keeps retrying underneath either way.
#include <string>

#include "engine/object.h"
#include "engine/world.h"

namespace fourteen {

class SaveProblemNotice : public Component {
  public:
    // A root object kept across scene loads, carrying the notice.
    static SaveProblemNotice* Install(World& world);
    // The banner's text for a write failure, in the interface language.
    static std::string Message(const std::string& why);

    bool Shown() const { return banner_.get() != nullptr; }
    void LateUpdate() override;

  private:
    void Show(const std::string& why);
    void Hide();

    Obj banner_;
    bool told_ = false;  // once a run
};

}  // namespace fourteen
