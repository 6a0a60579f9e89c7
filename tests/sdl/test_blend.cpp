// The software painter's blending of premultiplied pictures: every processor width gives the same
// pixels as the plain loop, and those are the blend "source over" to within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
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

// A picture of w x h in stretches of clear, solid and translucent pixels, each row's at most
// `longest(y)` long.
template <class F>
std::vector<Uint32> Stretches(std::mt19937& rng, int w, int h, F longest) {
    std::vector<Uint32> picture(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0, run = 0; x < w; ++run)
            for (int n = 1 + static_cast<int>(rng() % longest(y)); n-- > 0 && x < w; ++x)
                picture[y * w + x] = Premultiplied(rng, run + y);
    return picture;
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
    const std::vector<Uint32> picture = Stretches(rng, w, h, [](int y) { return y < 6 ? 12 : 40; });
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

// What a picture hides: each row's longest stretch of solid pixels and the largest solid rectangle;
// and a row drawn around a stretch that is hidden leaves those pixels as they were, the widest way
// and the plain one alike.
TEST(Blend, APictureHidesItsSolidStretchesAndARowSkipsWhatIsHidden) {
    std::mt19937 rng(29);
    constexpr int w = 61, h = 9;
    std::vector<Uint32> picture = Stretches(rng, w, h, [](int) { return 14; });
    // A solid block in rows 2 to 6, columns 20 to 44, wider than any stretch the noise makes.
    for (int y = 2; y <= 6; ++y)
        for (int x = 20; x <= 44; ++x) picture[y * w + x] = 0xff000000u | rng() % 0x1000000u;
    const PixelRuns runs(picture.data(), w, w, h);
    long solid = 0;
    for (int y = 0; y < h; ++y) {
        SCOPED_TRACE(testing::Message() << "row " << y);
        const auto [from, to] = runs.Solid(y);
        int longest = 0;
        for (int x = 0, n = 0; x < w; ++x) {
            n = picture[y * w + x] >> 24 == 255 ? n + 1 : 0;
            longest = std::max(longest, n);
        }
        EXPECT_EQ(to - from, longest);
        for (int x = from; x < to; ++x) EXPECT_EQ(picture[y * w + x] >> 24, 255u) << x;
        solid += to - from;
        for (auto [x0, n, skipFrom, skipTo] :
             {std::tuple{0, w, 20, 45}, {0, w, 0, 8}, {3, 40, 30, 60}, {10, 20, 5, 12}, {0, w, 30, 30}}) {
            std::vector<Uint32> background(n);
            for (auto& p : background) p = rng();
            std::vector<Uint32> expected = background, plain = background, wide = background;
            BlendRow(picture.data() + y * w + x0, expected.data(), n);
            for (int x = std::max(x0, skipFrom); x < std::min(x0 + n, skipTo); ++x)
                expected[x - x0] = background[x - x0];
            runs.Draw(picture.data() + y * w, y, x0, n, plain.data(), skipFrom, skipTo);
            const Hidden hidden{nullptr, {skipFrom, y, skipTo - skipFrom, 1}};
            runs.DrawArea(picture.data(), w, x0, y, n, 1, wide.data(), n, x0, y, hidden);
            EXPECT_EQ(plain, expected) << "from " << x0 << " skipping " << skipFrom << " to " << skipTo;
            EXPECT_EQ(wide, expected) << "from " << x0 << " skipping " << skipFrom << " to " << skipTo;
        }
    }
    EXPECT_EQ(runs.SolidPixels(), solid);
    const SDL_Rect core = runs.Core();
    EXPECT_GE(core.w * core.h, 25 * 5) << "the solid block is the largest rectangle, at least";
    for (int y = core.y; y < core.y + core.h; ++y)
        for (int x = core.x; x < core.x + core.w; ++x)
            ASSERT_EQ(picture[y * w + x] >> 24, 255u) << x << "," << y;
}

}  // namespace
}  // namespace fourteen::sdl
