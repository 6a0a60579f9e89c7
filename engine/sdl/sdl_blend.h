#pragma once
// Internal to the SDL backend: premultiplied pixels (ARGB, 8 bits a channel) blended over a row of
// the target, dst = src + dst × (255 − alpha) / 255 per channel, rounded. The widest the processor
// has does the row; each narrower one finishes what is left, so every one gives the same pixels.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace fourteen::sdl {

void BlendRow(const Uint32* src, Uint32* dst, int count);
// The same with one premultiplied colour for every pixel of the row.
void BlendRowSolid(Uint32 src, Uint32* dst, int count);

class PixelRuns;

// The pixels of the target that a solid picture or colour drawn later replaces, so that what lies
// under them need not be drawn: on each row of `box` (on the target) the picture's longest solid
// stretch, or without a picture the whole row.
struct Hidden {
    const PixelRuns* solid = nullptr;  // whose pixel (x, y) is the target's (x + dx, y + dy)
    SDL_Rect box{};
    int dx = 0, dy = 0;
    // Row y's hidden pixels on the target, from first up to second (none when first >= second).
    inline std::pair<int, int> On(int y) const;
};

// A premultiplied picture's rows as runs of solid pixels, which are copied, and of translucent
// ones, which are blended; clear pixels are in no run and cost nothing. Most of a picture is solid
// or clear, its edges translucent.
class PixelRuns {
  public:
    PixelRuns() = default;
    PixelRuns(const Uint32* pixels, int pitchPixels, int w, int h);
    // Draws pixels x0 .. x0 + n - 1 of row y (`row` is that row of the picture) over dst, which
    // holds the target's pixel for x0 first; those from skipFrom up to skipTo are left as they are
    // (a picture drawn later hides them).
    void Draw(const Uint32* row, int y, int x0, int n, Uint32* dst, int skipFrom = 0, int skipTo = 0) const;
    // The picture's area of w x h from (x0, y0) drawn over dst, that area's first pixel on the
    // target, which is the target's pixel (tx, ty); but the pixels `hidden` there. The widest way
    // the processor has.
    void DrawArea(const Uint32* pixels, int pitchPixels, int x0, int y0, int w, int h, Uint32* dst,
                  int dstPitchPixels, int tx, int ty, const Hidden& hidden) const;
    // Row y's longest stretch of solid pixels, from first up to second (empty without one): what
    // the picture hides of anything drawn before it.
    std::pair<int, int> Solid(int y) const { return {solid_[2 * y], solid_[2 * y + 1]}; }
    // The pixels of those stretches in all, and the largest rectangle of solid pixels.
    long SolidPixels() const { return solidPixels_; }
    const SDL_Rect& Core() const { return core_; }
    std::size_t Bytes() const {
        return runs_.size() * sizeof(Run) + rows_.size() * sizeof(std::uint32_t) +
               solid_.size() * sizeof(std::uint16_t);
    }

  private:
    void DrawAvx2(const Uint32* row, int y, int x0, int n, Uint32* dst, int skipFrom, int skipTo) const;
    void DrawAreaAvx2(const Uint32* pixels, int pitchPixels, int x0, int y0, int w, int h, Uint32* dst,
                      int dstPitchPixels, int tx, int ty, const Hidden& hidden) const;
    void FindSolid(const Uint32* pixels, int pitchPixels, int w, int h);
    struct Run {
        std::uint16_t x = 0, n = 0;
        bool solid = false;
    };
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rows_;   // row y's runs are runs_[rows_[y]] up to runs_[rows_[y + 1]]
    std::vector<std::uint16_t> solid_;  // row y's longest solid stretch: solid_[2y] up to solid_[2y + 1]
    long solidPixels_ = 0;
    SDL_Rect core_{};
};

std::pair<int, int> Hidden::On(int y) const {
    if (y < box.y || y >= box.y + box.h) return {0, 0};
    if (!solid) return {box.x, box.x + box.w};
    const auto [from, to] = solid->Solid(y - dy);
    return {std::max(box.x, from + dx), std::min(box.x + box.w, to + dx)};
}

// The ways the row is blended, each from pixel `from` on; they return how far they got.
int BlendRowAvx2(const Uint32* src, Uint32* dst, int count, int from);
int BlendRowSse2(const Uint32* src, Uint32* dst, int count, int from);
void BlendRowScalar(const Uint32* src, Uint32* dst, int count, int from);
int BlendSolidAvx2(Uint32 src, Uint32* dst, int count, int from);
bool HasAvx2();

}  // namespace fourteen::sdl
