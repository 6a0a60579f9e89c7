#include "services/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fourteen {
namespace {
// The database holds the player's saved games: it is made for its owner alone, and one of ours made
// readable by others (by an older build) is made so too. Its journals take its mode.
void MakeOwnersFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;  // the open below says why
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}
}  // namespace

bool SqliteDb::Open(const std::filesystem::path& file, int busyMs) {
    Close();
    MakeOwnersFile(file);
    // A link in the database's place is refused rather than followed.
    const int code = sqlite3_open_v2(
        file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        Fail("cannot open " + file.string(), code);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    busyMs_ = busyMs;
    sqlite3_busy_handler(db_, &SqliteDb::WaitBusy, this);
    return true;
}

void SqliteDb::Close() {
    for (auto& [sql, stmt] : kept_) sqlite3_finalize(stmt);
    kept_.clear();
    // Statements still in use finalize themselves; the connection closes after the last of them.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    ++opening_;
}

// SQLite's own busy wait sleeps in growing steps, up to 100 ms at a time, so a lock held for a few
// milliseconds could keep a writer waiting ten times as long: this one looks again every millisecond.
int SqliteDb::WaitBusy(void* self, int tries) {
    if (tries >= static_cast<SqliteDb*>(self)->busyMs_) return 0;
    sqlite3_sleep(1);
    return 1;
}

bool SqliteDb::InTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

sqlite3_stmt* SqliteDb::Take(const char* sql) {
    if (const auto kept = kept_.find(std::string_view(sql)); kept != kept_.end()) {
        // Taken out while in use, so that the same SQL run meanwhile gets a statement of its own.
        sqlite3_stmt* stmt = kept->second;
        kept_.erase(kept);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code == SQLITE_OK) return stmt;
    Fail(sql, code);
    sqlite3_finalize(stmt);
    return nullptr;
}

void SqliteDb::Give(sqlite3_stmt* stmt, std::uint64_t opening) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (opening != opening_ || !db_ || !kept_.emplace(sqlite3_sql(stmt), stmt).second) sqlite3_finalize(stmt);
}

bool SqliteDb::Exec(const char* sql) {
    if (!db_) return false;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    Fail(sql, code);
    return false;
}

int SqliteDb::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

void SqliteDb::Fail(std::string_view what, int code) {
    // Extended codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff is
    // 5, SQLITE_BUSY, so the variants count as busy too.
    const int primary = code & 0xff;
    busy_ = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    error_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

SqlStatement::SqlStatement(SqliteDb& db, const char* sql) : db_(db), opening_(db.opening_) {
    stmt_ = db.IsOpen() ? db.Take(sql) : nullptr;
    ok_ = stmt_ != nullptr;
}

SqlStatement::~SqlStatement() { db_.Give(stmt_, opening_); }

void SqlStatement::Check(int code, const char* what) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
    // Only the statement's first failure is recorded, so a later one cannot hide the cause.
    if (ok_) db_.Fail(what, code);
    ok_ = false;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value) {
    if (ok_) Check(sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, double value) {
    if (ok_) Check(sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may end before the
// statement runs.
SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    if (ok_)
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              "bind");
    return *this;
}

SqlStatement& SqlStatement::BindBlob(int index, const std::vector<std::uint8_t>& bytes) {
    // An empty blob is still a blob, never NULL.
    static const std::uint8_t kNone = 0;
    // SQLite binds NULL for a null pointer, which data() of an empty vector may return; kNone
    // supplies a real address with length 0.
    if (ok_)
        Check(sqlite3_bind_blob(stmt_, index, bytes.empty() ? &kNone : bytes.data(),
                                static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
              "bind");
    return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
    if (ok_) Check(sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

bool SqlStatement::Next() {
    if (!ok_) return false;
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) return true;
    Check(code, sqlite3_sql(stmt_));
    return false;
}

bool SqlStatement::Run() {
    while (Next()) {
    }
    return ok_;
}

std::int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqlStatement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqlStatement::Text(int column) const {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its length. Using the count keeps embedded zero bytes.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

std::vector<std::uint8_t> SqlStatement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // NULL and an empty blob both come back as an empty vector; IsNull() tells them apart.
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace fourteen
