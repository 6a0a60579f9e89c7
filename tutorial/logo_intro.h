#pragma once
// The logo's animation on the object "Logo/Image": it grows in, rests, fades out and then turns
// its object off, which tells the tutorial's menu that the title may come. A tap or a key skips to
// the fade.
#include "engine/object.h"

namespace fourteen {

class LogoIntro : public Component {
  public:
    float grow = 0.6f;  // seconds
    float rest = 1.0f;  // seconds
    float fade = 0.5f;  // seconds
    void Load(const SceneFields& f) override;
    void Update() override;

  private:
    float t_ = 0;
};

}  // namespace fourteen
