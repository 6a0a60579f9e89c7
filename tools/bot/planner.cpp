/*
 * Predicts what a merge, a delete or a swap does to the board and scores the result, so that the
 * bot can choose a cell. FromGrid copies the live grid into a BoardModel, and every trial then
 * works on copies, never on the game. AfterMerge clears the used neighbours, lets Fall refill the
 * gaps and SpecialPass apply the special cells; Outlook or Readiness then rates what is left.
 * RankMerges weighs the board alone, while RankForGoals also spends a copy of the level's needs
 * over two merges. Columns and rows count from 1.
 */
#include "tools/bot/planner.h"

#include <algorithm>
#include <cmath>

#include "board/qv_grid.h"
#include "board/qv_tile.h"

namespace fourteen::bot {
namespace {
constexpr int kTop = 14;
// Up, Left, Down, Right: the order in which a merge looks at its neighbours.
constexpr int kAround[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

// FromGrid turns these cells into walls, so no piece merges or comes to rest on them.
bool NeverHolds(Type_Tile t) {
    return t == Type_Tile::Null || t == Type_Tile::Sborchik || t == Type_Tile::Lock;
}

// Finds the cell that feeds (c, r). A link in `from` wins over the side; it is a flat index, so
// with width 5 the index 7 means column 3, row 2.
Cell SourceOf(const BoardModel& b, int c, int r) {
    if (const int f = b.from[static_cast<std::size_t>(b.Index(c, r))]; f >= 0)
        return {f % b.width + 1, f / b.width + 1};
    switch (b.Side(c, r)) {
        case Direction_Tile::Up:
            return {c, r + 1};
        case Direction_Tile::Down:
            return {c, r - 1};
        case Direction_Tile::Left:
            return {c - 1, r};
        case Direction_Tile::Right:
            return {c + 1, r};
    }
    return {c, r + 1};
}

// A collector or lock takes one piece of its level from its source per move.
bool Take(BoardModel& b, int c, int r) {
    const auto i = static_cast<std::size_t>(b.Index(c, r));
    const Cell s = SourceOf(b, c, r);
    const int l = b.Level(s.column, s.row);
    // `arrived` doubles here as the mark that this cell has had its piece; AfterMerge clears it
    // before each fall.
    if (b.arrived[i] || l != b.takes[i]) return false;
    b.Set(s.column, s.row, kEmpty);
    b.arrived[i] = 1;
    if (b.kinds[i] == Type_Tile::Sborchik)
        ++b.collected[l];
    else
        ++b.lockFed;
    return true;
}

int EqualNeighbours(const BoardModel& b, int c, int r, int level) {
    int n = 0;
    for (auto [dc, dr] : kAround) n += b.Level(c + dc, r + dr) == level;
    return n;
}
}  // namespace

BoardModel BoardModel::FromGrid(const QV_Grid& grid) {
    int w = 0, h = 0;
    // The size is not asked of the grid but taken from the largest column and row, because the
    // model needs it before it can index a cell.
    for (const auto& t : grid.Tiles)
        if (t) w = std::max(w, t->Mybox.column), h = std::max(h, t->Mybox.row);
    BoardModel b(w, h);
    for (const auto& t : grid.Tiles) {
        if (!t || !b.Inside(t->Mybox.column, t->Mybox.row)) continue;
        const int i = b.Index(t->Mybox.column, t->Mybox.row);
        const auto k = static_cast<std::size_t>(i);
        b.sides[k] = t->Mydir;
        b.kinds[k] = t->MyType;
        if (const auto port = t->GetPort();
            t->MyType == Type_Tile::Teleport && port && b.Inside(port->Mybox.column, port->Mybox.row))
            b.from[k] = b.Index(port->Mybox.column, port->Mybox.row);
        // While the cell is itself locked or has an object on it, it is not set up to take pieces.
        if ((t->MyType == Type_Tile::Sborchik || t->MyType == Type_Tile::Lock) && !t->Mylock && !t->MyObj)
            b.takes[k] = t->sbor;
        int level = t->MyObj ? t->MyObj->Lvl() : kEmpty;
        // Overrides the level just read: a piece under a lock counts as wall, so it neither merges
        // nor falls.
        if (NeverHolds(t->MyType) || t->Mylock) level = kWall;
        b.levels[static_cast<std::size_t>(i)] = level;
    }
    return b;
}

// Each equal neighbour adds one level: a 5 beside two 5s makes 7, and a 13 beside three 13s stops
// at 14. Zero means no merge, and the callers test for that.
int MergeLevel(const BoardModel& b, int c, int r) {
    const int l = b.Level(c, r);
    if (l < 1 || l >= kTop) return 0;
    const int n = EqualNeighbours(b, c, r, l);
    return n == 0 ? 0 : std::min(l + n, kTop);
}

// The bound on sweeps ends the loop even if pieces keep moving, as in a ring of linked cells. Rows
// run from 1 upward, so with pieces entering from above a single gap climbs the whole column in
// one sweep: empty, 3, 4 becomes 3, 4, new piece.
void Fall(BoardModel& b) {
    // One sweep moves every piece that has room by one cell; a column settles in a few sweeps.
    for (int sweep = 0; sweep < b.Cells() + 1; ++sweep) {
        bool moved = false;
        for (int r = 1; r <= b.height; ++r)
            for (int c = 1; c <= b.width; ++c) {
                const auto i = static_cast<std::size_t>(b.Index(c, r));
                // Taking cells are dealt with first and skipped afterwards, so they swallow pieces
                // but are never refilled.
                if (b.takes[i] > 0) {
                    moved |= Take(b, c, r);
                    continue;
                }
                if (b.levels[i] != kEmpty) continue;
                const Cell s = SourceOf(b, c, r);
                const int from = b.Level(s.column, s.row);
                if (from == kWall) {
                    b.Set(c, r, kUnknown);  // the entry edge (or a hole): a new piece
                } else if (from != kEmpty) {
                    b.Set(c, r, from);
                    b.Set(s.column, s.row, kEmpty);
                } else {
                    continue;
                }
                // SpecialPass reads this mark to tell a piece that came in this move from one that
                // was already there.
                b.arrived[i] = 1;
                moved = true;
            }
        if (!moved) return;
    }
}

BoardModel AfterMerge(const BoardModel& b, int c, int r) {
    BoardModel next = b;
    const int l = b.Level(c, r);
    const int m = MergeLevel(b, c, r);
    if (m == 0) return next;
    // A merge past 14 takes only as many neighbours as reach 14.
    int take = m - l;
    // The order of kAround decides who is used up: for a 13 beside three 13s `take` is 1, and only
    // the first match is cleared.
    for (auto [dc, dr] : kAround)
        if (take > 0 && next.Level(c + dc, r + dr) == l) {
            next.Set(c + dc, r + dr, kEmpty);
            --take;
        }
    next.Set(c, r, m);
    // Cleared after the merge and before the fall, so a merged piece that stays put on an UpLvl
    // cell is not raised. The counts in `collected` and `lockFed` are not cleared; they run on
    // from board to board.
    std::fill(next.arrived.begin(), next.arrived.end(), 0);
    Fall(next);
    SpecialPass(next);
    return next;
}

void SpecialPass(BoardModel& b) {
    for (std::size_t i = 0; i < b.levels.size(); ++i) {
        int& l = b.levels[i];
        if (l < 1) continue;
        switch (b.kinds[i]) {
            case Type_Tile::UpLvl:
                if (b.arrived[i] && l < kTop) ++l;  // a piece is raised once, when it comes
                break;
            case Type_Tile::DownLvl:
                // Not tied to `arrived`: a 3 that stays here drops to 2, then 1, over successive
                // passes.
                l = std::max(1, l - 1);
                break;
            case Type_Tile::DeleteD:
                // No fall follows this pass, so the gap is still open when the board is scored.
                l = kEmpty;
                break;
            case Type_Tile::RandomLvl:
                l = kUnknown;
                break;
            default:
                break;
        }
    }
}

// The best merge counts most, and each mergeable cell adds a tenth: a best of 6 with four such
// cells gives 6.4. Two equal neighbours count as two cells, since either can be tapped.
double Outlook(const BoardModel& b) {
    int best = 0, mergeable = 0;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c)
            if (int m = MergeLevel(b, c, r); m > 0) best = std::max(best, m), ++mergeable;
    // A board without a known merge may still get one from its new pieces, but it is a bad sign.
    return mergeable == 0 ? -5.0 : best + 0.1 * mergeable;
}

// Adds the merge's own level to 0.9 of the outlook after it. A merge to 5 that leaves an outlook
// of 7.3 scores 11.57; a merge to 6 that leaves no merge scores 6 - 4.5 = 1.5.
std::vector<Choice> RankMerges(const BoardModel& b) {
    std::vector<Choice> out;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c)
            if (int m = MergeLevel(b, c, r); m > 0)
                out.push_back({{c, r}, m + 0.9 * Outlook(AfterMerge(b, c, r))});
    // A stable sort keeps equal values in scan order, so the same board ranks the same way each
    // time.
    std::stable_sort(out.begin(), out.end(),
                     [](const Choice& x, const Choice& y) { return x.value > y.value; });
    return out;
}

bool BestDelete(const BoardModel& b, Cell& out) {
    double best = 0;
    bool found = false;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c) {
            if (b.Level(c, r) < 1) continue;
            BoardModel next = b;
            next.Set(c, r, kEmpty);
            Fall(next);
            const double v = Outlook(next);
            // `found` is needed because an outlook can be -5, below the starting `best`; without
            // it a board with only bad deletes would yield none.
            if (!found || v > best) best = v, out = {c, r}, found = true;
        }
    return found;
}

// Rates a swap only by the merge it makes possible at either end, without playing that merge. When
// it returns false, `first` and `second` are left untouched.
bool BestSwap(const BoardModel& b, Cell& first, Cell& second) {
    int best = 0;
    BoardModel work = b;
    for (int i = 0; i < b.Cells(); ++i)
        for (int j = i + 1; j < b.Cells(); ++j) {
            const int li = b.levels[static_cast<std::size_t>(i)], lj = b.levels[static_cast<std::size_t>(j)];
            if (li < 1 || lj < 1 || li == lj) continue;
            const Cell a{i % b.width + 1, i / b.width + 1}, z{j % b.width + 1, j / b.width + 1};
            work.Set(a.column, a.row, lj);
            work.Set(z.column, z.row, li);
            const int v = std::max(MergeLevel(work, a.column, a.row), MergeLevel(work, z.column, z.row));
            // Puts the pair back, so that one working copy serves all pairs.
            work.Set(a.column, a.row, li);
            work.Set(z.column, z.row, lj);
            if (v > best) best = v, first = a, second = z;
        }
    return best > 0;
}

// Entry 0 of `merges` counts merges of whatever level; the other entries belong to the level made.
bool LevelNeeds::Open() const {
    for (int l = 0; l < 15; ++l)
        if (merges[l] > 0 || collect[l] > 0) return true;
    return false;
}

int LevelNeeds::Steps() const {
    int levelled = 0, collected = 0;
    for (int l = 1; l < 15; ++l) levelled += merges[l], collected += collect[l];
    // A merge to a wanted level also counts toward entry 0, so the larger of the two is taken, not
    // the sum: 2 levelled, 5 of any level and 4 to collect give 5 + 4 = 9.
    return std::max(levelled, merges[0]) + collected;
}

namespace {
constexpr double kGoalStep = 10;  // one step toward a goal outweighs any shape of the board

// What the merge at (c, r), leaving `after`, brings toward the goals; spends it from `needs`.
double Progress(const BoardModel& before, const BoardModel& after, int made, LevelNeeds& needs) {
    double steps = 0;
    // One merge can pay twice: making a 7 while both entry 7 and entry 0 are open gives two steps.
    // `made` is never 0 here, as callers skip cells without a merge.
    for (int l : {made, 0})
        if (needs.merges[l] > 0) --needs.merges[l], ++steps;
    for (int l = 1; l < 15; ++l) {
        // `collected` is a running total, so only the difference belongs to this merge, and pieces
        // beyond the need earn nothing.
        const int got = std::min(after.collected[l] - before.collected[l], needs.collect[l]);
        needs.collect[l] -= got;
        steps += got;
    }
    --needs.movesLeft;
    if (!needs.Open()) steps += 5;  // the level is won: every move left counts out
    // A lock that takes pieces opens the cells it holds back.
    return steps + 0.3 * (after.lockFed - before.lockFed);
}

// How ready a board is for the goals still open: merges that would make a goal's piece now, and
// pieces a level or two below it; a board without a known merge may end the level.
double Readiness(const BoardModel& b, const LevelNeeds& needs) {
    int ready[15] = {}, count[15] = {}, mergeable = 0;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c) {
            const int l = b.Level(c, r);
            if (l >= 1) ++count[l];
            if (const int m = MergeLevel(b, c, r); m > 0) ++ready[m], ++mergeable;
        }
    if (mergeable == 0) return -20;
    double v = 0;
    for (int n = 1; n < 15; ++n) {
        if (needs.merges[n] <= 0) continue;
        // Capped at two cells per merge needed, as one pair already shows up as two: four ready
        // cells for one merge give 3 * 2 / 2 = 3.
        v += 3 * std::min(ready[n], 2 * needs.merges[n]) / 2.0;
        double material = 0;
        // Each level below the goal halves a piece's worth: for a 7, two 6s and a 5 give 0.5 + 0.5
        // + 0.25 = 1.25.
        for (int l = 1; l < n; ++l) material += count[l] * std::ldexp(1.0, l - n);
        v += std::min(material, 4.0 * needs.merges[n]);
    }
    return v + 0.2 * Outlook(b);
}
}  // namespace

std::vector<Choice> RankForGoals(const BoardModel& b, const LevelNeeds& needs) {
    std::vector<Choice> out;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c) {
            const int m = MergeLevel(b, c, r);
            if (m == 0) continue;
            const BoardModel once = AfterMerge(b, c, r);
            // A fresh copy for each first merge, and another for each second one below, so no
            // candidate spends the needs of the next.
            LevelNeeds left = needs;
            double value = kGoalStep * Progress(b, once, m, left);
            // The best merge after it, when the level goes on.
            double next = Readiness(once, left);
            if (left.Open() && left.movesLeft > 0)
                for (int r2 = 1; r2 <= once.height; ++r2)
                    for (int c2 = 1; c2 <= once.width; ++c2) {
                        const int m2 = MergeLevel(once, c2, r2);
                        if (m2 == 0) continue;
                        const BoardModel twice = AfterMerge(once, c2, r2);
                        LevelNeeds later = left;
                        // Starting from the readiness after one merge, `next` can only rise, so a
                        // poor second merge never lowers the value of the first.
                        next = std::max(
                            next, kGoalStep * Progress(once, twice, m2, later) + Readiness(twice, later));
                    }
            // The future counts 0.8, so a step made now beats the same step a move later; the last
            // term leans toward higher merges when the rest is equal.
            out.push_back({{c, r}, value + 0.8 * next + 0.05 * m});
        }
    std::stable_sort(out.begin(), out.end(),
                     [](const Choice& x, const Choice& y) { return x.value > y.value; });
    return out;
}

// This is SplitMix64: the state moves on by a fixed odd step, wrapping in 64 bits, and the mixed
// copy is returned. The whole sequence follows from the starting state.
std::uint64_t Dice::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// With one choice or none it returns 0 without drawing, which avoids a division by zero and leaves
// the sequence where it was.
int Dice::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result can
// be 0 but never 1.
double Dice::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace fourteen::bot
