// What a frame draws and in which order: sorting layers, orders, hierarchy and sorting groups in the
// world, background and overlay canvases around it, and the camera's view.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render2d.h"
#include "engine/ui.h"
#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;

class DrawListTest : public EngineTest {
  protected:
    DrawListTest() {
        cam = Make("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 4;  // 1920 px for 8 units: 240 px a unit
    }
    // A sprite of its own name, 100 px square (one world unit).
    const Sprite* Named(const std::string& name) {
        // A std::map does not move its entries when it grows, so the pointer handed out stays good
        // while more sprites are added. Asking for a name twice gives the same sprite.
        Sprite& s = sprites[name];
        s.name = name;
        return &s;
    }
    Obj Drawn(const std::string& name, Obj parent = {}, const char* layer = "Default", int order = 0) {
        Obj o = Make(name, parent);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Named(name);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return o;
    }
    // With overlay false the canvas is the background kind. The image gets the canvas name plus
    // "Image", which is the name the tests look for.
    Obj Canvas_(const std::string& name, bool overlay, int order) {
        Obj c = Make(name, {}, true);
        auto* canvas = c->AddComponent<Canvas>();
        canvas->overlay = overlay;
        canvas->sortingOrder = order;
        Obj img = Make(name + "Image", c, true);
        img->AddComponent<Image>()->sprite = Named(name + "Image");
        return c;
    }
    // Builds the list straight from the present state of the world, without running a frame, and
    // gives the names with the first drawn in front.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const DrawItem& d : engine.BuildDrawList().items)
            names.push_back(d.sprite ? d.sprite->name : "?");
        return names;
    }
    std::map<std::string, Sprite> sprites;
    Obj cam;
    Camera* camera = nullptr;
};

using Names = std::vector<std::string>;

// "top" is drawn last in spite of its order of -5, because layer "1" comes after "Default". An
// unknown layer counts as "Default": "unknownLayer" ties with "parent" and "child" at order 0 and
// so follows them by its place in the hierarchy.
TEST_F(DrawListTest, WorldSpritesSortByLayerThenOrderThenHierarchy) {
    Drawn("top", {}, "1", -5);
    Drawn("high", {}, "Default", 3);
    Obj parent = Drawn("parent");
    Drawn("child", parent);
    Drawn("low", {}, "Default", -1);
    Drawn("unknownLayer", {}, "Nope", 0);
    EXPECT_EQ(Order(), (Names{"low", "parent", "child", "unknownLayer", "high", "top"}));
}

TEST_F(DrawListTest, ASortingGroupDrawsItsObjectAndChildrenAsOneUnit) {
    Obj group = Drawn("group", {}, "Default", 0);
    auto* g = group->AddComponent<SortingGroup>();
    // The 5 places the whole group between "below" at 4 and "between" at 6. Without the group,
    // "inside" on layer "1" would be drawn after everything else.
    g->sortingOrder = 5;
    Drawn("inside", group, "1", -10);  // inside the group its own layer only orders it within the group
    Drawn("between", {}, "Default", 6);
    Drawn("below", {}, "Default", 4);
    EXPECT_EQ(Order(), (Names{"below", "group", "inside", "between"}));
}

// The canvases are made out of order, Front before Middle and Back, so the order in which they
// were created cannot give the expected result.
TEST_F(DrawListTest, BackgroundCanvasesDrawBeforeTheWorldAndOverlaysAfterItInSortingOrder) {
    Canvas_("Front", true, 3);
    Canvas_("Back", false, 0);
    Drawn("piece");
    Canvas_("Middle", true, 1);
    EXPECT_EQ(Order(), (Names{"BackImage", "piece", "MiddleImage", "FrontImage"}));
}

TEST_F(DrawListTest, InactiveDisabledAndEmptyThingsAreNotDrawn) {
    Obj off = Drawn("off");
    off->SetActive(false);
    Obj offParent = Make("offParent");
    Drawn("underOff", offParent);
    offParent->SetActive(false);
    Drawn("disabled")->GetComponent<SpriteRenderer>()->enabled = false;
    Drawn("shown");
    Obj canvas = Canvas_("UI", true, 0);
    // Child 0 is the image that Canvas_ made.
    auto* img = canvas->Child(0)->GetComponent<Image>();
    img->type = Image::Type::Filled;
    // A filled image with nothing filled covers no area, so it leaves no item although it is
    // active and has a sprite.
    img->fillAmount = 0;
    EXPECT_EQ(Order(), (Names{"shown"}));
}

TEST_F(DrawListTest, TheCameraPlacesAndSizesSpritesAndGivesTheClearColour) {
    cam->localPosition = {2, 1, -10};
    camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1};
    Obj o = Drawn("piece");
    o->localPosition = {3, 1, 0};
    o->localScale = {0.5f, 2, 1};
    o->GetComponent<SpriteRenderer>()->color = {2, 1, 0.5f, 1};
    const DrawList list = engine.BuildDrawList();
    EXPECT_EQ(list.clear, camera->backgroundColor);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& d = list.items[0];
    // The piece stands one unit right of the camera and level with it: 240 px right of the centre
    // (540, 960) of the 1080 by 1920 screen.
    EXPECT_EQ(d.center, Vec2(540 + 240, 960));
    // One unit is 240 px, scaled by 0.5 across and 2 upwards.
    EXPECT_EQ(d.size, Vec2(120, 480));
    EXPECT_EQ(d.color, Color(2, 1, 0.5f, 1)) << "colours above 1 reach the drawing unclamped";
    // The way back: (780 - 540) / 240 is 1, plus the camera's x of 2 gives 3.
    EXPECT_EQ(engine.ScreenToWorld(d.center), Vec2(3, 1));
}

}  // namespace
}  // namespace fourteen
