/*
 * Drives a headless game frame by frame with random or recorded input and asks after each frame
 * whether the interface still holds together. RunExplore builds a list of runs, from seeds or from
 * one recording, and hands them in turn to Explore, which queues the actions due, advances the
 * engine and the test clock, then calls the invariants. A Chooser supplies actions when the run
 * brings none. Actions are copied into the result as they are performed, so WriteExploreRecord can
 * save a broken run and ReadExploreRecord can feed it back. The device clock and the game's
 * statics are shared by the whole process, so runs must follow one another, not overlap.
 */
#include "tools/explore/explorer.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "app/app.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "core/qv_player.h"
#include "engine/backend.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "services/advert_service.h"
#include "tools/explore/invariants.h"

namespace fourteen {
namespace {

constexpr const char* kKeys[] = {"Escape", "Return", "Space", "Up", "Down", "Left", "Right",
                                 "1",      "2",      "3",     "4",  "H",    "N"};

// Walks the tree depth first and stops at an inactive object, so nothing below a hidden panel is
// gathered even if it is active itself. With `live` set, buttons that are not interactable are
// left out, but their children are still visited.
void Collect(const GameObject& o, bool live, std::vector<Obj>* buttons, std::vector<Obj>* cells) {
    if (!o.ActiveSelf()) return;
    if (auto* b = o.GetComponent<Button>(); b && (!live || b->interactable)) buttons->push_back(o.self());
    if (cells && o.GetComponent<QV_Tile>()) cells->push_back(o.self());
    for (Obj c : o.Children())
        if (const GameObject* g = c.get()) Collect(*g, live, buttons, cells);
}

// Chooses the run's next actions from its own generator (the game's has its own seed).
class Chooser {
  public:
    // The multiplier is odd, so different seeds stay different after the mixing, modulo 2^64.
    Chooser(std::uint64_t seed, float frameTime) : rng_(seed * 0x9E3779B97F4A7C15ULL + 7), dt_(frameTime) {}

    // An action for this frame, or none (about three a second).
    bool Next(Engine& engine, long frame, ExploreAction* a) {
        // The chance scales with the frame's length to keep the rate per second the same: 0.05 at
        // 60 frames a second, 0.3 at a frame time of 0.1.
        if (Uniform() > 3.0 * dt_) return false;
        a->frame = frame;
        // One draw decides the kind by bands: 2 in 100 restart, 3 shift the clock, 17 press a key
        // and the other 78 tap. The same draw then picks the tap's target below.
        const double pick = Uniform();
        if (pick < 0.02) {
            a->kind = ExploreAction::Kind::Restart;
            return true;
        }
        if (pick < 0.05) {
            a->kind = ExploreAction::Kind::Clock;
            const long long span[] = {60, 15 * 60, 3600, 86400, 3 * 86400};
            a->seconds = span[Below(5)] * (Uniform() < 0.85 ? 1 : -1);
            return true;
        }
        if (pick < 0.22) {
            a->kind = ExploreAction::Kind::Key;
            a->key = kKeys[Below(std::size(kKeys))];
            return true;
        }
        a->kind = ExploreAction::Kind::Tap;
        a->hold = 1 + static_cast<int>(Below(4));
        std::vector<Obj> buttons, cells;
        const bool live = pick < 0.85;
        for (Obj r : engine.world().Roots())
            if (r) Collect(*r, live, &buttons, &cells);
        std::optional<Vec2> at;
        // A pick of 0.5 takes a button, or a cell when no button was gathered. If neither gives a
        // point, the tap falls on a random spot of the screen.
        if (pick < 0.72 && !buttons.empty()) {
            at = engine.ScreenCenter(buttons[Below(buttons.size())]);
        } else if (pick < 0.92 && !cells.empty()) {
            at = engine.ScreenCenter(cells[Below(cells.size())]);
        }
        // The braces evaluate x before y, which keeps the order of the two draws fixed for a seed.
        if (!at)
            at = Vec2{static_cast<float>(Uniform() * engine.backend().Width()),
                      static_cast<float>(Uniform() * engine.backend().Height())};
        a->x = at->x;
        a->y = at->y;
        return true;
    }

  private:
    double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    std::size_t Below(std::size_t n) {
        // The remainder keeps the index below n even if the draw rounds up to 1. n must not be
        // zero, so callers test their lists for being empty first.
        return static_cast<std::size_t>(Uniform() * static_cast<double>(n)) % n;
    }
    std::mt19937_64 rng_;
    float dt_;
};

// One life of the game on the store: a fresh engine on the store's text, from the first scene.
std::unique_ptr<Engine> Start(Backend& backend, const std::string& store) {
    // The statics are reset because they outlive an engine, and the store is opened before the
    // scene loads so that the scene starts on the saved values.
    auto engine = std::make_unique<Engine>(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    UseAdverts(AdvertMode::Local);
    RegisterAllComponents();
    engine->prefs().OpenInMemory(store);
    engine->LoadSceneNamed("0");
    return engine;
}

std::string FirstStore(bool returning) {
    if (!returning) return "{}";
    return std::string("{\"") + PrefKeys::Tutorial + "\":1}";
}
}  // namespace

// Since 3 and 4 share no factor, twelve seeds in a row cover each frame time with both kinds of
// start. Seed 6 gives 1/60 and a returning player; seed 8 gives 0.1 and a first start.
ExploreRun SeedRun(std::uint64_t seed, double seconds) {
    ExploreRun run;
    run.seed = seed;
    run.seconds = seconds;
    static constexpr float kFrameTimes[] = {1.f / 60.f, 1.f / 30.f, 0.1f};
    run.frameTime = kFrameTimes[seed % 3];
    run.returning = seed % 4 != 0;  // every fourth a first start, through the tutorial's title
    return run;
}

ExploreResult Explore(const ExploreRun& given) {
    ExploreResult r;
    r.run = given;
    r.run.actions.clear();
    // An empty action list means the actions are chosen from the seed, so a recording without
    // actions runs that way too.
    const bool replay = !given.actions.empty();
    Log::SetQuiet(true);
    TestClock clock;
    SetDeviceClock(&clock);
    // Puts the device clock back however the function is left. It is declared after `clock` and so
    // destroyed before it, which keeps the device clock from pointing at a dead object.
    struct ClockBack {
        ~ClockBack() { SetDeviceClock(nullptr); }
    } clockBack;
    // Seeded once, before the first start and not in Start, so a restart within the run does not
    // begin the sequence again.
    Random::Seed(given.seed);
    HeadlessBackend backend(1080, 1920);
    std::unique_ptr<Engine> engine = Start(backend, FirstStore(given.returning));
    InterfaceInvariants invariants;
    Chooser chooser(given.seed, given.frameTime);
    // The fraction is cut off: 180 s at 1/60 gives 10799 frames, because the float 1/60 lies
    // slightly above the true value.
    const long frames = static_cast<long>(given.seconds / given.frameTime);
    std::size_t nextReplay = 0;
    struct Release {
        long frame;
        Vec2 at;
    };
    // Presses still waiting for their release. Nothing holds back the next action meanwhile, so
    // several can be pending.
    std::vector<Release> releases;
    double clockRest = 0;
    for (long f = 0; f < frames; ++f) {
        std::vector<ExploreAction> due;
        if (replay) {
            // Several actions may share a frame. Looking at the front alone is enough because the
            // reader refuses frames that go backwards.
            while (nextReplay < given.actions.size() && given.actions[nextReplay].frame <= f)
                due.push_back(given.actions[nextReplay++]);
        } else if (ExploreAction a; chooser.Next(*engine, f, &a)) {
            due.push_back(a);
        }
        for (const ExploreAction& a : due) {
            r.run.actions.push_back(a);
            switch (a.kind) {
                case ExploreAction::Kind::Tap:
                    engine->input().QueuePointer(RawPointer::Kind::Move, {a.x, a.y});
                    engine->input().QueuePointer(RawPointer::Kind::Press, {a.x, a.y});
                    // A hold of at least 1 puts the release in a later frame than the press; with
                    // 0 the loop below would queue both before the same frame.
                    releases.push_back({f + a.hold, {a.x, a.y}});
                    break;
                case ExploreAction::Kind::Key:
                    engine->input().QueueKey(a.key);
                    engine->input().QueueKeyUp(a.key);
                    break;
                case ExploreAction::Kind::Clock:
                    clock.advance(a.seconds);
                    break;
                case ExploreAction::Kind::Restart: {
                    // The snapshot has to be taken before the engine that owns the store is
                    // destroyed. The old engine is gone before the new one starts on the same
                    // backend, and its pending releases are dropped with it.
                    const std::string store = engine->prefs().Snapshot();
                    engine.reset();
                    releases.clear();
                    engine = Start(backend, store);
                    // The invariants remember times and counts of the old engine, while the new
                    // one counts its game time afresh.
                    invariants.Restarted();
                    break;
                }
            }
        }
        for (auto it = releases.begin(); it != releases.end();)
            if (it->frame <= f) {
                engine->input().QueuePointer(RawPointer::Kind::Release, it->at);
                it = releases.erase(it);
            } else {
                ++it;
            }
        engine->Frame(given.frameTime, false);
        clockRest += given.frameTime;
        // The device clock moves in whole seconds and the rest is carried over: at a frame time of
        // 0.1 it advances by one on the tenth frame and keeps the tiny remainder.
        if (clockRest >= 1) {
            clock.advance(static_cast<long long>(clockRest));
            clockRest -= static_cast<long long>(clockRest);
        }
        if (std::string broken = invariants.Check(*engine); !broken.empty()) {
            r.ok = false;
            r.broken = std::move(broken);
            // This time starts again at each restart, while `r.frame` counts through the whole
            // run, so the two need not match.
            r.at = engine->world().Total();
            r.frame = f;
            break;
        }
    }
    engine.reset();
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    return r;
}

bool WriteExploreRecord(const std::filesystem::path& file, const ExploreResult& r, std::string* error) {
    std::ofstream out(file);
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    // Nine significant digits bring a float back exactly, so tap points and the frame time survive
    // the trip through text.
    out << std::setprecision(9);
    out << "# fourteen --explore --script " << file.filename().string() << " replays this run\n";
    if (!r.ok) out << "# broken at frame " << r.frame << " (" << r.at << " s): " << r.broken << "\n";
    out << "seed " << r.run.seed << "\nseconds " << r.run.seconds << "\nframe-time " << r.run.frameTime
        << "\nreturning " << (r.run.returning ? 1 : 0) << "\n";
    for (const ExploreAction& a : r.run.actions) {
        out << "at " << a.frame << ' ';
        switch (a.kind) {
            case ExploreAction::Kind::Tap:
                out << "tap " << a.x << ' ' << a.y << ' ' << a.hold;
                break;
            case ExploreAction::Kind::Key:
                out << "key " << a.key;
                break;
            case ExploreAction::Kind::Clock:
                out << "clock " << a.seconds;
                break;
            case ExploreAction::Kind::Restart:
                out << "restart";
                break;
        }
        out << '\n';
    }
    return static_cast<bool>(out);
}

// Settings the file does not name keep the values `run` came with, and actions are appended, so
// pass a fresh run. After a failure it may be partly filled.
bool ReadExploreRecord(const std::filesystem::path& file, ExploreRun* run, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in an error matches the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word, kind;
        words >> word;
        bool ok = true;
        if (word == "seed") {
            ok = static_cast<bool>(words >> run->seed);
        } else if (word == "seconds") {
            // Explore divides this by the frame time, so the bounds on both limit how many frames
            // a recording can ask for.
            ok = static_cast<bool>(words >> run->seconds) && run->seconds > 0 && run->seconds <= 86400;
        } else if (word == "frame-time") {
            ok = static_cast<bool>(words >> run->frameTime) && run->frameTime >= kMinFrameTime &&
                 run->frameTime <= kMaxFrameTime;
        } else if (word == "returning") {
            int v = 0;
            ok = static_cast<bool>(words >> v);
            run->returning = v != 0;
        } else if (word == "at") {
            ExploreAction a;
            ok = static_cast<bool>(words >> a.frame >> kind) && a.frame >= 0;
            if (ok && kind == "tap") {
                a.kind = ExploreAction::Kind::Tap;
                ok = static_cast<bool>(words >> a.x >> a.y >> a.hold) && a.hold >= 1 && a.hold < 1000;
            } else if (ok && kind == "key") {
                a.kind = ExploreAction::Kind::Key;
                ok = static_cast<bool>(words >> a.key);
            } else if (ok && kind == "clock") {
                a.kind = ExploreAction::Kind::Clock;
                ok = static_cast<bool>(words >> a.seconds) && a.seconds > -4'000'000'000LL &&
                     a.seconds < 4'000'000'000LL;
            } else if (ok && kind == "restart") {
                a.kind = ExploreAction::Kind::Restart;
            } else {
                ok = false;
            }
            // Equal frames are fine, falling ones are not: 5, 5, 9 is accepted, 5, 9, 7 fails at
            // the 7.
            if (ok && !run->actions.empty() && a.frame < run->actions.back().frame) ok = false;
            if (ok) run->actions.push_back(a);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = file.string() + ": line " + std::to_string(number) + " does not parse: " + line;
            return false;
        }
    }
    return true;
}

// A replay takes its seed and length from the recording and ignores the other run arguments. An
// unreadable recording and a broken run both return 1.
int RunExplore(std::uint64_t first, int seeds, double seconds, const std::filesystem::path& record,
               const std::filesystem::path& replay) {
    std::vector<ExploreRun> runs;
    if (!replay.empty()) {
        ExploreRun run;
        std::string error;
        if (!ReadExploreRecord(replay, &run, &error)) {
            std::cerr << "fourteen: " << error << "\n";
            return 1;
        }
        runs.push_back(run);
    } else {
        // With `first` 10 and three seeds this makes runs 10, 11 and 12. A count of zero or less
        // makes none, and the result is then 0.
        for (int k = 0; k < seeds; ++k)
            runs.push_back(SeedRun(first + static_cast<std::uint64_t>(k), seconds));
    }
    for (const ExploreRun& run : runs) {
        const ExploreResult r = Explore(run);
        if (r.ok) continue;
        std::cout << "explore: seed " << run.seed << " broke at " << r.at << " s (frame " << r.frame
                  << "): " << r.broken << "\n";
        if (!record.empty()) {
            std::string error;
            if (!WriteExploreRecord(record, r, &error))
                std::cerr << "fourteen: " << error << "\n";
            else
                std::cout << "explore: its recording is " << record.string() << "\n";
        }
        // Stops at the first broken run, so the recording of that run is not overwritten by a
        // later one.
        return 1;
    }
    std::cout << "explore: " << runs.size() << " run(s) of " << (runs.empty() ? 0 : runs[0].seconds)
              << " s of game time, nothing broken\n";
    return 0;
}

}  // namespace fourteen
