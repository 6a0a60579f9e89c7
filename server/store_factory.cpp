#include "server/store_factory.h"

#include "server/pg_server_store.h"
#include "server/sqlite_server_store.h"

namespace fourteen::server {

namespace {
constexpr int kSqliteBusyMs = 5000;  // writers queue for the file's one write lock
}

const char* DatabaseKind(const std::string& database) {
    return database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql";
}

std::unique_ptr<StorePool> MakeStorePool(const std::string& database, bool durable, std::string* error) {
    if (database.rfind("sqlite:", 0) == 0) {
        const std::filesystem::path file = database.substr(7);
        return std::make_unique<StorePool>(
            [file, durable] { return std::make_unique<SqliteServerStore>(file, kSqliteBusyMs, durable); });
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return std::make_unique<StorePool>([database] { return std::make_unique<PgServerStore>(database); });
    *error = "--db takes sqlite:FILE or postgresql://...";
    return nullptr;
}

std::string DatabaseError(StorePool& pool) {
    auto store = pool.Take();
    return store->Healthy() ? std::string() : store->Games().Error();
}

}  // namespace fourteen::server
