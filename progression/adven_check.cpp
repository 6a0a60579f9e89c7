/*
 * Checks the level table and the board layouts for mistakes in the data and returns them as
 * readable messages; an empty list means that no rule was broken. CheckLevels runs the star, goal
 * and cell checks on each level, all of them adding to one list, so a single run reports problems
 * from many levels. CheckLayouts works on its own and follows the directions of the cells to find
 * circles. Both take the same `size`, which is one more than the number of cells along a side, and
 * neither changes the data.
 */
#include "progression/adven_check.h"

#include <map>
#include <set>

namespace fourteen {
namespace {

bool IsLevel(Target_ADven t) {
    const int i = static_cast<int>(t);
    return i >= 1 && i <= 14;
}

// Cells are numbered from 0 without gaps: a size of 5 gives 4 * 4 = 16 names, Tile0 to Tile15.
std::set<std::string> CellNames(int size) {
    std::set<std::string> names;
    for (int n = 0; n < (size - 1) * (size - 1); ++n) names.insert("Tile" + std::to_string(n));
    return names;
}

void CheckStars(const QV_Adven::Level& l, std::vector<std::string>& out, const std::string& at) {
    // Leaves early because the lines below index the first three entries. Further entries are
    // accepted but not compared.
    if (l.Stars.size() < 3)
        return out.push_back(at + "has " + std::to_string(l.Stars.size()) + " stars, not 3");
    // Equal scores count as not rising: 100, 200, 200 is reported.
    if (!(l.Stars[0].Score < l.Stars[1].Score && l.Stars[1].Score < l.Stars[2].Score))
        out.push_back(at + "star scores do not rise");
    if (l.Stars[2].Score <= 0) out.push_back(at + "the top star needs a score above 0");
}

// The levels of all collectors are gathered first, so a collect goal can be matched wherever its
// collector stands in the list. A goal for level 5 with collectors for 3 and 4 only is reported.
void CheckGoals(const QV_Adven::Level& l, std::vector<std::string>& out, const std::string& at) {
    std::set<int> collected;
    for (const Type_Tiles& c : l.Type_Tiles)
        if (c.TypeTile == Type_Tile::Sborchik) collected.insert(static_cast<int>(c.sbor.Targetlvl));
    for (const QV_Adven::TaskAD& g : l.Tasks) {
        const int t = static_cast<int>(g.target_ADven);
        if (g.target_ADven != Target_ADven::All && !IsLevel(g.target_ADven))
            out.push_back(at + "a goal targets " + std::to_string(t) + ", not a piece level 1 to 14");
        if (g.Target < 1) out.push_back(at + "a goal asks for " + std::to_string(g.Target));
        // Tested before the collector lookup, so a collect goal for any level gets this message
        // and not a second one about a missing collector.
        if (g.typeADven == TypeADven::Sbor && g.target_ADven == Target_ADven::All)
            out.push_back(at + "a collect goal for any level never advances");
        else if (g.typeADven == TypeADven::Sbor && !collected.count(t))
            out.push_back(at + "a collect goal for level " + std::to_string(t) +
                          " has no collector of that level");
    }
}

// Runs in two passes, because a teleport may name a cell that is listed after it and the kinds of
// all cells must be known by then.
void CheckCells(const QV_Adven::Level& l, const std::set<std::string>& names, std::vector<std::string>& out,
                const std::string& at) {
    std::map<std::string, Type_Tile> kinds;
    for (const Type_Tiles& c : l.Type_Tiles) {
        if (!names.count(c.name)) out.push_back(at + "no cell is named \"" + c.name + "\"");
        // emplace keeps the first entry, so for a cell listed twice the teleport check uses the
        // kind given first.
        if (!kinds.emplace(c.name, c.TypeTile).second) out.push_back(at + c.name + " is listed twice");
    }
    for (const Type_Tiles& c : l.Type_Tiles) {
        const std::string cell = at + c.name + " ";
        if ((c.TypeTile == Type_Tile::Sborchik || c.TypeTile == Type_Tile::Lock) &&
            !IsLevel(c.sbor.Targetlvl))
            out.push_back(cell + "takes no piece level (its record needs a level 1 to 14)");
        if (c.TypeTile == Type_Tile::Lock && c.sbor.kolvo < 1)
            out.push_back(cell + "is a lock that never opens");
        if (c.TypeTile != Type_Tile::Teleport) continue;
        // A destination absent from `kinds` is no mistake in itself: it may be a cell of the board
        // without a special entry. Only its name must exist.
        const auto port = kinds.find(c.port);
        if (c.port.empty() || !names.count(c.port))
            out.push_back(cell + "is a teleport without a destination");
        else if (c.port == c.name)
            out.push_back(cell + "is a teleport to itself");
        else if (port != kinds.end() && port->second == Type_Tile::Null)
            out.push_back(cell + "takes from " + c.port + ", which never holds a piece of its own");
    }
}

}  // namespace

// Level 0 is the board of the other modes: it must have no goals and no special cells, and its
// move count is not checked. The star and layout rules hold for it as well. Levels in the messages
// count from 0, like the table.
std::vector<std::string> CheckLevels(const QV_Adven::CreatAdven& table, const CreatGrid& layouts, int size) {
    std::vector<std::string> out;
    if (table.levels.empty()) out.push_back("the table holds no level");
    const std::set<std::string> names = CellNames(size);
    for (std::size_t k = 0; k < table.levels.size(); ++k) {
        const QV_Adven::Level& l = table.levels[k];
        const std::string at = "level " + std::to_string(k) + ": ";
        // With 6 layouts the valid numbers are 0 to 5.
        if (l.GridType < 0 || l.GridType >= static_cast<int>(layouts.levelGrid.size()))
            out.push_back(at + "layout " + std::to_string(l.GridType) + " is not in the layout table");
        CheckStars(l, out, at);
        CheckGoals(l, out, at);
        CheckCells(l, names, out, at);
        if (k == 0 && !(l.Tasks.empty() && l.Type_Tiles.empty()))
            out.push_back(at + "the board of the other modes has no goals and no special cells");
        if (k >= 1 && l.MaxMove < 1) out.push_back(at + "has no move");
    }
    return out;
}

std::vector<std::string> CheckLayouts(const CreatGrid& layouts, int size) {
    std::vector<std::string> out;
    const int side = size - 1;
    for (std::size_t g = 0; g < layouts.levelGrid.size(); ++g) {
        // Cells that the layout does not list keep Up.
        std::vector<Direction_Tile> dir(static_cast<std::size_t>(side * side), Direction_Tile::Up);
        for (const ListTile& t : layouts.levelGrid[g].listTile)
            if (t.Name.rfind("Tile", 0) == 0) {
                const int n = std::stoi(t.Name.substr(4));
                // Numbers beyond the board are skipped, which keeps the index inside `dir`.
                if (n >= 0 && n < side * side) dir[static_cast<std::size_t>(n)] = t.dirTile;
            }
        // Follow every cell's sources: an edge must come before the walk has seen every cell.
        for (int start = 0; start < side * side; ++start) {
            // Tiles are numbered column by column, with c and r counted from 1. For size 5 the
            // side is 4, so Tile6 starts at c = 6 / 4 + 1 = 2 and r = 6 % 4 + 1 = 3; the index
            // below turns this back into 1 * 4 + 2 = 6.
            int c = start / side + 1, r = start % side + 1, steps = 0;
            for (;; ++steps) {
                const Direction_Tile d = dir[static_cast<std::size_t>((c - 1) * side + (r - 1))];
                // Stops at the edge the cell points to, before the step is made, so c and r stay
                // within 1 to side.
                if ((d == Direction_Tile::Up && r >= size - 1) || (d == Direction_Tile::Down && r < 2) ||
                    (d == Direction_Tile::Left && c < 2) || (d == Direction_Tile::Right && c >= size - 1))
                    break;
                // A path without repeats makes at most side * side - 1 steps, 15 on a 4 by 4
                // board. More steps mean a cell was met again, and as each cell has one fixed
                // direction the walk would never end.
                if (steps > side * side) {
                    // Reported for each start that runs into the circle, so one circle gives
                    // several messages: Tile0 pointing Up and Tile1 pointing Down yield at least
                    // two.
                    out.push_back("layout " + std::to_string(g) + ": the pieces of Tile" +
                                  std::to_string(start) + " come round in a circle");
                    break;
                }
                r += d == Direction_Tile::Up ? 1 : d == Direction_Tile::Down ? -1 : 0;
                c += d == Direction_Tile::Right ? 1 : d == Direction_Tile::Left ? -1 : 0;
            }
        }
    }
    return out;
}

}  // namespace fourteen
