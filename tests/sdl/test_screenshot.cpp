// A screenshot of the demo scene through the offscreen SDL backend: the PNG the game writes shows
// the layout the scene describes, and Cyrillic text is drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "app/app.h"
#include "engine/engine.h"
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
namespace fs = std::filesystem;

// The colour a tint gives a white sprite, as the renderer draws it.
Rgb Tinted(float r, float g, float b, Rgb sprite = {255, 255, 255}) {
    return {static_cast<int>(sprite.r * r + 0.5f), static_cast<int>(sprite.g * g + 0.5f),
            static_cast<int>(sprite.b * b + 0.5f)};
}

// The demo scene at half the reference size after a few frames, written and read back as a PNG.
class DemoScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_FALSE(folder.path().empty());
        RegisterAllComponents();
        engine.LoadSceneNamed("demo");
        ASSERT_EQ(engine.LastSceneError(), "");
        for (int i = 0; i < 5; ++i) engine.Frame(1.f / 60, true);
        std::string error;
        const fs::path file = folder.path() / "demo.png";
        ASSERT_TRUE(engine.Screenshot(file, &error)) << error;
        picture = std::make_unique<Picture>(file);
        ASSERT_TRUE(picture->Loaded()) << IMG_GetError();
    }
    void TearDown() override { Log::SetQuiet(false); }
    const Picture& shot() const { return *picture; }

    TempDir folder;
    SdlBackend backend{SdlOptions{.width = 540, .height = 960, .headless = true}};
    Engine engine{backend};
    std::unique_ptr<Picture> picture;  // freed before the backend shuts SDL down
};

// The window is half the reference size, so one window pixel is two canvas units, and the camera
// shows 14.4 world units over 960 pixels centred on (4, 4.6).
const Rgb kBackground = Tinted(0.13f, 0.14f, 0.2f);
const Rgb kPanel = Tinted(0.98f, 0.95f, 0.88f);

TEST_F(DemoScreenshotTest, HasTheWindowsSizeAndTheCamerasBackgroundInTheCorners) {
    EXPECT_EQ(shot().Width(), 540);
    EXPECT_EQ(shot().Height(), 960);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{537, 2}, std::pair{2, 957}, std::pair{537, 957}})
        EXPECT_TRUE(Near(shot().At(x, y), kBackground, 2))
            << ::testing::PrintToString(shot().At(x, y)) << " at " << x << ", " << y;
}

TEST_F(DemoScreenshotTest, ThePanelSpansTheTopBetweenItsAnchors) {
    // Anchors x 0.05..0.95, y 0.8..0.97 of the canvas: pixels 27..513 across, 29..192 down.
    EXPECT_TRUE(Near(shot().At(270, 36), kPanel, 6)) << ::testing::PrintToString(shot().At(270, 36));
    EXPECT_TRUE(Near(shot().At(45, 120), kPanel, 6)) << ::testing::PrintToString(shot().At(45, 120));
    EXPECT_TRUE(Near(shot().At(495, 120), kPanel, 6)) << ::testing::PrintToString(shot().At(495, 120));
    EXPECT_TRUE(Near(shot().At(20, 120), kBackground, 2)) << "left of the panel";
    EXPECT_TRUE(Near(shot().At(270, 200), kBackground, 2)) << "below the panel";
}

TEST_F(DemoScreenshotTest, TheOrangeButtonSitsAtTheBottomMiddle) {
    // Anchors x 0.2..0.8, y 0.03..0.1: pixels 108..432 across, 864..931 down.
    const Rgb orange = Tinted(0.95f, 0.55f, 0.3f, {247, 248, 250});
    EXPECT_GT(shot().Share(112, 868, 428, 927, orange, 12), 0.4);
    EXPECT_LT(shot().Share(0, 868, 100, 927, orange, 12), 0.01) << "nothing orange left of it";
    EXPECT_LT(shot().Share(440, 868, 539, 927, orange, 12), 0.01) << "nothing orange right of it";
}

TEST_F(DemoScreenshotTest, TheBoardShowsCellsWhereTheCameraPutsThem) {
    // 66.7 pixels a world unit: the cell at world (x, y) is centred on (270 + (x - 4) * 66.7, 480 + (4.6 - y)
    // * 66.7).
    const Rgb cell = Tinted(0.78f, 0.78f, 0.8f, {248, 249, 250});
    auto centre = [](float x, float y) {
        return std::pair{static_cast<int>(270 + (x - 4) * 66.67f),
                         static_cast<int>(480 + (4.6f - y) * 66.67f)};
    };
    for (auto [x, y] : {centre(1, 1), centre(2, 2), centre(7, 7), centre(4, 1)})  // cells that hold no piece
        EXPECT_TRUE(Near(shot().At(x, y), cell, 8))
            << ::testing::PrintToString(shot().At(x, y)) << " at " << x << ", " << y;
    auto [bx, by] = centre(-0.1f, 1);
    EXPECT_TRUE(Near(shot().At(bx, by), kBackground, 2)) << "left of the board";
    auto [ax, ay] = centre(1, 0.2f);
    EXPECT_TRUE(Near(shot().At(ax, ay), kBackground, 2)) << "below the board";
}

TEST_F(DemoScreenshotTest, RussianTextIsDrawnWithAFontThatHasCyrillic) {
    // TitleRu: anchors x 0.06..0.94, y 0.36..0.56 of the panel: pixels 56..484 across, 101..133 down.
    const Rgb ink = Tinted(0.35f, 0.3f, 0.45f);
    EXPECT_GT(shot().Share(56, 101, 484, 133, ink, 40), 0.03) << "no ink in the Russian title";
    EXPECT_LT(shot().Share(56, 101, 484, 133, ink, 40), 0.6);

    auto font = Resources::FontFile();
    ASSERT_TRUE(font.has_value());
    TTF_Font* f = TTF_OpenFont(font->string().c_str(), 24);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    for (Uint32 ch : {0x0427u, 0x0434u, 0x0436u})
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, ch)) << "U+" << std::hex << ch;
    TTF_CloseFont(f);
}

}  // namespace
}  // namespace fourteen
