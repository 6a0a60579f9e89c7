#pragma once
// Internal to the SDL backend: what solid pixels hide. A picture's solid cores are rectangles of it
// where every pixel is opaque; whatever was drawn under them before is overwritten, so the painter
// need not draw it at all (the clear under the board's cells, a cell under its piece).
#include <SDL.h>

#include <span>
#include <vector>

namespace fourteen::sdl {

// Up to three rectangles of opaque pixels (alpha 255) of a premultiplied picture: the largest one,
// and the largest above it and below it; none smaller than kMinCore pixels a side.
std::vector<SDL_Rect> SolidCores(const Uint32* pixels, int pitchPixels, int w, int h);
inline constexpr int kMinCore = 8;

// The parts of `r` that none of `cuts` covers, as rectangles that do not overlap, appended to `out`.
void Uncovered(const SDL_Rect& r, std::span<const SDL_Rect> cuts, std::vector<SDL_Rect>& out);

}  // namespace fourteen::sdl
