#pragma once
// The keys of the preference store.
namespace fourteen::PrefKeys {

inline constexpr const char* Player = "Player";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* IsFirstTime = "IsFirstTime";
inline constexpr const char* Continue = "Continue";
inline constexpr const char* Score = "Score";
inline constexpr const char* CoinInGame = "CoinInGame";
inline constexpr const char* Max_14 = "Max_14";
inline constexpr const char* Achievement2048 = "2048";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* SaveGrid = "SaveGrid";
inline constexpr const char* Skins = "Skins";
inline constexpr const char* Color = "Color";
inline constexpr const char* Minimalism = "Minimalism";
inline constexpr const char* Language = "Language";

// Where a "Player" text that could not be read is kept, so that falling back to the defaults
// destroys nothing.
inline constexpr const char* PlayerUnreadable = "Player.unreadable";
// Where a "Tutorial" flag that is neither 0 nor 1, and a "Skins" list that cannot be read, are kept
// (as their JSON text), the same way.
inline constexpr const char* TutorialUnreadable = "Tutorial.unreadable";
inline constexpr const char* SkinsUnreadable = "Skins.unreadable";
// The record, skins and board of this device that a cloud copy took the place of (one, replaced by
// the next), with the time: {"time": UNIX, "Player": ..., "Skins": ..., "SaveGrid": ...}.
inline constexpr const char* CloudBackup = "Player.cloudBackup";
// Where a "SaveGrid" text that could not be taken as it stands is kept, the same way.
inline constexpr const char* SaveGridUnreadable = "SaveGrid.unreadable";
// Each keeps one copy, the newest (earlier versions numbered further copies ".2", ".3", ...).
inline constexpr const char* KeptAside[] = {PlayerUnreadable, TutorialUnreadable, SkinsUnreadable,
                                            SaveGridUnreadable};
// The best score that QV_CloudVariables holds.
inline constexpr const char* Highscore = "Highscore";

// Every key above: the store keeps these whatever else it holds.
inline constexpr const char* kAll[] = {Player,
                                       Tutorial,
                                       IsFirstTime,
                                       Continue,
                                       Score,
                                       CoinInGame,
                                       Max_14,
                                       Achievement2048,
                                       Sound,
                                       SaveGrid,
                                       Skins,
                                       Color,
                                       Minimalism,
                                       Language,
                                       PlayerUnreadable,
                                       TutorialUnreadable,
                                       SkinsUnreadable,
                                       CloudBackup,
                                       SaveGridUnreadable,
                                       Highscore};

}  // namespace fourteen::PrefKeys
