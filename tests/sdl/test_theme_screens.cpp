// The game screen as the software renderer draws it, in every colour theme and in both looks: the sky
// around the board has the theme's colour, the minimalist look paints the buttons in the theme's one
// colour, and every text on screen reaches its contrast against what is drawn behind it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/pref_keys.h"
#include "game_shots.h"
#include "tests/game/menu_fixture.h"
#include "ui/theme_colors.h"

namespace fourteen {
namespace {

using sdl_test::Picture;
using sdl_test::Rgb;
namespace T = ThemeColors;

Rgb Pixel(Color c) {
    auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}
Color Linear(Rgb p) { return {p.r / 255.f, p.g / 255.f, p.b / 255.f, 1}; }

// The colour that most pixels of a box have (window pixels, inclusive).
Rgb Dominant(const Picture& shot, int x0, int y0, int x1, int y1) {
    std::map<int, int> counts;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Rgb p = shot.At(x, y);
            ++counts[(p.r << 16) | (p.g << 8) | p.b];
        }
    const auto best =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return {best->first >> 16, (best->first >> 8) & 0xff, best->first & 0xff};
}

// The strongest contrast any pixel of a box has against a colour.
float StrongestContrast(const Picture& shot, int x0, int y0, int x1, int y1, Rgb against) {
    float best = 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            best = std::max(best, T::Contrast(Linear(shot.At(x, y)), Linear(against)));
    return best;
}

struct Look {
    const char* theme;
    const char* minimalism;
};

class ThemeScreens : public ::testing::TestWithParam<Look>, protected sdl_test::GameShots {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr float kScale = static_cast<float>(kWidth) / 1080;  // window pixels per canvas unit

    void SetUp() override {
        StartEngine(kWidth, kHeight, 77);
        engine->prefs().SetInt(PrefKeys::Tutorial, 1);
        engine->prefs().SetString(PrefKeys::Color, GetParam().theme);
        engine->prefs().SetString(PrefKeys::Minimalism, GetParam().minimalism);
        engine->LoadScene(1);
        ASSERT_EQ(engine->LastSceneError(), "");
        Wait(1);
        testing_menu::TapShown(*engine, "Close=Load");
        Wait(3.1);
    }
    // Every text on screen (under `under`, when given) has pixels that stand out from the colour most
    // of its box has.
    void ExpectReadableTexts(int least, const std::string& under = "") {
        int texts = 0, x0, y0, x1, y1;
        for (auto& e : ScreenDump(*engine)) {
            if (!e.contains("text") || e["text"].get<std::string>().empty() || !Box(e, x0, y0, x1, y1))
                continue;
            if (e["path"].get<std::string>().rfind(under, 0) != 0) continue;
            const Rgb behind = Dominant(*shot, x0, y0, x1, y1);
            EXPECT_GE(StrongestContrast(*shot, x0, y0, x1, y1, behind), T::kTextContrast)
                << e["name"] << " \"" << e["text"].get<std::string>() << "\"";
            ++texts;
        }
        EXPECT_GE(texts, least);
    }
    void TearDown() override { StopEngine(); }
    // An object's rectangle in window pixels, inclusive, kept inside the window.
    bool Box(const nlohmann::ordered_json& entry, int& x0, int& y0, int& x1, int& y1) const {
        const auto& r = entry["rect"];
        x0 = std::max(0, static_cast<int>(r[0].get<float>() * kScale));
        y0 = std::max(0, static_cast<int>(r[1].get<float>() * kScale));
        x1 = std::min(kWidth - 1, static_cast<int>((r[0].get<float>() + r[2].get<float>()) * kScale));
        y1 = std::min(kHeight - 1, static_cast<int>((r[1].get<float>() + r[3].get<float>()) * kScale));
        return x1 > x0 && y1 > y0;
    }
    nlohmann::ordered_json Shown(const std::string& name) {
        for (auto& e : ScreenDump(*engine))
            if (e["name"] == name) return e;
        ADD_FAILURE() << name << " is not shown";
        return {};
    }
};

TEST_P(ThemeScreens, TheMainMenusTextsReadOnTheSky) {
    Shoot("menu");
    ExpectReadableTexts(6);
}

TEST_P(ThemeScreens, TheGameScreensSkyButtonsAndTextsAreAsTheThemeAndLookSay) {
    testing_menu::TapShown(*engine, "Open=RecordGame");
    Wait(4);
    Shoot("game");
    Color sky;
    ASSERT_TRUE(T::Background(GetParam().theme, sky));
    // The margin left of the board, between the top bar and the item bar (the night stars are few).
    EXPECT_GT(shot->Share(2, 300, 40, 780, Pixel(sky), 3), 0.95) << "the sky has the theme's colour";

    int x0, y0, x1, y1;
    ASSERT_TRUE(Box(Shown("Open=Pause"), x0, y0, x1, y1));
    const Rgb slab = Dominant(*shot, x0, y0, x1, y1);
    const Rgb minimalist = Pixel(T::Minimalist(GetParam().theme));
    if (std::string(GetParam().minimalism) == "On") {
        EXPECT_TRUE(sdl_test::Near(slab, minimalist, 4)) << "the pause button has the minimalist colour";
    } else {
        auto* menu = QV_Player::MenuInGame_script.get();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(sdl_test::Near(slab, Pixel(ButtonSlab(menu->FindBttn("Open=Pause"))->color), 4))
            << "the pause button keeps its own colour";
        EXPECT_FALSE(sdl_test::Near(slab, minimalist, 4));
    }

    ExpectReadableTexts(4);  // the level, score, best score and coin texts at least
}

// The shop's three pages over the darkened menu: their own texts read.
TEST_P(ThemeScreens, TheShopsPagesTextsRead) {
    testing_menu::TapShown(*engine, "Open=2Shop");
    Wait(0.5);
    for (const char* page : {"Items", "Coins", "Skins"}) {
        SCOPED_TRACE(page);
        testing_menu::TapShown(*engine, std::string(page) + "_Bttn");
        Wait(0.2);
        Shoot(std::string("shop_") + page);
        ExpectReadableTexts(8, "Canvas/2Shop/");
    }
}

// A reward pop-up's "+N" over the darkened screen reads, on light themes as on dark ones.
TEST_P(ThemeScreens, TheRewardPopupsAmountReads) {
    auto* menu = QV_Player::MenuInGame_script.get();
    ASSERT_TRUE(menu);
    menu->BlackRewardOpen("Coin", 3, false);
    Wait(1);
    Shoot("reward");
    ASSERT_EQ(Shown("AmountText")["text"], "+3");
    ExpectReadableTexts(1, "Canvas/BlackReward/");
}

INSTANTIATE_TEST_SUITE_P(EveryThemeAndLook, ThemeScreens,
                         ::testing::Values(Look{"Morning", "Off"}, Look{"Day", "Off"}, Look{"Evening", "Off"},
                                           Look{"Dusk", "Off"}, Look{"Night", "Off"}, Look{"Morning", "On"},
                                           Look{"Day", "On"}, Look{"Evening", "On"}, Look{"Dusk", "On"},
                                           Look{"Night", "On"}),
                         [](const auto& info) {
                             return std::string(info.param.theme) + "Minimalism" + info.param.minimalism;
                         });

}  // namespace
}  // namespace fourteen
