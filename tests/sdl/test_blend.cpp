// The software painter's blending of premultiplied pictures: every processor width gives the same
// pixels as the plain loop, and those are the blend "source over" to within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/sdl/sdl_blend.h"

namespace fourteen::sdl {
namespace {

// A premultiplied pixel: no channel above its alpha. Runs of clear and solid ones, as pictures have.
Uint32 Premultiplied(std::mt19937& rng, int run) {
    const int kind = run % 3;
    const Uint32 a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
    auto channel = [&] { return a ? rng() % (a + 1) : 0; };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
}

TEST(Blend, EveryWidthGivesThePlainLoopsPixelsAndTheyAreSourceOver) {
    std::mt19937 rng(14);
    for (int count : {0, 1, 3, 4, 7, 8, 9, 16, 31, 64, 203}) {
        SCOPED_TRACE(count);
        std::vector<Uint32> src(count), dst(count);
        for (int i = 0; i < count; ++i) {
            src[i] = Premultiplied(rng, (i / 9) * 7 + count);
            dst[i] = rng();
        }
        std::vector<Uint32> plain = dst, sse2 = dst, avx2 = dst, chosen = dst;
        BlendRowScalar(src.data(), plain.data(), count, 0);
        BlendRowScalar(src.data(), sse2.data(), count, BlendRowSse2(src.data(), sse2.data(), count, 0));
        if (HasAvx2()) {
            const int x = BlendRowAvx2(src.data(), avx2.data(), count, 0);
            BlendRowScalar(src.data(), avx2.data(), count, BlendRowSse2(src.data(), avx2.data(), count, x));
            EXPECT_EQ(avx2, plain);
        }
        BlendRow(src.data(), chosen.data(), count);
        EXPECT_EQ(sse2, plain);
        EXPECT_EQ(chosen, plain);
        for (int i = 0; i < count; ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const double s = (src[i] >> shift) & 255, d = (dst[i] >> shift) & 255, a = src[i] >> 24;
                const double exact = std::min(255.0, s + d * (255 - a) / 255);
                EXPECT_NEAR((plain[i] >> shift) & 255, exact, 1.0) << "pixel " << i << " shift " << shift;
            }
    }
}

}  // namespace
}  // namespace fourteen::sdl
