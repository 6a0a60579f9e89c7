#pragma once
// One home for the names of the tutorial scene's objects that its menu looks up. The shipped scene is
// checked against these lists by a test (tests/game/test_tutorial_names.cpp).
#include <string_view>

namespace fourteen::TutorialNames {

// Objects found once when the menu gathers the canvas.
inline constexpr std::string_view Combo = "Comb";
inline constexpr std::string_view ItemButtons = "Bttns";
inline constexpr std::string_view Bottom = "Bottom";
inline constexpr std::string_view ComboText = "ComboText";
inline constexpr std::string_view ScoreText = "ScoreText";
inline constexpr std::string_view Shadow = "Shadow";
inline constexpr std::string_view Logo = "Logo";
inline constexpr std::string_view LogoImage = "Image";  // under the logo: inactive once it has played
inline constexpr std::string_view Title = "Load";
inline constexpr std::string_view Grown = "HideSerizObj";  // the title's parts that grow in
inline constexpr std::string_view LoadText = "LoadText";
// The title's two buttons, shown only to a player who has not played yet, once they can be pressed.
inline constexpr std::string_view kTitleButtons[] = {"Open=Tutorial", "Open=Game"};
inline constexpr std::string_view PointerHint = "TutorClick";
// Where the pointer hint goes on a screen that shows it: beside the button it points at.
inline constexpr std::string_view HintSpot = "HintSpot";
inline constexpr std::string_view Numbers = "N";  // the level-numbers button
inline constexpr std::string_view kObjects[] = {Combo, ItemButtons, Bottom,   ComboText,   ScoreText,
                                                Logo,  Title,       LoadText, PointerHint, Numbers};

// The lesson screens that the commands show and hide by name.
inline constexpr std::string_view kLessons[] = {
    "Tutor", "Tutor1",   "Tutor2",    "Tutor3",    "Tutor4",    "Tutor5",    "Tutor6", "Tutor7",
    "Items", "Continue", "Continue2", "Continue3", "Continue4", "Continue5", "End"};

// The item buttons the item lessons leave usable one at a time.
inline constexpr std::string_view kItemButtons[] = {"UseCancel", "UseDel", "UseSwap", "UseUp"};

}  // namespace fourteen::TutorialNames
