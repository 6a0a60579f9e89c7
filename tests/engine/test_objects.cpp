// Scene objects and their behaviours: life cycle, deferred destruction and handles, finding,
// activation, the transform hierarchy and objects kept across scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::kFrame;
using testing_engine::Probe;
using testing_engine::Trace;

class ObjectTest : public EngineTest {};

// Runs a callback from its Update, once, in the given frame.
class OnFrame : public Component {
  public:
    std::uint64_t frame = 0;
    std::function<void()> action;
    void Update() override {
        // Calling an empty std::function throws, hence the test of action.
        if (Time::Frame() == frame && action) action();
    }
};

TEST_F(ObjectTest, HooksRunInLifeCycleOrderWithAwakeAndStartOnce) {
    Obj o = Make("o");
    AddProbe(o, "p");
    EXPECT_EQ(Of("p"), (Trace{"Awake", "OnEnable"})) << "an active object wakes its new component at once";
    Frames(2);
    // The first frame lasts 1/60 s, less than a 0.02 s step, so FixedUpdate first appears in the
    // second frame, ahead of that frame's Update.
    EXPECT_EQ(Of("p"), (Trace{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate", "Update",
                              "LateUpdate"}));
    // Runs the closing hooks within the call, so no frame is needed before the trace is read.
    world().DestroyImmediate(o);
    EXPECT_EQ(Of("p").back(), "OnDestroy");
    EXPECT_EQ(Of("p").at(Of("p").size() - 2), "OnDisable");
}

// Objects and probes are interleaved on purpose: b holds the first and third, a the second.
// Grouping by object or sorting by name would give another order.
TEST_F(ObjectTest, ComponentsUpdateInCreationOrder) {
    Obj b = Make("b"), a = Make("a");
    AddProbe(b, "first");
    AddProbe(a, "second");
    AddProbe(b, "third");
    // Drops the Awake and OnEnable lines, which were written when the probes were added.
    trace.clear();
    Frames(1);
    // Each phase finishes for all components before the next begins. One frame of 1/60 s is too
    // short for a fixed step.
    EXPECT_EQ(trace, (Trace{"first:Start", "second:Start", "third:Start", "first:Update", "second:Update",
                            "third:Update", "first:LateUpdate", "second:LateUpdate", "third:LateUpdate"}));
}

struct FixedCase {
    float dt;
    int frames;
    int steps;  // 0.02 s steps in the warm-up frame of 1/60 s and then `frames` frames of dt
};

class FixedStepTest : public ObjectTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedUpdateRunsOnceForEveryWholeStepOfFrameTime) {
    const FixedCase c = GetParam();
    Probe* p = AddProbe(Make("o"), "p");
    Frames(1);  // Start: fixed steps begin after it
    Frames(c.frames, c.dt);
    EXPECT_EQ(p->fixedSteps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepTest,
                         ::testing::Values(FixedCase{kFrame, 5, 5},    // 6 frames of 1/60 s: 0.1 s
                                           FixedCase{kFrame, 59, 50},  // 1 s
                                           FixedCase{0.01f, 10, 5},    // steps carry across frames
                                           FixedCase{0.05f, 4, 10},    // several steps in one frame
                                           FixedCase{0.1f, 1, 5}, FixedCase{0.001f, 3, 0}));

TEST_F(ObjectTest, FixedUpdateNeverRunsBeforeStart) {
    Probe* p = AddProbe(Make("o"), "p");
    // At 0.05 s even the first frame is longer than two fixed steps, so a step that ignored Start
    // would show up at once.
    Frames(3, 0.05f);
    // One copy of the trace is kept, because the iterators compared below have to come from the
    // same vector.
    Trace t = Of("p");
    auto start = std::find(t.begin(), t.end(), "Start");
    auto fixed = std::find(t.begin(), t.end(), "FixedUpdate");
    // Without this, a trace lacking FixedUpdate would pass the order check, as find would return
    // the end, which lies after Start.
    ASSERT_NE(fixed, t.end());
    EXPECT_LT(start, fixed);
    EXPECT_GT(p->fixedSteps, 0);
}

TEST_F(ObjectTest, AComponentAddedDuringUpdateStartsInTheNextFrame) {
    Obj o = Make("o");
    auto* adder = o->AddComponent<OnFrame>();
    // Frame numbers start at 1, so this fires in the second of the two frames below.
    adder->frame = 2;
    adder->action = [&] { AddProbe(o, "late"); };
    Frames(2);
    EXPECT_EQ(Of("late"), (Trace{"Awake", "OnEnable"}));
    Frames(1);
    // A fixed step falls due in the third frame, 0.05 s in, but the late component gets none
    // because it has not started yet.
    EXPECT_EQ(Of("late"), (Trace{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(ObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Obj parent = Make("parent");
    Obj child = Make("child", parent);
    AddProbe(child, "c");
    Obj grandchild = Make("grandchild", child);
    AddProbe(grandchild, "g");
    Ref<Probe> ref(child->GetComponent<Probe>());
    // The starting values fail every check below, so a callback that never ran cannot pass
    // unnoticed.
    struct Seen {
        int children = -1;
        bool found = false, alive = false, pending = false;
    } seen;
    auto* act = parent->AddComponent<OnFrame>();
    act->frame = 1;
    act->action = [&] {
        Destroy(child);
        // Recorded right after Destroy: the child still counts as a child, its subtree can be
        // found and its handle is live, and only the pending mark has changed.
        seen = {parent->ChildCount(), static_cast<bool>(Find("grandchild")), static_cast<bool>(child),
                child->PendingDestroy()};
    };
    Frames(1);
    EXPECT_EQ(seen.children, 1);
    EXPECT_TRUE(seen.found);
    EXPECT_TRUE(seen.alive);
    EXPECT_TRUE(seen.pending);
    // The probe was created before the OnFrame component, so its Update came ahead of the Destroy
    // call. The LateUpdate is the part that shows the object still running after it.
    EXPECT_EQ(Of("c"),
              (Trace{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}))
        << "still updated in the frame it was destroyed";
    EXPECT_EQ(Of("g").back(), "OnDestroy");
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_FALSE(ref) << "a Ref to a component of a destroyed object reads null";
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_FALSE(Find("child"));
    // The grandchild went with its parent, which leaves the parent alone.
    EXPECT_EQ(world().ObjectCount(), 1);
}

TEST_F(ObjectTest, DestroyWithADelayWaitsForThatMuchGameTime) {
    Obj o = Make("o");
    // 0.25 s is 15 frames of 1/60 s. After 14 frames 0.233 s have passed and the object must still
    // be there.
    Destroy(o, 0.25f);
    Frames(14);
    EXPECT_TRUE(o);
    Frames(1);
    EXPECT_FALSE(o);
}

TEST_F(ObjectTest, DestroyingTwiceOrParentAndChildTogetherCallsOnDestroyOnce) {
    Obj parent = Make("parent");
    Obj child = Make("child", parent);
    AddProbe(parent, "p");
    AddProbe(child, "c");
    // The child is asked for on its own, as part of its parent's tree, and then again, yet its
    // hook must run once.
    Destroy(child);
    Destroy(parent);
    Destroy(child);
    Frames(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "p:OnDestroy"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(world().ObjectCount(), 0);
}

TEST_F(ObjectTest, DueDestroysHappenInTheOrderTheyWereAskedFor) {
    const Obj a = Make("a"), b = Make("b"), c = Make("c"), later = Make("later");
    for (Obj o : {a, b, c, later}) AddProbe(o, o->name);
    Destroy(b);
    Destroy(a);
    // Asked for between a and c but not due for a second, so it must neither run in this frame nor
    // hold up c.
    Destroy(later, 1);
    Destroy(c);
    Frames(1);
    Trace destroyed;
    for (const auto& line : trace)
        if (line.find(":OnDestroy") != std::string::npos) destroyed.push_back(line);
    // The order of the requests, which differs on purpose from the order of creation a, b, c.
    EXPECT_EQ(destroyed, (Trace{"b:OnDestroy", "a:OnDestroy", "c:OnDestroy"}));
    EXPECT_TRUE(later);
}

TEST_F(ObjectTest, AReusedSlotDoesNotReviveOldHandles) {
    Obj old = Make("old");
    Ref<Probe> oldRef(AddProbe(old, "old"));
    // Frees the slot immediately, so the next object made can take it.
    world().DestroyImmediate(old);
    Obj fresh = Make("fresh");
    Ref<Probe> freshRef(AddProbe(fresh, "fresh"));
    ASSERT_EQ(fresh.Index(), old.Index()) << "the test needs the slot to be reused";
    // Both handles have the same index here, so the index alone cannot decide whether a handle is
    // live. The same holds for Ref.
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(freshRef);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(old == Obj{}) << "every handle to a gone object reads as none";
    EXPECT_FALSE(Obj{});
}

// The roots are a, hidden and d. Under hidden is inside; under d is e, which holds a second object
// named "a".
TEST_F(ObjectTest, FindSeesActiveObjectsOnlyDepthFirstOverTheRoots) {
    Obj a = Make("a");
    Obj hidden = Make("hidden");
    Obj inside = Make("inside", hidden);
    Obj d = Make("d");
    Obj e = Make("e", d);
    Obj twin = Make("a", e);
    for (Obj o : {a, hidden, inside, e}) o->tag = "Cell";
    twin->tag = "Other";
    hidden->SetActive(false);

    EXPECT_EQ(world().Find("a"), a) << "the first root comes before a deeper object of the same name";
    EXPECT_FALSE(world().Find("hidden"));
    EXPECT_FALSE(world().Find("inside")) << "a child of an inactive object is not found";
    EXPECT_EQ(world().Find("e"), e);
    EXPECT_EQ(FindWithTag("Cell"), a);
    // Listed in tree order. hidden is inactive itself and inside is left out because of it,
    // although its own flag is on.
    EXPECT_EQ(FindAllWithTag("Cell"), (std::vector<Obj>{a, e}));
    EXPECT_TRUE(FindAllWithTag("None").empty());

    hidden->SetActive(true);
    EXPECT_EQ(FindAllWithTag("Cell"), (std::vector<Obj>{a, hidden, inside, e}));
    a->SetActive(false);
    // With the root a inactive, the search goes on to the deeper object of the same name.
    EXPECT_EQ(Find("a"), twin);
}

TEST_F(ObjectTest, DeactivatingAParentDisablesTheWholeHierarchyAndReactivatingRestoresIt) {
    Obj parent = Make("parent");
    Obj child = Make("child", parent);
    Obj off = Make("off", child);
    AddProbe(parent, "p");
    AddProbe(child, "c");
    // Switched off before its probe is added, so that the probe's Awake has to wait.
    off->SetActive(false);
    AddProbe(off, "o");
    Frames(1);
    trace.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Deactivating the parent leaves the child's own flag alone, which is what lets reactivation
    // restore each object to its former state.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(trace, (Trace{"p:OnDisable", "c:OnDisable"}));
    trace.clear();
    Frames(1);
    EXPECT_TRUE(trace.empty()) << "nothing of an inactive hierarchy updates";

    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    // Its own flag is off, so an active parent does not bring it back.
    EXPECT_FALSE(off->ActiveInHierarchy());
    EXPECT_EQ(trace, (Trace{"p:OnEnable", "c:OnEnable"}))
        << "no second Awake; the inactive child stays asleep";
    off->SetActive(true);
    EXPECT_EQ(Of("o"), (Trace{"Awake", "OnEnable"})) << "Awake waits until the object is first active";
}

TEST_F(ObjectTest, SetActiveToTheSameValueCallsNoHooks) {
    Obj o = Make("o");
    AddProbe(o, "p");
    trace.clear();
    o->SetActive(true);
    EXPECT_TRUE(trace.empty());
    o->SetActive(false);
    o->SetActive(false);
    EXPECT_EQ(trace, (Trace{"p:OnDisable"}));
}

// A parent 90 degrees turned and twice scaled at (2, 3).
void TurnAndScale(GameObject& p) {
    p.localPosition = {2, 3, 1};
    p.localEulerAngles = {0, 0, 90};
    p.localScale = {2, 2, 1};
}

TEST_F(ObjectTest, SetParentKeepsTheLocalTransformOrTheWorldPositionOnRequest) {
    Obj parent = Make("parent");
    TurnAndScale(*parent);
    Obj moved = Make("moved"), kept = Make("kept");
    moved->localPosition = kept->localPosition = {1, 0, 0};

    moved->SetParent(parent);
    EXPECT_EQ(moved->localPosition, Vec3(1, 0, 0));
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved by (2, 3, 1).
    EXPECT_EQ(moved->WorldPosition(), Vec3(2, 5, 1));

    kept->SetParent(parent, true);
    EXPECT_EQ(kept->WorldPosition(), Vec3(1, 0, 0));
    // The same steps undone in reverse: (1, 0, 0) less (2, 3, 1) is (-1, -3, -1), turned back it
    // is (-3, 1, -1), and halved in x and y it is (-1.5, 0.5, -1).
    EXPECT_EQ(kept->localPosition, Vec3(-1.5f, 0.5f, -1));
    EXPECT_EQ(parent->Children(), (std::vector<Obj>{moved, kept}));

    // An empty handle as parent makes the object a root, where the local and world positions are
    // equal.
    kept->SetParent({}, true);
    EXPECT_EQ(kept->localPosition, Vec3(1, 0, 0));
    EXPECT_FALSE(kept->Parent());
    EXPECT_EQ(parent->ChildCount(), 1);
    // A single copy of the list, so that begin and end belong to the same vector.
    const std::vector<Obj> roots = world().Roots();
    EXPECT_NE(std::find(roots.begin(), roots.end(), kept), roots.end());
}

struct WorldCase {
    Vec3 parentPosition;
    float parentAngle;
    Vec3 parentScale;
    Vec3 local;
    Vec3 world;
};

class WorldPositionTest : public ObjectTest, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(WorldPositionTest, ComposesTheParentsScaleRotationAndPosition) {
    const WorldCase c = GetParam();
    Obj parent = Make("parent");
    parent->localPosition = c.parentPosition;
    parent->localEulerAngles = {0, 0, c.parentAngle};
    parent->localScale = c.parentScale;
    Obj child = Make("child", parent);
    child->localPosition = c.local;
    EXPECT_EQ(child->WorldPosition(), c.world);
    // And back: placing the child at a world position sets the local position that gives it.
    child->SetWorldPosition({7, -4, 2});
    // Works back through the parent's position, turn and scale. The rows have no zero scale, which
    // could not be undone.
    EXPECT_EQ(child->WorldPosition(), Vec3(7, -4, 2));
}

// The last row fixes the order. Scaling first takes (1, 1) to (2, 1) and the turn to (-1, 2);
// turning first would give (-2, 1).
INSTANTIATE_TEST_SUITE_P(Parents, WorldPositionTest,
                         ::testing::Values(WorldCase{{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
                                           WorldCase{{1, 2, 0}, 90, {1, 1, 1}, {1, 0, 0}, {1, 3, 0}},
                                           WorldCase{{0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {2, 3, 0}},
                                           WorldCase{{1, 1, 5}, 180, {2, 2, 1}, {1, 0, -1}, {-1, 1, 4}},
                                           WorldCase{{0, 0, 0}, 90, {2, 1, 1}, {1, 1, 0}, {-1, 2, 0}}));

TEST_F(ObjectTest, WorldPositionComposesEveryAncestor) {
    Obj grand = Make("grand");
    grand->localPosition = {10, 0, 0};
    grand->localEulerAngles = {0, 0, 90};
    Obj parent = Make("parent", grand);
    parent->localPosition = {1, 0, 0};
    parent->localScale = {3, 3, 1};
    Obj child = Make("child", parent);
    child->localPosition = {1, 0, 0};
    EXPECT_EQ(parent->WorldPosition(), Vec3(10, 1, 0));
    // The child is 3 along the scaled parent and the parent 1 along grand, 4 in all. Grand's turn
    // points that up the y axis from (10, 0).
    EXPECT_EQ(child->WorldPosition(), Vec3(10, 4, 0));
}

TEST_F(ObjectTest, ChildrenKeepSiblingOrderThatSetSiblingIndexChanges) {
    Obj parent = Make("parent");
    Obj a = Make("a", parent), b = Make("b", parent), c = Make("c", parent);
    EXPECT_EQ(parent->Children(), (std::vector<Obj>{a, b, c}));
    EXPECT_EQ(parent->Child(1), b);
    // An index outside the list, negative ones included, gives an empty handle and not an error.
    EXPECT_FALSE(parent->Child(3));
    EXPECT_FALSE(parent->Child(-1));

    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->Children(), (std::vector<Obj>{c, a, b}));
    EXPECT_EQ(b->SiblingIndex(), 2);
    a->SetAsLastSibling();
    EXPECT_EQ(parent->Children(), (std::vector<Obj>{c, b, a}));
    // An index past the end is limited to the last place.
    b->SetSiblingIndex(99);
    EXPECT_EQ(parent->Children(), (std::vector<Obj>{c, a, b}));
    EXPECT_EQ(parent->FindChild("a"), a);

    Obj leaf = Make("leaf", b);
    // A slash steps down one level, so the leaf is found under b and not under a.
    EXPECT_EQ(parent->FindChild("b/leaf"), leaf);
    EXPECT_FALSE(parent->FindChild("a/leaf"));
}

TEST_F(ObjectTest, DontDestroyOnLoadKeepsAWholeTreeThroughClearScene) {
    Obj kept = Make("kept");
    Obj keptChild = Make("keptChild", kept);
    Obj gone = Make("gone");
    Obj lifted = Make("lifted", gone);
    AddProbe(gone, "gone");
    AddProbe(keptChild, "keptChild");
    world().DontDestroyOnLoad(kept);
    world().DontDestroyOnLoad(lifted);  // a child becomes a root of its own to be kept
    Frames(1);
    world().ClearScene();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_TRUE(lifted);
    // The object had to leave its parent, since gone and the rest of its tree are destroyed by
    // ClearScene.
    EXPECT_FALSE(lifted->Parent());
    EXPECT_FALSE(gone);
    EXPECT_EQ(Of("gone").back(), "OnDestroy");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "keptChild:OnDestroy"), 0);
    EXPECT_TRUE(world().IsPersistent(kept));
    // Cleared so that the count below covers the frame after ClearScene alone.
    trace.clear();
    Frames(1);
    const Trace keptTrace = Of("keptChild");
    EXPECT_EQ(std::count(keptTrace.begin(), keptTrace.end(), "Update"), 1) << "kept objects go on running";
}

}  // namespace
}  // namespace fourteen
