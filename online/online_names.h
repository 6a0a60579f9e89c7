#pragma once
// The interface objects that the online-service behaviour looks up by name.
namespace fourteen::OnlineNames {

inline constexpr const char* UserName = "UserName";
inline constexpr const char* UserIcon = "UserIcon";
inline constexpr const char* Local = "Local";
inline constexpr const char* Cloud = "Cloud";
inline constexpr const char* RecordLvlPanel = "RecordLvlPanel";
inline constexpr const char* Leaderboard = "Leaderboard";
inline constexpr const char* MyHighScoreInGame = "MyHighScoreInGame";

}  // namespace fourteen::OnlineNames
