#include "engine/frame_pacer.h"

#include <algorithm>

#include "engine/engine.h"

namespace fourteen {

float FramePacer::NextFrame(Engine& engine) {
    const double refresh = backend_.RefreshSeconds();
    double next = due_ + refresh;
    if (!engine.LastFrameDrew()) {
        // Game time runs with real time here, so a timed wait is due that many real seconds on.
        const double due = engine.world().NextTimedWake() - engine.world().Total();
        next = last_ + std::max(refresh, std::min(kIdleTick, due));
    }
    // Behind by more than a refresh (a long frame, an idle wait): the grid starts again from now.
    if (const double now = backend_.RealSeconds(); next + refresh < now) next = now;
    if (const double left = next - backend_.RealSeconds(); left > 0 && !first_) {
        if (engine.LastFrameDrew())
            backend_.Sleep(left);
        else
            backend_.WaitEvents(left);
    }
    const double now = backend_.RealSeconds();
    const float dt = static_cast<float>(std::clamp(now - last_, 0.0, kIdleTick));
    last_ = now;
    // An event that woke an idle wait early starts the grid at its frame.
    due_ = engine.LastFrameDrew() ? next : std::min(next, now);
    first_ = false;
    return dt;
}

}  // namespace fourteen
