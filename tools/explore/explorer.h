#pragma once
// The explorer: a second automatic player beside the bot that plays the whole interface the way no
// careful test does. On each seed it starts the game headless (a first start or a returning
// player), then presses random interactable buttons, buttons that are off, pieces, random points
// and keys (Escape, Enter, Space, arrows, 1 to 4, H, N) at random moments, inside transitions too,
// shifts the device clock now and then and restarts the game on its own store. After every frame it
// checks `InterfaceInvariants` and stops at the first that breaks. What it did is kept as a
// recording of actions by frame that replays the run exactly.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fourteen {

struct ExploreAction {
    enum class Kind { Tap, Key, Clock, Restart } kind = Kind::Tap;
    long frame = 0;         // the frame of the run (counted over restarts) it comes before
    float x = 0, y = 0;     // Tap: screen point
    int hold = 1;           // Tap: frames between press and release
    std::string key;        // Key
    long long seconds = 0;  // Clock
};

struct ExploreRun {
    std::uint64_t seed = 1;
    double seconds = 180;  // game time played
    float frameTime = 1.f / 60.f;
    bool returning = true;               // a returning player's store, else a first start
    std::vector<ExploreAction> actions;  // a replay's actions (none: chosen from the seed)
};

struct ExploreResult {
    bool ok = true;
    std::string broken;  // what broke
    double at = 0;       // game time of the frame it broke in, since the last start
    long frame = 0;
    ExploreRun run;  // with every action taken up to the break
};

// One seed's run, or a replay of a recorded one (`run.actions` given).
ExploreResult Explore(const ExploreRun& run);
// The run of a seed: its frame time and start are drawn from the seed.
ExploreRun SeedRun(std::uint64_t seed, double seconds);

// A recording: the run's settings and its actions, one a line.
bool WriteExploreRecord(const std::filesystem::path& file, const ExploreResult& r, std::string* error);
bool ReadExploreRecord(const std::filesystem::path& file, ExploreRun* run, std::string* error);

// `fourteen --explore`: seeds from `first` on, or the replay of `replay`; the failure's recording
// goes to `record`. Returns the exit code.
int RunExplore(std::uint64_t first, int seeds, double seconds, const std::filesystem::path& record,
               const std::filesystem::path& replay);

}  // namespace fourteen
