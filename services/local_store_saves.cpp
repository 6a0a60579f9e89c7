// The local store's saved games: versions, the saved game itself (the head), and conflicts.
#include "services/local_store.h"

namespace fourteen {

namespace {
// States of a version.
constexpr std::int64_t kKept = 0;      // the saved game, or its history
// Prune never deletes a version in this state, however old.
constexpr std::int64_t kConflict = 1;  // committed on an older version; waits for a choice
// Counts as history for Prune, so it goes once enough newer versions exist.
constexpr std::int64_t kSetAside = 2;  // a conflict that was not chosen

// Version and WaitingConflict read these by position, from Int(0) to Blob(4), so the order here
// and in both must change together.
constexpr const char* kVersionColumns = "version, description, committed_at, played_ms, data";
}  // namespace

// Empty both when there is no such version and when the query failed; callers ask db_.HasError()
// where the difference matters.
std::optional<StoredVersion> LocalStore::Version(const std::string& account, const std::string& name,
                                                 std::int64_t version) {
    SqlStatement q(db_, (std::string("SELECT ") + kVersionColumns +
                         " FROM saved_game_versions WHERE account = ?1 AND name = ?2 AND version = ?3")
                            .c_str());
    q.Bind(1, account).Bind(2, name).Bind(3, version);
    if (!q.Next()) return std::nullopt;
    return StoredVersion{{name, q.Int(0), q.Text(1), q.Int(2), q.Int(3)}, q.Blob(4)};
}

// The lowest number is the oldest, so several waiting conflicts are offered one at a time in the
// order they were committed.
std::optional<StoredVersion> LocalStore::WaitingConflict(const std::string& account,
                                                         const std::string& name) {
    SqlStatement q(db_, (std::string("SELECT ") + kVersionColumns +
                         " FROM saved_game_versions WHERE account = ?1 AND name = ?2 AND state = ?3"
                         " ORDER BY version LIMIT 1")
                            .c_str());
    q.Bind(1, account).Bind(2, name).Bind(3, kConflict);
    if (!q.Next()) return std::nullopt;
    return StoredVersion{{name, q.Int(0), q.Text(1), q.Int(2), q.Int(3)}, q.Blob(4)};
}

std::optional<OpenedSave> LocalStore::Open(const std::string& account, const std::string& name,
                                           std::int64_t now) {
    return Opened(account, name, now, true);
}

std::optional<OpenedSave> LocalStore::OpenIfSaved(const std::string& account, const std::string& name) {
    // The time 0 is never stored, because nothing is written when make is false.
    return Opened(account, name, 0, false);
}

std::optional<OpenedSave> LocalStore::Opened(const std::string& account, const std::string& name,
                                             std::int64_t now, bool make) {
    using R = std::optional<OpenedSave>;
    if (!Ready()) return Failed<R>();
    // Opening for a new saved game takes the write transaction before looking, so two connections
    // cannot both find it missing and insert the same key.
    SqlTransaction t(db_, make ? SqlTransaction::kWrite : SqlTransaction::kRead);
    if (!t.ok()) return Failed<R>();
    SqlStatement head(db_, "SELECT head FROM saved_games WHERE account = ?1 AND name = ?2");
    head.Bind(1, account).Bind(2, name);
    // A new saved game's first version, matching the 1 written as its head and version below.
    std::int64_t version = 1;
    if (head.Next()) {
        version = head.Int(0);
    } else {
        if (!head.ok()) return Failed<R>();
        // Not a failure: the empty answer comes without an error and the connection stays open,
        // unlike after Failed.
        if (!make) return t.Commit() ? R{} : Failed<R>();
        // A new saved game starts as one empty version.
        SqlStatement game(db_, "INSERT INTO saved_games(account, name, head) VALUES(?1, ?2, 1)");
        SqlStatement first(
            db_,
            "INSERT INTO saved_game_versions(account, name, version, base, state, data, description,"
            " played_ms, device, committed_at) VALUES(?1, ?2, 1, 0, ?3, ?4, '', 0, '', ?5)");
        game.Bind(1, account).Bind(2, name);
        first.Bind(1, account).Bind(2, name).Bind(3, kKept).BindBlob(4, {}).Bind(5, now);
        // The order matters: the version row has a foreign key to the saved_games row, so the game
        // must go in first. Its base of 0 names no version, as numbers start at 1.
        if (!game.Run() || !first.Run()) return Failed<R>();
    }
    OpenedSave opened;
    auto current = Version(account, name, version);
    // A head that points at no stored version counts as a failure, even when the query itself went
    // well.
    if (!current) return Failed<R>();
    opened.head = std::move(*current);
    opened.conflict = WaitingConflict(account, name);
    // An empty conflict may also mean that its query failed, so the error is checked before the
    // result is trusted.
    if (db_.HasError() || !t.Commit()) return Failed<R>();
    return opened;
}

bool LocalStore::Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                         bool conflictChosen) {
    if (!Ready()) return Failed<bool>();
    SqlTransaction t(db_);
    SqlStatement mark(db_,
                      "UPDATE saved_game_versions SET state = ?4"
                      " WHERE account = ?1 AND name = ?2 AND version = ?3 AND state = ?5");
    // The update touches the row only while it still waits. A conflict already settled, or a
    // number that does not exist, changes nothing, and Resolve still answers true.
    mark.Bind(1, account).Bind(2, name).Bind(3, conflictVersion).Bind(4, conflictChosen ? kKept : kSetAside);
    mark.Bind(5, kConflict);
    if (!t.ok() || !mark.Run()) return Failed<bool>();
    // Only a waiting conflict can be chosen: a stray choice never moves the head.
    if (conflictChosen && db_.Changes() > 0) {
        // With head 6 and conflict 7 chosen, 7 becomes the head and 6 stays behind as history.
        // Changes must be read straight after the update above, before another write replaces the
        // count.
        SqlStatement head(db_, "UPDATE saved_games SET head = ?3 WHERE account = ?1 AND name = ?2");
        head.Bind(1, account).Bind(2, name).Bind(3, conflictVersion);
        if (!head.Run()) return Failed<bool>();
    }
    if (!Prune(account, name) || !t.Commit()) return Failed<bool>();
    return true;
}

std::optional<Bytes> LocalStore::Read(const std::string& account, const std::string& name,
                                      std::int64_t version) {
    using R = std::optional<Bytes>;
    if (!Ready()) return Failed<R>();
    SqlStatement q(db_,
                   "SELECT data FROM saved_game_versions WHERE account = ?1 AND name = ?2 AND version = ?3");
    q.Bind(1, account).Bind(2, name).Bind(3, version);
    if (q.Next()) return q.Blob(0);
    // The query worked but found no row, so Missing() will tell this apart from a database
    // failure.
    if (q.ok()) Miss("no version " + std::to_string(version) + " of the saved game " + name);
    return Failed<R>();
}

std::optional<SavedGameMetadata> LocalStore::Commit(const std::string& account, const SavedGameMetadata& base,
                                                    const SavedGameMetadataUpdate& update, const Bytes& data,
                                                    const std::string& device, std::int64_t now) {
    using R = std::optional<SavedGameMetadata>;
    if (!Ready()) return Failed<R>();
    SqlTransaction t(db_);
    if (!t.ok()) return Failed<R>();
    // The highest number is taken over all states, conflicts included, so a new version cannot
    // collide with a waiting one.
    SqlStatement head(db_,
                      "SELECT g.head, (SELECT MAX(version) FROM saved_game_versions v"
                      " WHERE v.account = g.account AND v.name = g.name)"
                      " FROM saved_games g WHERE g.account = ?1 AND g.name = ?2");
    head.Bind(1, account).Bind(2, base.filename);
    if (!head.Next()) {
        if (head.ok()) Miss("the saved game " + base.filename + " was never opened");
        return Failed<R>();
    }
    // With head 5 and a conflict 6, the next version is 7, whichever version it is based on.
    const std::int64_t current = head.Int(0), version = head.Int(1) + 1;
    // The base has to be stored still: one that Prune has removed can no longer be committed on.
    auto previous = Version(account, base.filename, base.version);
    if (!previous) {
        if (!db_.HasError()) Miss("no version " + std::to_string(base.version) + " to commit on");
        return Failed<R>();
    }
    // What the update leaves out is inherited from the base version, not from the current head.
    SavedGameMetadata meta{base.filename, version, update.description.value_or(previous->meta.description),
                           now, update.playedTimeMs.value_or(previous->meta.totalTimePlayedMs)};
    // With head 5, a commit based on 5 becomes the new head, while one based on 4 is stored as a
    // conflict and leaves the head where it is.
    const bool onNewest = base.version == current;
    SqlStatement add(db_,
                     "INSERT INTO saved_game_versions(account, name, version, base, state, data, description,"
                     " played_ms, device, committed_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    add.Bind(1, account).Bind(2, base.filename).Bind(3, version).Bind(4, base.version);
    add.Bind(5, onNewest ? kKept : kConflict).BindBlob(6, data).Bind(7, meta.description);
    add.Bind(8, meta.totalTimePlayedMs).Bind(9, device).Bind(10, now);
    if (!add.Run()) return Failed<R>();
    if (onNewest) {
        SqlStatement move(db_, "UPDATE saved_games SET head = ?3 WHERE account = ?1 AND name = ?2");
        move.Bind(1, account).Bind(2, base.filename).Bind(3, version);
        if (!move.Run()) return Failed<R>();
    }
    // Runs after the head has moved, since Prune spares whatever the head points at, and inside
    // the transaction, so a failure undoes the commit as well.
    if (!Prune(account, base.filename) || !t.Commit()) return Failed<R>();
    return meta;
}

// With versions 1 to 25 all kept and 25 the head, the newest 20 are 6 to 25, so 1 to 5 go; a head
// of 3 would stay as well. The highest number always survives, so Commit never gives a number out
// twice.
bool LocalStore::Prune(const std::string& account, const std::string& name) {
    // Old history goes; the saved game and the conflicts waiting for a choice stay.
    SqlStatement q(db_,
                   "DELETE FROM saved_game_versions WHERE account = ?1 AND name = ?2 AND state != ?3"
                   " AND version != (SELECT head FROM saved_games WHERE account = ?1 AND name = ?2)"
                   " AND version NOT IN (SELECT version FROM saved_game_versions WHERE account = ?1"
                   " AND name = ?2 AND state != ?3 ORDER BY version DESC LIMIT ?4)");
    q.Bind(1, account).Bind(2, name).Bind(3, kConflict).Bind(4, std::int64_t{kKeptHistory});
    return q.Run();
}

}  // namespace fourteen
