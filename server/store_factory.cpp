#include "server/store_factory.h"

#include "server/pg_server_store.h"
#include "server/sqlite_server_store.h"

namespace fourteen::server {

namespace {
constexpr int kSqliteBusyMs = 5000;        // for another process's write lock on the same file
constexpr std::size_t kBestsKept = 65536;  // players' bests a PostgreSQL server process keeps
}  // namespace

const char* DatabaseKind(const std::string& database) {
    return database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql";
}

std::unique_ptr<StorePool> MakeStorePool(const std::string& database, std::string* error) {
    if (database.rfind("sqlite:", 0) == 0) {
        const std::filesystem::path file = database.substr(7);
        // One writer for the file, shared by every request's connection.
        auto writer = std::make_shared<SqliteWriter>(file, kSqliteBusyMs);
        return std::make_unique<StorePool>(
            [file, writer] { return std::make_unique<SqliteServerStore>(file, kSqliteBusyMs, writer); });
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<StorePool>(
            [database, bests = std::make_shared<PgServerStore::KeptBests>(kBestsKept)] {
                return std::make_unique<PgServerStore>(database, bests);
            });
    *error = "--db takes sqlite:FILE or postgresql://...";
    return nullptr;
}

std::string DatabaseError(StorePool& pool) {
    auto store = pool.Take();
    return store->Healthy() ? std::string() : store->Games().Error();
}

}  // namespace fourteen::server
