#include "engine/sdl/sdl_cover.h"

#include <algorithm>
#include <utility>

namespace fourteen::sdl {

void Uncovered(const SDL_Rect& r, std::span<const SDL_Rect> cuts, std::vector<SDL_Rect>& out) {
    if (r.w <= 0 || r.h <= 0) return;
    // Scratch kept from call to call: the painter asks this for every area it clears.
    static thread_local std::vector<SDL_Rect> in;
    static thread_local std::vector<int> ys;
    static thread_local std::vector<std::pair<int, int>> xs;
    static thread_local std::vector<std::size_t> open, next;
    in.clear();
    ys.assign({r.y, r.y + r.h});
    for (const SDL_Rect& c : cuts) {
        SDL_Rect k;
        if (!SDL_IntersectRect(&c, &r, &k)) continue;
        in.push_back(k);
        ys.push_back(k.y);
        ys.push_back(k.y + k.h);
    }
    if (in.empty()) {
        out.push_back(r);
        return;
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Row bands between the cuts' edges; in each, the gaps between the cuts that span it. A gap the
    // band above left in the same place grows down instead of starting a rectangle of its own (only
    // the rectangles that reach the band above, `open`, can).
    open.clear();
    for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        xs.clear();
        for (const SDL_Rect& k : in)
            if (k.y <= y0 && k.y + k.h >= y1) xs.emplace_back(k.x, k.x + k.w);
        std::sort(xs.begin(), xs.end());
        next.clear();
        auto gap = [&](int x0, int x1) {
            if (x1 <= x0) return;
            for (std::size_t i : open)
                if (out[i].x == x0 && out[i].w == x1 - x0) {
                    out[i].h += y1 - y0;
                    next.push_back(i);
                    return;
                }
            next.push_back(out.size());
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        };
        int x = r.x;
        for (const auto& [a, e] : xs) {
            gap(x, a);
            x = std::max(x, e);
        }
        gap(x, r.x + r.w);
        std::swap(open, next);
    }
}

}  // namespace fourteen::sdl
