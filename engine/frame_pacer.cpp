#include "engine/frame_pacer.h"

#include <algorithm>

#include "engine/engine.h"

namespace fourteen {

float FramePacer::NextFrame(Engine& engine) {
    double wait = backend_.RefreshSeconds();
    if (!engine.LastFrameDrew()) {
        // Game time runs with real time here, so a timed wait is due that many real seconds on.
        const double due = engine.world().NextTimedWake() - engine.world().Total();
        wait = std::max(wait, std::min(kIdleTick, due));
    }
    if (const double left = last_ + wait - backend_.RealSeconds(); left > 0 && !first_) {
        if (engine.LastFrameDrew())
            backend_.Sleep(left);
        else
            backend_.WaitEvents(left);
    }
    const double now = backend_.RealSeconds();
    const float dt = static_cast<float>(std::clamp(now - last_, 0.0, kIdleTick));
    last_ = now;
    first_ = false;
    return dt;
}

}  // namespace fourteen
