/*
 * Keeps accounts, devices, link codes, saved games, scores and achievements in PostgreSQL through
 * one connection. Public calls that touch the database start with Ready, which connects and, once
 * per store, makes the tables and the database functions. Saved games and score reports then go
 * through those functions, one call each, while the rest is plain SQL, inside a PgTransaction
 * where several writes belong together. Best scores are also remembered in bests_, which saves
 * ReportScore a read and lets Scores ask for the rank in the same statement; the database still
 * decides, since a remembered best is checked against it before it is used to write or rank.
 */
#include "server/pg_server_store.h"

#include "server/tokens.h"
#include "services/account_picture.h"
#include "services/local_store.h"
#include "services/score_counts.h"

namespace fourteen::server {

namespace {
// States of a version, as in the SQLite store.
constexpr std::int64_t kKept = 0;
// Waits for the player's choice, and pruning spares it however old it is.
constexpr std::int64_t kConflict = 1;
// A conflict the player did not choose. Unlike a waiting one it can be pruned, and it counts among
// the newest versions that pruning keeps.
constexpr std::int64_t kSetAside = 2;
// Reports of one player racing each other: each try loses only to a report that changed the best.
constexpr int kScoreTries = 8;

// Each statement makes only what is not there yet, so running this on a database in use changes
// nothing, but it also means that a column added here does not reach a table that already exists.
// The order matters, as a table must exist before another refers to it. The index on scores has
// the very order in which Scores lists the top, so the top can be read from it without sorting.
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

// The saved-game transactions that run often, as functions of the database: each is one statement,
// one round trip in its own transaction, where its statements sent one by one took six.
std::string GameFunctions() {
    // The states are spliced into the SQL from the constants above, so both sides use the same
    // numbers. Stored rows hold them as well, so changing a constant changes what existing rows
    // mean.
    const std::string kept = std::to_string(kKept), conflict = std::to_string(kConflict);
    // An example of how the functions work together: with the head at 3, a commit on base 3
    // becomes version 4 and the head. A second device, still on base 3, then gets version 5 as a
    // waiting conflict and the head stays 4. Resolving 5 as chosen makes it kept and moves the
    // head to 5; not chosen, it is set aside and the head stays 4. Both functions lock the row in
    // saved_games first, so a commit and a choice on one saved game cannot interleave.
    return R"(
-- The versions past the newest kept ones go, but never the head nor a waiting conflict. (In
-- PL/pgSQL, whose statements are planned once per connection; an SQL function is planned per call.)
CREATE OR REPLACE FUNCTION fourteen_prune(p_account TEXT, p_name TEXT) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM saved_game_versions WHERE account = p_account AND name = p_name AND state != )" +
           conflict + R"(
    AND version != (SELECT head FROM saved_games WHERE account = p_account AND name = p_name)
    AND version NOT IN (SELECT version FROM saved_game_versions WHERE account = p_account
      AND name = p_name AND state != )" +
           conflict + " ORDER BY version DESC LIMIT " + std::to_string(LocalStore::kKeptHistory) + R"();
END $$;
-- A new saved game starts as one empty version; the head and the first waiting conflict.
CREATE OR REPLACE FUNCTION fourteen_open(p_account TEXT, p_name TEXT, p_now BIGINT)
RETURNS TABLE(o_conflict BOOLEAN, o_version BIGINT, o_description TEXT, o_committed_at BIGINT,
  o_played_ms BIGINT, o_data BYTEA) LANGUAGE plpgsql AS $$
DECLARE
  current_head BIGINT;
BEGIN
  INSERT INTO saved_games(account, name, head) VALUES(p_account, p_name, 1) ON CONFLICT DO NOTHING;
  IF FOUND THEN
    INSERT INTO saved_game_versions(account, name, version, base, state, data, description, played_ms,
      device, committed_at) VALUES(p_account, p_name, 1, 0, )" +
           kept + R"(, ''::bytea, '', 0, '', p_now);
  END IF;
  SELECT g.head INTO current_head FROM saved_games g WHERE g.account = p_account AND g.name = p_name;
  RETURN QUERY SELECT FALSE, v.version, v.description, v.committed_at, v.played_ms, v.data
    FROM saved_game_versions v WHERE v.account = p_account AND v.name = p_name AND v.version = current_head;
  RETURN QUERY SELECT TRUE, v.version, v.description, v.committed_at, v.played_ms, v.data
    FROM saved_game_versions v WHERE v.account = p_account AND v.name = p_name AND v.state = )" +
           conflict + R"(
    ORDER BY v.version LIMIT 1;
END $$;
-- A commit on version p_base; o_outcome 1: the saved game was never opened, 2: no such base. The
-- saved game's row is locked first: racing commits on it queue there, and the lock's answer is the
-- head as the commit before this one left it; each later statement sees what that commit wrote.
-- Made on the head, the version becomes the head; made on an older one, a waiting conflict.
CREATE OR REPLACE FUNCTION fourteen_commit(p_account TEXT, p_name TEXT, p_base BIGINT,
  p_description TEXT, p_played_ms BIGINT, p_data BYTEA, p_device TEXT, p_now BIGINT,
  OUT o_outcome INTEGER, OUT o_version BIGINT, OUT o_description TEXT, OUT o_played_ms BIGINT)
LANGUAGE plpgsql AS $$
DECLARE
  current_head BIGINT;
BEGIN
  SELECT g.head INTO current_head FROM saved_games g
    WHERE g.account = p_account AND g.name = p_name FOR UPDATE;
  IF NOT FOUND THEN o_outcome := 1; RETURN; END IF;
  SELECT COALESCE(p_description, b.description), COALESCE(p_played_ms, b.played_ms)
    INTO o_description, o_played_ms FROM saved_game_versions b
    WHERE b.account = p_account AND b.name = p_name AND b.version = p_base;
  IF NOT FOUND THEN o_outcome := 2; RETURN; END IF;
  SELECT MAX(v.version) + 1 INTO o_version FROM saved_game_versions v
    WHERE v.account = p_account AND v.name = p_name;
  INSERT INTO saved_game_versions(account, name, version, base, state, data, description, played_ms,
    device, committed_at) VALUES(p_account, p_name, o_version, p_base,
    CASE WHEN p_base = current_head THEN )" +
           kept + " ELSE " + conflict + R"( END, p_data, o_description, o_played_ms, p_device, p_now);
  IF p_base = current_head THEN
    UPDATE saved_games SET head = o_version WHERE account = p_account AND name = p_name;
  END IF;
  PERFORM fourteen_prune(p_account, p_name);
  o_outcome := 0;
END $$;
-- The player's choice between the head and a waiting conflict. Only a waiting conflict can be
-- chosen: any other version is left as it is, so a stray choice never moves the head.
CREATE OR REPLACE FUNCTION fourteen_resolve(p_account TEXT, p_name TEXT, p_version BIGINT,
  p_chosen BOOLEAN) RETURNS VOID LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM saved_games WHERE account = p_account AND name = p_name FOR UPDATE;
  UPDATE saved_game_versions SET state = CASE WHEN p_chosen THEN )" +
           kept + " ELSE " + std::to_string(kSetAside) + R"( END
    WHERE account = p_account AND name = p_name AND version = p_version AND state = )" +
           conflict + R"(;
  IF FOUND AND p_chosen THEN
    UPDATE saved_games SET head = p_version WHERE account = p_account AND name = p_name;
  END IF;
  PERFORM fourteen_prune(p_account, p_name);
END $$;
-- A best score moving from p_before (NULL: none yet) to p_value, with the rank counts' changes;
-- false, changing nothing, when the best is no longer p_before (another report came between).
-- Its commit does not wait for the log's sync: every report of a range of values meets at its
-- count rows, which must not stay locked through a sync. A score is reported again with the next
-- game; saved games always sync.
CREATE OR REPLACE FUNCTION fourteen_report_score(p_board TEXT, p_account TEXT, p_before BIGINT,
  p_value BIGINT, p_now BIGINT, p_levels INT[], p_buckets BIGINT[], p_deltas BIGINT[])
RETURNS BOOLEAN LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('synchronous_commit', 'off', true);
  IF p_before IS NULL THEN
    INSERT INTO scores(leaderboard, account, value, achieved_at)
      VALUES(p_board, p_account, p_value, p_now) ON CONFLICT DO NOTHING;
  ELSE
    UPDATE scores SET value = p_value, achieved_at = p_now
      WHERE leaderboard = p_board AND account = p_account AND value = p_before;
  END IF;
  IF NOT FOUND THEN RETURN FALSE; END IF;
  INSERT INTO score_counts(leaderboard, level, bucket, n)
    SELECT p_board, c.l, c.b, c.d FROM unnest(p_levels, p_buckets, p_deltas) AS c(l, b, d)
    ON CONFLICT(leaderboard, level, bucket) DO UPDATE SET n = score_counts.n + excluded.n;
  RETURN TRUE;
END $$;
)";
}

// Made with the scores of a database from before the counts.
constexpr const char* kCountsMissing = "SELECT to_regclass('score_counts') IS NULL";

// {1,2,3}: an array parameter.
std::string ArrayText(const std::vector<std::int64_t>& values) {
    std::string text = "{";
    // The comma goes before each value but the first, so an empty vector gives {}, which
    // PostgreSQL reads as an empty array.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text + "}";
}

}  // namespace

// Must come first in each operation: it clears the last one's error and missing mark, and connects
// again if needed.
bool PgServerStore::Ready() {
    missing_ = false;
    if (!db_.Ready()) return false;
    // Belongs to the store and not to the connection: tables and functions outlast a lost
    // connection, so they are not made again after a new one.
    if (prepared_) return true;
    // Several processes may start at once: the lock makes one of them make the tables.
    PgTransaction t(db_);
    // The lock belongs to the transaction, so the commit releases it, and so does the rollback on
    // each early return below.
    if (!t.ok() || !db_.Exec("SELECT pg_advisory_xact_lock(1414)")) return false;
    // Asked before the schema runs, because kSchema makes score_counts and the answer would then
    // be no each time. The answer is used after it, when the table is there to be filled from the
    // scores already stored.
    PgQuery missing(db_, kCountsMissing);
    if (!missing.Run() || !db_.Exec(kSchema) || !db_.Exec(GameFunctions().c_str())) return false;
    if (missing.Text(0, 0) == "t")
        for (const std::string& fill : score_counts::FillSql())
            if (!db_.Exec(fill.c_str())) return false;
    if (!t.Commit()) return false;
    // Set only after the commit, so a failed attempt, which leaves nothing behind, is made again
    // in full by the next call.
    prepared_ = true;
    return true;
}

// Always fails: here an account is found by DeviceAccount or made by NewAccount, both from a
// device's token hash.
std::optional<StoredAccount> PgServerStore::SignIn(const std::string&, std::int64_t) {
    db_.Fail("the server signs devices in by their tokens");
    return std::nullopt;
}

// The account and its first device are written in one transaction, so there is never an account
// without a device to reach it, nor a device left over from a failed sign-up.
std::optional<StoredAccount> PgServerStore::NewAccount(const std::string& tokenHash,
                                                       const std::string& displayName, std::int64_t now) {
    if (!Ready()) return std::nullopt;
    PgTransaction t(db_);
    StoredAccount a{NewAccountId(), "", displayName, ""};
    // The name column is unique, and the id serves as the name, so two players can share a display
    // name. The insert uses $1 for both columns, hence four values for five columns.
    a.name = a.id;
    a.picture = AccountPictureSvg(a.id);
    PgQuery add(
        db_, "INSERT INTO accounts(id, name, display_name, picture, created_at) VALUES($1, $1, $2, $3, $4)");
    add.Bind(a.id).Bind(a.displayName).Bind(a.picture).Bind(now);
    PgQuery device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES($1, $2, $3)");
    device.Bind(tokenHash).Bind(a.id).Bind(now);
    // Stops at the first failure, and the transaction's destructor then rolls back whatever ran.
    if (!t.ok() || !add.Run() || !device.Run() || !t.Commit()) return std::nullopt;
    return a;
}

// The statement must take one parameter and select id, name, display name and picture in that
// order. The account is written only on Yes. It relies on the caller having called Ready.
Found PgServerStore::AccountWhere(const char* sql, const std::string& key, StoredAccount* account) {
    PgQuery q(db_, sql);
    if (!q.Bind(key).Run()) return Found::Failed;
    if (q.Rows() == 0) return Found::No;
    *account = {q.Text(0, 0), q.Text(0, 1), q.Text(0, 2), q.Text(0, 3)};
    return Found::Yes;
}

// No means that the token is unknown and Failed that the database could not answer, so a caller
// can tell a wrong token from an outage.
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
    // The row starts unused by the column's default. A codeHash that is already there breaks the
    // primary key, so the call fails and the older code keeps its account.
    return q.Bind(codeHash).Bind(account).Bind(expiresAt).Run();
}

Found PgServerStore::UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                                 StoredAccount* account) {
    if (!Ready()) return Found::Failed;
    PgTransaction t(db_);
    // Checks and claims the code in one statement. When two devices race, the second waits for the
    // first one's row lock, then finds the code used and gets no row. The expiry is exclusive: a
    // code with expires_at 1600 works at 1599 and no longer at 1600.
    PgQuery use(db_,
                "UPDATE link_codes SET used = TRUE WHERE code_hash = $1 AND NOT used AND expires_at > $2"
                " RETURNING account");
    if (!t.ok() || !use.Bind(codeHash).Bind(now).Run()) return Found::Failed;
    if (use.Rows() == 0) return Found::No;
    const std::string id = use.Text(0, 0);
    PgQuery device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES($1, $2, $3)");
    // A failure from here on rolls back the claim too, so the code is not spent without a device
    // having joined.
    if (!device.Bind(tokenHash).Bind(id).Bind(now).Run()) return Found::Failed;
    const Found found =
        AccountWhere("SELECT id, name, display_name, picture FROM accounts WHERE id = $1", id, account);
    if (found != Found::Yes || !t.Commit()) return Found::Failed;
    return Found::Yes;
}

// Ready alone may only look at the client's own state, so SELECT 1 makes a real round trip.
bool PgServerStore::Healthy() { return Ready() && db_.Exec("SELECT 1"); }

std::optional<OpenedSave> PgServerStore::Open(const std::string& account, const std::string& name,
                                              std::int64_t now) {
    if (!Ready()) return std::nullopt;
    PgQuery q(db_, "SELECT * FROM fourteen_open($1, $2, $3)");
    if (!q.Bind(account).Bind(name).Bind(now).Run()) return std::nullopt;
    OpenedSave opened;
    bool head = false;
    // At most two rows come: the head, marked false, and the oldest waiting conflict, marked true.
    // The column numbers follow the RETURNS TABLE list of fourteen_open, so both must change
    // together.
    for (int r = 0; r < q.Rows(); ++r) {
        StoredVersion v{{name, q.Int(r, 1), q.Text(r, 2), q.Int(r, 3), q.Int(r, 4)}, q.Bytea(r, 5)};
        if (q.Text(r, 0) == "t")
            opened.conflict = std::move(v);
        else
            opened.head = std::move(v), head = true;
    }
    // The row in saved_games names a head that has no version. This is an error and not an empty
    // save, which a caller might otherwise commit over.
    if (!head) {
        db_.Fail("the saved game " + name + " has no head version");
        return std::nullopt;
    }
    return opened;
}

bool PgServerStore::Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                            bool conflictChosen) {
    if (!Ready()) return false;
    // The function returns nothing, so true means only that it ran: choosing a version that is not
    // a waiting conflict also gives true and leaves the head where it was.
    PgQuery q(db_, "SELECT fourteen_resolve($1, $2, $3, $4)");
    return q.Bind(account)
        .Bind(name)
        .Bind(conflictVersion)
        .Bind(std::string_view(conflictChosen ? "t" : "f"))
        .Run();
}

std::optional<Bytes> PgServerStore::Read(const std::string& account, const std::string& name,
                                         std::int64_t version) {
    if (!Ready()) return std::nullopt;
    // The state is not looked at, so waiting and set-aside versions can be read as well as kept
    // ones, until they are pruned.
    PgQuery q(db_, "SELECT data FROM saved_game_versions WHERE account = $1 AND name = $2 AND version = $3");
    if (!q.Bind(account).Bind(name).Bind(version).Run()) return std::nullopt;
    // A version that is not there goes through Miss, unlike a failed statement, whose error the
    // connection already holds.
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
    PgQuery q(db_, "SELECT * FROM fourteen_commit($1, $2, $3, $4, $5, $6, $7, $8)");
    q.Bind(account).Bind(base.filename).Bind(base.version);
    // NULL here makes fourteen_commit take the base version's description, and likewise its played
    // time below, so an update carries over what it does not set.
    if (update.description)
        q.Bind(*update.description);
    else
        q.BindNull();
    if (update.playedTimeMs)
        q.Bind(*update.playedTimeMs);
    else
        q.BindNull();
    if (!q.BindBytes(data).Bind(device).Bind(now).Run() || q.Rows() != 1) return std::nullopt;
    // The columns are the function's OUT parameters in order: outcome, version, description,
    // played time. The last two come back from the database because they may be the base's. The
    // default case is outcome 2, a base version that is not there, for instance because it was
    // pruned.
    switch (q.Int(0, 0)) {
        case 0:
            return SavedGameMetadata{base.filename, q.Int(0, 1), q.Text(0, 2), now, q.Int(0, 3)};
        case 1:
            Miss("the saved game " + base.filename + " was never opened");
            return std::nullopt;
        default:
            Miss("no version " + std::to_string(base.version) + " to commit on");
            return std::nullopt;
    }
}

bool PgServerStore::ReportScore(const std::string& leaderboard, const std::string& account,
                                std::int64_t value, std::int64_t now) {
    if (!Ready()) return false;
    // The change from the best as last seen in one statement, which changes nothing when the best
    // is another (then it is read and the change tried again): a report costs one round trip, two
    // when another process moved the best or this one has not seen it yet.
    const std::string key = leaderboard + '\n' + account;
    // The board and the account together make the key, and Scores must build it the same way to
    // find what is kept here.
    std::optional<std::int64_t> before = bests_->Find(key);
    // With a best at hand the first try skips the read. Say 500 is kept and 700 reported: the
    // function changes the row only if it still holds 500. If another process has made it 600, the
    // answer is false, the loop reads 600 and tries again from there. Had it become 800, the read
    // would end the report as already beaten.
    bool read = !before;
    for (int tries = 0; tries < kScoreTries; ++tries) {
        if (read) {
            PgQuery best(db_, "SELECT value FROM scores WHERE leaderboard = $1 AND account = $2");
            if (!best.Bind(leaderboard).Bind(account).Run()) return false;
            before = best.Rows() == 1 ? std::optional(best.Int(0, 0)) : std::nullopt;
            // Kept even when the report turns out no better, so that the next low score is
            // answered without a read.
            if (before) bests_->Keep(key, *before);
        }
        // An equal score changes nothing either, so achieved_at stays the time the best was first
        // reached. A kept best that is behind the database still answers rightly, as this method
        // only ever raises the stored one.
        if (before && *before >= value) return true;
        // Three lists of one length, which unnest in the function puts back together by position;
        // each must get one entry per change.
        std::vector<std::int64_t> levels, buckets, deltas;
        for (const auto& c : score_counts::Changes(before, value))
            levels.push_back(c.level), buckets.push_back(c.bucket), deltas.push_back(c.delta);
        PgQuery report(db_, "SELECT fourteen_report_score($1, $2, $3, $4, $5, $6, $7, $8)");
        report.Bind(leaderboard).Bind(account);
        // NULL says that the player has no score yet, so the function inserts. If another report
        // has inserted a row meanwhile, it changes nothing and answers false like any lost race.
        if (before)
            report.Bind(*before);
        else
            report.BindNull();
        report.Bind(value).Bind(now).Bind(ArrayText(levels)).Bind(ArrayText(buckets)).Bind(ArrayText(deltas));
        if (!report.Run() || report.Rows() != 1) return false;
        if (report.Text(0, 0) == "t") {
            // Kept only once the database has taken the value, so a failed report leaves the
            // earlier best in place.
            bests_->Keep(key, value);
            return true;
        }
        // The best this try started from is out of date, so the next one must read it again.
        read = true;
    }
    // Marked busy, since a later try may well succeed.
    db_.Fail("the player's best score kept changing", true);
    return false;
}

// Counts the strictly better values, so a rank is this plus one and equal scores share it. It does
// not call Ready; Scores has done so before it gets here.
std::optional<std::int64_t> PgServerStore::Better(const std::string& leaderboard, std::int64_t value) {
    // Without bounds for this value, the rows are counted directly and $2 is the value itself;
    // otherwise the bounds take $2 onwards, in the order BetterBounds gives them.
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
    // The top by the index and the player's own best, in one statement; each rank counts the better
    // values (equal values share a rank), the player's own through the counts
    // (services/score_counts.h) unless it is among the top. With the player's best as this process
    // last saw it, the same statement counts the better values than that one: the own rank's count
    // when the best is still that, else a statement of its own counts them.
    const std::optional<std::int64_t> kept = bests_->Find(leaderboard + '\n' + account);
    const std::vector<std::int64_t> bounds =
        kept ? score_counts::BetterBounds(*kept) : std::vector<std::int64_t>{};
    // Numbers the placeholders for the larger statement: $1 is the leaderboard in both, but $2 and
    // $3 are taken by the limit and the account, so the second becomes $4 and the third $5. With
    // no bounds the column is a typed NULL, which keeps the two halves of the UNION alike.
    const std::string better =
        bounds.empty() ? std::string("NULL::bigint") : "(" + score_counts::BetterSql([](int i) {
                                                           return "$" + std::to_string(i == 1 ? 1 : i + 2);
                                                       }) + ")";
    // One statement sees one state of the table, so the top, the player's own row and the count
    // agree. UNION ALL promises no order, so the outer ORDER BY sorts again; false sorts before
    // true, which puts the own row last.
    PgQuery q(
        db_,
        "SELECT * FROM ((SELECT account, value, achieved_at, FALSE AS own, NULL::bigint AS better FROM scores"
        " WHERE leaderboard = $1 ORDER BY value DESC, achieved_at, account LIMIT $2) UNION ALL"
        " (SELECT account, value, achieved_at, TRUE, " +
            better +
            " FROM scores WHERE leaderboard = $1 AND account = $3))"
            " AS s ORDER BY own, value DESC, achieved_at, account");
    // The limit is widened by hand, because an int would fit the int64 and the double Bind equally
    // well and not compile. The bounds must follow these three, as they start at $4.
    q.Bind(leaderboard).Bind(std::int64_t{limit}).Bind(account);
    for (std::int64_t b : bounds) q.Bind(b);
    if (!q.Run()) return std::nullopt;
    std::vector<Score> scores;
    bool mine = false;
    for (int r = 0; r < q.Rows(); ++r) {
        const std::int64_t value = q.Int(r, 1);
        if (q.Text(r, 3) == "t") {
            // The player is already listed in the top with a rank, so the own row would be a
            // duplicate.
            if (mine) break;
            // The count in the row belongs to the kept value, so it is right only while the row
            // still holds that value; bounds are non-empty only when a best was kept, which makes
            // reading it here valid. Otherwise Better counts for the value just read.
            const auto counted =
                !bounds.empty() && value == *kept ? std::optional(q.Int(r, 4)) : Better(leaderboard, value);
            if (!counted) return std::nullopt;
            scores.push_back({leaderboard, account, value, std::to_string(value), q.Int(r, 2),
                              static_cast<int>(*counted + 1)});
            break;
        }
        // Equal values share the rank of the first of them, and the next value goes by its
        // position: 900, 700, 700, 500 get the ranks 1, 2, 2, 4.
        const int rank = r > 0 && scores.back().value == value ? scores.back().rank : r + 1;
        scores.push_back({leaderboard, q.Text(r, 0), value, std::to_string(value), q.Int(r, 2), rank});
        mine = mine || scores.back().userID == account;
    }
    return scores;
}

// Gives each known account once, in the order the ids first appear. Unknown ids are left out, so
// the result can be shorter than the list and must be matched by id, not by position.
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
    // Progress only goes up, and an unlocked_at of 0 means not yet unlocked. A report of 40 stores
    // 0, a report of 100 at time 1000 stores 1000, and a further 100 fails the WHERE and changes
    // nothing, so the first unlock time stays. A report that is no higher still gives true, as the
    // statement itself ran.
    PgQuery q(db_,
              "INSERT INTO achievements(account, achievement, percent, unlocked_at)"
              " VALUES($1, $2, $3::double precision, CASE WHEN $3::double precision >= 100 THEN $4::bigint "
              "ELSE 0 END)"
              " ON CONFLICT(account, achievement) DO UPDATE SET percent = excluded.percent,"
              " unlocked_at = CASE WHEN achievements.unlocked_at = 0 THEN excluded.unlocked_at"
              " ELSE achievements.unlocked_at END WHERE excluded.percent > achievements.percent");
    return q.Bind(account).Bind(achievement).Bind(clamped).Bind(now).Run();
}

// An account without progress, or an unknown one, gives an empty list; nullopt means that the
// database failed.
std::optional<std::vector<AchievementState>> PgServerStore::Achievements(const std::string& account) {
    if (!Ready()) return std::nullopt;
    PgQuery q(db_, "SELECT achievement, percent, unlocked_at FROM achievements WHERE account = $1");
    if (!q.Bind(account).Run()) return std::nullopt;
    std::vector<AchievementState> states;
    for (int r = 0; r < q.Rows(); ++r) states.push_back({q.Text(r, 0), q.Real(r, 1), q.Int(r, 2)});
    return states;
}

}  // namespace fourteen::server
