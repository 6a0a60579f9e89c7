// Routines: when they run, how they wait, in which order they resume and how they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::kFrame;
using testing_engine::Trace;

// Sets a flag when the routine's frame is destroyed, so a test sees that an ended routine was freed.
// Passed by value, it lives in the routine's frame.
class FreedFlag {
  public:
    explicit FreedFlag(bool* freed = nullptr) : freed_(freed) {}
    // The source gives up its pointer, so a moved-from flag is destroyed without writing. The flag
    // passes through a temporary on its way into the routine's frame, and without the exchange
    // that temporary would report the frame as freed while the routine is still running.
    FreedFlag(FreedFlag&& o) noexcept : freed_(std::exchange(o.freed_, nullptr)) {}
    // With the move operations declared, copying is deleted as well, so one object at a time holds
    // the pointer and the flag is set by the last holder alone.
    FreedFlag& operator=(FreedFlag&&) = delete;
    ~FreedFlag() {
        if (freed_) *freed_ = true;
    }

  private:
    bool* freed_;
};

// Writes "<name><step>@<frame>" on start and after each of `steps` next-frame waits.
Routine Counter(Trace* trace, std::string name, int steps, FreedFlag = FreedFlag()) {
    // The loop has no condition because its exit lies between the write and the wait: steps = 2
    // writes entries 0, 1 and 2 with two waits, and steps = 0 writes one entry and ends without
    // waiting at all.
    for (int i = 0;; ++i) {
        trace->push_back(name + std::to_string(i) + "@" + std::to_string(Time::Frame()));
        if (i == steps) break;
        co_await NextFrame();
    }
}

// Writes the frame it resumed in after one wait of s seconds.
Routine WaitSeconds(double s, std::uint64_t* resumedIn, double* resumedAt) {
    // Both outputs stay untouched until the wait is over, so a caller that set resumedIn to 0 can
    // read 0 as "still waiting".
    co_await Seconds(s);
    *resumedIn = Time::Frame();
    *resumedAt = Time::Total();
}

// The condition is taken by value and so lives in the routine's frame. A reference to the caller's
// lambda would dangle after the first wait, because that temporary is gone once the starting
// statement ends.
Routine WaitUntil(std::function<bool()> condition, Trace* trace) {
    trace->push_back("waiting");
    co_await Until(std::move(condition));
    trace->push_back("done@" + std::to_string(Time::Frame()));
}

Routine WaitFor(RoutineRef other, Trace* trace) {
    co_await other;
    trace->push_back("after@" + std::to_string(Time::Frame()));
}

// Waits a frame first, so it can be started before the routine it then waits for.
Routine WaitForLater(const RoutineRef* other, Trace* trace) {
    co_await NextFrame();
    // The reference is read through the pointer here, one frame after the start, so the caller has
    // until then to fill it in.
    co_await *other;
    trace->push_back("later@" + std::to_string(Time::Frame()));
}

// Records every hook and, on request, starts a routine from inside its Update.
class Host : public Component {
  public:
    // Must be set before the first frame, since both hooks write through it unchecked; NewHost
    // does so.
    Trace* trace = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        trace->push_back("Update@" + std::to_string(Time::Frame()));
        // Runs after the trace entry, so whatever a routine started here writes at once comes
        // after this frame's Update line.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { trace->push_back("LateUpdate@" + std::to_string(Time::Frame())); }
};

class RoutineTest : public EngineTest {
  protected:
    // `host` is overwritten by each call, so with two hosts it refers to the one made last. Tests
    // with several hosts work through the returned pointers instead.
    Host* NewHost(const std::string& name = "host") {
        host = Make(name);
        auto* h = host->AddComponent<Host>();
        h->trace = &trace;
        return h;
    }
    Obj host;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrameBetweenUpdateAndLateUpdate) {
    Host* h = NewHost();
    h->StartRoutine(Counter(&trace, "r", 2));
    // Checked before any frame has run: the first entry can only come from inside StartRoutine.
    EXPECT_EQ(trace, (Trace{"r0@0"}));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"r0@0", "Update@1", "r1@1", "LateUpdate@1", "Update@2", "r2@2", "LateUpdate@2"}));
}

struct SecondsCase {
    double seconds;
    int framesWaited;  // with 1/60 s frames
};

class RoutineSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSecondsTest, ResumesInTheFirstFrameWhoseTotalTimeReachesTheWait) {
    const SecondsCase c = GetParam();
    Host* h = NewHost();
    Frames(3);  // start off zero, so the wait is measured from the start, not from time 0
    const double startedAt = Time::Total();
    std::uint64_t resumedIn = 0;
    double resumedAt = 0;
    h->StartRoutine(WaitSeconds(c.seconds, &resumedIn, &resumedAt));
    // With framesWaited = 1 this runs no frame, and the check below then shows just that the wait
    // did not end inside StartRoutine.
    Frames(c.framesWaited - 1);
    EXPECT_EQ(resumedIn, 0u) << "resumed early";
    Frames(1);
    // Three frames had passed before the start, so a wait of 0.02 s, which takes two frames, ends
    // in frame 5.
    EXPECT_EQ(resumedIn, 3u + c.framesWaited);
    // The small allowance absorbs rounding in the summed frame times.
    EXPECT_GE(resumedAt - startedAt + 1e-6, c.seconds);
}

// At 60 frames a second 0.02 s is 1.2 frames, so it takes 2, while 0.1 s is exactly 6. Zero,
// negative and very short waits still cost one frame.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSecondsTest,
                         ::testing::Values(SecondsCase{0, 1}, SecondsCase{-1, 1}, SecondsCase{0.001, 1},
                                           SecondsCase{1.0 / 60, 1}, SecondsCase{0.02, 2},
                                           SecondsCase{0.1, 6}, SecondsCase{0.25, 15}, SecondsCase{1, 60}));

TEST_F(RoutineTest, UntilResumesOnceTheConditionHoldsButNeverInTheFrameItStarted) {
    Host* h = NewHost();
    bool ready = false;
    Trace early, late;
    h->StartRoutine(WaitUntil([&] { return ready; }, &late));
    h->onUpdate = [&] {
        // Started in Update, so the routine pass of frame 2 is still to come. The condition
        // already holds, yet the routine must sit out that pass and finish in frame 3.
        if (Time::Frame() == 2) h->StartRoutine(WaitUntil([] { return true; }, &early));
    };
    Frames(3);
    EXPECT_EQ(early, (Trace{"waiting", "done@3"}));
    EXPECT_EQ(late, (Trace{"waiting"}));
    // Set between frames 3 and 4, so the pass of frame 4 is the first to find the condition true.
    // The second frame run below shows that the routine does not resume again.
    ready = true;
    Frames(2);
    EXPECT_EQ(late, (Trace{"waiting", "done@4"}));
    EXPECT_EQ(world().RoutineCount(), 0);
}

TEST_F(RoutineTest, AwaitingARoutineResumesInTheFirstPassThatSeesItEnded) {
    Host* h = NewHost();
    // Still empty when its address is handed over; it is assigned below, before the frame in which
    // WaitForLater reads it.
    RoutineRef second;
    // Started before the routine it waits for: it is passed over in frame 3 before that one ends.
    h->StartRoutine(WaitForLater(&second, &trace));
    RoutineRef first = h->StartRoutine(Counter(&trace, "a", 3));
    second = h->StartRoutine(Counter(&trace, "b", 3));
    // Started after it: sees the end in the same pass.
    h->StartRoutine(WaitFor(first, &trace));
    // One frame more than the counters need: they end in frame 3, and the waiter that had its turn
    // before them notices in frame 4.
    Frames(4);
    EXPECT_EQ(trace, (Trace{"a0@0", "b0@0",                                         //
                            "Update@1", "a1@1", "b1@1", "LateUpdate@1",             //
                            "Update@2", "a2@2", "b2@2", "LateUpdate@2",             //
                            "Update@3", "a3@3", "b3@3", "after@3", "LateUpdate@3",  //
                            "Update@4", "later@4", "LateUpdate@4"}));
    EXPECT_FALSE(first.Running());
}

TEST_F(RoutineTest, AwaitingAStoppedOrFinishedRoutineResumesNextFrame) {
    Host* h = NewHost();
    // With no steps the routine ends inside StartRoutine, so the reference is already that of an
    // ended routine when it is returned.
    RoutineRef finished = h->StartRoutine(Counter(&trace, "f", 0));
    ASSERT_FALSE(finished.Running());
    RoutineRef stopped = h->StartRoutine(Counter(&trace, "s", 100));
    h->StartRoutine(WaitFor(finished, &trace));
    h->StartRoutine(WaitFor(stopped, &trace));
    // Stopped after its waiter has started, so the two waiters cover a routine that ended before
    // the wait began and one that ends during it.
    h->StopRoutine(stopped);
    // Clearing also catches a waiter that resumes too soon: its "after@0" would be wiped here and
    // then be missing from the expected list.
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (Trace{"Update@1", "after@1", "after@1", "LateUpdate@1"}));
}

TEST_F(RoutineTest, ResumeInTheOrderTheyWereStartedWhateverTheirOwners) {
    Host* first = NewHost("first");
    Host* second = NewHost("second");
    // The owners alternate on purpose. Grouping by owner would give x, z, y or y, x, z; the order
    // of starting gives x, y, z.
    second->StartRoutine(Counter(&trace, "x", 2));
    first->StartRoutine(Counter(&trace, "y", 2));
    second->StartRoutine(Counter(&trace, "z", 2));
    trace.clear();
    Frames(2);
    EXPECT_EQ(trace, (Trace{"Update@1", "Update@1", "x1@1", "y1@1", "z1@1", "LateUpdate@1", "LateUpdate@1",
                            "Update@2", "Update@2", "x2@2", "y2@2", "z2@2", "LateUpdate@2", "LateUpdate@2"}));
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesEndThemWithoutResumingAndFreeThem) {
    Host* h = NewHost();
    Host* other = NewHost("other");
    bool freedA = false, freedB = false, freedC = false;
    RoutineRef a = h->StartRoutine(Counter(&trace, "a", 100, FreedFlag(&freedA)));
    h->StartRoutine(Counter(&trace, "b", 100, FreedFlag(&freedB)));
    other->StartRoutine(Counter(&trace, "c", 100, FreedFlag(&freedC)));
    Frames(1);
    // The reference reports the end at once, but freedA is looked at after the next frame, so the
    // test leaves open when exactly the frame is freed.
    h->StopRoutine(a);
    EXPECT_FALSE(a.Running());
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (Trace{"Update@2", "Update@2", "b2@2", "c2@2", "LateUpdate@2", "LateUpdate@2"}));
    EXPECT_TRUE(freedA);
    // Reaches "b", for which no reference was kept, and must leave "c" alone because it belongs to
    // the other host.
    h->StopAllRoutines();
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (Trace{"Update@3", "Update@3", "c3@3", "LateUpdate@3", "LateUpdate@3"}));
    EXPECT_TRUE(freedB);
    EXPECT_FALSE(freedC);
    EXPECT_EQ(world().RoutineCount(), 1);
}

enum class Ending { DestroyImmediate, Deactivate, DeactivateAndReactivate, DeactivateParent };

class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(RoutineEndingTest, EndsRoutinesWithoutResumingThemEvenIfTheObjectComesBack) {
    Obj parent = Make("parent");
    Host* h = NewHost();
    // The parent is there for the DeactivateParent case, where the object is switched off without
    // a call on the object itself.
    host->SetParent(parent);
    bool freed = false;
    h->StartRoutine(Counter(&trace, "r", 100, FreedFlag(&freed)));
    Frames(1);
    switch (GetParam()) {
        case Ending::DestroyImmediate:
            world().DestroyImmediate(host);
            break;
        case Ending::Deactivate:
            host->SetActive(false);
            break;
        case Ending::DeactivateAndReactivate:
            // Both calls fall between two frames, so a check of the active state made during a
            // frame would find the object active. The routine has to end at the moment of
            // deactivation.
            host->SetActive(false);
            host->SetActive(true);
            break;
        case Ending::DeactivateParent:
            parent->SetActive(false);
            break;
    }
    trace.clear();
    Frames(2);
    // rfind with position 0 matches at the start of the line only, so this picks out the routine's
    // entries. Hook lines are allowed, since a reactivated object still gets its updates.
    for (const auto& line : trace) EXPECT_EQ(line.rfind("r", 0), std::string::npos) << line;
    EXPECT_TRUE(freed);
    EXPECT_EQ(world().RoutineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineEndingTest,
                         ::testing::Values(Ending::DestroyImmediate, Ending::Deactivate,
                                           Ending::DeactivateAndReactivate, Ending::DeactivateParent));

TEST_F(RoutineTest, DeferredDestroyEndsTheRoutinesOnceTheObjectIsGone) {
    Host* h = NewHost();
    bool freed = false;
    h->StartRoutine(Counter(&trace, "r", 100, FreedFlag(&freed)));
    h->onUpdate = [&] {
        // Frame 2 is chosen so that the routine has already resumed once, and the frames left over
        // would show an entry written after the object is gone.
        if (Time::Frame() == 2) Destroy(host);
    };
    Frames(4);
    // The object lives to the end of frame 2, so its routine still ran after that frame's Update.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "r2@2"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "r3@3"), trace.end());
    EXPECT_TRUE(freed);
}

Routine StopsItself(Component* owner, Trace* trace, FreedFlag) {
    trace->push_back("before");
    co_await NextFrame();
    // This stops the routine that is making the call. Its frame has to outlive the call, because
    // the next line still reads `trace` from it.
    owner->StopAllRoutines();
    trace->push_back("after stop");  // runs on to its next wait, which never ends
    co_await NextFrame();
    trace->push_back("never");
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsToItsNextWaitAndNoFurther) {
    Host* h = NewHost();
    bool freed = false;
    h->StartRoutine(StopsItself(h, &trace, FreedFlag(&freed)));
    // Frame 1 does the stopping; frames 2 and 3 give the routine two chances to resume wrongly.
    Frames(3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "after stop"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never"), 0);
    EXPECT_TRUE(freed);
}

Routine StopsALaterOne(RoutineRef* victim, Component* owner, Trace* trace) {
    co_await NextFrame();
    // The victim was started later, so its turn in this pass has not come yet and must be skipped.
    owner->StopRoutine(*victim);
    trace->push_back("stopped it");
}

TEST_F(RoutineTest, ARoutineStoppedEarlierInTheSamePassDoesNotResume) {
    Host* h = NewHost();
    RoutineRef victim;
    h->StartRoutine(StopsALaterOne(&victim, h, &trace));
    // Assigned after the stopping routine has started, which works because that routine first
    // reads `victim` in frame 1.
    victim = h->StartRoutine(Counter(&trace, "v", 100));
    trace.clear();
    Frames(2);
    EXPECT_EQ(trace, (Trace{"Update@1", "stopped it", "LateUpdate@1", "Update@2", "LateUpdate@2"}));
}

Routine StartsAnother(Component* owner, Trace* trace) {
    co_await NextFrame();
    // Called in the middle of the routine pass. The new routine writes "inner0" inside this call,
    // and the same pass must not go on to resume it, or "inner1" would also appear in frame 1.
    owner->StartRoutine(Counter(trace, "inner", 2));
    co_await NextFrame();
}

TEST_F(RoutineTest, ARoutineStartedDuringAnothersResumeRunsAtOnceThenWaitsForTheNextFrame) {
    Host* h = NewHost();
    h->StartRoutine(StartsAnother(h, &trace));
    trace.clear();
    Frames(3);
    EXPECT_EQ(trace, (Trace{"Update@1", "inner0@1", "LateUpdate@1", "Update@2", "inner1@2", "LateUpdate@2",
                            "Update@3", "inner2@3", "LateUpdate@3"}));
}

TEST_F(RoutineTest, ARoutineStartedOnAnInactiveObjectIsDroppedAndFreed) {
    Host* h = NewHost();
    host->SetActive(false);
    bool freed = false;
    // Calling Counter only creates the routine. The empty trace below shows that its body has not
    // run even to the first wait, and since no frame is run, the flag shows that it is freed at
    // once.
    RoutineRef r = h->StartRoutine(Counter(&trace, "r", 100, FreedFlag(&freed)));
    EXPECT_FALSE(r.Running());
    EXPECT_TRUE(freed);
    EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace fourteen
