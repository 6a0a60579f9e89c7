// The shipped scenes as the software renderer draws them in windows of several shapes: tall and
// narrow, the reference's 9 : 16, and wide ones.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "engine/render2d.h"
#include "engine/screen_dump.h"
#include "game_shots.h"
#include "tests/game/menu_fixture.h"

namespace fourteen {
namespace {

using sdl_test::Rgb;

struct WindowSize {
    int width, height;
    const char* language;  // the language file
};
void PrintTo(const WindowSize& s, std::ostream* out) {
    *out << s.width << " x " << s.height << " " << s.language;
}

class WindowSizes : public ::testing::TestWithParam<WindowSize>, protected sdl_test::GameShots {
  protected:
    int W() const { return GetParam().width; }
    int H() const { return GetParam().height; }

    void SetUp() override {
        StartEngine(W(), H(), 91);
        engine->prefs().SetInt(PrefKeys::Tutorial, 1);
        engine->prefs().SetString(PrefKeys::Color, "Morning");  // a white sky shows what is left uncovered
        engine->prefs().SetString(PrefKeys::Language, GetParam().language);
        engine->LoadScene(1);
        ASSERT_EQ(engine->LastSceneError(), "");
        Wait(1);
        testing_menu::TapShown(*engine, "Close=Load");
        Wait(3.1);
    }
    void TearDown() override { StopEngine(); }

    // A dump entry's rectangle in window pixels.
    Rect ToRect(const nlohmann::ordered_json& e) const {
        const auto& r = e["rect"];
        const Vec2 a = engine->ScriptToScreen({r[0].get<float>(), r[1].get<float>()});
        const Vec2 b = engine->ScriptToScreen(
            {r[0].get<float>() + r[2].get<float>(), r[1].get<float>() + r[3].get<float>()});
        return {a.x, a.y, b.x, b.y};
    }
    Rect ShownRect(const std::string& name) {
        for (auto& e : ScreenDump(*engine))
            if (e["name"] == name) return ToRect(e);
        ADD_FAILURE() << name << " is not shown";
        return {};
    }
    // What the frame draws: every text at 12 px or more (in a window of 640 x 480 or more), every
    // picture inside the window but those that cover all of it.
    void ExpectReadableInside(const std::string& where) {
        const float least = W() >= 640 && H() >= 480 ? 12 : 0;
        for (const DrawItem& d : engine->BuildDrawList().items) {
            if (d.kind == DrawItem::Kind::Text) {
                const int px = backend->TextPixels(d);
                EXPECT_GE(px, least) << where << ": \"" << d.text << "\"";
                continue;
            }
            if (d.size.x >= W() && d.size.y >= H()) continue;
            const float x0 = d.center.x - d.size.x / 2, x1 = d.center.x + d.size.x / 2;
            const float y0 = d.center.y - d.size.y / 2, y1 = d.center.y + d.size.y / 2;
            EXPECT_TRUE(x0 >= -1 && y0 >= -1 && x1 <= W() + 1 && y1 <= H() + 1)
                << where << ": " << (d.sprite ? d.sprite->name : "a rectangle") << " at " << x0 << ", " << y0
                << " .. " << x1 << ", " << y1;
        }
    }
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

// Every shown screen and panel as a player meets them, by taps: no text is drawn under 12 px (in
// windows of 640 x 480 or more; smaller ones stay usable, not roomy) and no picture reaches past
// the window's edges (the layers that cover the whole window aside).
TEST_P(WindowSizes, EveryScreenReadsAndStaysInTheWindow) {
    struct Stop {
        const char* name;
        std::vector<const char*> taps;
        bool look = true;
    };
    const std::vector<Stop> stops = {
        {"main menu", {}},
        {"arcade list", {"Open=Play_Lvl"}},
        {"level panel", {"Lvl1"}},
        {"", {"Close=Arcade_Lvl_Info", "Close=Play_Lvl"}, false},
        {"record list", {"Open=Record_Lvl"}},
        {"", {"Close=Record_Lvl"}, false},
        {"settings", {"Open=Setting"}},
        {"", {"Close=Setting"}, false},
        {"daily reward", {"Open=Everyday"}},
        {"", {"Close=Everyday"}, false},
        {"tasks", {"Open=Tasks"}},
        {"", {"Close=Tasks"}, false},
        {"shop", {"Open=2Shop"}},
        {"shop's skins", {"Skins_Bttn"}},
        {"", {"Close=2Shop"}, false},
        {"profile", {"Open=GoogleServices"}},
        {"", {"Close=GoogleServices"}, false},
        {"board", {"Open=RecordGame"}},
        {"pause", {"Open=Pause"}},
    };
    for (const Stop& stop : stops) {
        for (const char* tap : stop.taps) {
            for (int f = 0; f < 600 && engine->transitions().UnderWay(); ++f) Wait(1.0 / 60);
            ASSERT_TRUE(TapShown(*engine, tap)) << "on the way to the " << stop.name << ": no " << tap;
            Wait(2.5);
        }
        if (stop.look) ExpectReadableInside(stop.name);
    }
}

// The scene before the game's: the title a new player meets and the first lesson.
TEST_P(WindowSizes, TheTitleAndTheLessonReadAndStayInTheWindow) {
    engine.reset();
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    engine = testing_game::FreshGameEngine(*backend, 91);  // the same window, the scene before the game's
    engine->prefs().SetString(PrefKeys::Language, GetParam().language);
    engine->LoadScene(0);
    ASSERT_EQ(engine->LastSceneError(), "");
    Wait(4.5);
    ExpectReadableInside("title");
    ASSERT_TRUE(TapShown(*engine, "Open=Tutorial"));
    Wait(3);
    ExpectReadableInside("first lesson");
}

// The arcade list's 5 x 5 block of buttons takes half the screen's height or its column's width,
// whichever binds, and the star count under it stays clear of its last row.
TEST_P(WindowSizes, TheLevelListFillsTheScreenAndItsStarCountStaysClear) {
    ASSERT_TRUE(TapShown(*engine, "Open=Play_Lvl"));
    Wait(3);
    const Rect column = ShownRect("Play_Lvl");
    Rect block{1e9f, 1e9f, -1e9f, -1e9f};
    int buttons = 0;
    for (auto& e : ScreenDump(*engine)) {
        const std::string name = e["name"];
        if (name.rfind("Lvl", 0) != 0 || name.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
        const Rect r = ToRect(e);
        block = {std::min(block.x0, r.x0), std::min(block.y0, r.y0), std::max(block.x1, r.x1),
                 std::max(block.y1, r.y1)};
        ++buttons;
    }
    ASSERT_EQ(buttons, 25);
    EXPECT_TRUE(block.Height() >= 0.45f * column.Height() || block.Width() >= 0.85f * column.Width())
        << "the block is " << block.Width() << " x " << block.Height() << " of a column " << column.Width()
        << " x " << column.Height();
    EXPECT_LE(block.x1 - block.x0, column.Width());
    EXPECT_LT(block.y1, ShownRect("StarCount").y0) << "the star count is below the last row";
}

// The main menu's decorative tiles stand in its free space: inside the window, clear of every
// button and text of the menu; leaving the menu while they pop in takes them all away.
TEST_P(WindowSizes, TheMenuTilesStandInTheFreeSpaceAndLeaveWithTheMenu) {
    auto* menu = QV_Player::MenuInGame_script.get();
    ASSERT_TRUE(menu && menu->MenuTiles);
    std::vector<std::pair<std::string, Rect>> shown;
    for (auto& e : ScreenDump(*engine))
        if (e["path"].get<std::string>().rfind("Canvas/MainMenu/HideSerizObj/", 0) == 0 &&
            (e.contains("text") || e.value("button", false)))
            shown.emplace_back(e["name"], ToRect(e));
    ASSERT_FALSE(shown.empty());
    int tiles = 0;
    for (Obj t : menu->MenuTiles->Children()) {
        auto* sprite = t->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(sprite && sprite->sprite);
        const Vec2 half = sprite->sprite->WorldSize() * (0.5f * t->localScale.x);
        const Vec2 a = engine->WorldToScreen(t->WorldPosition().xy() - half),
                   b = engine->WorldToScreen(t->WorldPosition().xy() + half);
        const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        ++tiles;
        EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= W() && box.y1 <= H())
            << "a tile is cut by the window";
        for (const auto& [name, r] : shown)
            EXPECT_FALSE(box.x0 < r.x1 && r.x0 < box.x1 && box.y0 < r.y1 && r.y0 < box.y1)
                << "a tile covers " << name;
    }
    EXPECT_GT(tiles, 0);

    // A new set popping in when the menu is left: the shrink wins over the growth.
    menu->MenuTile();
    menu->TileSerializable(menu->MenuTiles);
    Wait(0.1);
    menu->TileHide(menu->MenuTiles);
    Wait(1.5);
    EXPECT_EQ(menu->MenuTiles->ChildCount(), 0) << "tiles stayed when the menu was left";
}

INSTANTIATE_TEST_SUITE_P(TallAndWide, WindowSizes,
                         ::testing::Values(WindowSize{360, 640, "En-en"}, WindowSize{360, 640, "Ru-ru"},
                                           WindowSize{540, 960, "En-en"}, WindowSize{540, 960, "Ru-ru"},
                                           WindowSize{640, 480, "En-en"}, WindowSize{640, 480, "Ru-ru"},
                                           WindowSize{1000, 600, "En-en"}, WindowSize{1000, 600, "Ru-ru"},
                                           WindowSize{1920, 1080, "En-en"}, WindowSize{1920, 1080, "Ru-ru"}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    std::string(info.param.language).substr(0, 2);
                         });

}  // namespace
}  // namespace fourteen
