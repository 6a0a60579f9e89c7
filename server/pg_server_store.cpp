#include "server/pg_server_store.h"

#include "server/tokens.h"
#include "services/account_picture.h"
#include "services/local_store.h"
#include "services/score_counts.h"

namespace fourteen::server {

namespace {
// States of a version, as in the SQLite store.
constexpr std::int64_t kKept = 0;
constexpr std::int64_t kConflict = 1;
constexpr std::int64_t kSetAside = 2;

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts(
  id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL, picture TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS saved_games(
  account TEXT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL, head BIGINT NOT NULL,
  PRIMARY KEY(account, name));
CREATE TABLE IF NOT EXISTS saved_game_versions(
  account TEXT NOT NULL, name TEXT NOT NULL, version BIGINT NOT NULL, base BIGINT NOT NULL,
  state INTEGER NOT NULL, data BYTEA NOT NULL, description TEXT NOT NULL, played_ms BIGINT NOT NULL,
  device TEXT NOT NULL, committed_at BIGINT NOT NULL,
  PRIMARY KEY(account, name, version), FOREIGN KEY(account, name) REFERENCES saved_games(account, name));
CREATE TABLE IF NOT EXISTS scores(
  leaderboard TEXT NOT NULL, account TEXT NOT NULL REFERENCES accounts(id), value BIGINT NOT NULL,
  achieved_at BIGINT NOT NULL, PRIMARY KEY(leaderboard, account));
CREATE INDEX IF NOT EXISTS scores_by_value ON scores(leaderboard, value DESC, achieved_at, account);
CREATE TABLE IF NOT EXISTS score_counts(
  leaderboard TEXT NOT NULL, level INTEGER NOT NULL, bucket BIGINT NOT NULL, n BIGINT NOT NULL,
  PRIMARY KEY(leaderboard, level, bucket));
CREATE TABLE IF NOT EXISTS achievements(
  account TEXT NOT NULL REFERENCES accounts(id), achievement TEXT NOT NULL, percent DOUBLE PRECISION NOT NULL,
  unlocked_at BIGINT NOT NULL, PRIMARY KEY(account, achievement));
CREATE TABLE IF NOT EXISTS devices(
  token_hash TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id), created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS link_codes(
  code_hash TEXT PRIMARY KEY, account TEXT NOT NULL REFERENCES accounts(id), expires_at BIGINT NOT NULL,
  used BOOLEAN NOT NULL DEFAULT FALSE);
)";

// Made with the scores of a database from before the counts.
constexpr const char* kCountsMissing = "SELECT to_regclass('score_counts') IS NULL";

// {1,2,3}: an array parameter.
std::string ArrayText(const std::vector<std::int64_t>& values) {
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + "}";
}

constexpr const char* kVersionColumns =
    "SELECT version, description, committed_at, played_ms, data FROM saved_game_versions";

StoredVersion VersionAt(const PgQuery& q, const std::string& name) {
    return {{name, q.Int(0, 0), q.Text(0, 1), q.Int(0, 2), q.Int(0, 3)}, q.Bytea(0, 4)};
}
}  // namespace

bool PgServerStore::Ready() {
    missing_ = false;
    if (!db_.Ready()) return false;
    if (prepared_) return true;
    // Several processes may start at once: the lock makes one of them make the tables.
    PgTransaction t(db_);
    if (!t.ok() || !db_.Exec("SELECT pg_advisory_xact_lock(1414)")) return false;
    PgQuery missing(db_, kCountsMissing);
    if (!missing.Run() || !db_.Exec(kSchema)) return false;
    if (missing.Text(0, 0) == "t")
        for (const std::string& fill : score_counts::FillSql())
            if (!db_.Exec(fill.c_str())) return false;
    if (!t.Commit()) return false;
    prepared_ = true;
    return true;
}

std::optional<StoredAccount> PgServerStore::SignIn(const std::string&, std::int64_t) {
    db_.Fail("the server signs devices in by their tokens");
    return std::nullopt;
}

std::optional<StoredAccount> PgServerStore::NewAccount(const std::string& tokenHash,
                                                       const std::string& displayName, std::int64_t now) {
    if (!Ready()) return std::nullopt;
    PgTransaction t(db_);
    StoredAccount a{NewAccountId(), "", displayName, ""};
    a.name = a.id;
    a.picture = AccountPictureSvg(a.id);
    PgQuery add(
        db_, "INSERT INTO accounts(id, name, display_name, picture, created_at) VALUES($1, $1, $2, $3, $4)");
    add.Bind(a.id).Bind(a.displayName).Bind(a.picture).Bind(now);
    PgQuery device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES($1, $2, $3)");
    device.Bind(tokenHash).Bind(a.id).Bind(now);
    if (!t.ok() || !add.Run() || !device.Run() || !t.Commit()) return std::nullopt;
    return a;
}

Found PgServerStore::AccountWhere(const char* sql, const std::string& key, StoredAccount* account) {
    PgQuery q(db_, sql);
    if (!q.Bind(key).Run()) return Found::Failed;
    if (q.Rows() == 0) return Found::No;
    *account = {q.Text(0, 0), q.Text(0, 1), q.Text(0, 2), q.Text(0, 3)};
    return Found::Yes;
}

Found PgServerStore::DeviceAccount(const std::string& tokenHash, StoredAccount* account) {
    if (!Ready()) return Found::Failed;
    return AccountWhere(
        "SELECT a.id, a.name, a.display_name, a.picture FROM devices d JOIN accounts a ON a.id = d.account"
        " WHERE d.token_hash = $1",
        tokenHash, account);
}

bool PgServerStore::AddLinkCode(const std::string& account, const std::string& codeHash,
                                std::int64_t expiresAt) {
    if (!Ready()) return false;
    PgQuery q(db_, "INSERT INTO link_codes(code_hash, account, expires_at) VALUES($1, $2, $3)");
    return q.Bind(codeHash).Bind(account).Bind(expiresAt).Run();
}

Found PgServerStore::UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                                 StoredAccount* account) {
    if (!Ready()) return Found::Failed;
    PgTransaction t(db_);
    PgQuery use(db_,
                "UPDATE link_codes SET used = TRUE WHERE code_hash = $1 AND NOT used AND expires_at > $2"
                " RETURNING account");
    if (!t.ok() || !use.Bind(codeHash).Bind(now).Run()) return Found::Failed;
    if (use.Rows() == 0) return Found::No;
    const std::string id = use.Text(0, 0);
    PgQuery device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES($1, $2, $3)");
    if (!device.Bind(tokenHash).Bind(id).Bind(now).Run()) return Found::Failed;
    const Found found =
        AccountWhere("SELECT id, name, display_name, picture FROM accounts WHERE id = $1", id, account);
    if (found != Found::Yes || !t.Commit()) return Found::Failed;
    return Found::Yes;
}

bool PgServerStore::Healthy() { return Ready() && db_.Exec("SELECT 1"); }

std::optional<StoredVersion> PgServerStore::Version(const std::string& account, const std::string& name,
                                                    std::int64_t version) {
    PgQuery q(db_,
              (std::string(kVersionColumns) + " WHERE account = $1 AND name = $2 AND version = $3").c_str());
    if (!q.Bind(account).Bind(name).Bind(version).Run() || q.Rows() == 0) return std::nullopt;
    return VersionAt(q, name);
}

std::optional<StoredVersion> PgServerStore::WaitingConflict(const std::string& account,
                                                            const std::string& name) {
    PgQuery q(db_, (std::string(kVersionColumns) +
                    " WHERE account = $1 AND name = $2 AND state = $3 ORDER BY version LIMIT 1")
                       .c_str());
    if (!q.Bind(account).Bind(name).Bind(kConflict).Run() || q.Rows() == 0) return std::nullopt;
    return VersionAt(q, name);
}

std::optional<OpenedSave> PgServerStore::Open(const std::string& account, const std::string& name,
                                              std::int64_t now) {
    if (!Ready()) return std::nullopt;
    PgTransaction t(db_);
    // A new saved game starts as one empty version.
    PgQuery game(db_,
                 "INSERT INTO saved_games(account, name, head) VALUES($1, $2, 1) ON CONFLICT DO NOTHING "
                 "RETURNING head");
    if (!t.ok() || !game.Bind(account).Bind(name).Run()) return std::nullopt;
    if (game.Rows() == 1) {
        PgQuery first(
            db_,
            "INSERT INTO saved_game_versions(account, name, version, base, state, data, description,"
            " played_ms, device, committed_at) VALUES($1, $2, 1, 0, $3, $4, '', 0, '', $5)");
        if (!first.Bind(account).Bind(name).Bind(kKept).BindBytes({}).Bind(now).Run()) return std::nullopt;
    }
    PgQuery head(db_, "SELECT head FROM saved_games WHERE account = $1 AND name = $2");
    if (!head.Bind(account).Bind(name).Run() || head.Rows() == 0) return std::nullopt;
    OpenedSave opened;
    auto current = Version(account, name, head.Int(0, 0));
    if (!current) return std::nullopt;
    opened.head = std::move(*current);
    opened.conflict = WaitingConflict(account, name);
    if (!db_.Error().empty() || !t.Commit()) return std::nullopt;
    return opened;
}

bool PgServerStore::Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                            bool conflictChosen) {
    if (!Ready()) return false;
    PgTransaction t(db_);
    PgQuery lock(db_, "SELECT head FROM saved_games WHERE account = $1 AND name = $2 FOR UPDATE");
    PgQuery mark(db_,
                 "UPDATE saved_game_versions SET state = $4 WHERE account = $1 AND name = $2 AND version = $3"
                 " AND state = $5");
    if (!t.ok() || !lock.Bind(account).Bind(name).Run() ||
        !mark.Bind(account)
             .Bind(name)
             .Bind(conflictVersion)
             .Bind(conflictChosen ? kKept : kSetAside)
             .Bind(kConflict)
             .Run())
        return false;
    if (conflictChosen) {
        PgQuery head(db_, "UPDATE saved_games SET head = $3 WHERE account = $1 AND name = $2");
        if (!head.Bind(account).Bind(name).Bind(conflictVersion).Run()) return false;
    }
    return Prune(account, name) && t.Commit();
}

std::optional<Bytes> PgServerStore::Read(const std::string& account, const std::string& name,
                                         std::int64_t version) {
    if (!Ready()) return std::nullopt;
    PgQuery q(db_, "SELECT data FROM saved_game_versions WHERE account = $1 AND name = $2 AND version = $3");
    if (!q.Bind(account).Bind(name).Bind(version).Run()) return std::nullopt;
    if (q.Rows() == 0) {
        Miss("no version " + std::to_string(version) + " of the saved game " + name);
        return std::nullopt;
    }
    return q.Bytea(0, 0);
}

std::optional<SavedGameMetadata> PgServerStore::Commit(const std::string& account,
                                                       const SavedGameMetadata& base,
                                                       const SavedGameMetadataUpdate& update,
                                                       const Bytes& data, const std::string& device,
                                                       std::int64_t now) {
    if (!Ready()) return std::nullopt;
    PgTransaction t(db_);
    // The saved game's row is locked first: racing commits on it queue here, and the lock's answer
    // is the head as the commit before this one left it. The newest version and the base are read
    // by a later statement, which sees what the commits before this one wrote.
    PgQuery lock(db_, "SELECT head FROM saved_games WHERE account = $1 AND name = $2 FOR UPDATE");
    if (!t.ok() || !lock.Bind(account).Bind(base.filename).Run()) return std::nullopt;
    if (lock.Rows() == 0) {
        Miss("the saved game " + base.filename + " was never opened");
        return std::nullopt;
    }
    const std::int64_t current = lock.Int(0, 0);
    PgQuery on(db_,
               "SELECT m.newest, b.description, b.played_ms FROM (SELECT MAX(version) AS newest FROM"
               " saved_game_versions WHERE account = $1 AND name = $2) m LEFT JOIN saved_game_versions b"
               " ON b.account = $1 AND b.name = $2 AND b.version = $3");
    if (!on.Bind(account).Bind(base.filename).Bind(base.version).Run() || on.Rows() != 1) return std::nullopt;
    if (on.Null(0, 1)) {
        Miss("no version " + std::to_string(base.version) + " to commit on");
        return std::nullopt;
    }
    const std::int64_t version = on.Int(0, 0) + 1;
    SavedGameMetadata meta{base.filename, version, update.description.value_or(on.Text(0, 1)), now,
                           update.playedTimeMs.value_or(on.Int(0, 2))};
    const bool onNewest = base.version == current;
    // The new version, and the saved game's head moved to it when it was made on the newest.
    PgQuery add(
        db_,
        "WITH added AS (INSERT INTO saved_game_versions(account, name, version, base, state, data, "
        "description,"
        " played_ms, device, committed_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING version)"
        " UPDATE saved_games SET head = added.version FROM added WHERE account = $1 AND name = $2 AND $5 = " +
            std::to_string(kKept));
    add.Bind(account).Bind(base.filename).Bind(version).Bind(base.version).Bind(onNewest ? kKept : kConflict);
    add.BindBytes(data).Bind(meta.description).Bind(meta.totalTimePlayedMs).Bind(device).Bind(now);
    if (!add.Run()) return std::nullopt;
    if (!Prune(account, base.filename) || !t.Commit()) return std::nullopt;
    return meta;
}

bool PgServerStore::Prune(const std::string& account, const std::string& name) {
    PgQuery q(db_,
              "DELETE FROM saved_game_versions WHERE account = $1 AND name = $2 AND state != $3"
              " AND version != (SELECT head FROM saved_games WHERE account = $1 AND name = $2)"
              " AND version NOT IN (SELECT version FROM saved_game_versions WHERE account = $1"
              " AND name = $2 AND state != $3 ORDER BY version DESC LIMIT $4)");
    return q.Bind(account).Bind(name).Bind(kConflict).Bind(std::int64_t{LocalStore::kKeptHistory}).Run();
}

bool PgServerStore::ReportScore(const std::string& leaderboard, const std::string& account,
                                std::int64_t value, std::int64_t now) {
    if (!Ready()) return false;
    // Every report of a range of values meets at its count rows: they must not stay locked through
    // a sync of the log. A score is reported again with the next game; saved games always sync.
    PgTransaction t(db_, PgTransaction::kBeginUnsynced);
    // A first report inserts; a later one locks the best and replaces it when beaten.
    PgQuery first(db_,
                  "INSERT INTO scores(leaderboard, account, value, achieved_at) VALUES($1, $2, $3, $4)"
                  " ON CONFLICT DO NOTHING RETURNING 1");
    if (!t.ok() || !first.Bind(leaderboard).Bind(account).Bind(value).Bind(now).Run()) return false;
    std::optional<std::int64_t> before;
    if (first.Rows() == 0) {
        PgQuery beat(
            db_,
            "WITH old AS (SELECT value FROM scores WHERE leaderboard = $1 AND account = $2 FOR UPDATE)"
            " UPDATE scores SET value = $3, achieved_at = $4 FROM old WHERE scores.leaderboard = $1"
            " AND scores.account = $2 AND old.value < $3 RETURNING old.value");
        if (!beat.Bind(leaderboard).Bind(account).Bind(value).Bind(now).Run()) return false;
        if (beat.Rows() == 0) return t.Commit();
        before = beat.Int(0, 0);
    }
    const auto changes = score_counts::Changes(before, value);
    if (!changes.empty()) {
        std::vector<std::int64_t> levels, buckets, deltas;
        for (const auto& c : changes)
            levels.push_back(c.level), buckets.push_back(c.bucket), deltas.push_back(c.delta);
        PgQuery count(
            db_,
            "INSERT INTO score_counts(leaderboard, level, bucket, n) SELECT $1, l, b, d"
            " FROM unnest($2::int[], $3::bigint[], $4::bigint[]) AS c(l, b, d)"
            " ON CONFLICT(leaderboard, level, bucket) DO UPDATE SET n = score_counts.n + excluded.n");
        if (!count.Bind(leaderboard)
                 .Bind(ArrayText(levels))
                 .Bind(ArrayText(buckets))
                 .Bind(ArrayText(deltas))
                 .Run())
            return false;
    }
    return t.Commit();
}

std::optional<std::int64_t> PgServerStore::Better(const std::string& leaderboard, std::int64_t value) {
    const auto bounds = score_counts::BetterBounds(value);
    PgQuery q(db_, bounds.empty() ? "SELECT COUNT(*) FROM scores WHERE leaderboard = $1 AND value > $2"
                                  : score_counts::BetterSql([](int i) { return "$" + std::to_string(i); }));
    q.Bind(leaderboard);
    if (bounds.empty()) q.Bind(value);
    for (std::int64_t b : bounds) q.Bind(b);
    if (!q.Run() || q.Rows() != 1) return std::nullopt;
    return q.Int(0, 0);
}

std::optional<std::vector<Score>> PgServerStore::Scores(const std::string& leaderboard,
                                                        const std::string& account, int limit) {
    if (!Ready()) return std::nullopt;
    // The top by the index; each rank counts the better values (equal values share a rank), the
    // player's own through the counts (services/score_counts.h).
    PgQuery top(db_,
                "SELECT account, value, achieved_at FROM scores WHERE leaderboard = $1"
                " ORDER BY value DESC, achieved_at, account LIMIT $2");
    if (!top.Bind(leaderboard).Bind(std::int64_t{limit}).Run()) return std::nullopt;
    std::vector<Score> scores;
    bool mine = false;
    for (int r = 0; r < top.Rows(); ++r) {
        const std::int64_t value = top.Int(r, 1);
        const int rank = r > 0 && scores.back().value == value ? scores.back().rank : r + 1;
        scores.push_back({leaderboard, top.Text(r, 0), value, std::to_string(value), top.Int(r, 2), rank});
        mine = mine || scores.back().userID == account;
    }
    if (mine) return scores;
    PgQuery own(db_, "SELECT value, achieved_at FROM scores WHERE leaderboard = $1 AND account = $2");
    if (!own.Bind(leaderboard).Bind(account).Run()) return std::nullopt;
    if (own.Rows() == 1) {
        const auto better = Better(leaderboard, own.Int(0, 0));
        if (!better) return std::nullopt;
        scores.push_back({leaderboard, account, own.Int(0, 0), std::to_string(own.Int(0, 0)), own.Int(0, 1),
                          static_cast<int>(*better + 1)});
    }
    return scores;
}

std::optional<std::vector<UserProfile>> PgServerStore::Profiles(const std::vector<std::string>& ids) {
    if (!Ready()) return std::nullopt;
    std::vector<UserProfile> found;
    for (const std::string& id : ids) {
        bool seen = false;
        for (const auto& p : found) seen = seen || p.id == id;
        if (seen) continue;
        PgQuery q(db_, "SELECT display_name FROM accounts WHERE id = $1");
        if (!q.Bind(id).Run()) return std::nullopt;
        if (q.Rows() == 1) found.push_back({id, q.Text(0, 0)});
    }
    return found;
}

bool PgServerStore::ReportProgress(const std::string& achievement, const std::string& account, double percent,
                                   std::int64_t now) {
    if (!Ready()) return false;
    const double clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    PgQuery q(db_,
              "INSERT INTO achievements(account, achievement, percent, unlocked_at)"
              " VALUES($1, $2, $3::double precision, CASE WHEN $3::double precision >= 100 THEN $4::bigint "
              "ELSE 0 END)"
              " ON CONFLICT(account, achievement) DO UPDATE SET percent = excluded.percent,"
              " unlocked_at = CASE WHEN achievements.unlocked_at = 0 THEN excluded.unlocked_at"
              " ELSE achievements.unlocked_at END WHERE excluded.percent > achievements.percent");
    return q.Bind(account).Bind(achievement).Bind(clamped).Bind(now).Run();
}

std::optional<std::vector<AchievementState>> PgServerStore::Achievements(const std::string& account) {
    if (!Ready()) return std::nullopt;
    PgQuery q(db_, "SELECT achievement, percent, unlocked_at FROM achievements WHERE account = $1");
    if (!q.Bind(account).Run()) return std::nullopt;
    std::vector<AchievementState> states;
    for (int r = 0; r < q.Rows(); ++r) states.push_back({q.Text(r, 0), q.Real(r, 1), q.Int(r, 2)});
    return states;
}

}  // namespace fourteen::server
