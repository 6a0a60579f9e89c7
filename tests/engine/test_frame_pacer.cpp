// The window's frame pacer on a clock of its own: the rate of drawn frames against the display's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/frame_pacer.h"

namespace fourteen {
namespace {

// Real time that moves only when the game sleeps or works; a sleep wakes on whole milliseconds and
// a little late, as a desktop's timers do. Every frame draws (the window asks for it).
struct ClockBackend : HeadlessBackend {
    double now = 100, wakeLate = 0.0003;
    bool wholeMs = true;
    double RealSeconds() const override { return now; }
    void Sleep(double s) override { now += (wholeMs ? std::floor(s * 1000) / 1000 : s) + wakeLate; }
    bool NeedsRedraw() const override { return true; }
};

struct PacedRun {
    ClockBackend backend;
    Engine engine{backend};
    FramePacer pacer{backend};
    // Runs frames, each `work` seconds long, and answers the real seconds they took.
    double Frames(int n, double work = 0.002) {
        const double t0 = backend.now;
        for (int i = 0; i < n; ++i) {
            engine.Frame(pacer.NextFrame(engine), true);
            backend.now += work;
        }
        return backend.now - t0;
    }
};

TEST(FramePacer, HoldsTheDisplaysRateWhateverTheSleepsWake) {
    for (bool wholeMs : {true, false}) {
        PacedRun run;
        run.backend.wholeMs = wholeMs;
        run.Frames(10);
        const double seconds = run.Frames(600);
        EXPECT_NEAR(600 / seconds, 60.0, 0.1) << (wholeMs ? "sleeps of whole milliseconds" : "exact sleeps");
    }
}

TEST(FramePacer, ALongFrameMovesTheGridInsteadOfRushingTheNextOnes) {
    PacedRun run;
    run.Frames(10);
    run.Frames(1, 0.2);  // a stall of 200 ms
    // The frames after it come a refresh apart, not back to back to make up for the lost ones.
    EXPECT_GT(run.Frames(2), 1.0 / 60);
    EXPECT_NEAR(60 / run.Frames(60), 60.0, 0.5);
}

}  // namespace
}  // namespace fourteen
