#pragma once
// One PostgreSQL connection (libpq) and its statements. Values only ever reach SQL as bound
// parameters ($1, $2, ...); results come as text, bytea decoded. Errors are kept, never thrown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/online_service.h"

struct pg_conn;
struct pg_result;

namespace fourteen::server {

class PgDb;

// One statement's parameters and, once run, its rows.
class PgQuery {
  public:
    PgQuery(PgDb& db, std::string sql) : db_(db), sql_(std::move(sql)) {}
    ~PgQuery();
    PgQuery(const PgQuery&) = delete;
    PgQuery& operator=(const PgQuery&) = delete;

    PgQuery& Bind(std::int64_t value);
    PgQuery& Bind(double value);
    PgQuery& Bind(std::string_view text);
    PgQuery& BindBytes(const Bytes& bytes);
    PgQuery& BindNull();
    // Runs it; false on an error (the connection's Error() says which).
    bool Run();
    int Rows() const;
    std::string Text(int row, int column) const;
    std::int64_t Int(int row, int column) const;
    bool Null(int row, int column) const;
    double Real(int row, int column) const;
    Bytes Bytea(int row, int column) const;

  private:
    PgDb& db_;
    std::string sql_;
    std::vector<std::string> values_;
    std::vector<int> formats_;
    std::vector<bool> nulls_;
    pg_result* result_ = nullptr;
};

class PgDb {
  public:
    explicit PgDb(std::string address) : address_(std::move(address)) {}
    ~PgDb();
    PgDb(const PgDb&) = delete;
    PgDb& operator=(const PgDb&) = delete;

    // Connects when not connected (or after the connection broke).
    bool Ready();
    bool Exec(const char* sql);
    void Fail(std::string what, bool busy = false);
    void ClearError() {
        error_.clear();
        busy_ = false;
    }
    const std::string& Error() const { return error_; }
    bool Busy() const { return busy_; }
    pg_conn* Handle() const { return conn_; }

  private:
    friend class PgQuery;
    // The name of the statement prepared on this connection for `sql`, preparing it the first
    // time: each statement is parsed and planned once per connection, not once per request.
    const std::string* Prepared(const std::string& sql, int params);
    std::string address_;
    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> prepared_;
    std::string error_;
    bool busy_ = false;
};

// BEGIN ... COMMIT; rolled back unless committed. `begin` may set the transaction's own settings.
class PgTransaction {
  public:
    static constexpr const char* kBegin = "BEGIN";
    explicit PgTransaction(PgDb& db, const char* begin = kBegin) : db_(db), open_(db.Exec(begin)) {}
    ~PgTransaction() {
        if (open_) db_.Exec("ROLLBACK");
    }
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    bool ok() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        return db_.Exec("COMMIT");
    }

  private:
    PgDb& db_;
    bool open_;
};

}  // namespace fourteen::server
