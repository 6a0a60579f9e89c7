#pragma once
// The rules a level table must keep for the game to play it: three stars in rising order, goal
// targets that are piece levels, collectors and locks with their record, teleports to a real cell,
// cells and layouts that exist, and layouts whose cells all fill from an edge.
#include <string>
#include <vector>

#include "board/grid_records.h"
#include "progression/qv_adven.h"

namespace fourteen {

// One line per fault, naming the level and what is wrong; empty for a sound table.
std::vector<std::string> CheckLevels(const QV_Adven::CreatAdven& table, const CreatGrid& layouts,
                                     int size = 8);
// One line per fault of the layout table: a layout in which some cell's pieces come round in a
// circle instead of from an edge.
std::vector<std::string> CheckLayouts(const CreatGrid& layouts, int size = 8);

}  // namespace fourteen
