#pragma once
// The colours of the settings: the camera's background per theme, the minimalist colour per theme,
// the normal look's panel and button colours, and the contrast rule that keeps texts readable on
// whatever colour ends up behind them.
#include <string_view>

#include "engine/math.h"

namespace fourteen::ThemeColors {

// "Morning" → "Day" → "Evening" → "Dusk" → "Night" → "Morning"; anything else → "Morning".
std::string_view NextTheme(std::string_view theme);
bool IsTheme(std::string_view theme);
// The camera's background for a theme; false for a value that is no theme.
bool Background(std::string_view theme, Color& out);
// Whether the night stars show with this theme.
bool StarryTheme(std::string_view theme);
// One colour for every panel and button in the minimalist look.
Color Minimalist(std::string_view theme);

// The normal look of a panel, by its name; a panel not in the table is transparent white.
Color PanelColor(std::string_view panel);

// The normal look's button groups, in the order they are coloured.
inline constexpr Color kBlack{0.297f, 0.297f, 0.297f, 1};
inline constexpr Color kSound{0.925f, 0.388f, 0.192f, 1};  // also the page buttons of the lists
inline constexpr Color kRed{1, 0.29f, 0.29f, 1};
inline constexpr Color kYellow{1, 0.746f, 0.228f, 1};
inline constexpr Color kArcade{0.082f, 0.384f, 0.455f, 1};
inline constexpr Color kRecord{0.255f, 0.624f, 0.451f, 1};
inline constexpr Color kGreen{0, 0.827f, 0.212f, 1};  // also the combo display
// The settings' language and privacy buttons (the minimalist look paints them like the rest).
inline constexpr Color kLanguage{0.25f, 0.42f, 0.85f, 1};
inline constexpr Color kPrivacy{0.16f, 0.17f, 0.26f, 1};

// Relative luminance (components clamped to 0..1) and the contrast ratio of two colours.
float Luminance(Color c);
float Contrast(Color a, Color b);
// `over` drawn on `under` by its alpha.
Color Over(Color under, Color over);

// The least contrast a text must have against what is behind it, and a drawn icon.
inline constexpr float kTextContrast = 4.5f;
inline constexpr float kIconContrast = 3.0f;
// The contrast a text's ink is chosen for: above the least, because the slabs behind texts are shaded
// a little darker than their colour and small glyphs are drawn with smoothed edges, so the drawn
// pixels reach a little less than the colours do.
inline constexpr float kInkContrast = 5.0f;
// The ink of a text or icon on `background`: its designed colour when that reads well enough,
// else the dark ink, white or black, whichever first does (one of white and black always does).
Color ReadableInk(Color designed, Color background, float least = kTextContrast);

}  // namespace fourteen::ThemeColors
