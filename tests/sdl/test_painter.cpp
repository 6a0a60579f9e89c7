// The software painter's shortcuts draw what a plain drawing of the same list draws: pictures made at
// their drawn size with their tint baked in, translucent rectangles from pictures, and frames that
// draw only what changed. The game scene is played by the bot and compared pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "board/qv_game_manager.h"
#include "board/qv_tile.h"
#include "core/qv_player.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sdl/sdl_backend.h"
#include "picture.h"
#include "tools/bot/bot.h"

namespace fourteen {
namespace {

using sdl_test::Picture;
using sdl_test::TempDir;
namespace fs = std::filesystem;

// How two pictures of one size differ: the share of pixels off by more than a little, and the mean
// difference over all channels.
struct Difference {
    double farShare = 1, mean = 255;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (!a.Loaded() || !b.Loaded() || a.Width() != b.Width() || a.Height() != b.Height()) return d;
    long far = 0;
    double sum = 0;

    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            far += std::max({dr, dg, db}) > 24;
        }
    const double n = static_cast<double>(a.Width()) * a.Height();
    return {static_cast<double>(far) / n, sum / (3 * n)};
}

class PainterTest : public ::testing::TestWithParam<std::uint64_t> {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        RegisterAllComponents();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        Random::Seed(GetParam());
        engine.LoadScene(0);
    }
    void TearDown() override {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
        Log::SetQuiet(false);
    }
    // The frame as the painter left it, then drawn whole by itself, and drawn by a painter without
    // its shortcuts.
    void ExpectSameAsWhole(const std::string& when) {
        SCOPED_TRACE(when);
        const DrawList list = engine.BuildDrawList();
        backend.RenderSoftware(list);
        const auto kept = Shot(backend, list, "kept");
        backend.RenderSoftware(list, true);
        const auto whole = Shot(backend, list, "whole");
        backend.UseExactPictures(false);
        const auto before = Shot(backend, list, "plain");
        backend.UseExactPictures(true);
        const Difference incremental = Compare(*kept, *whole);
        // A picture still changing is drawn scaled from the ladder in one and exactly in the other.
        EXPECT_LT(incremental.farShare, 0.004) << "frames drawn in parts leave what a whole frame draws";
        EXPECT_LT(incremental.mean, 0.3);
        const Difference shortcuts = Compare(*whole, *before);
        // Thin outlines are sharper at the exact size: they differ, nothing else may (on the light
        // morning sky of a first start their edges stand out more than on a dark one).
        EXPECT_LT(shortcuts.farShare, 0.05) << "exact pictures look as the scaled and tinted ones";
        EXPECT_LT(shortcuts.mean, 3.0);
        // Drawn whole as a screen at rest draws it, long enough for every picture to be made at its
        // size (and pieces on the clear to be one picture each), then every item by itself and
        // every pixel under a solid one too: not one pixel differs.
        for (int f = 0; f < 8; ++f) backend.RenderSoftware(list, true);
        const auto shortest = Shot(backend, list, "shortest");
        backend.DrawEveryItem(true);
        backend.RenderSoftware(list, true);
        const auto everyPixel = Shot(backend, list, "every-pixel");
        backend.DrawEveryItem(false);
        const Difference hidden = Compare(*shortest, *everyPixel);
        EXPECT_EQ(hidden.farShare, 0) << "stacks or pixels left out under solid ones show";
        EXPECT_EQ(hidden.mean, 0);
    }
    std::unique_ptr<Picture> Shot(SdlBackend& b, const DrawList& list, const std::string& name) {
        const fs::path file = folder.path() / (name + ".png");
        std::string error;
        EXPECT_TRUE(b.Screenshot(list, file, &error)) << error;
        return std::make_unique<Picture>(file);
    }

    TempDir folder;
    SdlBackend backend{SdlOptions{.width = 540, .height = 960, .headless = true}};
    Engine engine{backend};
};

TEST_P(PainterTest, FramesDrawnInPartsMatchWholeAndPlainFrames) {
    BotConfig config;
    config.seed = GetParam();
    config.itemChance = 0;
    Bot bot(engine, config);
    const auto step = [&] {
        bot.BeforeFrame();
        engine.Frame(1.f / 60, false);
        backend.RenderSoftware(engine.BuildDrawList());
    };
    // From the title into the game: screens shrink out and pop in (a whole screen scaling is
    // drawn from the ladder), until the board has grown in and the bot makes its first move.
    for (int f = 0; f < 900 && bot.Stats().moves == 0; ++f) step();
    ASSERT_GE(bot.Stats().moves, 1) << "the bot reached the board";
    ExpectSameAsWhole("the board grown in, the first move starting");
    // Moves settling: pieces merge, fall and arrive while every frame is drawn in parts.
    for (int f = 0; f < 900 && bot.Stats().moves < 6; ++f) {
        step();
        if (f % 150 == 75) ExpectSameAsWhole("frame " + std::to_string(f) + " of the moves");
    }
    EXPECT_GE(bot.Stats().moves, 3) << "the bot played";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PainterTest, ::testing::Values(7u, 2027u));

}  // namespace
}  // namespace fourteen
