// The local store's connection, its schema and the accounts.
#include "services/local_store.h"

#include <cstdio>

#include "services/account_picture.h"
#include "services/score_counts.h"

namespace fourteen {

namespace {

// 2: score_counts, the ranges of values that rank a score in log time.
constexpr int kSchemaVersion = 2;

// Runs on new and on older files alike: IF NOT EXISTS adds the tables a file lacks and leaves the
// others untouched. A changed column in an existing table would therefore not reach older files;
// that needs a step of its own in UpToDate.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  picture TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS saved_games(
  account TEXT NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  head INTEGER NOT NULL,
  PRIMARY KEY(account, name));
CREATE TABLE IF NOT EXISTS saved_game_versions(
  account TEXT NOT NULL,
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  base INTEGER NOT NULL,
  state INTEGER NOT NULL,
  data BLOB NOT NULL,
  description TEXT NOT NULL,
  played_ms INTEGER NOT NULL,
  device TEXT NOT NULL,
  committed_at INTEGER NOT NULL,
  PRIMARY KEY(account, name, version),
  FOREIGN KEY(account, name) REFERENCES saved_games(account, name));
CREATE TABLE IF NOT EXISTS scores(
  leaderboard TEXT NOT NULL,
  account TEXT NOT NULL REFERENCES accounts(id),
  value INTEGER NOT NULL,
  achieved_at INTEGER NOT NULL,
  PRIMARY KEY(leaderboard, account));
CREATE INDEX IF NOT EXISTS scores_by_value ON scores(leaderboard, value DESC, achieved_at);
CREATE TABLE IF NOT EXISTS score_counts(
  leaderboard TEXT NOT NULL,
  level INTEGER NOT NULL,
  bucket INTEGER NOT NULL,
  n INTEGER NOT NULL,
  PRIMARY KEY(leaderboard, level, bucket)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS achievements(
  account TEXT NOT NULL REFERENCES accounts(id),
  achievement TEXT NOT NULL,
  percent REAL NOT NULL,
  unlocked_at INTEGER NOT NULL,
  PRIMARY KEY(account, achievement));
)";

std::string AccountId(const std::string& name, int attempt) {
    // Stable for a name, so one account keeps its id wherever its database is made again.
    std::uint64_t h = 1469598103934665603ull;
    // The first attempt hashes the name alone, the second the name with "#1" added. Each byte is
    // xored in and the product wraps at 64 bits. Changing a constant would give every name another
    // id.
    for (unsigned char c : name + (attempt ? "#" + std::to_string(attempt) : ""))
        h = (h ^ c) * 1099511628211ull;
    char text[20];
    std::snprintf(text, sizeof text, "p%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace

// A new file answers 0; nothing at all means the query itself failed.
std::optional<std::int64_t> LocalStore::SchemaVersion() {
    SqlStatement version(db_, "PRAGMA user_version");
    if (!version.Next()) return std::nullopt;
    return version.Int(0);
}

bool LocalStore::Ready() {
    // Each operation calls Ready first, so Error, Busy and Missing speak of the latest operation
    // and not of an earlier one.
    db_.ClearError();
    missing_ = false;
    // The schema is checked only when the connection is opened, not on each operation.
    if (db_.IsOpen()) return true;
    if (!db_.Open(file_, busyMs_) || !UpToDate() || !Configure()) return Failed<bool>();
    return true;
}

bool LocalStore::UpToDate() {
    const auto found = SchemaVersion();
    if (!found) return Failed<bool>();
    if (*found > kSchemaVersion) {
        db_.Fail(
            "the database was made by a newer version of the service (schema " + std::to_string(*found) + ")",
            1);
        return Failed<bool>();
    }
    // SQLite keeps this setting per connection and ignores it inside a transaction, so it comes
    // before the transaction below and before the return for an up-to-date file.
    if (!db_.Exec("PRAGMA foreign_keys = ON")) return Failed<bool>();
    if (*found == kSchemaVersion) return true;
    SqlTransaction t(db_);
    // Read again under the write lock: another connection may have brought the schema up meanwhile.
    const auto before = t.ok() ? SchemaVersion() : std::nullopt;
    if (!before || *before > kSchemaVersion) return Failed<bool>();
    // Another connection did the work, so the commit only ends the transaction.
    if (*before == kSchemaVersion) return t.Commit() || Failed<bool>();
    if (!db_.Exec(kSchema)) return Failed<bool>();
    // A file of schema 1 has scores but no counts yet.
    if (*before == 1)
        for (const std::string& fill : score_counts::FillSql())
            if (!db_.Exec(fill.c_str())) return Failed<bool>();
    if (!db_.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()) || !t.Commit())
        return Failed<bool>();
    return true;
}

std::optional<StoredAccount> LocalStore::SignIn(const std::string& name, std::int64_t now) {
    using R = std::optional<StoredAccount>;
    if (!Ready()) return Failed<R>();
    // The search and the insert share one transaction, so two connections signing in with the same
    // new name cannot both find it free.
    SqlTransaction t(db_);
    if (!t.ok()) return Failed<R>();
    SqlStatement find(db_, "SELECT id, display_name, picture FROM accounts WHERE name = ?1");
    find.Bind(1, name);
    if (find.Next()) {
        StoredAccount a{find.Text(0), name, find.Text(1), find.Text(2)};
        if (!t.Commit()) return Failed<R>();
        return a;
    }
    // Next is false both for no row and for a failure; only the first may go on to make an
    // account.
    if (!find.ok()) return Failed<R>();
    for (int attempt = 0; attempt < 8; ++attempt) {
        StoredAccount a{AccountId(name, attempt), name, name, ""};
        // Drawn from the id, so it is made again for each attempt.
        a.picture = AccountPictureSvg(a.id);
        SqlStatement add(db_,
                         "INSERT OR IGNORE INTO accounts(id, name, display_name, picture, created_at) "
                         "VALUES(?1, ?2, ?3, ?4, ?5)");
        add.Bind(1, a.id).Bind(2, a.name).Bind(3, a.displayName).Bind(4, a.picture).Bind(5, now);
        if (!add.Run()) return Failed<R>();
        // OR IGNORE turns an id that is already taken into no change instead of an error, and the
        // loop then tries the next of its eight ids.
        if (db_.Changes() == 1) {
            if (!t.Commit()) return Failed<R>();
            return a;
        }
    }
    db_.Fail("no free account id for " + name, 1);
    return Failed<R>();
}

}  // namespace fourteen
