// What the software painter leaves undrawn under opaque pixels: a picture's solid cores are opaque
// through and through, and the parts of a rectangle left uncovered are exactly the pixels no cut
// reaches, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/sdl/sdl_cover.h"

namespace fourteen::sdl {
namespace {

// A premultiplied picture of w x h: opaque where `inside` says, clear elsewhere, and a translucent
// pixel at every edge between the two, as a rasterised shape has.
template <class F>
std::vector<Uint32> Shape(int w, int h, F inside) {
    std::vector<Uint32> p(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            p[y * w + x] = edge ? 0x80404040u : 0xff808080u;
        }
    return p;
}

long Opaque(const std::vector<Uint32>& p) {
    long n = 0;
    for (Uint32 v : p) n += v >> 24 == 255;
    return n;
}

TEST(Cover, SolidCoresAreOpaqueApartAndCoverMostOfAShape) {
    struct Case {
        const char* name;
        int w, h;
        std::function<bool(int, int)> inside;
        double share;  // of the opaque pixels the cores cover at least (0: there is no core)
    };
    const int n = 112;
    const std::vector<Case> cases = {
        {"disc", n, n, [&](int x, int y) { return std::hypot(x - 55.5, y - 55.5) < 50; }, 0.7},
        {"rounded square", 125, 125,
         [](int x, int y) {
             if (x < 1 || y < 1 || x > 123 || y > 123) return false;
             const double cx = std::clamp(x, 18, 106), cy = std::clamp(y, 18, 106);
             return std::hypot(x - cx, y - cy) <= 17;
         },
         0.8},
        {"opaque everywhere", 40, 30, [](int x, int y) { return x >= -1 && y >= -1 && x <= 40 && y <= 30; },
         1.0},
        {"nothing opaque", 40, 30, [](int, int) { return false; }, 0},
        {"a thin ring", 60, 60, [](int x, int y) { return std::abs(std::hypot(x - 30, y - 30) - 25) < 2; },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Uint32> p = Shape(c.w, c.h, c.inside);
        const std::vector<SDL_Rect> cores = SolidCores(p.data(), c.w, c.w, c.h);
        std::vector<int> mark(p.size(), 0);
        long covered = 0;
        for (const SDL_Rect& r : cores) {
            EXPECT_GE(std::min(r.w, r.h), kMinCore);
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < c.w && y < c.h) << x << "," << y;
                    ASSERT_EQ(p[y * c.w + x] >> 24, 255u)
                        << "a core pixel that is not opaque at " << x << "," << y;
                    ASSERT_EQ(mark[y * c.w + x]++, 0) << "cores overlap at " << x << "," << y;
                    ++covered;
                }
        }
        const long opaque = Opaque(p);
        if (c.share > 0) {
            EXPECT_GE(static_cast<double>(covered), c.share * static_cast<double>(opaque));
        } else {
            EXPECT_TRUE(cores.empty()) << "no rectangle of " << kMinCore << " a side is opaque";
        }
    }
}

TEST(Cover, UncoveredPartsAreEveryPixelNoCutReachesOnce) {
    std::mt19937 rng(29);
    auto rect = [&](int span) {
        const int x = static_cast<int>(rng() % span) - 10, y = static_cast<int>(rng() % span) - 10;
        return SDL_Rect{x, y, 1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 40)};
    };
    // No cuts, cuts beside the rectangle, one over all of it, and random heaps of overlapping ones.
    std::vector<std::vector<SDL_Rect>> heaps = {{}, {{60, 0, 10, 10}}, {{-5, -5, 100, 100}}};
    for (int k = 0; k < 60; ++k) {
        heaps.emplace_back();
        for (int c = 0; c < 1 + k % 12; ++c) heaps.back().push_back(rect(80));
    }
    const SDL_Rect r{3, 5, 50, 40};
    constexpr int kSide = 100;
    for (std::size_t h = 0; h < heaps.size(); ++h) {
        SCOPED_TRACE(h);
        std::vector<SDL_Rect> out{{1000, 1000, 1, 1}};  // what was there stays
        Uncovered(r, heaps[h], out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].x, 1000);
        std::vector<int> drawn(kSide * kSide, 0);
        for (std::size_t i = 1; i < out.size(); ++i)
            for (int y = out[i].y; y < out[i].y + out[i].h; ++y)
                for (int x = out[i].x; x < out[i].x + out[i].w; ++x) ++drawn[(y + 20) * kSide + x + 20];
        for (int y = -20; y < kSide - 20; ++y)
            for (int x = -20; x < kSide - 20; ++x) {
                const SDL_Point pt{x, y};
                bool cut = false;
                for (const SDL_Rect& c : heaps[h]) cut = cut || SDL_PointInRect(&pt, &c);
                const int want = SDL_PointInRect(&pt, &r) && !cut ? 1 : 0;
                ASSERT_EQ(drawn[(y + 20) * kSide + x + 20], want) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace fourteen::sdl
