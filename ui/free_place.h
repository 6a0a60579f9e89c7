#pragma once
// A free place for a box among others: where the main menu's decorative tiles may stand, clear of
// the buttons and texts around them, of each other and of the window's edges.
#include <optional>
#include <vector>

#include "engine/math.h"

namespace fourteen {

// The centre of a box of this size inside `area`, overlapping none of `taken`, drawn uniformly by
// the engine's generator (at most `tries` draws); none when no draw finds room.
std::optional<Vec2> FreePlace(const Rect& area, const std::vector<Rect>& taken, Vec2 size, int tries = 40);

}  // namespace fourteen
