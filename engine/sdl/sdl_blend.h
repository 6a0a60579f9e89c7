#pragma once
// Internal to the SDL backend: premultiplied pixels (ARGB, 8 bits a channel) blended over a row of
// the target, dst = src + dst × (255 − alpha) / 255 per channel, rounded. The widest the processor
// has does the row; each narrower one finishes what is left, so every one gives the same pixels.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fourteen::sdl {

void BlendRow(const Uint32* src, Uint32* dst, int count);
// The same with one premultiplied colour for every pixel of the row.
void BlendRowSolid(Uint32 src, Uint32* dst, int count);

// A premultiplied picture's rows as runs of solid pixels, which are copied, and of translucent
// ones, which are blended; clear pixels are in no run and cost nothing. Most of a picture is solid
// or clear, its edges translucent.
class PixelRuns {
  public:
    PixelRuns() = default;
    PixelRuns(const Uint32* pixels, int pitchPixels, int w, int h);
    // Draws pixels x0 .. x0 + n - 1 of row y (`row` is that row of the picture) over dst, which
    // holds the target's pixel for x0 first.
    void Draw(const Uint32* row, int y, int x0, int n, Uint32* dst) const;
    // The picture's area of w x h from (x0, y0) drawn over dst (that area's first pixel on the target),
    // the widest way the processor has.
    void DrawArea(const Uint32* pixels, int pitchPixels, int x0, int y0, int w, int h, Uint32* dst,
                  int dstPitchPixels) const;
    std::size_t Bytes() const { return runs_.size() * sizeof(Run) + rows_.size() * sizeof(std::uint32_t); }

  private:
    void DrawAvx2(const Uint32* row, int y, int x0, int n, Uint32* dst) const;
    struct Run {
        std::uint16_t x = 0, n = 0;
        bool solid = false;
    };
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rows_;  // row y's runs are runs_[rows_[y]] up to runs_[rows_[y + 1]]
};

// The ways the row is blended, each from pixel `from` on; they return how far they got.
int BlendRowAvx2(const Uint32* src, Uint32* dst, int count, int from);
int BlendRowSse2(const Uint32* src, Uint32* dst, int count, int from);
void BlendRowScalar(const Uint32* src, Uint32* dst, int count, int from);
int BlendSolidAvx2(Uint32 src, Uint32* dst, int count, int from);
bool HasAvx2();

}  // namespace fourteen::sdl
