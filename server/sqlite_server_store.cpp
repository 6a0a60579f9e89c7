/*
 * Keeps accounts, devices, link codes and game data in one SQLite file, with one class in two
 * roles. With writer_ set, a method that changes data wraps itself in a lambda, gives it to Queue
 * and sleeps until the batch holding it has ended; the lambda calls the same method on the
 * writer's store, where writer_ is null and the SQL runs. Device lookups and saves opened before
 * are read on the request's own connection. The writer's thread brackets the lambdas with
 * BeginBatch and then CommitBatch or, after a failure, EndBatch.
 */
#include "server/sqlite_server_store.h"

#include "server/tokens.h"
#include "services/account_picture.h"

namespace fourteen::server {

namespace {
// The hashes are primary keys, so inserting one that is already there fails instead of replacing
// its row.
constexpr const char* kServerSchema = R"(
CREATE TABLE IF NOT EXISTS devices(
  token_hash TEXT PRIMARY KEY,
  account TEXT NOT NULL REFERENCES accounts(id),
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS link_codes(
  code_hash TEXT PRIMARY KEY,
  account TEXT NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0);
)";
}  // namespace

// Needs writer_, and must not be reached from the writer's own thread, since Run waits for that
// thread to finish a batch. The lambda may capture the caller's locals by reference because Run
// returns only after the batch has ended.
bool SqliteServerStore::Queue(const SqliteWriter::Write& write) {
    const SqliteWriter::Outcome done = writer_->Run(write);
    // Done on success as well as failure: an error arose on the writer's connection, but callers
    // ask this store for it.
    Adopt(done.error, done.busy, done.missing);
    return done.ok;
}

std::optional<StoredAccount> SqliteServerStore::SignIn(const std::string& name, std::int64_t now) {
    if (!writer_) return LocalStore::SignIn(name, now);
    std::optional<StoredAccount> a;
    const bool kept = Queue([&](SqliteServerStore& w) { return (a = w.SignIn(name, now)).has_value(); });
    // The lambda may have filled a before the batch's COMMIT failed, so kept, not a, decides
    // whether there is an account to return.
    return kept ? a : std::nullopt;
}

std::optional<OpenedSave> SqliteServerStore::Open(const std::string& account, const std::string& name,
                                                  std::int64_t now) {
    if (!writer_) return LocalStore::Open(account, name, now);
    // A saved game opened before is read here; only a new one is made by the writer.
    if (!ServerReady()) return std::nullopt;
    // Empty without an error means the save does not exist yet. Empty with an error means the read
    // failed, and then nothing is queued.
    if (auto saved = OpenIfSaved(account, name); saved || db_.HasError()) return saved;
    std::optional<OpenedSave> opened;
    const bool kept =
        Queue([&](SqliteServerStore& w) { return (opened = w.Open(account, name, now)).has_value(); });
    return kept ? opened : std::nullopt;
}

bool SqliteServerStore::Resolve(const std::string& account, const std::string& name,
                                std::int64_t conflictVersion, bool conflictChosen) {
    if (!writer_) return LocalStore::Resolve(account, name, conflictVersion, conflictChosen);
    return Queue(
        [&](SqliteServerStore& w) { return w.Resolve(account, name, conflictVersion, conflictChosen); });
}

std::optional<SavedGameMetadata> SqliteServerStore::Commit(const std::string& account,
                                                           const SavedGameMetadata& base,
                                                           const SavedGameMetadataUpdate& update,
                                                           const Bytes& data, const std::string& device,
                                                           std::int64_t now) {
    if (!writer_) return LocalStore::Commit(account, base, update, data, device, now);
    std::optional<SavedGameMetadata> written;
    const bool kept = Queue([&](SqliteServerStore& w) {
        return (written = w.Commit(account, base, update, data, device, now)).has_value();
    });
    return kept ? written : std::nullopt;
}

bool SqliteServerStore::ReportScore(const std::string& leaderboard, const std::string& account,
                                    std::int64_t value, std::int64_t now) {
    if (!writer_) return LocalStore::ReportScore(leaderboard, account, value, now);
    return Queue([&](SqliteServerStore& w) { return w.ReportScore(leaderboard, account, value, now); });
}

bool SqliteServerStore::ReportProgress(const std::string& achievement, const std::string& account,
                                       double percent, std::int64_t now) {
    if (!writer_) return LocalStore::ReportProgress(achievement, account, percent, now);
    return Queue([&](SqliteServerStore& w) { return w.ReportProgress(achievement, account, percent, now); });
}

bool SqliteServerStore::BeginBatch() {
    // Comes before BEGIN because SQLite cannot switch a file to WAL inside a transaction.
    if (!ServerReady()) return false;
    // IMMEDIATE takes the write lock here, before any write has run. A plain BEGIN would ask for
    // it at the first write, which could then fail on another process's lock.
    if (!db_.Exec("BEGIN IMMEDIATE")) return Failed<bool>();
    KeepOpenOnFailure(true);
    return true;
}

bool SqliteServerStore::CommitBatch() {
    KeepOpenOnFailure(false);
    return db_.Exec("COMMIT");
}

void SqliteServerStore::EndBatch() {
    KeepOpenOnFailure(false);
    // SQLite may have ended the transaction itself, for example on a full disk, and ROLLBACK would
    // then be an error. After a failed COMMIT it can still be open.
    if (db_.InTransaction()) db_.Exec("ROLLBACK");
    db_.Close();
}

// query_only makes SQLite refuse changes on a request's connection, so a new method that writes
// must go through Queue when writer_ is set.
bool SqliteServerStore::Configure() {
    // The log synced at each commit, and copied into the file by the server's checkpoint thread,
    // never in a request. A request's connection only reads: its writes are the writer's.
    return db_.Exec("PRAGMA synchronous = FULL") && db_.Exec("PRAGMA wal_autocheckpoint = 0") &&
           (!writer_ || db_.Exec("PRAGMA query_only = 1"));
}

// A request store's first call queues an empty write: it changes nothing, but BeginBatch first
// runs this same method on the writer's store, which goes on to the journal mode and the schema
// below. If that fails, prepared_ stays false and the next call asks again.
bool SqliteServerStore::ServerReady() {
    // The writer makes the tables before a request's connection first reads them.
    if (writer_ && !prepared_ && !(prepared_ = Queue([](SqliteServerStore&) { return true; }))) return false;
    if (!Ready()) return false;
    if (prepared_) return true;
    // WAL stays set in the file; the tables are made once.
    {
        SqlStatement wal(db_, "PRAGMA journal_mode = WAL");
        if (!wal.Next() || wal.Text(0) != "wal") {
            if (wal.ok()) db_.Fail("the database cannot keep a write-ahead log", 1);
            return Failed<bool>();
        }
    }
    SqlTransaction t(db_);
    if (!t.ok() || !db_.Exec(kServerSchema) || !t.Commit()) return Failed<bool>();
    // Set only after the commit, so a failed setup is tried again; IF NOT EXISTS lets the schema
    // run over tables already there.
    prepared_ = true;
    return true;
}

std::optional<StoredAccount> SqliteServerStore::NewAccount(const std::string& tokenHash,
                                                           const std::string& displayName, std::int64_t now) {
    using R = std::optional<StoredAccount>;
    if (writer_) {
        R a;
        const bool kept = Queue([&](SqliteServerStore& w) {
            return (a = w.NewAccount(tokenHash, displayName, now)).has_value();
        });
        return kept ? a : std::nullopt;
    }
    if (!ServerReady()) return Failed<R>();
    // Account and device go in together or not at all: an account without a device would have no
    // token leading to it.
    SqlTransaction t(db_);
    if (!t.ok()) return Failed<R>();
    StoredAccount a{NewAccountId(), "", displayName, ""};
    // The id doubles as the name, which is why the insert below uses ?1 for both columns.
    a.name = a.id;
    a.picture = AccountPictureSvg(a.id);
    SqlStatement add(
        db_, "INSERT INTO accounts(id, name, display_name, picture, created_at) VALUES(?1, ?1, ?2, ?3, ?4)");
    add.Bind(1, a.id).Bind(2, a.displayName).Bind(3, a.picture).Bind(4, now);
    SqlStatement device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES(?1, ?2, ?3)");
    device.Bind(1, tokenHash).Bind(2, a.id).Bind(3, now);
    if (!add.Run() || !device.Run() || !t.Commit()) return Failed<R>();
    return a;
}

// The SQL must take the key as ?1 and select id, name, display name and picture in that order,
// because the columns fill StoredAccount by position. Without a row, *account is left as it was.
Found SqliteServerStore::Account(const char* sql, const std::string& key, StoredAccount* account) {
    SqlStatement q(db_, sql);
    q.Bind(1, key);
    if (q.Next()) {
        *account = {q.Text(0), q.Text(1), q.Text(2), q.Text(3)};
        return Found::Yes;
    }
    // No row and no error is an ordinary No, such as an unknown token; a failed query must stay
    // distinct from it.
    if (q.ok()) return Found::No;
    Failed<bool>();
    return Found::Failed;
}

// Reads on this connection even when writer_ is set. A device added by NewAccount or UseLinkCode
// can be found once that call has returned, since its batch has committed by then.
Found SqliteServerStore::DeviceAccount(const std::string& tokenHash, StoredAccount* account) {
    if (!ServerReady()) return Failed<bool>(), Found::Failed;
    return Account(
        "SELECT a.id, a.name, a.display_name, a.picture FROM devices d JOIN accounts a ON a.id = d.account"
        " WHERE d.token_hash = ?1",
        tokenHash, account);
}

bool SqliteServerStore::AddLinkCode(const std::string& account, const std::string& codeHash,
                                    std::int64_t expiresAt) {
    if (writer_)
        return Queue([&](SqliteServerStore& w) { return w.AddLinkCode(account, codeHash, expiresAt); });
    if (!ServerReady()) return Failed<bool>();
    SqlStatement q(db_, "INSERT INTO link_codes(code_hash, account, expires_at) VALUES(?1, ?2, ?3)");
    q.Bind(1, codeHash).Bind(2, account).Bind(3, expiresAt);
    return q.Run() || Failed<bool>();
}

Found SqliteServerStore::UseLinkCode(const std::string& codeHash, const std::string& tokenHash,
                                     std::int64_t now, StoredAccount* account) {
    if (writer_) {
        Found found = Found::Failed;
        // Filled on the writer's side before the batch commits; the caller's account receives it
        // only once the batch was kept.
        StoredAccount joined;
        const bool ran = Queue([&](SqliteServerStore& w) {
            found = w.UseLinkCode(codeHash, tokenHash, now, &joined);
            // No is a completed run that changed nothing, so it counts as success. Returning false
            // for it would report a wrong code as a database failure.
            return found != Found::Failed;
        });
        if (!ran) return Found::Failed;
        if (found == Found::Yes) *account = std::move(joined);
        return found;
    }
    if (!ServerReady()) return Failed<bool>(), Found::Failed;
    SqlTransaction t(db_);
    if (!t.ok()) return Failed<bool>(), Found::Failed;
    // Check and mark are one statement, so of two requests with the same code only the first gets
    // a row. With expires_at 1000, the code works at now = 999 and no longer at 1000.
    SqlStatement use(db_,
                     "UPDATE link_codes SET used = 1 WHERE code_hash = ?1 AND used = 0 AND expires_at > ?2"
                     " RETURNING account");
    use.Bind(1, codeHash).Bind(2, now);
    if (!use.Next()) return use.ok() ? Found::No : (Failed<bool>(), Found::Failed);
    const std::string id = use.Text(0);
    if (!use.Run()) return Failed<bool>(), Found::Failed;
    SqlStatement device(db_, "INSERT INTO devices(token_hash, account, created_at) VALUES(?1, ?2, ?3)");
    device.Bind(1, tokenHash).Bind(2, id).Bind(3, now);
    if (!device.Run()) return Failed<bool>(), Found::Failed;
    const Found found =
        Account("SELECT id, name, display_name, picture FROM accounts WHERE id = ?1", id, account);
    // Commit is reached only with the code marked, the device added and the account read, so a
    // code is not spent without a device joining. A missing account is therefore a failure here,
    // not a No.
    if (found != Found::Yes || !t.Commit()) return Failed<bool>(), Found::Failed;
    return Found::Yes;
}

// A request store's first check also passes through the writer, by way of ServerReady; once
// prepared, it asks only its own connection.
bool SqliteServerStore::Healthy() {
    if (!ServerReady()) return false;
    SqlStatement q(db_, "SELECT 1");
    return q.Next() || Failed<bool>();
}

}  // namespace fourteen::server
