// The local store's leaderboards (each account's best per leaderboard, ranked in SQL) and achievements.
#include "services/local_store.h"
#include "services/score_counts.h"

namespace fourteen {

// Returns true for a report that is not a new best, too. Reading the old best, writing the score
// and adjusting the range counts share one transaction, since Better relies on score_counts
// matching the scores table; changing one without the other would give wrong ranks.
bool LocalStore::ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                             std::int64_t now) {
    if (!Ready()) return Failed<bool>();
    SqlTransaction t(db_);
    if (!t.ok()) return Failed<bool>();
    SqlStatement best(db_, "SELECT value FROM scores WHERE leaderboard = ?1 AND account = ?2");
    best.Bind(1, leaderboard).Bind(2, account);
    std::optional<std::int64_t> before;
    if (best.Next()) before = best.Int(0);
    // Next() gives false both for no row and for an error, so ok() must be asked before a missing
    // row is taken as a first report.
    if (!best.ok()) return Failed<bool>();
    // An equal value is not written either: with 500 stored, a report of 500 or 300 leaves
    // achieved_at alone, so the earlier date still wins a tie in Scores.
    if (before && *before >= value) return t.Commit() || Failed<bool>();
    SqlStatement q(db_,
                   "INSERT INTO scores(leaderboard, account, value, achieved_at) VALUES(?1, ?2, ?3, ?4)"
                   " ON CONFLICT(leaderboard, account) DO UPDATE SET value = excluded.value,"
                   " achieved_at = excluded.achieved_at");
    q.Bind(1, leaderboard).Bind(2, account).Bind(3, value).Bind(4, now);
    if (!q.Run()) return Failed<bool>();
    // Going from 500 to 700 takes one from the old ranges and adds one to the new ones, at the
    // levels where they differ; a first report only adds.
    for (const score_counts::Change& c : score_counts::Changes(before, value)) {
        SqlStatement count(db_,
                           "INSERT INTO score_counts(leaderboard, level, bucket, n) VALUES(?1, ?2, ?3, ?4)"
                           " ON CONFLICT(leaderboard, level, bucket) DO UPDATE SET n = n + excluded.n");
        count.Bind(1, leaderboard).Bind(2, std::int64_t{c.level}).Bind(3, c.bucket).Bind(4, c.delta);
        if (!count.Run()) return Failed<bool>();
    }
    return t.Commit() || Failed<bool>();
}

// Counts the scores strictly above value; none means the query failed. Negative values are not in
// score_counts, so for them BetterBounds is empty and the scores rows are counted directly.
std::optional<std::int64_t> LocalStore::Better(const std::string& leaderboard, std::int64_t value) {
    const auto bounds = score_counts::BetterBounds(value);
    const std::string sql = bounds.empty()
                                ? "SELECT COUNT(*) FROM scores WHERE leaderboard = ?1 AND value > ?2"
                                : score_counts::BetterSql([](int i) { return "?" + std::to_string(i); });
    SqlStatement q(db_, sql.c_str());
    q.Bind(1, leaderboard);
    if (bounds.empty()) q.Bind(2, value);
    // ?1 is the leaderboard, so bounds[0] goes to ?2 and bounds[1] to ?3, the pair for level 0;
    // level 1 takes ?4 and ?5, as BetterSql numbers them.
    for (std::size_t i = 0; i < bounds.size(); ++i) q.Bind(static_cast<int>(i) + 2, bounds[i]);
    // COUNT and SUM without GROUP BY give one row even over no scores, so a missing row is a
    // failure.
    if (!q.Next()) return std::nullopt;
    return q.Int(0);
}

std::optional<std::vector<Score>> LocalStore::Scores(const std::string& leaderboard,
                                                     const std::string& account, int limit) {
    using R = std::optional<std::vector<Score>>;
    if (!Ready()) return Failed<R>();
    // The top by the index, the earlier report first among equal values; each rank counts the better
    // values (equal values share a rank), the player's own through the counts (score_counts.h).
    SqlStatement top(db_,
                     "SELECT account, value, achieved_at FROM scores WHERE leaderboard = ?1"
                     " ORDER BY value DESC, achieved_at, account LIMIT ?2");
    top.Bind(1, leaderboard).Bind(2, std::int64_t{limit});
    std::vector<Score> scores;
    bool mine = false;
    while (top.Next()) {
        const std::int64_t value = top.Int(1);
        // Values 900, 700, 700, 500 get ranks 1, 2, 2, 4: size() + 1 is the place in the list, and
        // a tie copies the rank before it.
        const int rank = !scores.empty() && scores.back().value == value
                             ? scores.back().rank
                             : static_cast<int>(scores.size()) + 1;
        scores.push_back({leaderboard, top.Text(0), value, std::to_string(value), top.Int(2), rank});
        mine = mine || scores.back().userID == account;
    }
    if (!top.ok()) return Failed<R>();
    // The account's row is already in the top; going on would list it twice.
    if (mine) return scores;
    SqlStatement own(db_, "SELECT value, achieved_at FROM scores WHERE leaderboard = ?1 AND account = ?2");
    own.Bind(1, leaderboard).Bind(2, account);
    // An account with no score here gets the top list alone. Otherwise its row goes last, by the
    // same rank rule as above: 41 better values make rank 42.
    if (own.Next()) {
        const auto better = Better(leaderboard, own.Int(0));
        if (!better) return Failed<R>();
        scores.push_back({leaderboard, account, own.Int(0), std::to_string(own.Int(0)), own.Int(1),
                          static_cast<int>(*better + 1)});
    }
    if (!own.ok()) return Failed<R>();
    return scores;
}

std::optional<std::vector<UserProfile>> LocalStore::Profiles(const std::vector<std::string>& ids) {
    using R = std::optional<std::vector<UserProfile>>;
    if (!Ready()) return Failed<R>();
    std::vector<UserProfile> found;
    for (const std::string& id : ids) {
        bool seen = false;
        for (const auto& p : found) seen = seen || p.id == id;
        if (seen) continue;
        SqlStatement q(db_, "SELECT display_name FROM accounts WHERE id = ?1");
        q.Bind(1, id);
        if (q.Next()) found.push_back({id, q.Text(0)});
        if (!q.ok()) return Failed<R>();
    }
    return found;
}

bool LocalStore::ReportProgress(const std::string& achievement, const std::string& account, double percent,
                                std::int64_t now) {
    if (!Ready()) return Failed<bool>();
    const double clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // A report at or below the stored percent changes nothing. unlocked_at 0 means still locked:
    // 60 percent stores 0, a later 100 stores that report's time, and the last CASE keeps a time
    // already set.
    SqlStatement q(db_,
                   "INSERT INTO achievements(account, achievement, percent, unlocked_at)"
                   " VALUES(?1, ?2, ?3, CASE WHEN ?3 >= 100 THEN ?4 ELSE 0 END)"
                   " ON CONFLICT(account, achievement) DO UPDATE SET percent = excluded.percent,"
                   " unlocked_at = CASE WHEN achievements.unlocked_at = 0 THEN excluded.unlocked_at"
                   " ELSE achievements.unlocked_at END WHERE excluded.percent > achievements.percent");
    q.Bind(1, account).Bind(2, achievement).Bind(3, clamped).Bind(4, now);
    return q.Run() || Failed<bool>();
}

std::optional<std::vector<AchievementState>> LocalStore::Achievements(const std::string& account) {
    using R = std::optional<std::vector<AchievementState>>;
    if (!Ready()) return Failed<R>();
    SqlStatement q(db_, "SELECT achievement, percent, unlocked_at FROM achievements WHERE account = ?1");
    q.Bind(1, account);
    std::vector<AchievementState> states;
    while (q.Next()) states.push_back({q.Text(0), q.Real(1), q.Int(2)});
    // An account with no achievements gives an empty list; only a failed query gives none.
    if (!q.ok()) return Failed<R>();
    return states;
}

}  // namespace fourteen
