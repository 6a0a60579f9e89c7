#pragma once
// Internal to the SDL backend: premultiplied pixels (ARGB, 8 bits a channel) blended over a row of
// the target, dst = src + dst × (255 − alpha) / 255 per channel, rounded. The widest the processor
// has does the row; each narrower one finishes what is left, so every one gives the same pixels.
#include <SDL.h>

namespace fourteen::sdl {

void BlendRow(const Uint32* src, Uint32* dst, int count);

// The ways the row is blended, each from pixel `from` on; they return how far they got.
int BlendRowAvx2(const Uint32* src, Uint32* dst, int count, int from);
int BlendRowSse2(const Uint32* src, Uint32* dst, int count, int from);
void BlendRowScalar(const Uint32* src, Uint32* dst, int count, int from);
bool HasAvx2();

}  // namespace fourteen::sdl
