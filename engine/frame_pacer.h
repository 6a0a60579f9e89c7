#pragma once
// Paces a window's frames: never more frames than the display shows, and none at all while nothing
// moves. After a drawn frame the next one waits for the display's next refresh (for renderers without
// vsync, where presenting does not wait); after a frame that drew nothing the process sleeps on the
// window's events until an input comes, the next routine's timed wait is due, or an idle tick has
// passed (behaviours that watch the clock still see it move). Headless fixed-step runs use no pacer.
//
// Drawn frames keep to a grid of refreshes: each is due one refresh after the last one was due, not
// after it woke, so a sleep that wakes a little late or early (whole milliseconds, say) moves one
// frame and never the rate. A frame that falls more than a refresh behind starts a new grid.
#include "engine/backend.h"

namespace fourteen {

class Engine;

class FramePacer {
  public:
    // How long a window that shows nothing new may sleep before it runs a frame anyway; the frame
    // time is cut to this too, so game time keeps pace with real time.
    static constexpr double kIdleTick = 0.1;

    explicit FramePacer(Backend& backend) : backend_(backend), last_(backend.RealSeconds()), due_(last_) {}
    // Waits as above after the frame just run (not before the first one), then gives the game time
    // of the next frame.
    float NextFrame(Engine& engine);

  private:
    Backend& backend_;
    double last_;  // when the last frame began
    double due_;   // when it was due
    bool first_ = true;
};

}  // namespace fourteen
