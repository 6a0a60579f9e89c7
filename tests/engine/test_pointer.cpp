// Pointer rules: press, enter, leave, release elsewhere, tap, bubbling to the parent, UI over the
// world, the topmost collider, and buttons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/render2d.h"
#include "engine/ui.h"
#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::Trace;
using Kind = RawPointer::Kind;

// Writes "<handler>:<name>" for every pointer handler; consumes the events unless told not to.
class Recorder : public Component {
  public:
    // Set by Listen right after the component is added. Note writes through it without a null
    // check, so a Recorder added any other way must get a trace before the first pointer event.
    Trace* trace = nullptr;
    std::string name;
    bool consume = true;
    bool OnPointerDown(const PointerEvent&) override { return Note("down"); }
    bool OnPointerUp(const PointerEvent&) override { return Note("up"); }
    bool OnPointerEnter(const PointerEvent&) override { return Note("enter"); }
    bool OnPointerExit(const PointerEvent&) override { return Note("exit"); }
    bool OnPointerClick(const PointerEvent&) override { return Note("click"); }

  private:
    // Records before answering, so an event that is not consumed still shows in the trace. The
    // return value is the handler's answer to the engine: true keeps the event here, false lets it
    // go on to the parent.
    bool Note(const char* what) {
        trace->push_back(std::string(what) + ":" + name);
        return consume;
    }
};

// Gives each test a camera at the origin's centre and helpers to build world pieces and canvases.
// The recorders share the fixture's one trace, so an expected trace checks the order of calls
// across objects as well as the calls themselves.
class PointerTest : public EngineTest {
  protected:
    PointerTest() {
        Obj cam = Make("Main Camera");
        cam->localPosition = {0, 0, -10};
        cam->AddComponent<Camera>()->orthographicSize = 5;
    }

    // The name is copied at this moment, so rename an object before listening to it, not after.
    Recorder* Listen(Obj o, bool consume = true) {
        auto* r = o->AddComponent<Recorder>();
        r->trace = &trace;
        r->name = o->name;
        r->consume = consume;
        return r;
    }
    // A world object with a sprite renderer and a one-unit box collider.
    Obj Piece(const std::string& name, Vec2 at, Obj parent = {}, const std::string& layer = "Default",
              int order = 0) {
        // The position is relative to the parent. With the one-unit box, a piece at x = 2 covers
        // 1.5 to 2.5, which leaves a gap to a piece at 0 that ends at 0.5.
        Obj o = Make(name, parent);
        o->localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        o->AddComponent<BoxCollider>();
        return o;
    }
    // With overlay false the canvas lies behind the world, so colliders are hit before its
    // elements.
    Obj MakeCanvas(bool overlay = true) {
        Obj c = Make("Canvas", {}, true);
        c->AddComponent<Canvas>()->overlay = overlay;
        return c;
    }
    // A UI element anchored to a box of the parent (fractions), with an image.
    Obj Panel(const std::string& name, Obj parent, Vec2 anchorMin, Vec2 anchorMax) {
        Obj o = Make(name, parent, true);
        RectTransform& r = o->Rect();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        // Zero offsets put the edges exactly on the anchors: anchors 0.3 and 0.7 cover the middle
        // 40% of the parent.
        r.offsetMin = r.offsetMax = {0, 0};
        o->AddComponent<Image>();
        return o;
    }
    Vec2 At(Vec2 world) const { return engine.WorldToScreen(world); }
    // Layout runs first so that the centre reflects the current anchors. An object without a
    // screen centre yields a point outside the screen, which makes the test fail on a missed hit
    // instead of a crash.
    Vec2 On(Obj o) {
        engine.Layout();
        return engine.ScreenCenter(o).value_or(Vec2{-1, -1});
    }
    // There is no Move before the press, so tests that use this also rely on Press updating the
    // hover by itself.
    void Tap(Vec2 screen) {
        engine.PointerEvent(Kind::Press, screen);
        engine.PointerEvent(Kind::Release, screen);
    }
    Vec2 nowhere{5, 5};  // a screen corner with nothing under it
};

TEST_F(PointerTest, PressBeginsOnTheObjectUnderThePointer) {
    Obj a = Piece("A", {0, 0});
    Listen(a);
    Listen(Piece("B", {2, 0}));
    // The point is off centre but still inside A's half-unit extent. Nothing hovered A before, so
    // the press has to report the entry ahead of the down.
    engine.PointerEvent(Kind::Press, At({0.3f, -0.3f}));
    EXPECT_EQ(trace, (Trace{"enter:A", "down:A"}));
    EXPECT_EQ(engine.PressedObject(), a);
    EXPECT_EQ(engine.Hovered(), a);
}

TEST_F(PointerTest, MovingOverObjectsEntersAndLeavesThem) {
    Listen(Piece("A", {0, 0}));
    Listen(Piece("B", {2, 0}));
    engine.PointerEvent(Kind::Move, At({0, 0}));
    engine.PointerEvent(Kind::Move, At({0.2f, 0.2f}));
    EXPECT_EQ(trace, (Trace{"enter:A"})) << "moving inside an object is no new entry";
    engine.PointerEvent(Kind::Move, At({2, 0}));
    // This point is above both boxes, so B is left and nothing takes its place as the hovered
    // object.
    engine.PointerEvent(Kind::Move, At({1, 3}));
    EXPECT_EQ(trace, (Trace{"enter:A", "exit:A", "enter:B", "exit:B"}));
    EXPECT_FALSE(engine.Hovered());
}

TEST_F(PointerTest, ATapIsAPressAndAReleaseOnTheSameObject) {
    Listen(Piece("A", {0, 0}));
    Tap(At({0, 0}));
    EXPECT_EQ(trace, (Trace{"enter:A", "down:A", "up:A", "click:A"}));
    EXPECT_FALSE(engine.PressedObject());
}

TEST_F(PointerTest, AReleaseElsewhereEndsThePressOnItsObjectWithoutATap) {
    Listen(Piece("A", {0, 0}));
    Listen(Piece("B", {2, 0}));
    engine.PointerEvent(Kind::Press, At({0, 0}));
    engine.PointerEvent(Kind::Move, At({2, 0}));
    engine.PointerEvent(Kind::Release, At({2, 0}));
    // Hover and press are tracked apart: the move hands the hover to B, while the release still
    // goes to A, which took the press. B gets neither an up nor a click.
    EXPECT_EQ(trace, (Trace{"enter:A", "down:A", "exit:A", "enter:B", "up:A"}));
    trace.clear();
    engine.PointerEvent(Kind::Press, At({0, 0}));
    engine.PointerEvent(Kind::Release, nowhere);
    // The pointer was last over B, so the new press first moves the hover back to A. On release
    // the hover leaves A before A hears the up.
    EXPECT_EQ(trace, (Trace{"exit:B", "enter:A", "down:A", "exit:A", "up:A"}));
    trace.clear();
    engine.PointerEvent(Kind::Press, nowhere);
    engine.PointerEvent(Kind::Release, At({0, 0}));
    EXPECT_EQ(trace, (Trace{"enter:A"})) << "a press that began on nothing taps nothing";
}

TEST_F(PointerTest, AnUnconsumedEventBubblesToTheParentWhichThenOwnsThePress) {
    // The cell has no collider of its own, so events can reach it only through its child.
    Obj cell = Make("Cell");
    Listen(cell);
    Obj piece = Piece("Piece", {0, 0}, cell);
    Listen(piece, false);
    Tap(At({0, 0}));
    // Both objects are entered, but the press belongs to the one that consumed the down. Up and
    // click therefore go straight to Cell and skip Piece.
    EXPECT_EQ(trace,
              (Trace{"enter:Piece", "enter:Cell", "down:Piece", "down:Cell", "up:Cell", "click:Cell"}));
}

TEST_F(PointerTest, ThePressIsCutWhenItsObjectIsDestroyed) {
    Obj a = Piece("A", {0, 0});
    Listen(a);
    engine.PointerEvent(Kind::Press, At({0, 0}));
    world().DestroyImmediate(a);
    // B takes the very spot of the destroyed A, so the release does hit something. Ownership of a
    // press follows the object and not the position, hence B is entered but gets no up or click.
    Obj b = Piece("B", {0, 0});
    Listen(b);
    engine.PointerEvent(Kind::Release, At({0, 0}));
    EXPECT_EQ(trace, (Trace{"enter:A", "down:A", "enter:B"})) << "B never saw the press begin";
}

// The first two block the world behind them; the other four let the pointer through to the piece.
enum class Overlay { HandlerOnTarget, PlainTarget, NotATarget, DisabledImage, TextOnly, BackgroundCanvas };

struct OverlayCase {
    Overlay ui;
    bool worldHit;
};

class UiOverWorldTest : public PointerTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(UiOverWorldTest, ARaycastTargetOfAnOverlayCanvasBlocksTheWorldBehindIt) {
    const OverlayCase c = GetParam();
    Obj canvas = MakeCanvas(c.ui != Overlay::BackgroundCanvas);
    Obj panel = Panel("Panel", canvas, {0.3f, 0.3f}, {0.7f, 0.7f});
    auto* image = panel->GetComponent<Image>();
    // Without this listener the panel still catches the press, and nobody records it. PlainTarget
    // checks exactly that: the hit is the panel, yet neither object logs a down.
    if (c.ui == Overlay::HandlerOnTarget) Listen(panel);
    if (c.ui == Overlay::NotATarget) image->raycastTarget = false;
    if (c.ui == Overlay::DisabledImage) image->enabled = false;
    // The image is switched off so that the text is the only graphic left to catch the pointer,
    // and it must not.
    if (c.ui == Overlay::TextOnly) {
        image->enabled = false;
        panel->AddComponent<Text>()->text = "label";
    }
    Obj piece = Piece("Piece", {0, 0});
    Listen(piece);
    engine.PointerEvent(Kind::Press, At({0, 0}));
    EXPECT_EQ(engine.HitTest(At({0, 0})), c.worldHit ? piece : panel);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "down:Piece"), c.worldHit ? 1 : 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "down:Panel"), c.ui == Overlay::HandlerOnTarget ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, UiOverWorldTest,
    ::testing::Values(OverlayCase{Overlay::HandlerOnTarget, false}, OverlayCase{Overlay::PlainTarget, false},
                      OverlayCase{Overlay::NotATarget, true}, OverlayCase{Overlay::DisabledImage, true},
                      OverlayCase{Overlay::TextOnly, true}, OverlayCase{Overlay::BackgroundCanvas, true}));

TEST_F(PointerTest, ABackgroundCanvasIsHitWhereNoColliderIs) {
    Obj canvas = MakeCanvas(false);
    Obj back = Panel("Back", canvas, {0, 0}, {1, 1});
    Piece("Piece", {0, 0});
    engine.Layout();
    // The point is outside the piece, which ends at 0.5, but inside the full-screen panel.
    EXPECT_EQ(engine.HitTest(At({2, 3})), back);
}

TEST_F(PointerTest, OnACanvasChildrenAreHitOverParentsAndLaterSiblingsOverEarlier) {
    Obj canvas = MakeCanvas();
    Obj parent = Panel("Parent", canvas, {0, 0}, {1, 1});
    // Early spans 0.2 to 0.6 and Late 0.4 to 0.8 on both axes, so the two overlap between 0.4 and
    // 0.6, where the first check points.
    Obj early = Panel("Early", parent, {0.2f, 0.2f}, {0.6f, 0.6f});
    Obj late = Panel("Late", parent, {0.4f, 0.4f}, {0.8f, 0.8f});
    engine.Layout();
    const float w = 1080, h = 1920;
    EXPECT_EQ(engine.HitTest({0.5f * w, 0.5f * h}), late);
    // Anchors count from the bottom, so screen height 0.7 is anchor height 0.3. The point (0.3,
    // 0.3) is inside Early and short of Late, which starts at 0.4.
    EXPECT_EQ(engine.HitTest({0.3f * w, 0.7f * h}), early);  // screen y runs down
    EXPECT_EQ(engine.HitTest({0.1f * w, 0.1f * h}), parent);
    late->SetActive(false);
    EXPECT_EQ(engine.HitTest({0.5f * w, 0.5f * h}), early);
}

TEST_F(PointerTest, TheOverlayCanvasWithTheHigherSortingOrderIsHitFirst) {
    // Made first on purpose: among siblings the later one is hit first, so creation order would
    // not favour this canvas and its sorting order must.
    Obj front = MakeCanvas();
    front->GetComponent<Canvas>()->sortingOrder = 2;
    Obj frontPanel = Panel("Front", front, {0, 0}, {1, 1});
    Obj back = MakeCanvas();
    Panel("Back", back, {0, 0}, {1, 1});
    engine.Layout();
    EXPECT_EQ(engine.HitTest({540, 960}), frontPanel);
}

enum class Collapsed { Collider, Element, ParentOfElement };

void PrintTo(Collapsed c, std::ostream* out) {
    *out << (c == Collapsed::Collider ? "Collider" : c == Collapsed::Element ? "Element" : "ParentOfElement");
}

class CollapsedTest : public PointerTest, public ::testing::WithParamInterface<Collapsed> {};

TEST_P(CollapsedTest, AnObjectScaledToNothingCatchesNoPointer) {
    Obj canvas = MakeCanvas();
    Obj holder = Panel("Holder", canvas, {0.4f, 0.4f}, {0.6f, 0.6f});
    // The holder must not catch the pointer itself, or the check far below for an empty hit could
    // be answered by it instead of by the element.
    holder->GetComponent<Image>()->raycastTarget = false;
    Obj element = Panel("Element", holder, {0, 0}, {1, 1});
    Obj piece = Piece("Piece", {0, 0});
    Obj target = element;
    switch (GetParam()) {
        case Collapsed::Collider:
            // The element covers the piece on screen. Left active, it would be hit first and the
            // test would pass whether or not a collapsed collider is skipped.
            element->SetActive(false);
            piece->localScale = {0, 0, 1};
            target = piece;
            break;
        case Collapsed::Element:
            element->localScale = {0, 0, 1};
            break;
        case Collapsed::ParentOfElement:
            holder->localScale = {0, 0, 1};
            break;
    }
    engine.Layout();
    // Only the target is ruled out, because collapsing the element uncovers the piece behind it,
    // which may then rightly be hit.
    EXPECT_NE(engine.HitTest(At({0, 0})), target) << "where it was";
    // A zero scale has no inverse, so mapping the pointer back into a collapsed object could match
    // points anywhere. This far point guards against that.
    EXPECT_FALSE(engine.HitTest(At({2, 3}))) << "far from it";
}

INSTANTIATE_TEST_SUITE_P(Objects, CollapsedTest,
                         ::testing::Values(Collapsed::Collider, Collapsed::Element,
                                           Collapsed::ParentOfElement));

// "Lower" describes the piece made first and "upper" the one made second, whichever of them ends
// on top.
struct StackCase {
    const char* lowerLayer;
    int lowerOrder;
    const char* upperLayer;
    int upperOrder;
    const char* winner;
};

class TopColliderTest : public PointerTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(TopColliderTest, TheColliderDrawnOnTopWins) {
    const StackCase c = GetParam();
    Obj first = Piece("first", {0, 0}, {}, c.lowerLayer, c.lowerOrder);
    // The first box spans -0.5 to 0.5 and this one 0 to 1, so x = 0.25 is in both and x = -0.4 in
    // the first alone.
    Obj second = Piece("second", {0.5f, 0}, {}, c.upperLayer, c.upperOrder);
    Listen(first);
    Listen(second);
    engine.PointerEvent(Kind::Press, At({0.25f, 0}));
    EXPECT_EQ(trace.back(), std::string("down:") + c.winner);
    EXPECT_EQ(engine.HitTest(At({-0.4f, 0})), first) << "only the first one is under this point";
}

// The layer decides before the order: layer "1" wins with order -3 against "Default" with 5.
// Orders are compared within one layer, and equal ones fall back to the hierarchy.
INSTANTIATE_TEST_SUITE_P(
    Orders, TopColliderTest,
    ::testing::Values(StackCase{"Default", 0, "Default", 0, "second"},  // later in the hierarchy
                      StackCase{"Default", 1, "Default", 0, "first"},
                      StackCase{"1", 0, "Default", 5, "first"}, StackCase{"Default", 5, "1", -3, "second"},
                      StackCase{"Default", -1, "Unknown", 0, "second"}));

class ButtonTest : public PointerTest {
  protected:
    ButtonTest() {
        Obj canvas = MakeCanvas();
        target = Panel("Play", canvas, {0.2f, 0.2f}, {0.8f, 0.4f});
        image = target->GetComponent<Image>();
        image->color = {1, 0.5f, 0.2f, 1};
        button = target->AddComponent<Button>();
        // Captures the fixture, which outlives the tap. Each click adds one to the count that the
        // tests read.
        button->AddListener([this] { ++clicks; });
    }
    Obj target;
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ATapRunsEveryListenerOnce) {
    button->AddListener([this] { clicks += 10; });
    Tap(On(target));
    // One from the fixture's listener and ten from this one. A listener that ran twice or was left
    // out would give another sum.
    EXPECT_EQ(clicks, 11);
}

TEST_F(ButtonTest, NoClickWhenReleasedElsewhereOrNotInteractable) {
    engine.PointerEvent(Kind::Press, On(target));
    engine.PointerEvent(Kind::Release, nowhere);
    EXPECT_EQ(clicks, 0);
    button->interactable = false;
    Tap(On(target));
    // Click called from code obeys interactable just as a tap does; once it is true again the same
    // call counts.
    button->Click();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintsItsGraphicWhilePressedAndWhenDisabledOverTheGraphicsOwnColour) {
    // The colour is not white, so multiplying by a tint and replacing the colour with it give
    // different results.
    const Color base = image->color;
    Frames(1);
    EXPECT_EQ(image->color, base);
    engine.PointerEvent(Kind::Press, On(target));
    EXPECT_TRUE(button->Pressed());
    // The tint is checked after a frame has run, not straight after the pointer event.
    Frames(1);
    EXPECT_EQ(image->color, base * button->pressedColor);
    engine.PointerEvent(Kind::Release, On(target));
    Frames(1);
    EXPECT_FALSE(button->Pressed());
    // Exactly the original colour must return. Tinting the already tinted colour instead of the
    // stored one would darken the graphic a little with each press.
    EXPECT_EQ(image->color, base);
    button->interactable = false;
    Frames(1);
    EXPECT_EQ(image->color, base * button->disabledColor);
}

}  // namespace
}  // namespace fourteen
