#pragma once
// A small owner of one SQLite connection and its prepared statements. Values only ever reach SQL
// through bound parameters. Errors are kept as the connection's last error, never thrown.
//
// A statement is prepared once per connection and kept for the next use of the same SQL text:
// preparing (parsing and planning) cost more than running most of the store's statements.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fourteen {

class SqliteDb {
  public:
    SqliteDb() = default;
    ~SqliteDb() { Close(); }
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Opens (creating) the file; a lock held by another connection is waited for up to busyMs.
    bool Open(const std::filesystem::path& file, int busyMs);
    bool IsOpen() const { return db_ != nullptr; }
    void Close();
    // Statements without parameters (schema, transactions).
    bool Exec(const char* sql);
    // Rows changed by the last statement.
    int Changes() const;
    // The last failure: its text and whether it was another connection's lock.
    const std::string& Error() const { return error_; }
    bool HasError() const { return !error_.empty(); }
    // Forgets the last failure (at the start of each piece of work).
    void ClearError() {
        error_.clear();
        busy_ = false;
    }
    bool Busy() const { return busy_; }
    void Fail(std::string_view what, int code);
    // Sets the last failure as another connection had it (none when `error` is empty).
    void Keep(std::string error, bool busy) {
        error_ = std::move(error);
        busy_ = busy;
    }

    sqlite3* Handle() const { return db_; }
    // Whether a transaction is open on the connection.
    bool InTransaction() const;

  private:
    friend class SqlStatement;
    // A prepared statement of `sql`: a kept one, or prepared now; null (with the error kept) on failure.
    sqlite3_stmt* Take(const char* sql);
    // Keeps a statement taken on this opening of the connection, reset, for its next use.
    void Give(sqlite3_stmt* stmt, std::uint64_t opening);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static int WaitBusy(void* self, int tries);
    sqlite3* db_ = nullptr;
    int busyMs_ = 0;
    std::uint64_t opening_ = 0;  // counts the connection's openings: statements of an older one are not kept
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> kept_;
    std::string error_;
    bool busy_ = false;
};

// One prepared statement: bind the parameters (1-based), then Next() row by row or Run() to the end.
class SqlStatement {
  public:
    SqlStatement(SqliteDb& db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& Bind(int index, std::int64_t value);
    SqlStatement& Bind(int index, double value);
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& BindBlob(int index, const std::vector<std::uint8_t>& bytes);
    SqlStatement& BindNull(int index);

    // True while a row is ready; false at the end or on an error (see ok()).
    bool Next();
    // Steps to the end; false on an error.
    bool Run();
    bool ok() const { return ok_; }

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

  private:
    void Check(int code, const char* what);
    SqliteDb& db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::uint64_t opening_ = 0;
    bool ok_ = true;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed. Inside a transaction already open (a
// batch of writes run together) it is a savepoint of its own: rolling it back leaves the rest. A
// read (kRead) takes no write lock: it sees one state of the file throughout.
class SqlTransaction {
  public:
    enum Kind { kWrite, kRead };
    explicit SqlTransaction(SqliteDb& db, Kind kind = kWrite)
        : db_(db),
          nested_(db.InTransaction()),
          open_(db.Exec(nested_          ? "SAVEPOINT one"
                        : kind == kWrite ? "BEGIN IMMEDIATE"
                                         : "BEGIN")) {}
    ~SqlTransaction() {
        if (open_) db_.Exec(nested_ ? "ROLLBACK TO one; RELEASE one" : "ROLLBACK");
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool ok() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        return db_.Exec(nested_ ? "RELEASE one" : "COMMIT");
    }

  private:
    SqliteDb& db_;
    bool nested_;
    bool open_;
};

}  // namespace fourteen
