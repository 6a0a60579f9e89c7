// The software painter's blending of premultiplied pictures: every processor width gives the same
// pixels as the plain loop, and those are the blend "source over" to within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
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
        // One colour over the row, the widest way and the plain one.
        const Uint32 one = count ? src[count / 2] : 0;
        std::vector<Uint32> solid = dst, solidPlain = dst, colour(count, one);
        BlendRowSolid(one, solid.data(), count);
        BlendRowScalar(colour.data(), solidPlain.data(), count, 0);
        EXPECT_EQ(solid, solidPlain);
        for (int i = 0; i < count; ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const double s = (src[i] >> shift) & 255, d = (dst[i] >> shift) & 255, a = src[i] >> 24;
                const double exact = std::min(255.0, s + d * (255 - a) / 255);
                EXPECT_NEAR((plain[i] >> shift) & 255, exact, 1.0) << "pixel " << i << " shift " << shift;
            }
    }
}

// A picture's runs draw what blending its whole row draws, for any part of any row: clear, solid
// and translucent stretches of every length, and short solid ones inside translucent ones.
TEST(Blend, RunsOfAPictureDrawWhatBlendingItsRowsDraws) {
    std::mt19937 rng(2027);
    constexpr int w = 97, h = 12;
    std::vector<Uint32> picture(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0, run = 0; x < w; ++run)
            for (int n = 1 + static_cast<int>(rng() % (y < 6 ? 12 : 40)); n-- > 0 && x < w; ++x)
                picture[y * w + x] = Premultiplied(rng, run + y);
    const PixelRuns runs(picture.data(), w, w, h);
    for (int y = 0; y < h; ++y)
        for (auto [x0, n] : {std::pair{0, w}, {1, w - 1}, {13, 40}, {50, 7}, {96, 1}, {5, 0}}) {
            SCOPED_TRACE(testing::Message() << "row " << y << " from " << x0 << " for " << n);
            std::vector<Uint32> target(n);
            for (auto& p : target) p = rng();
            std::vector<Uint32> expected = target;
            BlendRow(picture.data() + y * w + x0, expected.data(), n);
            runs.Draw(picture.data() + y * w, y, x0, n, target.data());
            EXPECT_EQ(target, expected);
        }
}

}  // namespace
}  // namespace fourteen::sdl
