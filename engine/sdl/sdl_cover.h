#pragma once
// Internal to the SDL backend: what opaque rectangles leave of another one (the clear of a frame
// where no opaque colour goes).
#include <SDL.h>

#include <span>
#include <vector>

namespace fourteen::sdl {

// The parts of `r` that none of `cuts` covers, as rectangles that do not overlap, appended to `out`.
void Uncovered(const SDL_Rect& r, std::span<const SDL_Rect> cuts, std::vector<SDL_Rect>& out);

}  // namespace fourteen::sdl
