// What the software painter keeps: its pictures stay within their budget however many are drawn,
// a still screen lets go of those it no longer shows, and translucent rectangles, which keep no
// picture at all, blend as the exact blend does, also where only a part of the frame is drawn again.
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

constexpr int kW = 270, kH = 480;
constexpr std::size_t kScreen = std::size_t{4} * kW * kH;

DrawList Screen(Color clear = {0, 0, 1, 1}) {
    DrawList list;
    list.width = kW, list.height = kH;
    list.clear = clear;
    return list;
}

// A large line of text: a picture of about a fifth of the screen.
DrawItem Line(const std::string& text, float y) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.center = {kW / 2.f, y};
    d.size = {kW, 140};
    d.text = text;
    d.fontPx = 120;
    d.wrap = false;
    return d;
}

DrawItem Box(float x0, float y0, float x1, float y1, Color c) {
    DrawItem d;
    d.kind = DrawItem::Kind::Rect;
    d.center = {(x0 + x1) / 2, (y0 + y1) / 2};
    d.size = {x1 - x0, y1 - y0};
    d.color = c;
    return d;
}

class PictureCache : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    std::unique_ptr<Picture> Shot(const DrawList& list) {
        const auto file = folder.path() / "cache.png";
        std::string error;
        EXPECT_TRUE(backend.Screenshot(list, file, &error)) << error;
        return std::make_unique<Picture>(file);
    }
    TempDir folder;
    SdlBackend backend{SdlOptions{.width = kW, .height = kH, .headless = true}};
};

TEST_F(PictureCache, KeepsWithinItsBudgetAndAStillScreenFreesWhatItNoLongerShows) {
    DrawList last = Screen();
    last.items.push_back(Line("W1059W", 100));
    backend.RenderSoftware(last);
    const std::size_t one = backend.PictureBytes();
    // Sixty different lines, one frame each: far more pictures than the budget of four screens.
    std::size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        DrawList list = Screen();
        list.items.push_back(Line("W" + std::to_string(1000 + i) + "W", 100));
        backend.RenderSoftware(list);
        most = std::max(most, backend.PictureBytes());
    }
    EXPECT_GT(most, kScreen) << "the lines make pictures of a good part of the screen";
    EXPECT_LE(most, 4 * kScreen + kScreen / 2) << "at most a frame's pictures beyond the budget";
    // The first line again, and the screen stays as it is: a moment later nothing goes, seconds
    // later all but what it shows.
    backend.RenderSoftware(last);
    const std::size_t drawn = backend.PictureBytes();
    backend.TrimPictures(0.5);
    EXPECT_EQ(backend.PictureBytes(), drawn);
    backend.TrimPictures(10);
    EXPECT_EQ(backend.PictureBytes(), one) << "only the picture on screen is kept";
}

TEST_F(PictureCache, TranslucentRectanglesBlendExactlyAndKeepNoPicture) {
    DrawList list = Screen({0, 0, 1, 1});  // blue
    list.items.push_back(Box(20, 20, 120, 120, {1, 0, 0, 0.5f}));
    list.items.push_back(Box(60, 60, 200, 200, {1, 1, 1, 0.25f}));
    backend.RenderSoftware(list, true);
    EXPECT_EQ(backend.PictureBytes(), 0u);
    // Half red over blue; a quarter white over that; a quarter white over blue.
    const auto whole = Shot(list);
    EXPECT_TRUE(Near(whole->At(40, 40), Rgb{128, 0, 127}, 1)) << "half red over blue";
    EXPECT_TRUE(Near(whole->At(100, 100), Rgb{160, 64, 159}, 1));
    EXPECT_TRUE(Near(whole->At(180, 180), Rgb{64, 64, 255}, 1));
    EXPECT_TRUE(Near(whole->At(10, 10), Rgb{0, 0, 255}, 0));
    // Drawn again in part (only the first box moves): the blend is the same where it is redrawn.
    DrawList moved = list;
    moved.items[0] = Box(20, 30, 120, 130, {1, 0, 0, 0.5f});
    backend.RenderSoftware(list, true);
    backend.RenderSoftware(moved);
    const auto part = Shot(moved);
    backend.RenderSoftware(moved, true);
    const auto again = Shot(moved);
    for (int y = 0; y < kH; y += 5)
        for (int x = 0; x < kW; x += 5)
            ASSERT_TRUE(Near(part->At(x, y), again->At(x, y), 0)) << x << "," << y;
    EXPECT_TRUE(Near(part->At(40, 25), Rgb{0, 0, 255}, 0)) << "the box's old place is cleared";
}

// A box taken out of the middle of the list: the boxes after it stand a place earlier but are the
// same, so only the one taken out is drawn again, and the frame is what a whole frame draws.
TEST_F(PictureCache, AnItemTakenOutOfTheListLeavesWhatAWholeFrameDraws) {
    DrawList list = Screen({0, 0, 1, 1});
    for (int i = 0; i < 12; ++i)
        list.items.push_back(Box(10.f + 20 * i, 10.f + 30 * i, 60.f + 20 * i, 60.f + 30 * i,
                                 {1, 0.1f * i, 0, 0.4f + 0.05f * i}));
    backend.RenderSoftware(list, true);
    DrawList fewer = list;
    fewer.items.erase(fewer.items.begin() + 5);
    fewer.items.insert(fewer.items.begin() + 8, Box(100, 20, 160, 80, {0, 1, 0, 0.5f}));
    backend.RenderSoftware(fewer);
    const auto part = Shot(fewer);
    backend.RenderSoftware(fewer, true);
    const auto whole = Shot(fewer);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_TRUE(Near(part->At(x, y), whole->At(x, y), 0)) << x << "," << y;
}

// A piece at rest whose animator may switch it to the other sprites of its controller: a still
// screen makes their pictures at its size, so the switch draws without making one, and they go once
// no piece of the family is on screen.
TEST_F(PictureCache, AStillScreenMakesTheOtherPicturesOfAFamilyAtRestAndKeepsThemWhileItShows) {
    const Sprite* one = Resources::GetSprite("Skins/3/Lvl1");
    const Sprite* two = Resources::GetSprite("Skins/3/Lvl2");
    ASSERT_TRUE(one && two && one->svg && two->svg);
    const std::vector<const Sprite*> family{one, two};
    auto piece = [&](const Sprite* s, float size) {
        DrawList list = Screen();
        DrawItem d;
        d.sprite = s;
        d.family = &family;
        d.center = {100, 100};
        d.size = {size, size};
        list.items.push_back(d);
        return list;
    };
    const std::size_t picture = std::size_t{8} * 60 * 60;  // one at 60 x 60 with its premultiplied copy
    // Growing: sizes that pass make no family.
    for (float size = 20; size < 60; size += 5) backend.RenderSoftware(piece(one, size));
    // At rest: its own picture is made, and while the screen stays still the other level's too.
    for (int f = 0; f < 8; ++f) backend.RenderSoftware(piece(one, 60));
    backend.TrimPictures(10);
    const std::size_t kept = backend.PictureBytes();
    EXPECT_GE(kept, 2 * picture) << "both levels' pictures at the piece's size, kept while it shows";
    EXPECT_LT(kept, 3 * picture);
    backend.RenderSoftware(piece(two, 60));
    EXPECT_EQ(backend.PictureBytes(), kept) << "the switch finds its picture made";
    DrawList empty = Screen();
    backend.RenderSoftware(empty);
    backend.RenderSoftware(empty);
    backend.TrimPictures(10);
    EXPECT_EQ(backend.PictureBytes(), 0u) << "gone with the family";
}

}  // namespace
}  // namespace fourteen
