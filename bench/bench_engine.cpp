// The engine's frame costs on the demo scene: one headless update, one frame drawn by the software
// renderer at 1080 x 1920, and beside it a bare clear and present of the same surface. The last two
// run in the same process so that their ratio, printed at the end, compares like with like. The
// game's own figures are in bench_game.cpp; main() here prints the ratios of both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench/bench_rigs.h"
#include "engine/engine.h"
#include "engine/frame_pacer.h"
#include "engine/log.h"
#include "engine/sdl/sdl_backend.h"

namespace fourteen {
namespace {

using bench::kFrame;
using bench::UseRig;

// The demo scene on the offscreen SDL backend, warmed up so that sprites and texts are rasterised.
struct SoftwareRig : bench::RigBase {
    SdlBackend backend{SdlOptions{.width = 1080, .height = 1920, .headless = true}};
    Engine engine{backend};
    SoftwareRig() {
        engine.LoadSceneNamed("demo");
        for (int i = 0; i < 3; ++i) {
            engine.Frame(kFrame, false);
            backend.RenderSoftware(engine.BuildDrawList());
        }
    }
};
void DemoFrameUpdate(benchmark::State& state) {
    HeadlessBackend headless(1080, 1920);
    Engine engine(headless);
    engine.LoadSceneNamed("demo");
    for (auto _ : state) engine.Frame(kFrame, false);
    state.counters["objects"] = engine.world().ObjectCount();
}
BENCHMARK(DemoFrameUpdate)->Unit(benchmark::kMicrosecond);

void SoftwareFrame(benchmark::State& state) { bench::SoftwareFrameOf<SoftwareRig>(state); }
BENCHMARK(SoftwareFrame)->Unit(benchmark::kMicrosecond);

void ClearAndPresent(benchmark::State& state) { bench::ClearAndPresentOf<SoftwareRig>(state); }
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMicrosecond);

// The window's frame pacer at the display's rate, with the real clock and the backend's real sleep:
// frames a second over three seconds of frames that all draw (the offscreen window always asks to
// be drawn), each with a millisecond of work.
void FramePacing(benchmark::State& state) {
    bench::DropRig();
    SdlBackend backend(SdlOptions{.width = 540, .height = 960, .headless = true});
    Engine engine(backend);
    double fps = 0;
    for (auto _ : state) {
        FramePacer pacer(backend);
        const int frames = 180;
        double t0 = 0, t1 = 0;
        for (int f = 0; f <= frames; ++f) {
            engine.Frame(pacer.NextFrame(engine), true);
            // Timed at the same point of the first and the last frame, so that the rate is the
            // pacer's alone (timed after the last frame's work, it read 59.98 for an exact 60).
            (f == 0 ? t0 : t1) = backend.RealSeconds();
            const double busy = backend.RealSeconds() + 0.001;
            while (backend.RealSeconds() < busy) {
            }
        }
        fps = frames / (t1 - t0);
    }
    state.counters["fps"] = fps;
    state.counters["display_hz"] = 1 / backend.RefreshSeconds();
}
BENCHMARK(FramePacing)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints as usual and remembers each benchmark's real time per iteration for the ratio: the median
// when the run is repeated, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                perIteration[name] = r.GetAdjustedRealTime();
                cpuPerIteration[name] = r.GetAdjustedCPUTime();
                counters[name] = r.counters;
                fromMedian.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !fromMedian.count(name)) {
                perIteration[name] = r.GetAdjustedRealTime();
                cpuPerIteration[name] = r.GetAdjustedCPUTime();
                counters[name] = r.counters;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration, cpuPerIteration;
    std::map<std::string, benchmark::UserCounters> counters;

  private:
    std::set<std::string> fromMedian;
};

}  // namespace
}  // namespace fourteen

int main(int argc, char** argv) {
    using namespace fourteen;
    Log::SetQuiet(true);
    RegisterAllComponents();
    if (bench::PeakMemoryChild(argc, argv)) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perIteration;
    auto ratio = [&](const char* what, const char* a, const char* b) {
        auto x = t.find(a), y = t.find(b);
        if (x != t.end() && y != t.end() && y->second > 0)
            std::printf("%s: %.1f x\n", what, x->second / y->second);
    };
    ratio("demo: software frame / bare clear and present", "SoftwareFrame", "ClearAndPresent");
    ratio("game: software frame / bare clear and present", "GameSoftwareFrame", "GameClearAndPresent");
    // The same in CPU time: on a shared machine the wall time holds the time the scheduler gave to
    // others, which a frame that waits for nothing does not spend.
    const auto& cpu = reporter.cpuPerIteration;
    auto cpuRatio = [&](const char* a, const char* b) -> std::optional<double> {
        auto x = cpu.find(a), y = cpu.find(b);
        if (x == cpu.end() || y == cpu.end() || y->second <= 0) return std::nullopt;
        return x->second / y->second;
    };
    // The goals, each as the measured figure over its bound (at most 1 meets it), for docs/PERFORMANCE.md.
    auto counter = [&](const std::string& bench, const std::string& key) -> std::optional<double> {
        auto b = reporter.counters.find(bench);
        if (b == reporter.counters.end()) return std::nullopt;
        auto c = b->second.find(key);
        return c == b->second.end() ? std::nullopt : std::optional<double>(c->second.value);
    };
    std::printf("\n| Goal | Measured | Bound | Ratio |\n|---|---|---|---|\n");
    auto row = [](const char* what, std::optional<double> v, double bound, const char* unit, bool atLeast) {
        if (!v) return;
        std::printf("| %s | %.4g %s | %s %.4g %s | %.3f |\n", what, *v, unit,
                    atLeast ? "at least" : "at most", bound, unit, atLeast ? bound / *v : *v / bound);
    };
    auto sub = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
        if (!a || !b) return std::nullopt;
        return *a - *b;
    };
    row("private memory in the window after the bot's play", counter("WindowedGame", "private_play_MB"), 40,
        "MB", false);
    row("private memory in the window after ten pause panel cycles", counter("WindowedGame", "panels_MB"), 40,
        "MB", false);
    row("private memory still 5 s after them, over the play's",
        sub(counter("WindowedGame", "still_MB"), counter("WindowedGame", "private_play_MB")), 5, "MB", false);
    row("idle window on the board: CPU time per second", counter("WindowedGame", "idle_core"), 0.01, "core",
        false);
    auto sw = t.find("GameSoftwareFrame"), clr = t.find("GameClearAndPresent");
    const bool floor = clr != t.end() && clr->second > 0;
    if (sw != t.end() && floor)
        row("software frame of the game / bare clear and present", sw->second / clr->second, 2, "x", false);
    row("software frame of the game / bare clear and present, CPU time",
        cpuRatio("GameSoftwareFrame", "GameClearAndPresent"), 2, "x", false);
    if (auto p99 = counter("GameSoftwareFrameSettling", "p99_us"); p99 && floor)
        row("software frame while settling, p99 / bare clear and present", *p99 / clr->second, 3, "x", false);
    if (auto p99 = counter("GameSoftwareFrameSettling", "p99_cpu_us");
        p99 && cpu.count("GameClearAndPresent") && cpu.at("GameClearAndPresent") > 0)
        row("software frame while settling, p99 / bare clear and present, CPU time",
            *p99 / cpu.at("GameClearAndPresent"), 3, "x", false);
    if (auto p99 = counter("PanelFrames", "p99_us"))
        row("pause panel frames at 540 x 960, p99", *p99 / 1000, 8, "ms", false);
    if (auto p99 = counter("PanelFrames", "p99_cpu_us"))
        row("pause panel frames at 540 x 960, p99, CPU time", *p99 / 1000, 8, "ms", false);
    row("settling frame p99, store on disk", counter("GameFrameWhileSettlingOnDisk", "p99_us"), 167, "us",
        false);
    row("settled moves a second, store on disk", counter("SettledMovesPerSecondOnDisk", "moves_per_s"), 3000,
        "/s", true);
    row("settled moves a second, a returning player's save",
        counter("SettledMovesPerSecondReturning", "moves_per_s"), 3000, "/s", true);
    row("durable writes a settled move at the pace of play (each move on disk)",
        counter("DurableWritesAtPlayPace", "writes_per_move"), 1.01, "", false);
    if (auto fps = counter("FramePacing", "fps"), hz = counter("FramePacing", "display_hz"); fps && hz)
        row("paced frames a second, off the display's rate", std::fabs(*fps - *hz), 0.5, "fps", false);
    row("launch to the first drawn frame / the trivial SDL program's", counter("WindowLaunch", "ratio"), 1.5,
        "x", false);
    bench::DropRig();
    benchmark::Shutdown();
    return 0;
}
