#pragma once
// Scripted input: timed taps, presses, keys and clock shifts fed into the engine frame by frame.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/math.h"

namespace fourteen {

class Engine;
class Backend;

struct ScriptCommand {
    enum class Kind {
        Tap,
        Press,
        Move,
        Release,
        Key,
        KeyDown,
        KeyUp,
        Clock,
        Resize,
        End,
        Dump
    } kind = Kind::Tap;
    double at = 0;
    int line = 0;
    std::string name;          // Tap: object; Key, KeyDown, KeyUp: key name; Dump: file
    Vec2 point;                // Press, Move, Release: reference canvas coordinates; Resize: pixels
    std::int64_t seconds = 0;  // Clock
};

// The device clock a recording started at: it then runs with whole seconds of game time.
struct ScriptStart {
    LocalDateTime local;
    std::int64_t unixSeconds = 0;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;  // ordered by time, file order within a time
    std::optional<std::uint64_t> seed;    // "seed N": the run's seed (recordings have it)
    std::optional<ScriptStart> start;     // "start ...": the device clock at the start
    std::string error;                    // "line N: ..." when a line does not parse
};

// What a script may ask for: times up to a day of game time, points within a generous margin of the
// canvas, clock shifts that keep the device clock within a century of now.
inline constexpr double kMaxScriptSeconds = 24 * 60 * 60;
inline constexpr double kMaxScriptCoordinate = 100000;
inline constexpr std::int64_t kMaxClockShift = 100LL * 366 * 24 * 60 * 60;
// A start's unix seconds lie within the calendar's years 1 to 9999.
inline constexpr std::int64_t kMinStartSeconds = -62135596800, kMaxStartSeconds = 253402300799;
// A script file is a short text: anything longer is no script.
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

ParsedScript ParseScript(const std::string& text);
std::optional<ParsedScript> LoadScript(const std::filesystem::path& file, std::string* error);

// Runs the commands whose time has come, before each frame.
class ScriptRunner {
  public:
    ScriptRunner(std::vector<ScriptCommand> commands, ShiftedClock* clock, Backend* backend = nullptr)
        : commands_(std::move(commands)), clock_(clock), backend_(backend) {}
    // Feeds the due commands into the engine's input. False with an error when a command fails.
    bool BeforeFrame(Engine& engine, std::string* error);
    bool Finished() const { return next_ >= commands_.size() && !pendingRelease_ && pendingKeyUps_.empty(); }
    // An "end" command came due: the recorded run stopped here.
    bool Ended() const { return ended_; }
    double LastTime() const { return commands_.empty() ? 0 : commands_.back().at; }

  private:
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    ShiftedClock* clock_;
    Backend* backend_;  // resizes the window (none: resize commands are ignored)
    bool ended_ = false;
    std::optional<Vec2> pendingRelease_;  // a tap's release, one frame after its press
    std::vector<std::string> pendingKeyUps_;
};

}  // namespace fourteen
