// Counts every heap allocation of the benchmark program, so a benchmark can tell how many a stretch
// of frames makes.
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/bench_rigs.h"

namespace {
std::atomic<long> allocations{0};
}

namespace fourteen::bench {
long Allocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace fourteen::bench

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
