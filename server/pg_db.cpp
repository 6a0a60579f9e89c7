/*
 * Runs SQL over one libpq connection that is opened on demand and opened again after it broke. A
 * PgQuery gathers its parameters as text or raw bytes, and Run has PgDb prepare the statement
 * under a name kept for that connection, executes it and holds the rows until the query is
 * destroyed. Failures end up in PgDb::Fail, which keeps the first message and whether a later try
 * may help; Ready clears both, so it is called before each new piece of work.
 */
#include "server/pg_db.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace fourteen::server {

PgDb::~PgDb() {
    if (conn_) PQfinish(conn_);
}

bool PgDb::Ready() {
    ClearError();
    // PQstatus gives the client's last known state without a round trip, so a lost connection
    // shows here only after a statement on it has failed; the next Ready then connects again.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    if (conn_) PQfinish(conn_);
    // Prepared statements live in the server's session and are gone with the old connection. Names
    // kept from it would make each later execution fail.
    prepared_.clear();
    conn_ = PQconnectdb(address_.c_str());
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    // The address itself stays out of the message: it may hold a password.
    Fail(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(conn_), true);
    // libpq hands back a connection object even when connecting failed, and it must be freed too.
    // The null pointer then makes Exec and Run refuse until a later Ready succeeds.
    PQfinish(conn_);
    conn_ = nullptr;
    return false;
}

void PgDb::Fail(std::string what, bool busy) {
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    // The first error wins: once a statement in a transaction has failed, PostgreSQL refuses those
    // after it with a message that hides the cause. The busy mark only adds up until ClearError.
    if (error_.empty()) error_ = std::move(what);
    busy_ = busy_ || busy;
}

bool PgDb::Exec(const char* sql) {
    // Statements without parameters, several at once (the schema).
    if (!conn_) return Fail("not connected to PostgreSQL", true), false;
    pg_result* r = PQexec(conn_, sql);
    // PQexec gives null when it could not send the statement or had no memory for a result, which
    // counts as a failure; PQclear accepts null.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok) Fail(PQerrorMessage(conn_), PQstatus(conn_) != CONNECTION_OK);
    PQclear(r);
    return ok;
}

// SQLSTATE classes worth a later try: serialization failures and deadlocks (40), lock waits (55P03),
// lost connections (08) and a server shutting down (57P).
bool Retriable(const std::string& code) {
    // rfind(x, 0) == 0 tests for a prefix: "40001" matches the class "40", while "23505", a
    // duplicate key, matches nothing and is final.
    return code.rfind("40", 0) == 0 || code == "55P03" || code.rfind("08", 0) == 0 ||
           code.rfind("57P", 0) == 0;
}

const std::string* PgDb::Prepared(const std::string& sql, int params) {
    if (auto found = prepared_.find(sql); found != prepared_.end()) return &found->second;
    // The map's size numbers the names q0, q1 and so on. Entries are added only after a successful
    // prepare and removed only all at once, so a name is not used twice on a connection.
    const std::string name = "q" + std::to_string(prepared_.size());
    pg_result* r = PQprepare(conn_, name.c_str(), sql.c_str(), params, nullptr);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        Fail(PQerrorMessage(conn_), Retriable(state ? state : "") || PQstatus(conn_) != CONNECTION_OK);
    }
    PQclear(r);
    // The pointer stays good while more statements are added, since an unordered_map does not move
    // its elements; only the clear in Ready ends it.
    return ok ? &prepared_.emplace(sql, name).first->second : nullptr;
}

PgQuery::~PgQuery() {
    if (result_) PQclear(result_);
}

PgQuery& PgQuery::Bind(std::int64_t value) {
    values_.push_back(std::to_string(value));
    formats_.push_back(0);
    nulls_.push_back(false);
    return *this;
}

PgQuery& PgQuery::Bind(double value) {
    char text[40];
    // Seventeen significant digits are enough for each finite double to be read back exactly, and
    // the longest such text fits well within 40 characters.
    std::snprintf(text, sizeof text, "%.17g", value);
    values_.push_back(text);
    formats_.push_back(0);
    nulls_.push_back(false);
    return *this;
}

PgQuery& PgQuery::Bind(std::string_view text) {
    values_.emplace_back(text);
    formats_.push_back(0);
    nulls_.push_back(false);
    return *this;
}

PgQuery& PgQuery::BindBytes(const Bytes& bytes) {
    values_.emplace_back(bytes.begin(), bytes.end());
    // Format 1 sends the bytes raw with their length, so zero bytes survive and nothing needs
    // escaping; format 0 is text, whose type the server works out from the statement.
    formats_.push_back(1);
    nulls_.push_back(false);
    return *this;
}

PgQuery& PgQuery::BindNull() {
    // The empty value only holds the place, so that the three vectors keep the same index for each
    // parameter; Run turns it into a null pointer, which is SQL NULL.
    values_.emplace_back();
    formats_.push_back(0);
    nulls_.push_back(true);
    return *this;
}

bool PgQuery::Run() {
    if (!db_.conn_) return db_.Fail("not connected to PostgreSQL", true), false;
    // The pointers are taken only now, because each further Bind could have moved the strings.
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values.push_back(nulls_[i] ? nullptr : values_[i].data());
        lengths.push_back(static_cast<int>(values_[i].size()));
    }
    const std::string* name = db_.Prepared(sql_, static_cast<int>(values.size()));
    if (!name) return false;
    // The last argument, 0, asks for results as text, which is why Int and Real parse and Bytea
    // decodes.
    result_ = PQexecPrepared(db_.conn_, name->c_str(), static_cast<int>(values.size()), values.data(),
                             lengths.data(), formats_.data(), 0);
    const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    db_.Fail(PQerrorMessage(db_.conn_),
             Retriable(state ? state : "") || PQstatus(db_.conn_) != CONNECTION_OK);
    return false;
}

bool PgQuery::Null(int row, int column) const { return PQgetisnull(result_, row, column) == 1; }

int PgQuery::Rows() const { return result_ ? PQntuples(result_) : 0; }

std::string PgQuery::Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgQuery::Int(int row, int column) const {
    const char* text = PQgetvalue(result_, row, column);
    std::int64_t value = 0;
    // Text that is no number, such as the empty text libpq gives for NULL, leaves the value at 0;
    // ask Null where the difference matters.
    std::from_chars(text, text + PQgetlength(result_, row, column), value);
    return value;
}

double PgQuery::Real(int row, int column) const {
    return std::strtod(PQgetvalue(result_, row, column), nullptr);
}

Bytes PgQuery::Bytea(int row, int column) const {
    std::size_t size = 0;
    unsigned char* raw =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &size);
    // PQunescapeBytea allocates the decoded bytes, so they are copied out and given back to libpq.
    // The text \x00ff becomes two bytes, 00 and ff.
    Bytes out(raw, raw + size);
    PQfreemem(raw);
    return out;
}

}  // namespace fourteen::server
