#pragma once
// A trace behaviour: one log line for every pointer event that reaches its object.
#include "engine/object.h"

namespace fourteen {

class QV_Cool : public Component {
  public:
    // Takes the press, as a press handler does, so the release and the tap come back here.
    bool OnPointerDown(const PointerEvent&) override;
    // The rest only trace and let the event go on to the parents.
    bool OnPointerUp(const PointerEvent&) override;
    bool OnPointerEnter(const PointerEvent&) override;
    bool OnPointerExit(const PointerEvent&) override;
    bool OnPointerClick(const PointerEvent&) override;
};

}  // namespace fourteen
