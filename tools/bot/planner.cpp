/*
 * Reduces the grid to a small array of levels and scores possible moves on it. FromGrid takes the
 * picture; RankMerges tries each merge through AfterMerge, which lets the pieces fall, and adds
 * the Outlook of the resulting board. BestDelete looks ahead in the same way, while BestSwap
 * compares only the merges open to the two exchanged pieces. The functions share no state beyond
 * the boards passed in, and Dice keeps its own.
 */
#include "tools/bot/planner.h"

#include <algorithm>

#include "board/qv_grid.h"
#include "board/qv_tile.h"

namespace fourteen::bot {
namespace {
constexpr int kTop = 14;
// Up, Left, Down, Right: the order in which a merge looks at its neighbours.
constexpr int kAround[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

bool NeverHolds(Type_Tile t) {
    return t == Type_Tile::Null || t == Type_Tile::Sborchik || t == Type_Tile::Lock;
}

// Rows count upward, so Up means row r + 1. The cell returned may lie off the board, where Level
// answers kWall.
Cell SourceOf(const BoardModel& b, int c, int r) {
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

// Positions off the board read as kWall, which equals no mergeable level, so edges need no test of
// their own.
int EqualNeighbours(const BoardModel& b, int c, int r, int level) {
    int n = 0;
    for (auto [dc, dr] : kAround) n += b.Level(c + dc, r + dr) == level;
    return n;
}
}  // namespace

// The largest column and row found give the size, so a grid without tiles becomes a 0 by 0 board.
// Positions without a tile keep the kWall they were built with.
BoardModel BoardModel::FromGrid(const QV_Grid& grid) {
    int w = 0, h = 0;
    for (const auto& t : grid.Tiles)
        if (t) w = std::max(w, t->Mybox.column), h = std::max(h, t->Mybox.row);
    BoardModel b(w, h);
    for (const auto& t : grid.Tiles) {
        if (!t || !b.Inside(t->Mybox.column, t->Mybox.row)) continue;
        const int i = b.Index(t->Mybox.column, t->Mybox.row);
        b.sides[static_cast<std::size_t>(i)] = t->Mydir;
        int level = t->MyObj ? t->MyObj->Lvl() : kEmpty;
        if (NeverHolds(t->MyType) || t->Mylock) level = kWall;
        b.levels[static_cast<std::size_t>(i)] = level;
    }
    return b;
}

int MergeLevel(const BoardModel& b, int c, int r) {
    const int l = b.Level(c, r);
    // Turns away empty, unknown and wall cells as well as finished pieces. Below, a 5 with two
    // equal neighbours gives 7, and a 13 with three gives 14.
    if (l < 1 || l >= kTop) return 0;
    const int n = EqualNeighbours(b, c, r, l);
    return n == 0 ? 0 : std::min(l + n, kTop);
}

void Fall(BoardModel& b) {
    // One sweep moves every piece that has room by one cell; a column settles in a few sweeps.
    for (int sweep = 0; sweep < b.Cells() + 1; ++sweep) {
        bool moved = false;
        for (int r = 1; r <= b.height; ++r)
            for (int c = 1; c <= b.width; ++c) {
                // The sweep works in place, so a gap can travel up a column at once: 0, 4, 5 from
                // the bottom, fed from above, becomes 4, 5, unknown in one sweep.
                if (b.Level(c, r) != kEmpty) continue;
                const Cell s = SourceOf(b, c, r);
                const int from = b.Level(s.column, s.row);
                if (from == kWall) {
                    b.Set(c, r, kUnknown);  // the entry edge (or a hole): a new piece
                } else if (from != kEmpty) {
                    b.Set(c, r, from);
                    b.Set(s.column, s.row, kEmpty);
                } else {
                    // The source is empty too; a later sweep fills this cell once something has
                    // reached the source.
                    continue;
                }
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
    for (auto [dc, dr] : kAround)
        if (take > 0 && next.Level(c + dc, r + dr) == l) {
            next.Set(c + dc, r + dr, kEmpty);
            --take;
        }
    next.Set(c, r, m);
    Fall(next);
    return next;
}

double Outlook(const BoardModel& b) {
    // A best merge of 7 among three mergeable pieces scores 7.3. The lowest score with a merge is
    // 2.2, for one pair of 1s.
    int best = 0, mergeable = 0;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c)
            if (int m = MergeLevel(b, c, r); m > 0) best = std::max(best, m), ++mergeable;
    // A board without a known merge may still get one from its new pieces, but it is a bad sign.
    return mergeable == 0 ? -5.0 : best + 0.1 * mergeable;
}

std::vector<Choice> RankMerges(const BoardModel& b) {
    std::vector<Choice> out;
    for (int r = 1; r <= b.height; ++r)
        for (int c = 1; c <= b.width; ++c)
            if (int m = MergeLevel(b, c, r); m > 0)
                out.push_back({{c, r}, m + 0.9 * Outlook(AfterMerge(b, c, r))});
    // The stable sort leaves equal values in scan order, so the same board gives the same ranking.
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
            // The first piece is accepted whatever its score, so a board with pieces yields an
            // answer even at -5. Ties keep the earlier cell.
            if (!found || v > best) best = v, out = {c, r}, found = true;
        }
    return found;
}

bool BestSwap(const BoardModel& b, Cell& first, Cell& second) {
    int best = 0;
    // One copy serves all pairs: each exchange is undone before the next, which spares a board
    // copy per pair.
    BoardModel work = b;
    for (int i = 0; i < b.Cells(); ++i)
        for (int j = i + 1; j < b.Cells(); ++j) {
            const int li = b.levels[static_cast<std::size_t>(i)], lj = b.levels[static_cast<std::size_t>(j)];
            if (li < 1 || lj < 1 || li == lj) continue;
            // Turns an index back into a cell counted from 1: index 4 at width 3 is column 2, row
            // 2.
            const Cell a{i % b.width + 1, i / b.width + 1}, z{j % b.width + 1, j / b.width + 1};
            work.Set(a.column, a.row, lj);
            work.Set(z.column, z.row, li);
            const int v = std::max(MergeLevel(work, a.column, a.row), MergeLevel(work, z.column, z.row));
            work.Set(a.column, a.row, li);
            work.Set(z.column, z.row, lj);
            if (v > best) best = v, first = a, second = z;
        }
    return best > 0;
}

std::uint64_t Dice::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// With n of 1 or less nothing is drawn, so the state does not advance.
int Dice::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Keeps the top 53 bits, which a double holds exactly, and scales them by 2 to the power -53, so
// the result stays below 1.
double Dice::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace fourteen::bot
