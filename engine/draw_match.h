#pragma once
// Which items of a frame's draw list the last frame drew too, unchanged: the two lists are paired
// in order past items taken out or put in between, so that a piece gone from the middle of the board
// leaves the items after it the same, though each now stands a place earlier in the list.
#include <vector>

#include "engine/draw_list.h"

namespace fourteen {

// For each item of `next`, the index of the same item in `last`, or -1. The pairs keep the lists'
// order, and an item looks at most kSameItemsReach places ahead of where the other list stands.
std::vector<int> SameItems(const std::vector<DrawItem>& last, const std::vector<DrawItem>& next);
inline constexpr int kSameItemsReach = 8;

}  // namespace fourteen
