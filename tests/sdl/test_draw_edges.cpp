// Boxes and texts on whole pixels: pieces laid side by side on fractional edges (a panel's frame is
// nine of them) leave no seam, and a word longer than its line stays inside its box.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_backend.h"
#include "picture.h"

namespace fourteen {
namespace {

using sdl_test::Near;
using sdl_test::Picture;
using sdl_test::Rgb;
using sdl_test::TempDir;

// Draws hand-built lists with the headless backend, writes each one to a PNG in the fixture's
// folder and judges the pixels read back. The canvas is cleared to black, so lit pixels can only
// come from the items under test.
class DrawEdges : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }

    // A failed write is recorded without stopping, since ASSERT cannot leave a function that
    // returns a value; callers check Loaded() before reading pixels.
    std::unique_ptr<Picture> Draw(const DrawList& list) {
        const auto file = folder.path() / "edges.png";
        std::string error;
        EXPECT_TRUE(backend.Screenshot(list, file, &error)) << error;
        return std::make_unique<Picture>(file);
    }
    static DrawList Black() {
        DrawList list;
        list.width = 200, list.height = 100;
        list.clear = {0, 0, 0, 1};
        return list;
    }
    // Edges become a centre and a size: 10.3 to 50.4 across gives centre 30.35 and width 40.1.
    static DrawItem Box(float x0, float y0, float x1, float y1, Color c) {
        DrawItem d;
        d.kind = DrawItem::Kind::Rect;
        d.center = {(x0 + x1) / 2, (y0 + y1) / 2};
        d.size = {x1 - x0, y1 - y0};
        d.color = c;
        return d;
    }

    TempDir folder;
    SdlBackend backend{SdlOptions{.width = 200, .height = 100, .headless = true}};
};

TEST_F(DrawEdges, BoxesThatShareAFractionalEdgeLeaveNoSeam) {
    struct Case {
        float edge;
        float alpha;  // translucent boxes are drawn from pictures of their size
    };
    // At alpha 0.5 the boxes show as about 128 on black, so a gap (0) and a double-painted overlap
    // (about 191) both stand out; opaque white would hide an overlap.
    for (const Case c : {Case{50.4f, 1}, Case{50.5f, 1}, Case{50.6f, 1}, Case{83.16f, 1}, Case{50.4f, 0.5f},
                         Case{83.16f, 0.5f}}) {
        SCOPED_TRACE("edge " + std::to_string(c.edge) + " alpha " + std::to_string(c.alpha));
        const Color white{1, 1, 1, c.alpha};
        DrawList list = Black();
        // Four boxes meeting at (edge, edge / 2): left and right, top and bottom.
        list.items = {
            Box(10.3f, 5.2f, c.edge, c.edge / 2, white), Box(c.edge, 5.2f, 150.7f, c.edge / 2, white),
            Box(10.3f, c.edge / 2, c.edge, 90.6f, white), Box(c.edge, c.edge / 2, 150.7f, 90.6f, white)};
        const auto shot = Draw(list);
        ASSERT_TRUE(shot->Loaded());
        const Rgb inside = shot->At(30, 30);
        EXPECT_GT(inside.r, 100) << "the boxes are drawn";
        // The scan stays a few pixels inside the outer edges, 10.3 to 150.7 and 5.2 to 90.6, where
        // partly covered pixels would look like seams.
        for (int y = 8; y <= 88; ++y)
            for (int x = 13; x <= 148; ++x)
                if (!Near(shot->At(x, y), inside, 2)) {
                    ADD_FAILURE() << "a seam at " << x << ", " << y;
                    return;
                }
    }
}

// A panel's frame: a corner picture beside plain boxes on fractional edges fills its box on whole
// pixels as they do, so no line of what is behind shows between them.
TEST_F(DrawEdges, ACornerPictureBesideBoxesLeavesNoSeam) {
    Sprite corner;
    corner.name = "UI/frame_tl";
    corner.file = std::string(FOURTEEN_DATA_DIR) + "/UI/frame_tl.svg";
    corner.svg = true;
    for (const float edge : {50.4f, 50.5f, 50.6f, 83.16f, 41.7f}) {
        SCOPED_TRACE("edge " + std::to_string(edge));
        const Color white{1, 1, 1, 1};
        const float x0 = 10.6f, y0 = 5.4f, x1 = 150.7f, y1 = 90.6f, mid = edge / 2 + 3.3f;
        DrawList list = Black();
        DrawItem piece = Box(x0, y0, edge, mid, white);  // the corner's quarter disc, round at top left
        piece.kind = DrawItem::Kind::Sprite;
        piece.sprite = &corner;
        list.items = {piece, Box(edge, y0, x1, mid, white), Box(x0, mid, edge, y1, white),
                      Box(edge, mid, x1, y1, white)};
        const auto shot = Draw(list);
        ASSERT_TRUE(shot->Loaded());
        const Rgb inside = shot->At(120, 60);
        ASSERT_GT(inside.r, 200) << "the boxes are drawn";
        for (int y = 8; y <= 88; ++y)
            for (int x = 13; x <= 148; ++x) {
                // The quarter disc (round at the top left, with its centre at the box's lower right)
                // leaves the corner open; its rim is smoothed.
                const float u = (edge - x) / (edge - x0), v = (mid - y) / (mid - y0);
                const bool open = u > 0 && v > 0 && u * u + v * v > 0.8f;
                if (!open && !Near(shot->At(x, y), inside, 2)) {
                    ADD_FAILURE() << "a seam at " << x << ", " << y;
                    return;
                }
            }
    }
}

TEST_F(DrawEdges, AWordLongerThanItsLineStaysInsideItsBox) {
    DrawList list = Black();
    DrawItem t;
    t.kind = DrawItem::Kind::Text;
    t.text = "short {\"Name\":\"abcdefghijklmnopqrstuvwxyz\",\"Score\":12345,\"Hearts\":5} end";
    t.center = {100, 50};
    t.size = {120, 90};
    t.fontPx = 12;
    t.alignment = TextAnchor::UpperLeft;
    t.color = {1, 1, 1, 1};
    list.items = {t};
    const auto shot = Draw(list);
    ASSERT_TRUE(shot->Loaded());
    int inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool lit = shot->At(x, y).r > 60;
            // The box spans 40 to 160 across and 5 to 95 down; one more pixel is allowed on each
            // side for rounding.
            const bool inBox = x >= 39 && x <= 161 && y >= 4 && y <= 96;
            if (lit && !inBox) {
                ADD_FAILURE() << "text drawn outside its box at " << x << ", " << y;
                return;
            }
            inside += lit;
        }
    // Without this, a blank picture would pass.
    EXPECT_GT(inside, 200) << "the text is drawn";
}

}  // namespace
}  // namespace fourteen
