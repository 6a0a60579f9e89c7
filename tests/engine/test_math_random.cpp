// Vector equality, move-toward, colour clamping at drawing time, and the engine-wide generator.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math.h"
#include "engine/random.h"

namespace fourteen {
namespace {

struct EqualCase {
    float offset;
    bool equal;
};

class VectorEqualityTest : public ::testing::TestWithParam<EqualCase> {};

TEST_P(VectorEqualityTest, VectorsAreEqualWithinOneHundredThousandth) {
    const EqualCase c = GetParam();
    // The comparison's own result is checked against c.equal, so one test serves equal and unequal
    // rows. Vec2 is moved up in x and Vec3 down in z, which covers both signs of the difference.
    EXPECT_EQ(Vec2(1, 2) == Vec2(1 + c.offset, 2), c.equal);
    EXPECT_EQ(Vec3(1, 2, 3) == Vec3(1, 2, 3 - c.offset), c.equal);
}

// The offsets stay well to either side of 0.00001, so float rounding near 2 or 3 cannot change an
// outcome.
INSTANTIATE_TEST_SUITE_P(Offsets, VectorEqualityTest,
                         ::testing::Values(EqualCase{0, true}, EqualCase{0.000004f, true},
                                           EqualCase{0.00003f, false}, EqualCase{0.01f, false}));

struct MoveCase {
    Vec3 from, to;
    float step;
    Vec3 expected;
};

class MoveTowardsTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTowardsTest, MovesAtMostTheStepAndLandsExactlyOnTheTarget) {
    const MoveCase c = GetParam();
    const Vec3 got = MoveTowards(c.from, c.to, c.step);
    EXPECT_EQ(got, c.expected);
    // The small allowance is for rounding in the distance. The check above it uses the tolerant
    // vector equality.
    EXPECT_LE(Distance(got, c.from), c.step + 1e-5f);
}

// The distance from (0, 0) to (3, 4) is 5, so a step of 1 covers a fifth of it: (0.6, 0.8). A step
// of 5 or 50 ends on the target without passing it, and a start already on the target stays there.
INSTANTIATE_TEST_SUITE_P(Steps, MoveTowardsTest,
                         ::testing::Values(MoveCase{{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
                                           MoveCase{{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
                                           MoveCase{{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},
                                           MoveCase{{1, 1, 1}, {1, 1, 1}, 0.5f, {1, 1, 1}},
                                           MoveCase{{0, 0, 2}, {0, 0, -2}, 1, {0, 0, 1}}));

TEST(MoveTowardsFramesTest, AnAnimationByFrameStepsEndsOnEqualityInTheExpectedNumberOfFrames) {
    // 0.9 units at 5 units a second and 1/60 s frames: 11 frames of 1/12 unit.
    Vec3 scale{0, 0, 1};
    const Vec3 target{0.9f, 0.9f, 1};
    int frames = 0;
    // The frame limit ends the loop if equality is never reached, so the failure shows as a wrong
    // count and not as a hang.
    while (!(scale == target) && frames < 1000) {
        // x and y change together, so the step along the diagonal is the 1/12 of one axis times
        // the square root of 2. 0.9 / (1/12) = 10.8, hence ten full frames and a shorter eleventh.
        scale = MoveTowards(scale, target, 5.f / 60 * 1.41421356f);
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 1.f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(MoveTowards(1.f, 0.f, 0.3f), 0.7f);
    // Within reach the target itself is returned, so exact equality holds here.
    EXPECT_EQ(MoveTowards(0.95f, 1.f, 0.3f), 1.f);
}

TEST(ColorTest, ComponentsAboveOneAreKeptAndOnlyClampedToBytesWhenDrawn) {
    const Color bright = Color(2, 0.5f, -1) * Color(0.75f, 1, 1);
    EXPECT_FLOAT_EQ(bright.r, 1.5f);
    EXPECT_EQ(ColorByte(bright.r), 255);
    // 0.5 * 255 = 127.5 comes out as 128, so the conversion rounds instead of cutting off.
    EXPECT_EQ(ColorByte(bright.g), 128);
    EXPECT_EQ(ColorByte(bright.b), 0);
    EXPECT_EQ(ColorByte(1), 255);
}

TEST(RandomTest, IntegerRangesIncludeBothEnds) {
    // A fixed seed makes the draws the same in every run, so the test cannot fail by chance.
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) seen.insert(Random::Range(1, 6));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(Random::Range(3, 1));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "reversed ends are swapped";
    EXPECT_EQ(Random::Range(4, 4), 4);
    for (int i = 0; i < 200; ++i) {
        // Float arguments select the float overload, where the upper end is allowed as a result.
        const float f = Random::Range(0.25f, 0.5f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.5f);
    }
}

TEST(RandomTest, TheSameSeedReplaysTheSameDraws) {
    // Seeds first, so each call starts from a known state whatever was drawn before. The closing
    // float draw is scaled to an integer to fit in the same list.
    auto draws = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 32; ++i) out.push_back(Random::Range(0, 1000));
        out.push_back(static_cast<int>(Random::Value() * 1e6f));
        return out;
    };
    // The three are initialised from left to right, so the seed left in force is 20261223, which
    // the last check reads.
    const std::vector<int> first = draws(20261222), again = draws(20261222), other = draws(20261223);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(Random::CurrentSeed(), 20261223u);
}

}  // namespace
}  // namespace fourteen
