#pragma once
// The one engine-wide random generator; every random choice of the game flows from it so a run
// replays exactly under the same seed.
#include <cstdint>
#include <random>

namespace fourteen::Random {

void Seed(std::uint64_t seed);
std::uint64_t CurrentSeed();
// Uniform integer from a to b, both ends included (a > b swaps them).
int Range(int a, int b);
// Uniform float in [a, b].
float Range(float a, float b);
// Uniform float in [0, 1].
float Value();
// A seed from the operating system, for runs without --seed.
std::uint64_t FreshSeed();

}  // namespace fourteen::Random
