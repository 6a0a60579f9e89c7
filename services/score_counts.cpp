/*
 * Counts scores by ranges of value, so that a rank comes from a few sums instead of a walk over
 * all better scores. A bucket at a level is the value without its lowest kBits * level bits.
 * Changes gives the updates for a new best, FillSql builds the counts from existing scores, and
 * BetterSql with BetterBounds asks for the better ones. All must use the same buckets and leave
 * out negative values.
 */
#include "services/score_counts.h"

#include <algorithm>

namespace fourteen::score_counts {

namespace {
constexpr std::int64_t kSiblings = (std::int64_t{1} << kBits) - 1;

std::int64_t Bucket(std::int64_t value, int level) { return value >> (kBits * level); }
// The first range of its parent is never among anyone's larger siblings.
bool Kept(std::int64_t bucket) { return (bucket & kSiblings) != 0; }
}  // namespace

std::vector<Change> Changes(std::optional<std::int64_t> before, std::int64_t after) {
    std::vector<Change> changes;
    const bool had = before && *before >= 0;
    for (int level = 0; level < kLevels; ++level) {
        // -1 stands for "not counted" and equals no real bucket, as those are never negative.
        const std::int64_t from = had ? Bucket(*before, level) : -1;
        const std::int64_t to = after >= 0 ? Bucket(after, level) : -1;
        // Within one bucket the -1 and +1 would cancel out.
        if (from == to) continue;
        if (had && Kept(from)) changes.push_back({level, from, -1});
        if (after >= 0 && Kept(to)) changes.push_back({level, to, +1});
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.level != b.level ? a.level < b.level : a.bucket < b.bucket;
    });
    return changes;
}

std::string BetterSql(const Param& param) {
    std::string sql = "SELECT COALESCE(SUM(n), 0) FROM (";
    for (int level = 0; level < kLevels; ++level) {
        if (level) sql += " UNION ALL ";
        sql += "SELECT n FROM score_counts WHERE leaderboard = " + param(1) +
               " AND level = " + std::to_string(level) + " AND bucket > " + param(2 + 2 * level) +
               " AND bucket <= " + param(3 + 2 * level);
    }
    return sql + ") AS better";
}

std::vector<std::int64_t> BetterBounds(std::int64_t value) {
    if (value < 0) return {};
    std::vector<std::int64_t> bounds;
    for (int level = 0; level < kLevels; ++level) {
        // Sums the larger siblings at each level. Were kBits 4, value 0x25 would take buckets 0x26
        // to 0x2F at level 0 and 3 to 15 at level 1, so no better score is counted twice.
        const std::int64_t bucket = Bucket(value, level);
        bounds.push_back(bucket);
        bounds.push_back(bucket | kSiblings);
    }
    return bounds;
}

std::vector<std::string> FillSql() {
    std::vector<std::string> sql;
    for (int level = 0; level < kLevels; ++level) {
        const std::string bucket = "(value >> " + std::to_string(kBits * level) + ")";
        sql.push_back("INSERT INTO score_counts(leaderboard, level, bucket, n) SELECT leaderboard, " +
                      std::to_string(level) + ", " + bucket +
                      ", COUNT(*) FROM scores WHERE value >= 0 AND (" + bucket + " & " +
                      std::to_string(kSiblings) + ") != 0 GROUP BY leaderboard, " + bucket);
    }
    return sql;
}

}  // namespace fourteen::score_counts
