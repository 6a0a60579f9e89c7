// The engine's frame costs on the demo scene: one headless update, one frame drawn by the software
// renderer at 1080 x 1920, and beside it a bare clear and present of the same surface. The last two
// run in the same process so that their ratio, printed at the end, compares like with like. The
// game's own figures are in bench_game.cpp; main() here prints the ratios of both.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench/bench_rigs.h"
#include "engine/engine.h"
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
                fromMedian.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !fromMedian.count(name)) {
                perIteration[name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;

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
        if (x != t.end() && y != t.end() && y->second > 0) std::printf("%s: %.1f x\n", what, x->second / y->second);
    };
    ratio("demo: software frame / bare clear and present", "SoftwareFrame", "ClearAndPresent");
    ratio("game: software frame / bare clear and present", "GameSoftwareFrame", "GameClearAndPresent");
    bench::DropRig();
    benchmark::Shutdown();
    return 0;
}
