// What the software painter's clear leaves out under opaque colours: the parts of a rectangle left
// uncovered are exactly the pixels no cut reaches, each once.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/sdl/sdl_cover.h"

namespace fourteen::sdl {
namespace {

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
