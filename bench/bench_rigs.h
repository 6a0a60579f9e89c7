#pragma once
// What the benchmarks share: SDL starts and stops as a whole, so only one offscreen SDL backend
// lives at a time. The benchmarks that draw take their rig from one slot, which drops the rig of
// another kind first (the start-up benchmark empties it to make its own backends).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/draw_list.h"

namespace fourteen::bench {

inline constexpr float kFrame = 1.f / 60;

struct RigBase {
    virtual ~RigBase() = default;
};

inline std::unique_ptr<RigBase>& RigSlot() {
    static std::unique_ptr<RigBase> slot;
    return slot;
}

template <class R>
R& UseRig() {
    auto& slot = RigSlot();
    if (auto* r = dynamic_cast<R*>(slot.get())) return *r;
    slot.reset();  // the old backend goes before the new one starts SDL
    slot = std::make_unique<R>();
    return static_cast<R&>(*slot);
}

inline void DropRig() { RigSlot().reset(); }

// Heap allocations the program has made so far (alloc_counter.cpp).
long Allocations();

// A rig's scene drawn whole by the software renderer, and the bare clear and present beside it.
template <class R>
void SoftwareFrameOf(benchmark::State& state) {
    R& rig = UseRig<R>();
    std::size_t items = 0;
    for (auto _ : state) {
        const DrawList list = rig.engine.BuildDrawList();
        rig.backend.RenderSoftware(list, true);  // drawn whole, as the first frame or an exposed window
        items = list.items.size();
    }
    state.counters["items"] = static_cast<double>(items);
}

template <class R>
void ClearAndPresentOf(benchmark::State& state) {
    R& rig = UseRig<R>();
    for (auto _ : state) rig.backend.ClearSoftware();
}

// bench_game.cpp: when the program was started as the 1,000-move game whose peak memory
// PeakMemoryBotGame reads, plays it, prints the figures and answers true.
bool PeakMemoryChild(int argc, char** argv);

}  // namespace fourteen::bench
