/*
 * Draws random centres in the area shrunk by half the box and returns the first whose box overlaps
 * nothing taken.
 */
#include "ui/free_place.h"

#include <algorithm>

#include "engine/random.h"

namespace fourteen {
namespace {
bool Overlap(const Rect& a, const Rect& b) {
    // Strict comparisons, so boxes that only share an edge do not overlap.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
}  // namespace

std::optional<Vec2> FreePlace(const Rect& area, const std::vector<Rect>& taken, Vec2 size, int tries) {
    const Vec2 half = size * 0.5f;
    const float x0 = area.x0 + half.x, x1 = area.x1 - half.x, y0 = area.y0 + half.y, y1 = area.y1 - half.y;
    // A box 12 wide in an area from 0 to 10 gives x0 = 6 and x1 = 4.
    if (x0 > x1 || y0 > y1) return std::nullopt;
    for (int k = 0; k < tries; ++k) {
        const Vec2 c{Random::Range(x0, x1), Random::Range(y0, y1)};
        const Rect box{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
        if (std::none_of(taken.begin(), taken.end(), [&](const Rect& t) { return Overlap(box, t); }))
            return c;
    }
    // Room may still exist that no draw hit.
    return std::nullopt;
}

}  // namespace fourteen
