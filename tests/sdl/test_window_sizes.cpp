// The shipped scenes as the software renderer draws them in windows of several shapes: tall and
// narrow, the reference's 9 : 16, and wide ones.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/pref_keys.h"
#include "engine/sdl/sdl_backend.h"
#include "picture.h"
#include "tests/game/menu_fixture.h"

namespace fourteen {
namespace {

using sdl_test::Picture;
using sdl_test::Rgb;
using sdl_test::TempDir;

struct WindowSize {
    int width, height;
};
void PrintTo(const WindowSize& s, std::ostream* out) { *out << s.width << " x " << s.height; }

class WindowSizes : public ::testing::TestWithParam<WindowSize> {
  protected:
    int W() const { return GetParam().width; }
    int H() const { return GetParam().height; }

    void SetUp() override {
        backend = std::make_unique<SdlBackend>(SdlOptions{.width = W(), .height = H(), .headless = true});
        engine = testing_game::FreshGameEngine(*backend, 91);
        engine->prefs().SetInt(PrefKeys::Tutorial, 1);
        engine->prefs().SetString(PrefKeys::Color, "Morning");  // a white sky shows what is left uncovered
        engine->LoadScene(1);
        ASSERT_EQ(engine->LastSceneError(), "");
        Wait(1);
        testing_menu::TapShown(*engine, "Close=Load");
        Wait(3.1);
    }
    void TearDown() override {
        shot.reset();
        engine.reset();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->Frame(1.f / 60, false);
    }
    void Shoot(const std::string& name) {
        const auto file = folder.path() / (name + ".png");
        std::string error;
        ASSERT_TRUE(engine->Screenshot(file, &error)) << error;
        shot = std::make_unique<Picture>(file);
        ASSERT_TRUE(shot->Loaded());
        ASSERT_EQ(shot->Width(), W());
    }

    TempDir folder;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Picture> shot;
};

// The delete item darkens the whole view around the board while it waits for a piece, to the
// window's very corners.
TEST_P(WindowSizes, TheBoardsShadowReachesTheCorners) {
    testing_menu::TapShown(*engine, "Open=RecordGame");
    Wait(4);
    testing_menu::TapShown(*engine, "Bttn_Del");
    Wait(1);
    Shoot("shadow");
    const int x1 = W() - 1, y1 = H() - 1;
    for (auto [x, y] : {std::pair{0, 0}, {x1, 0}, {0, y1}, {x1, y1}, {x1 / 2, 0}, {0, y1 / 2}}) {
        const Rgb p = shot->At(x, y);
        EXPECT_LT(p.r + p.g + p.b, 3 * 60) << "the sky shows at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, WindowSizes,
                         ::testing::Values(WindowSize{360, 640}, WindowSize{540, 960}, WindowSize{640, 480},
                                           WindowSize{1000, 600}, WindowSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace fourteen
