// The game's figures, played by the bot at a fixed 1/60 s step:
//   GameFrameWhileSettling   one frame's update while a move settles, as p50 and p99, with the store
//                            in memory and (OnDisk) in a real folder, its write on the writer thread
//   GameSoftwareFrame        the game scene drawn by the software renderer at 1080 x 1920, and
//   GameClearAndPresent      a bare clear and present of the same surface (main() prints the ratio)
//   StoreSnapshot            the record and the board snapshot of a settled move, in memory
//   StoreDurableWrite        the same followed by the durable write of prefs.json into a real folder
//   StoreHandOver            the same handed to the writer thread instead: what the frame pays now
//   GameSoftwareFrameSettling  every frame of settling moves drawn by the software renderer, p50/p99
//   StartupToFirstFrame      SDL up, scene 0, the game scene, the first frame drawn
//   PeakMemoryBotGame        the peak resident memory of a 1,000-move game (VmHWM of a process
//                            of its own: the benchmark program run again as that game)
//   SettledMovesPerSecond    settled moves a second, headless, in memory and (OnDisk) on disk with
//                            the CPU time of the whole process (writer included) beside the wall time
//   PanelFrames              every frame of ten pause panel openings and closings at 540 x 960, p50/p99
//   SettledMovesPerSecondReturning  the same from a returning player's save, through the menus
//   DurableWritesAtPlayPace  the store's durable writes over 500 moves when the writer keeps pace
//   GameAllocations          heap allocations of a steady frame in Play, and of a settling move per cell
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_rigs.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/screen_dump.h"
#include "engine/sdl/sdl_backend.h"
#include "tools/bot/bot.h"
#include "ui/qv_menu_in_game.h"

namespace fourteen {
namespace {
using bench::kFrame;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 7;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The same bot in every figure: no items, so that runs before and after a change play alike.
BotConfig Config() {
    BotConfig c;
    c.seed = kSeed;
    c.itemChance = 0;
    return c;
}

// Starts the game of a fresh engine: an empty registry, the seed, scene 0.
void Begin(Engine& engine) {
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(kSeed);
    engine.LoadScene(0);
}

// A folder of its own under the system's temporary folder, removed afterwards.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("fourteen-bench-" + std::to_string(getpid()) + "-" + std::to_string(Count()++));
    static int& Count() {
        static int n = 0;
        return n;
    }
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A headless game with the bot at the controls; the store in memory, or on disk as in the game.
struct BotGame {
    std::optional<TempDir> dir;
    HeadlessBackend backend{1080, 1920};
    Engine engine{backend};
    Bot bot{engine, Config()};
    explicit BotGame(bool onDisk = false, bool returning = false) {
        if (onDisk) engine.prefs().Open(dir.emplace().path);
        if (returning) engine.prefs().SetInt(PrefKeys::Tutorial, 1);  // logo, title, main menu, board
        Begin(engine);
    }
    ~BotGame() {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    void Frame() {
        bot.BeforeFrame();
        engine.Frame(kFrame, false);
    }
    bool Settling() const {
        const QV_GameManager* gm = QV_Player::GameManager_script.get();
        return gm && gm->Game_status != GameStatus::Play && gm->Game_status != GameStatus::Gameover &&
               gm->Game_status != GameStatus::Menu;
    }
    // Plays until `moves` settled moves in all; false if the game stalls.
    bool PlayTo(long moves) {
        const long limit = bot.Stats().frames + 2000 + moves * 1200;
        while (bot.Stats().moves < moves && bot.Faults().empty() && bot.Stats().frames < limit) Frame();
        return bot.Stats().moves >= moves;
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// CPU time of the calling thread and of the whole process, in seconds.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameWhileSettling(benchmark::State& state, bool onDisk) {
    bench::DropRig();
    std::vector<double> us;
    for (auto _ : state) {
        BotGame g(onDisk);
        if (!g.PlayTo(5)) return state.SkipWithError("the game did not start");
        us.clear();
        while (g.bot.Stats().moves < 205 && g.bot.Faults().empty()) {
            g.bot.BeforeFrame();
            const bool settling = g.Settling();
            const auto t0 = Clock::now();
            g.engine.Frame(kFrame, false);
            if (settling) us.push_back(Micros(Clock::now() - t0));
        }
    }
    state.counters["p50_us"] = Percentile(us, 0.5);
    state.counters["p99_us"] = Percentile(us, 0.99);
    state.counters["frames"] = static_cast<double>(us.size());
}
void GameFrameWhileSettling(benchmark::State& state) { FrameWhileSettling(state, false); }
void GameFrameWhileSettlingOnDisk(benchmark::State& state) { FrameWhileSettling(state, true); }
BENCHMARK(GameFrameWhileSettling)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GameFrameWhileSettlingOnDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

// Steady frames in Play must allocate nothing; a settling move allocates for the pieces it makes and
// the routines its passes start, which the figure per cell of the board shows.
void GameAllocations(benchmark::State& state) {
    bench::DropRig();
    for (auto _ : state) {
        BotGame g;
        if (!g.PlayTo(5)) return state.SkipWithError("the game did not start");
        while (g.Settling()) g.engine.Frame(kFrame, false);
        constexpr int kIdle = 120;
        const long idle0 = bench::Allocations();
        for (int f = 0; f < kIdle; ++f) g.engine.Frame(kFrame, false);
        state.counters["idle_per_frame"] = static_cast<double>(bench::Allocations() - idle0) / kIdle;
        const long moves0 = g.bot.Stats().moves, settle0 = bench::Allocations();
        if (!g.PlayTo(moves0 + 50)) return state.SkipWithError("the game stalled");
        const double perMove = static_cast<double>(bench::Allocations() - settle0) / 50.0;
        state.counters["per_move"] = perMove;
        state.counters["per_move_per_cell"] = perMove / 49.0;
    }
}
BENCHMARK(GameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game scene on the offscreen SDL backend, its board settled and drawn once to warm the caches:
// at the reference canvas's 1080 x 1920, or at the window's 540 x 960.
template <int W, int H>
struct GameRigAt : bench::RigBase {
    SdlBackend backend{SdlOptions{.width = W, .height = H, .headless = true}};
    Engine engine{backend};
    GameRigAt() {
        engine.prefs().SetInt(PrefKeys::Tutorial, 1);  // a returning player: logo, title, game
        Begin(engine);
        // Into the game scene, through its title and main menu to the board, and on until the board
        // has grown in and waits for a move.
        for (int f = 0, inGame = 0; f < 3000; ++f) {
            engine.Frame(kFrame, false);
            if (engine.ActiveSceneName() != "Game") continue;
            // Each tap is repeated until its screen has gone (a button may still be locked while
            // its screen pops in).
            if (!FindShown(engine, "Game")) {
                if (f % 30 == 0 && !TapShown(engine, "Open=RecordGame")) TapShown(engine, "Close=Load");
                continue;
            }
            const QV_GameManager* gm = QV_Player::GameManager_script.get();
            if (gm && gm->Game_status == GameStatus::Play && ++inGame > 120) break;
        }
        // A second of the board at rest, drawn as a window draws it, as a player looks at it before
        // the first move: the still frames make the pictures the board may show next.
        for (int f = 0; f < 60; ++f) {
            engine.Frame(kFrame, false);
            backend.RenderSoftware(engine.BuildDrawList());
        }
    }
    ~GameRigAt() override {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    // The frame as a window draws it (only what changed), in microseconds of wall time, and of the
    // thread's CPU time in `cpu` (what the frame costs, whatever else the machine runs meanwhile).
    double DrawnFrame(double* cpu = nullptr) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpu();
        backend.RenderSoftware(engine.BuildDrawList());
        if (cpu) *cpu = (ThreadCpu() - c0) * 1e6;
        return Micros(Clock::now() - t0);
    }
};
using GameRig = GameRigAt<1080, 1920>;
using WindowRig = GameRigAt<540, 960>;

void GameSoftwareFrame(benchmark::State& state) { bench::SoftwareFrameOf<GameRig>(state); }
BENCHMARK(GameSoftwareFrame)->Unit(benchmark::kMicrosecond);

void GameClearAndPresent(benchmark::State& state) { bench::ClearAndPresentOf<GameRig>(state); }
BENCHMARK(GameClearAndPresent)->Unit(benchmark::kMicrosecond);

// Every frame of 30 settling moves drawn as a window would draw it, pictures made on the way included.
void GameSoftwareFrameSettling(benchmark::State& state) {
    GameRig& rig = bench::UseRig<GameRig>();
    Bot bot(rig.engine, Config());
    std::vector<double> us, cpu;
    for (auto _ : state) {
        const long end = bot.Stats().moves + 30, limit = bot.Stats().frames + 30 * 1200;
        while (bot.Stats().moves < end && bot.Faults().empty() && bot.Stats().frames < limit) {
            bot.BeforeFrame();
            rig.engine.Frame(kFrame, false);
            double c = 0;
            us.push_back(rig.DrawnFrame(&c));
            cpu.push_back(c);
        }
    }
    state.counters["p50_us"] = Percentile(us, 0.5);
    state.counters["p99_us"] = Percentile(us, 0.99);
    state.counters["p99_cpu_us"] = Percentile(cpu, 0.99);
    state.counters["frames"] = static_cast<double>(us.size());
    bench::DropRig();  // the bot has moved the rig's board on
}
BENCHMARK(GameSoftwareFrameSettling)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every frame of ten openings and closings of the pause panel (Escape) over the settled board, drawn
// at the window's size as the window draws them, pictures made on the way included.
void PanelFrames(benchmark::State& state) {
    WindowRig& rig = bench::UseRig<WindowRig>();
    std::vector<double> us, cpu;
    int opened = 0;
    for (auto _ : state) {
        for (int cycle = 0; cycle < 20; ++cycle) {
            rig.engine.input().QueueKey("Escape");
            rig.engine.input().QueueKeyUp("Escape");
            for (int f = 0; f < 72; ++f) {  // 1.2 s: the panel is in (or gone) and at rest
                rig.engine.Frame(kFrame, false);
                double c = 0;
                us.push_back(rig.DrawnFrame(&c));
                cpu.push_back(c);
            }
            const QV_MenuInGame* menu = QV_Player::MenuInGame_script.get();
            if (cycle % 2 == 0 && menu && menu->PanelShown("Pause")) ++opened;
        }
    }
    if (opened != 10) state.SkipWithError("Escape did not open the pause panel every time");
    state.counters["p50_us"] = Percentile(us, 0.5);
    state.counters["p99_us"] = Percentile(us, 0.99);
    state.counters["p99_cpu_us"] = Percentile(cpu, 0.99);
    state.counters["frames"] = static_cast<double>(us.size());
    bench::DropRig();
}
BENCHMARK(PanelFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the game stores after a settled Infinity move: the board snapshot and the player record.
enum class Store { InMemory, Durable, HandOver };
void StoreMove(benchmark::State& state, Store how) {
    bench::DropRig();
    BotGame g(how != Store::InMemory);
    if (!g.PlayTo(20)) return state.SkipWithError("the game did not start");
    QV_GameManager& gm = *QV_Player::GameManager_script;
    Prefs& prefs = g.engine.prefs();
    for (auto _ : state) {
        gm.PrevNumSave();
        prefs.Save();
        if (how == Store::Durable) prefs.Flush();
        if (how == Store::HandOver) prefs.FlushInBackground();
    }
    prefs.Flush();
    state.counters["bytes"] =
        static_cast<double>(prefs.GetString("SaveGrid").size() + prefs.GetString("Player").size());
}
void StoreSnapshot(benchmark::State& state) { StoreMove(state, Store::InMemory); }
void StoreDurableWrite(benchmark::State& state) { StoreMove(state, Store::Durable); }
void StoreHandOver(benchmark::State& state) { StoreMove(state, Store::HandOver); }
BENCHMARK(StoreSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreDurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreHandOver)->Unit(benchmark::kMicrosecond);

void StartupToFirstFrame(benchmark::State& state) {
    bench::DropRig();  // this benchmark starts and stops SDL itself
    TempDir dir;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            SdlBackend backend(SdlOptions{.width = 1080, .height = 1920, .headless = true});
            Engine engine(backend);
            engine.prefs().Open(dir.path);
            engine.prefs().SetInt(PrefKeys::Tutorial, 1);  // a returning player: logo, title, game
            Begin(engine);
            for (int f = 0; f < 400 && engine.ActiveSceneName() != "Game"; ++f) engine.Frame(kFrame, false);
            engine.Frame(kFrame, false);
            backend.RenderSoftware(engine.BuildDrawList());
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            if (engine.ActiveSceneName() != "Game") state.SkipWithError("the game scene did not come");
        }
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
double StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    return 0;
}

void PeakMemoryBotGame(benchmark::State& state) {
    // A process of its own, so that nothing measured before counts toward the peak.
    for (auto _ : state) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        FILE* child = popen(("'" + self + "' --peak-memory-child").c_str(), "r");
        double peakKb = 0, startKb = 0;
        int games = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %d", &startKb, &peakKb, &games) == 3;
        if (child) pclose(child);
        if (!read) return state.SkipWithError("the measuring process gave no figures");
        state.counters["start_MB"] = startKb / 1024;
        state.counters["peak_MB"] = peakKb / 1024;
        state.counters["games"] = games;
    }
}
BENCHMARK(PeakMemoryBotGame)->Iterations(1)->Unit(benchmark::kMillisecond);

void MovesPerSecond(benchmark::State& state, bool onDisk) {
    bench::DropRig();
    for (auto _ : state) {
        BotGame g(onDisk);
        if (!g.PlayTo(5)) return state.SkipWithError("the game did not start");
        const long moves0 = g.bot.Stats().moves, frames0 = g.bot.Stats().frames;
        const int writes0 = g.engine.prefs().WritesDone();
        const auto t0 = Clock::now();
        const double cpu0 = ProcessCpu(), main0 = ThreadCpu();
        if (!g.PlayTo(moves0 + 500)) return state.SkipWithError("the game stalled");
        g.engine.prefs().Flush();  // the last write is part of the run
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        const double moves = static_cast<double>(g.bot.Stats().moves - moves0);
        state.counters["moves_per_s"] = moves / s;
        state.counters["cpu_per_wall"] = (ProcessCpu() - cpu0) / s;
        state.counters["game_thread_cpu_per_wall"] = (ThreadCpu() - main0) / s;
        state.counters["frames_per_move"] = static_cast<double>(g.bot.Stats().frames - frames0) / moves;
        state.counters["writes"] = g.engine.prefs().WritesDone() - writes0;
        state.counters["objects"] = static_cast<double>(g.engine.world().ObjectCount());
    }
}
void SettledMovesPerSecond(benchmark::State& state) { MovesPerSecond(state, false); }
void SettledMovesPerSecondOnDisk(benchmark::State& state) { MovesPerSecond(state, true); }
BENCHMARK(SettledMovesPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same from a returning player's save: the title and the main menu passed through their buttons,
// as a player comes to the board after the first day (objects: the scene's count at the end, to set
// beside the fresh start's).
void SettledMovesPerSecondReturning(benchmark::State& state) {
    bench::DropRig();
    for (auto _ : state) {
        BotGame g(false, true);
        if (!g.PlayTo(5)) return state.SkipWithError("the game did not start");
        const long moves0 = g.bot.Stats().moves;
        const auto t0 = Clock::now();
        if (!g.PlayTo(moves0 + 500)) return state.SkipWithError("the game stalled");
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["moves_per_s"] = static_cast<double>(g.bot.Stats().moves - moves0) / s;
        state.counters["objects"] = static_cast<double>(g.engine.world().ObjectCount());
    }
}
BENCHMARK(SettledMovesPerSecondReturning)->Iterations(1)->Unit(benchmark::kMillisecond);

// Durable writes of 500 moves at the pace of play: every frame waits for the writer before the next,
// as a 60 Hz frame outlasts a write, so each frame with changes hands over its own.
void DurableWritesAtPlayPace(benchmark::State& state) {
    bench::DropRig();
    for (auto _ : state) {
        BotGame g(true);
        if (!g.PlayTo(5)) return state.SkipWithError("the game did not start");
        const long moves0 = g.bot.Stats().moves, limit = g.bot.Stats().frames + 500 * 1200;
        const int writes0 = g.engine.prefs().WritesDone();
        while (g.bot.Stats().moves < moves0 + 500 && g.bot.Faults().empty() && g.bot.Stats().frames < limit) {
            g.Frame();
            g.engine.prefs().Flush();
        }
        const double moves = static_cast<double>(g.bot.Stats().moves - moves0);
        state.counters["writes"] = g.engine.prefs().WritesDone() - writes0;
        state.counters["moves"] = moves;
        state.counters["writes_per_move"] = moves > 0 ? (g.engine.prefs().WritesDone() - writes0) / moves : 0;
    }
}
BENCHMARK(DurableWritesAtPlayPace)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SettledMovesPerSecondOnDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

bool bench::PeakMemoryChild(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "--peak-memory-child") return false;
    const double start = StatusKb("VmRSS");
    BotGame g;
    const bool played = g.PlayTo(1000);
    std::printf("%.0f %.0f %d\n", start, StatusKb("VmHWM"), played ? g.bot.Stats().games : 0);
    return true;
}

}  // namespace fourteen
