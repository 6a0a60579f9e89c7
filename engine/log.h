#pragma once
// The engine's log: plain text lines at three levels, to stderr and optionally to a file.
// Main thread only, like the rest of the engine. Texts are UTF-8 and pass through unchanged.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fourteen::Log {

enum class Level { Message, Warning, Error };

void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(Level level, std::string_view text);

// Also appends every line to this file (kept open in append mode); an empty path stops that.
// The file is kept under `maxBytes`: when a line would take it past that, it becomes <file>.1
// (replacing the older one) and a new file is started, so at most two files are ever kept.
inline constexpr std::uintmax_t kLogFileCap = 1024 * 1024;
void SetFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kLogFileCap);
// Where the older file goes.
std::filesystem::path OlderFile(const std::filesystem::path& file);
// Silences stderr (tests); the file and the recent lines still receive everything.
void SetQuiet(bool quiet);

// What was logged lately, oldest first, so tests can check it.
struct Line {
    Level level = Level::Message;
    std::string text;
};
inline constexpr std::size_t kRecentLines = 256;
const std::vector<Line>& Recent();
void ClearRecent();

}  // namespace fourteen::Log
