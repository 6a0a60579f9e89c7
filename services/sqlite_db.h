#pragma once
// A small owner of one SQLite connection and its prepared statements. Values only ever reach SQL
// through bound parameters. Errors are kept as the connection's last error, never thrown.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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

    sqlite3* Handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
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
    bool ok_ = true;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed.
class SqlTransaction {
  public:
    explicit SqlTransaction(SqliteDb& db) : db_(db), open_(db.Exec("BEGIN IMMEDIATE")) {}
    ~SqlTransaction() {
        if (open_) db_.Exec("ROLLBACK");
    }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    bool ok() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        return db_.Exec("COMMIT");
    }

  private:
    SqliteDb& db_;
    bool open_;
};

}  // namespace fourteen
