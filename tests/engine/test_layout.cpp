// UI layout: the canvas scale rule, anchored rectangles, pivots, scaled and turned elements,
// nesting and grid layouts, in portrait, half-size and landscape windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine_fixture.h"

namespace fourteen {

// GoogleTest finds PrintTo by argument-dependent lookup, so the two overloads stand outside the
// unnamed namespace below. SameRect relies on this one for readable failure text.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << "}";
}
void PrintTo(const Vec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }

namespace {

using testing_engine::EngineTest;

// Allowed error in canvas units or window pixels, for values that went through float scaling.
constexpr float kNear = 0.01f;

::testing::AssertionResult SameRect(const Rect& actual, const Rect& expected) {
    // The comparisons are strict, so an edge that came out as NaN fails the check and can't slip
    // through as equal.
    if (std::fabs(actual.x0 - expected.x0) < kNear && std::fabs(actual.y0 - expected.y0) < kNear &&
        std::fabs(actual.x1 - expected.x1) < kNear && std::fabs(actual.y1 - expected.y1) < kNear)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << ::testing::PrintToString(actual) << ", want " << ::testing::PrintToString(expected);
}

struct Window {
    int w, h;
};

// Builds small UI trees by hand. A test creates the canvas first, hangs elements under it, runs a
// layout, and only then reads canvas->scale, canvas->size or Placed.
class LayoutTest : public EngineTest {
  protected:
    Obj MakeCanvas() {
        canvasObj = Make("Canvas", {}, true);
        canvas = canvasObj->AddComponent<Canvas>();
        return canvasObj;
    }
    // Each edge ends up at the parent's size times the anchor, plus the offset, with y pointing
    // up. With anchors 0 to 1 and x offsets 10 and -30, a parent 1080 wide gives an element from
    // 10 to 1050.
    Obj Element(const std::string& name, Obj parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                Vec2 offsetMax) {
        Obj o = Make(name, parent, true);
        RectTransform& r = o->Rect();
        r.anchorMin = anchorMin;
        r.anchorMax = anchorMax;
        r.offsetMin = offsetMin;
        r.offsetMax = offsetMax;
        return o;
    }
    // Reads what the last layout stored, in canvas units; a change to the element shows here only
    // after another layout or frame.
    Rect Placed(Obj o) const { return o->rect->canvasRect; }
    Obj canvasObj;
    Canvas* canvas = nullptr;
};

struct ScaleCase {
    Window window;
    float scale;
    Vec2 size;  // canvas units
};

class CanvasScaleTest : public LayoutTest, public ::testing::WithParamInterface<ScaleCase> {};
// A suite of its own because a parameter table runs against every TEST_P of its suite: a 1000 x
// 600 window expects another scale here than the plain rule would give.
class WidestShapeTest : public LayoutTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, TheReferenceAlwaysFitsAndTheCanvasGrowsOnTheLongerSide) {
    const ScaleCase c = GetParam();
    backend.Resize(c.window.w, c.window.h);
    MakeCanvas();
    // The window size and the canvas must both be in place by now, as this pass computes scale and
    // size from them.
    engine.Layout();
    EXPECT_NEAR(canvas->scale, c.scale, 1e-4);
    EXPECT_NEAR(canvas->size.x, c.size.x, kNear);
    EXPECT_NEAR(canvas->size.y, c.size.y, kNear);
    // The rule itself: the reference rectangle fits, touching two sides, and the canvas fills the window.
    EXPECT_GE(canvas->size.x + kNear, 1080);
    EXPECT_GE(canvas->size.y + kNear, 1920);
    // The smaller surplus over the reference must be zero, so one direction fits exactly and only
    // the other may grow.
    EXPECT_NEAR(std::min(canvas->size.x - 1080, canvas->size.y - 1920), 0, kNear);
    EXPECT_NEAR(canvas->size.x * canvas->scale, c.window.w, kNear);
    EXPECT_TRUE(SameRect(Placed(canvasObj), {0, 0, c.size.x, c.size.y}));
}

// The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 that is min(1.78,
// 0.5625) = 0.5625, so the canvas is 1920 / 0.5625 = 3413.3 wide and 1920 high.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{1080, 1920}, 1, {1080, 1920}},
                                           ScaleCase{{540, 960}, 0.5f, {1080, 1920}},
                                           ScaleCase{{1920, 1080}, 0.5625f, {1920 / 0.5625f, 1920}},
                                           ScaleCase{{1080, 2400}, 1, {1080, 2400}},
                                           ScaleCase{{720, 1920}, 2.f / 3, {1080, 2880}}));

// A canvas with a widest shape of 3 : 4 is shorter than the reference on a wide window, down to
// that shape: the reference width then spans 3/4 of the window's height; tall windows are as before.
INSTANTIATE_TEST_SUITE_P(Windows, WidestShapeTest,
                         ::testing::Values(ScaleCase{{540, 960}, 0.5f, {1080, 1920}},
                                           ScaleCase{{720, 1920}, 2.f / 3, {1080, 2880}},
                                           ScaleCase{{810, 1080}, 0.75f, {1080, 1440}},
                                           ScaleCase{{720, 1080}, 720.f / 1080, {1080, 1620}},
                                           ScaleCase{{1000, 600}, 600 * 0.75f / 1080, {2400, 1440}},
                                           ScaleCase{{640, 480}, 480 * 0.75f / 1080, {1920, 1440}}));

TEST_P(WidestShapeTest, AWideWindowTakesAShorterCanvasDownToTheWidestShape) {
    const ScaleCase c = GetParam();
    backend.Resize(c.window.w, c.window.h);
    MakeCanvas();
    // The scale becomes the smaller of width / 1080 and 0.75 * height / 1080. For 1000 x 600 that
    // is min(0.926, 0.417), giving a canvas of 2400 x 1440; 1440 = 1080 / 0.75 is the lowest
    // height it can reach.
    canvas->widestShape = 0.75f;
    engine.Layout();
    EXPECT_NEAR(canvas->scale, c.scale, 1e-4);
    EXPECT_NEAR(canvas->size.x, c.size.x, 0.1f);
    EXPECT_NEAR(canvas->size.y, c.size.y, 0.1f);
    EXPECT_GE(canvas->size.x + kNear, 1080) << "the reference width always fits";
}

// An element with an aspect fitter keeps its shape inside its anchored rectangle, centred; with a
// widest shape it keeps any shape in that range and is cut only on the side that leaves it.
TEST_F(LayoutTest, AnAspectFitterKeepsItsShapeOrItsRangeOfShapes) {
    // Shapes are width / height. With widest 0 the aspect is exact: 400 x 200 at aspect 1 becomes
    // 200 x 200. Otherwise a box between the two shapes is left whole, a wider one loses width
    // (600 x 720 is 0.83, so 720 * 0.75 = 540 wide), and a narrower one loses height (300 x 1000
    // ends 300 / 0.5625 = 533.3 high).
    struct Case {
        Vec2 box;
        float aspect, widest;
        Vec2 fitted;
    } cases[] = {{{400, 200}, 1, 0, {200, 200}},
                 {{200, 400}, 1, 0, {200, 200}},
                 {{1000, 600}, 0.5625f, 0.75f, {450, 600}},
                 {{540, 960}, 0.5625f, 0.75f, {540, 960}},
                 {{600, 720}, 0.5625f, 0.75f, {540, 720}},
                 {{300, 1000}, 0.5625f, 0.75f, {300, 300 / 0.5625f}}};
    Obj root = MakeCanvas();
    for (const Case& c : cases) {
        // Both anchors sit at the canvas centre, so offsets of minus and plus half the box give
        // exactly the box's size there.
        Obj o = Element("Fitted", root, {0.5f, 0.5f}, {0.5f, 0.5f}, c.box * -0.5f, c.box * 0.5f);
        auto* fit = o->AddComponent<AspectFitter>();
        fit->aspect = c.aspect;
        fit->widest = c.widest;
        engine.Layout();
        const Vec2 mid{canvas->size.x / 2, canvas->size.y / 2};
        EXPECT_TRUE(SameRect(Placed(o), {mid.x - c.fitted.x / 2, mid.y - c.fitted.y / 2,
                                         mid.x + c.fitted.x / 2, mid.y + c.fitted.y / 2}))
            << c.box.x << " x " << c.box.y;
        // Switches the finished case off, so that a single fitter is active in each layout pass.
        o->SetActive(false);
    }
}

class AnchorTest : public LayoutTest, public ::testing::WithParamInterface<Window> {};

TEST_P(AnchorTest, StretchedAndPointAnchorsPlaceRectanglesAgainstTheirParent) {
    backend.Resize(GetParam().w, GetParam().h);
    Obj root = MakeCanvas();
    Obj stretch = Element("Stretch", root, {0, 0}, {1, 1}, {10, 20}, {-30, -40});
    Obj top = Element("Top", root, {0.5f, 1}, {0.5f, 1}, {-100, -300}, {100, -100});
    Obj band = Element("Band", root, {0, 0.25f}, {1, 0.25f}, {0, -50}, {0, 50});
    Obj box = Element("Box", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -100}, {200, 100});
    // Anchored to the upper right quarter of the box, not of the canvas. The box reaches 200 right
    // of and 100 above its centre, so insets of 5 leave 5 to 195 across and 5 to 95 up.
    Obj corner = Element("Corner", box, {0.5f, 0.5f}, {1, 1}, {5, 5}, {-5, -5});
    engine.Layout();
    const float W = canvas->size.x, H = canvas->size.y, s = canvas->scale;

    EXPECT_TRUE(SameRect(Placed(stretch), {10, 20, W - 30, H - 40}));
    EXPECT_TRUE(SameRect(Placed(top), {W / 2 - 100, H - 300, W / 2 + 100, H - 100}));
    EXPECT_TRUE(SameRect(Placed(band), {0, H / 4 - 50, W, H / 4 + 50}));
    EXPECT_TRUE(SameRect(Placed(box), {W / 2 - 200, H / 2 - 100, W / 2 + 200, H / 2 + 100}));
    EXPECT_TRUE(SameRect(Placed(corner), {W / 2 + 5, H / 2 + 5, W / 2 + 195, H / 2 + 95}));
    // On screen the origin is top left, in window pixels.
    Vec2 centre = engine.ScreenCenter(top).value();
    EXPECT_NEAR(centre.x, GetParam().w / 2.f, kNear);
    // The element spans 100 to 300 units below the canvas top, so its middle is 200 down; the
    // scale turns that into pixels, 100 of them in the 540 x 960 window.
    EXPECT_NEAR(centre.y, 200 * s, kNear);
}

INSTANTIATE_TEST_SUITE_P(Windows, AnchorTest,
                         ::testing::Values(Window{1080, 1920}, Window{540, 960}, Window{1920, 1080}));

TEST_F(LayoutTest, AResizedWindowIsLaidOutAgain) {
    Obj root = MakeCanvas();
    Obj right = Element("Right", root, {1, 0}, {1, 1}, {-100, 0}, {0, 0});
    engine.Layout();
    EXPECT_TRUE(SameRect(Placed(right), {980, 0, 1080, 1920}));
    backend.Resize(1920, 1080);
    // No direct Layout call here: an ordinary frame has to notice the new window size by itself.
    Frames(1);
    const float W = 1920 / 0.5625f;
    EXPECT_TRUE(SameRect(Placed(right), {W - 100, 0, W, 1920}));
    // The middle of the 100 unit wide strip is 50 units from the right edge, which is 28.125
    // pixels at this scale.
    EXPECT_NEAR(engine.ScreenCenter(right)->x, 1920 - 50 * 0.5625f, kNear);
}

struct PivotCase {
    Vec2 pivot;
    float scale;
    float angle;
    Rect placed;  // about the canvas centre, for a 200 x 100 element centred on it
};

class PivotTest : public LayoutTest, public ::testing::WithParamInterface<PivotCase> {};

TEST_P(PivotTest, ScaleAndRotationTurnAboutThePivot) {
    const PivotCase c = GetParam();
    Obj root = MakeCanvas();
    Obj e = Element("E", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -50}, {100, 50});
    // The pivot is a fraction of the element's own size, {0, 0} being its lower left corner.
    // Without scale or rotation it must not move anything, which the second case checks.
    e->Rect().pivot = c.pivot;
    e->localScale = {c.scale, c.scale, 1};
    e->localEulerAngles = {0, 0, c.angle};
    engine.Layout();
    // Half of the fixture's default 1080 x 1920 window, where one canvas unit is one pixel.
    const Vec2 mid{540, 960};
    EXPECT_TRUE(SameRect(
        Placed(e), {mid.x + c.placed.x0, mid.y + c.placed.y0, mid.x + c.placed.x1, mid.y + c.placed.y1}));
}

// Pivot {0, 0} is the point (-100, -50). Scale 2 keeps it and moves the far corner to (-100 + 400,
// -50 + 200) = (300, 150). A turn of 90 degrees is counterclockwise: the 200 wide side then points
// up and the 100 high side left, giving x from -200 to -100 and y from -50 to 150.
INSTANTIATE_TEST_SUITE_P(Pivots, PivotTest,
                         ::testing::Values(PivotCase{{0.5f, 0.5f}, 1, 0, {-100, -50, 100, 50}},
                                           PivotCase{{0, 0}, 1, 0, {-100, -50, 100, 50}},
                                           PivotCase{{0.5f, 0.5f}, 2, 0, {-200, -100, 200, 100}},
                                           PivotCase{{0, 0}, 2, 0, {-100, -50, 300, 150}},
                                           PivotCase{{1, 1}, 2, 0, {-300, -150, 100, 50}},
                                           PivotCase{{0.5f, 0.5f}, 1, 90, {-50, -100, 50, 100}},
                                           PivotCase{{0, 0}, 1, 90, {-200, -50, -100, 150}}));

TEST_F(LayoutTest, ChildrenOfAScaledElementScaleWithIt) {
    Obj root = MakeCanvas();
    Obj parent = Element("Parent", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50});
    parent->localScale = {2, 2, 1};
    Obj child = Element("Child", parent, {0, 0}, {1, 1}, {10, 10}, {-10, -10});
    engine.Layout();
    // The insets are scaled too: the child is 80 x 80 inside its 100 x 100 parent, and doubling
    // about the shared centre gives 80 to each side, where unscaled insets would give 90.
    EXPECT_TRUE(SameRect(Placed(child), {540 - 80, 960 - 80, 540 + 80, 960 + 80}));
}

struct SizeCase {
    Vec2 pivot;
    Vec2 offsetMin, offsetMax;  // after SetSizeDelta({200, 100}) and then SetAnchoredPosition({10, 20})
};

// Works on a bare RectTransform, so it needs neither engine nor canvas.
class SizeDeltaTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeDeltaTest, SizeAndAnchoredPositionAreAboutThePivot) {
    const SizeCase c = GetParam();
    RectTransform r;
    // Starts at zero size and zero position, so any shift of the pivot during SetSizeDelta shows
    // in AnchoredPosition.
    r.offsetMin = r.offsetMax = {0, 0};
    r.pivot = c.pivot;
    r.SetSizeDelta({200, 100});
    EXPECT_EQ(r.SizeDelta(), Vec2(200, 100));
    EXPECT_EQ(r.AnchoredPosition(), Vec2(0, 0)) << "resizing keeps the pivot in place";
    r.SetAnchoredPosition({10, 20});
    EXPECT_EQ(r.offsetMin, c.offsetMin);
    EXPECT_EQ(r.offsetMax, c.offsetMax);
}

// The lower offset is the position minus pivot times size, and the upper one is that plus the
// size. For the middle pivot: (10 - 100, 20 - 50) = (-90, -30), then (110, 70).
INSTANTIATE_TEST_SUITE_P(Pivots, SizeDeltaTest,
                         ::testing::Values(SizeCase{{0, 0}, {10, 20}, {210, 120}},
                                           SizeCase{{0.5f, 0.5f}, {-90, -30}, {110, 70}},
                                           SizeCase{{1, 1}, {-190, -80}, {10, 20}}));

struct GridCase {
    int columns;
    bool centered;
    int expectColumns;
    Vec2 start;  // the upper left cell's corner from the grid's upper left corner (x right, y down)
};

class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, PlacesActiveUiChildrenInRowsFromTheUpperLeft) {
    const GridCase c = GetParam();
    Obj root = MakeCanvas();
    // A 400 x 300 grid whose upper left corner is 100 units in and 300 down from the canvas top left.
    Obj gridObj = Element("Grid", root, {0, 1}, {0, 1}, {100, -600}, {500, -300});
    auto* grid = gridObj->AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 20};
    grid->padding = {5, 5};
    grid->columns = c.columns;
    grid->centered = c.centered;
    std::vector<Obj> cells;
    // The cells' own anchors and 1 x 1 size are deliberately unlike the expected result: the grid
    // must replace both.
    for (int i = 0; i < 6; ++i)
        cells.push_back(Element("Cell" + std::to_string(i), gridObj, {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    cells[2]->SetActive(false);   // skipped: the next cell takes its place
    Make("WorldChild", gridObj);  // not a UI element: skipped
    // Takes the inactive cell out of the expectations as well, leaving five cells numbered without
    // a gap.
    cells.erase(cells.begin() + 2);
    engine.Layout();
    const float left = 100, top = 1920 - 300;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int col = static_cast<int>(k) % c.expectColumns, row = static_cast<int>(k) / c.expectColumns;
        // Neighbours are a cell plus its spacing apart: 100 + 10 across and 100 + 20 down. Canvas
        // y points up, so the start and the rows are subtracted from the top edge.
        const float x0 = left + c.start.x + col * 110, y1 = top - c.start.y - row * 120;
        EXPECT_TRUE(SameRect(Placed(cells[k]), {x0, y1 - 100, x0 + 100, y1})) << "cell " << k;
    }
}

// With 0 columns three fit the 400 width, as four need 430. Centring uses the filled block: five
// cells in 3 columns cover 320 x 220, leaving 40 on each side; in 2 columns they are 340 high, so
// the start is (300 - 340) / 2 = -20. The huge count centres one row of five, 540 wide, starting
// at -70.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridTest,
    ::testing::Values(
        GridCase{3, false, 3, {5, 5}}, GridCase{0, false, 3, {5, 5}},  // as many as fit the width
        GridCase{2, false, 2, {5, 5}}, GridCase{3, true, 3, {40, 40}}, GridCase{2, true, 2, {95, -20}},
        // A column count from damaged data: one row, no overflow.
        GridCase{std::numeric_limits<int>::max(), false, std::numeric_limits<int>::max(), {5, 5}},
        GridCase{std::numeric_limits<int>::max(), true, std::numeric_limits<int>::max(), {-70, 100}}));

}  // namespace
}  // namespace fourteen
