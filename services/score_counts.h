#pragma once
// A leaderboard's rank in log time: beside each best score, counts of the scores in ranges of
// values, kept in the same transaction as the scores. Level L counts the values that share
// value >> 8L; the scores better than v are the counts of v's larger siblings (same parent range)
// at each of the eight levels, at most 255 rows a level. A range that is the first of its parent is
// never asked for, so it is not kept: the common small scores then never write the same few top
// rows. Negative values (the game never reports them) are left out and ranked by counting.
//
// Both stores keep the table score_counts(leaderboard, level, bucket, n) with this SQL; `param(i)`
// spells the i-th parameter ("?1" for SQLite, "$1" for PostgreSQL).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fourteen::score_counts {

inline constexpr int kLevels = 8;
inline constexpr int kBits = 8;

struct Change {
    int level = 0;
    std::int64_t bucket = 0;
    std::int64_t delta = 0;
    bool operator==(const Change&) const = default;
};

// What a best score moving from `before` (none: a first report) to `after` changes, ordered by
// level and bucket so that concurrent reports take their row locks in one order.
std::vector<Change> Changes(std::optional<std::int64_t> before, std::int64_t after);

using Param = std::function<std::string(int)>;

// One row of the query: parameters 1 leaderboard, then per level its bucket (2 + 2L) and the last
// sibling bucket (3 + 2L). One number answers: how many scores are better than the value.
std::string BetterSql(const Param& param);
// The parameters after the leaderboard, in order; empty for a negative value (count instead).
std::vector<std::int64_t> BetterBounds(std::int64_t value);

// The statements that fill the counts from the scores table, for a database made before it.
std::vector<std::string> FillSql();

}  // namespace fourteen::score_counts
