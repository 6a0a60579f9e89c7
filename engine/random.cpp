/*
 * Draws random numbers from one shared 64-bit Mersenne Twister, whose state Seed restarts and
 * whose seed it records for CurrentSeed.
 */
#include "engine/random.h"

#include <utility>

namespace fourteen::Random {
namespace {
std::mt19937_64 generator{1};
std::uint64_t seedUsed = 1;
}  // namespace

void Seed(std::uint64_t seed) {
    seedUsed = seed;
    generator.seed(seed);
}
std::uint64_t CurrentSeed() { return seedUsed; }

int Range(int a, int b) {
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(generator);
}
float Range(float a, float b) {
    if (a > b) std::swap(a, b);
    // No draw is made here, so equal bounds leave the sequence where it was.
    if (a == b) return a;
    // Closed interval: draw on a fine integer grid so both ends can come out.
    constexpr std::uint32_t kSteps = 1u << 24;
    // With a = 0 and b = 8, k = kSteps / 4 gives 2; every k is exact in a float.
    auto k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(generator);
    return a + (b - a) * (static_cast<float>(k) / kSteps);
}
float Value() { return Range(0.f, 1.f); }
std::uint64_t FreshSeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}
}  // namespace fourteen::Random
