#pragma once
// Input recording (--record FILE): every input a run gets from its devices and its script (pointer,
// keys, window sizes, clock shifts) written in the script format, with the run's seed and start
// time first, so that `--script FILE` replays the run exactly. A player reporting a fault can
// attach the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/input.h"

namespace fourteen {

class Engine;
class Backend;

// A device clock that runs with the game: the start time plus the whole seconds of game time.
// Recordings and their replays both read it, so the clock reads the same in both.
class GameTimeClock : public Clock {
  public:
    explicit GameTimeClock(const ScriptStart& start) : start_(start) {}
    LocalDateTime Now() const override;
    std::int64_t UnixSeconds() const override;
    const ScriptStart& Start() const { return start_; }
    static ScriptStart From(const Clock& clock) { return {clock.Now(), clock.UnixSeconds()}; }

  private:
    std::int64_t Elapsed() const;
    ScriptStart start_;
};

class InputRecorder {
  public:
    // Writes the head (seed, start); false with an error when the file cannot be written (it must be
    // a regular file or none: a pipe, a device or a link is refused).
    bool Open(const std::filesystem::path& file, std::uint64_t seed, const ScriptStart& start,
              std::string* error);
    // From now on the engine's device input is recorded.
    void Attach(Engine& engine);
    // After each frame: writes that frame's window size change and input, and a clock shift made
    // before it (`offset` is the shifted clock's offset now).
    void AfterFrame(Engine& engine, const Backend& backend, std::int64_t offset);
    // The run stopped at the given game time: the replay stops there too.
    void Finish(double at);
    // Why the recording could not be written (a full disk), once it could not; the run then stops.
    const std::string& Error() const { return error_; }
    ~InputRecorder();

  private:
    struct Pending {
        double at;
        RawInput input;
    };
    void Line(double at, const std::string& command);
    void Put(const std::string& text);

    OutFile out_;
    std::string error_;
    std::vector<Pending> pending_;
    int width_ = 0, height_ = 0;
    std::int64_t offset_ = 0;
    double frameStart_ = 0;
    Engine* engine_ = nullptr;
    bool finished_ = false;
};

}  // namespace fourteen
