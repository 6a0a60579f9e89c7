/*
 * Answers theme and panel names with fixed colours, and picks an ink that stands out from a given
 * background. The ink choice flattens the designed colour onto the background with Over, then
 * measures it with Contrast, which rests on Luminance. No state is kept between calls, and names
 * are compared exactly.
 */
#include "ui/theme_colors.h"

#include <algorithm>
#include <cmath>

namespace fourteen::ThemeColors {
namespace {
struct Theme {
    std::string_view name;
    Color background;
};
// The order here is the order NextTheme steps through, and the first entry is also its answer to
// an unknown name.
constexpr Theme kThemes[] = {{"Morning", {1, 1, 1, 1}},
                             {"Day", {0.655f, 0.831f, 0.914f, 1}},
                             {"Evening", {1, 0.808f, 0.471f, 1}},
                             {"Dusk", {0.105f, 0.124f, 0.259f, 1}},
                             {"Night", {0, 0, 0, 1}}};

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};

// Clamping comes first because table colours may exceed 1: the shop panel's red of 1.037 counts as
// 1.
float Linear(float c) {
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

std::string_view NextTheme(std::string_view theme) {
    constexpr std::size_t n = std::size(kThemes);
    // The remainder closes the circle: "Night" at index 4 gives 5 % 5 = 0, "Morning".
    for (std::size_t k = 0; k < n; ++k)
        if (kThemes[k].name == theme) return kThemes[(k + 1) % n].name;
    return kThemes[0].name;
}

bool IsTheme(std::string_view theme) {
    return std::any_of(std::begin(kThemes), std::end(kThemes),
                       [&](const Theme& t) { return t.name == theme; });
}

// On false, `out` keeps whatever the caller had in it.
bool Background(std::string_view theme, Color& out) {
    for (const Theme& t : kThemes)
        if (t.name == theme) {
            out = t.background;
            return true;
        }
    return false;
}

bool StarryTheme(std::string_view theme) { return theme == "Dusk" || theme == "Night"; }

Color Minimalist(std::string_view theme) {
    if (theme == "Day") return {0.655f, 0.831f, 0.914f, 1};
    if (theme == "Evening") return {0.787f, 0.269f, 0.255f, 1};
    if (theme == "Dusk") return {0.173f, 0.153f, 0.463f, 1};
    if (theme == "Night") return {0.15f, 0.15f, 0.15f, 1};
    // "Morning" has no line of its own and shares this colour with unknown names.
    return {1, 0.816f, 0.559f, 1};
}

Color PanelColor(std::string_view p) {
    if (p == "Shop" || p == "2Shop") return {1.037f, 0.389f, 0.392f, 1};
    if (p == "ExitLvl" || p == "Heart") return {1, 0.29f, 0.29f, 1};
    if (p == "Tutorials") return {0, 0.643f, 0.635f, 1};
    if (p == "Restart") return {1, 0.746f, 0.228f, 1};
    if (p == "Everyday") return {0, 0.649f, 0.743f, 1};
    if (p == "Win") return {1, 0.981f, 0.309f, 1};
    if (p == "Chance" || p == "NoChance" || p == "GoogleServices") return {0.044f, 0.75f, 0.312f, 1};
    if (p == "GameOver") return {0.984f, 0.304f, 0.304f, 1};
    if (p == "Tasks") return {0.309f, 0.472f, 0.152f, 1};
    if (p == "Setting" || p == "Pause") return {0.397f, 0.397f, 0.397f, 1};
    if (p == "PlayLvlInfo" || p == "Arcade_Lvl_Info" || p == "LvlInfoGame")
        return {0.082f, 0.384f, 0.455f, 1};
    if (p == "Record_Lvl_Info") return {0.255f, 0.624f, 0.451f, 1};
    // The profile's status and link code panels over it: opaque, so nothing of the profile shows through.
    if (p == "ServicesStatus" || p == "LinkDevice") return {0.96f, 0.93f, 0.86f, 1};
    return {1, 1, 1, 0};
}

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// The order of the arguments doesn't matter. The 0.05 keeps the divisor above zero: white against
// black is 1.05 / 0.05 = 21.
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The result is opaque and the alpha of `under` is ignored; black at alpha 0.5 over white gives
// 0.5 in each channel.
Color Over(Color under, Color over) {
    const float a = std::clamp(over.a, 0.f, 1.f);
    auto mix = [a](float u, float o) { return u * (1 - a) + std::clamp(o, 0.f, 1.f) * a; };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), 1};
}

Color ReadableInk(Color designed, Color background, float least) {
    if (designed.a <= 0) return designed;  // meant unseen
    // Blended first, since a half-transparent ink shows less contrast than its plain colour; the
    // designed colour is returned with its own alpha.
    if (Contrast(Over(background, designed), background) >= least) return designed;
    for (Color c : {kInk, Color::White(), Color::Black()})
        if (Contrast(c, background) >= least) return c;
    // Reached when `least` is more than any candidate gives. At 5 and a background luminance of
    // 0.18, white reaches 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so black is returned.
    return Contrast(Color::White(), background) > Contrast(Color::Black(), background) ? Color::White()
                                                                                       : Color::Black();
}

}  // namespace fourteen::ThemeColors
