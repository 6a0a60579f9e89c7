#pragma once
// What the level tool shows of its games: the Markdown table of docs/LEVELS.md under the design
// note, and the picture of the curve (both players' win rates, the star rates and the plan by level).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "progression/qv_adven.h"
#include "tools/levels/level_tuning.h"

namespace fourteen {

struct LevelOutcome {
    int level = 0;
    LevelResult goals, greedy;
};

struct SeedRanges {
    std::uint64_t tuneFirst = 0, checkFirst = 0;
    int tuneCount = 0, checkCount = 0;
};

std::string GoalsText(const QV_Adven::Level& l);
std::string CellsText(const QV_Adven::Level& l);

// The design note (`design`, Markdown) followed by the figures and the table of every level.
bool WriteReport(const std::filesystem::path& file, const std::filesystem::path& design,
                 const QV_Adven::CreatAdven& table, const LevelPlan& plan,
                 const std::vector<LevelOutcome>& out, const SeedRanges& seeds, const std::string& picture);

// The curve as a frame to draw: levels across, rates from 0 to 100 % up.
DrawList PlotCurve(const LevelPlan& plan, const std::vector<LevelOutcome>& out, int width, int height);

}  // namespace fourteen
