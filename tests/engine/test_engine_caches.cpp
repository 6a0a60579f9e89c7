// What the engine keeps between calls so that frames stay cheap must never go stale: whether an
// object is active, the answers of GetComponent, an animator's state, which hooks a behaviour has.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/json_record.h"
#include "engine/render2d.h"
#include "engine/ui.h"
#include "engine_fixture.h"

namespace fourteen::testing_engine {
namespace {

class EngineCaches : public EngineTest {};

// Records whether its object counts as active when its enable hooks run.
class ActiveWitness : public Component {
  public:
    // Notes the answer inside the hook, because after the hook returns the flag may already
    // differ.
    std::vector<bool> seen;
    void OnEnable() override { seen.push_back(gameObject().ActiveInHierarchy()); }
    void OnDisable() override { seen.push_back(gameObject().ActiveInHierarchy()); }
};

// Most checks ask the grandchild while the change is made to its parent or further up, so an
// answer kept on the object must be renewed down the whole branch.
TEST_F(EngineCaches, ActiveFollowsReparentingAndActivationOfAncestors) {
    Obj on = Make("on"), off = Make("off");
    off->SetActive(false);
    Obj child = Make("child", off);
    Obj grandchild = Make("grandchild", child);
    EXPECT_FALSE(grandchild->ActiveInHierarchy()) << "made under an inactive parent";
    child->SetParent(on);
    EXPECT_TRUE(grandchild->ActiveInHierarchy()) << "moved under an active parent";
    on->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    child->SetParent({});
    EXPECT_TRUE(grandchild->ActiveInHierarchy()) << "a root of its own again";
    grandchild->SetActive(false);
    child->SetParent(on);
    on->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_FALSE(grandchild->ActiveInHierarchy()) << "its own flag still holds it back";
}

// The three entries are OnEnable when the component is added, OnDisable when the parent goes off
// and OnEnable when it comes back. The middle one is true because the hook runs before the object
// counts as inactive.
TEST_F(EngineCaches, EnableHooksSeeTheObjectActiveAndDisableHooksStillActive) {
    Obj parent = Make("parent");
    Obj o = Make("o", parent);
    auto* w = o->AddComponent<ActiveWitness>();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(w->seen, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(o->ActiveInHierarchy());
}

TEST_F(EngineCaches, GetComponentSeesComponentsAddedLater) {
    Obj o = Make("o", {}, true);
    // These early misses are the point of the test: a kept "not there" has to be dropped when a
    // component is added.
    EXPECT_EQ(o->GetComponent<Graphic>(), nullptr);
    EXPECT_EQ(o->GetComponent<Image>(), nullptr);
    auto* text = o->AddComponent<Text>();
    EXPECT_EQ(o->GetComponent<Graphic>(), text) << "the first graphic, found through its base";
    EXPECT_EQ(o->GetComponent<Image>(), nullptr);
    auto* image = o->AddComponent<Image>();
    EXPECT_EQ(o->GetComponent<Image>(), image);
    EXPECT_EQ(o->GetComponent<Graphic>(), text) << "still the first one";
}

TEST_F(EngineCaches, AnimatorShowsTheStateOfItsCurrentController) {
    AnimController a, b;
    Sprite one, two, three;
    one.name = "one", two.name = "two", three.name = "three";
    // Both controllers have an "Idle" with different sprites, so a state remembered by its name
    // alone, or from the old controller, would show the wrong one.
    a.states["Idle"].frames = {&one};
    a.states["Run"].frames = {&two};
    b.states["Idle"].frames = {&three};
    Obj o = Make("o");
    auto* r = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<Animator>();
    anim->SetController(&a);
    anim->Play("Idle");
    EXPECT_EQ(r->sprite, &one);
    anim->Play("Run");
    EXPECT_EQ(r->sprite, &two);
    anim->Play("Idle");
    // The current state is "Idle" before and after, so the controller is the one thing that
    // changed, and the next frame has to notice it.
    anim->controller = &b;  // set directly, as a scene field would
    Frames(1);
    EXPECT_EQ(anim->CurrentSprite(), &three);
    // No frame runs before the check: this call must put the sprite on the renderer itself.
    anim->SetController(&a);
    EXPECT_EQ(r->sprite, &one);
}

// Counts its own updates; the base declares no per-frame hook of its own.
class Counter : public Component {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};
// Has no Update of its own, so looking just at what a class itself declares would leave it without
// updates.
class QuietChild : public Counter {};  // inherits the hook

TEST_F(EngineCaches, InheritedHooksAreCalled) {
    Obj o = Make("o");
    auto* direct = o->AddComponent<Counter>();
    auto* inherited = o->AddComponent<QuietChild>();
    Frames(3);
    EXPECT_EQ(direct->updates, 3);
    EXPECT_EQ(inherited->updates, 3);
    // The answer is given per type, without an object: false for the base's own empty hook, true
    // once a class on the way down overrides it.
    EXPECT_FALSE(Component::HooksOf<Component>().update);
    EXPECT_TRUE(Component::HooksOf<QuietChild>().update);
    EXPECT_FALSE(Component::HooksOf<QuietChild>().lateUpdate);
}

// Destroys another object at once from its Start.
class Destroyer : public Component {
  public:
    Obj victim;
    // Takes effect during the call and not at the end of the frame, so the victim vanishes while
    // the engine is still going through the components to start.
    void Start() override { World::Current().DestroyImmediate(victim); }
};

TEST_F(EngineCaches, AComponentStartedAndDestroyedInOnePassIsForgotten) {
    // The order of creation matters: "first" starts, "second" destroys it, and "later" must still
    // get its turn in the same pass.
    Obj first = Make("first"), second = Make("second"), later = Make("later");
    AddProbe(first, "f");
    second->AddComponent<Destroyer>()->victim = first;  // first has started when this runs
    AddProbe(later, "l");
    Frames(2);
    // The handle itself turns false once its object is gone.
    EXPECT_FALSE(first);
    // There is a Start but no Update: the component was gone before the updates of that first
    // frame, and nothing may call it through a kept list.
    EXPECT_EQ(Of("f"), (Trace{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
    // The first frame has no FixedUpdate; the second runs one ahead of its Update.
    EXPECT_EQ(Of("l"), (Trace{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate", "Update",
                              "LateUpdate"}));
}

TEST_F(EngineCaches, AComponentOfAnInactiveObjectStartsWhenItFirstRuns) {
    Obj o = Make("o");
    o->SetActive(false);
    AddProbe(o, "p");
    Frames(2);
    // Not even Awake runs while the object is inactive, so the component's whole start waits for
    // the activation.
    EXPECT_TRUE(Of("p").empty());
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(Of("p"), (Trace{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

// ToJson writes the text itself rather than through the library's tree; it must be the very text
// the library prints, for every kind of field.
enum class Kind : std::uint8_t { A = 0, B = 200 };
struct Inner {
    int n = -7;
    // Covers the named escapes for tab, quote and backslash, and a control character that JSON
    // does not allow to stand raw in a string.
    std::string s = "tab\there \"quoted\" back\\slash \x01";
};
FOURTEEN_RECORD(Inner, n, s)
struct Outer {
    bool yes = true, no = false;
    // 200 in a one-byte enum must come out as the number 200, not as a character and not as a
    // negative value.
    Kind kind = Kind::B;
    // The largest 64-bit value; passing through a signed type would turn it into -1.
    std::uint64_t big = 18446744073709551615ull;
    long negative = -9000000000;
    // As a double this is 0.100000001490116..., so a float printed by way of double would differ
    // if just one of the two writers did it.
    float tenth = 0.1f;
    double third = 1.0 / 3;
    float huge = 3.4e38f;
    std::string plain = "plain text";
    std::string cyrillic = "Привет";
    // The bytes FF and FE do not occur in UTF-8, so both writers must treat broken text in the
    // same way.
    std::string broken = std::string("ok \xff\xfe end");
    std::string empty;
    std::vector<int> none;
    std::vector<Inner> inners{Inner{}, Inner{3, ""}};
    // The empty second row checks that brackets and commas come out right inside a nested list.
    std::vector<std::vector<float>> grid{{0.5f, -2.25f}, {}};
    Inner one;
};
FOURTEEN_RECORD(Outer, yes, no, kind, big, negative, tenth, third, huge, plain, cyrillic, broken, empty, none,
                inners, grid, one)

TEST(RecordText, IsTheTextTheJsonLibraryPrints) {
    const Outer o;
    const std::string library = record_detail::Dump(record_detail::ToValue(o));
    EXPECT_EQ(ToJson(o), library);
    EXPECT_EQ(ToJson(o.inners), record_detail::Dump(record_detail::ToValue(o.inners)));
    // The whole record is not compared after reading, as the broken bytes in one field need not
    // come back as they were. The string with the escapes stands in for the rest.
    ASSERT_TRUE(FromJson<Outer>(ToJson(o)).ok());
    EXPECT_EQ(FromJson<Outer>(ToJson(o)).value().inners[0].s, o.inners[0].s);
}

}  // namespace
}  // namespace fourteen::testing_engine
