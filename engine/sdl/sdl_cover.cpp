#include "engine/sdl/sdl_cover.h"

#include <algorithm>
#include <utility>

namespace fourteen::sdl {
namespace {

struct Span {
    int x0 = 0, x1 = 0;  // the row's longest stretch of opaque pixels, x0 .. x1 - 1
};

// The largest rectangle of rows first .. end - 1 inside every row's span (empty when none fits).
SDL_Rect Largest(const std::vector<Span>& rows, int first, int end) {
    SDL_Rect best{0, 0, 0, 0};
    long bestArea = 0;
    for (int a = first; a < end; ++a) {
        int lo = rows[a].x0, hi = rows[a].x1;
        for (int b = a; b < end; ++b) {
            lo = std::max(lo, rows[b].x0);
            hi = std::min(hi, rows[b].x1);
            // Narrower with every row: stop once no taller rectangle can beat the best.
            if (hi - lo < kMinCore || static_cast<long>(hi - lo) * (end - a) <= bestArea) break;
            const long area = static_cast<long>(hi - lo) * (b - a + 1);
            if (b - a + 1 >= kMinCore && area > bestArea) {
                bestArea = area;
                best = {lo, a, hi - lo, b - a + 1};
            }
        }
    }
    return best;
}

}  // namespace

std::vector<SDL_Rect> SolidCores(const Uint32* pixels, int pitchPixels, int w, int h) {
    std::vector<Span> rows(static_cast<std::size_t>(std::max(h, 0)));
    for (int y = 0; y < h; ++y) {
        const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        for (int x = 0; x < w;) {
            if (row[x] >> 24 != 255) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && row[end] >> 24 == 255) ++end;
            if (end - x > rows[y].x1 - rows[y].x0) rows[y] = {x, end};
            x = end;
        }
    }
    std::vector<SDL_Rect> cores;
    const SDL_Rect main = Largest(rows, 0, h);
    if (main.w == 0) return cores;
    cores.push_back(main);
    for (const SDL_Rect r : {Largest(rows, 0, main.y), Largest(rows, main.y + main.h, h)})
        if (r.w > 0) cores.push_back(r);
    return cores;
}

void Uncovered(const SDL_Rect& r, std::span<const SDL_Rect> cuts, std::vector<SDL_Rect>& out) {
    if (r.w <= 0 || r.h <= 0) return;
    // Scratch kept from call to call: the painter asks this for every item of every band.
    static thread_local std::vector<SDL_Rect> in;
    static thread_local std::vector<int> ys;
    static thread_local std::vector<std::pair<int, int>> xs;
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
    // band above left in the same place grows down instead of starting a rectangle of its own.
    const std::size_t first = out.size();
    for (std::size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        xs.clear();
        for (const SDL_Rect& k : in)
            if (k.y <= y0 && k.y + k.h >= y1) xs.emplace_back(k.x, k.x + k.w);
        std::sort(xs.begin(), xs.end());
        auto gap = [&](int x0, int x1) {
            if (x1 <= x0) return;
            for (std::size_t i = first; i < out.size(); ++i)
                if (out[i].x == x0 && out[i].w == x1 - x0 && out[i].y + out[i].h == y0) {
                    out[i].h += y1 - y0;
                    return;
                }
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        };
        int x = r.x;
        for (const auto& [a, e] : xs) {
            gap(x, a);
            x = std::max(x, e);
        }
        gap(x, r.x + r.w);
    }
}

}  // namespace fourteen::sdl
