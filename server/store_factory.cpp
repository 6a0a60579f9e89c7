#include "server/store_factory.h"

#include "server/sqlite_server_store.h"

namespace fourteen::server {

namespace {
constexpr int kSqliteBusyMs = 5000;  // writers queue for the file's one write lock
}

const char* DatabaseKind(const std::string& database) {
    return database.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql";
}

std::unique_ptr<StorePool> MakeStorePool(const std::string& database, std::string* error) {
    if (database.rfind("sqlite:", 0) == 0) {
        const std::filesystem::path file = database.substr(7);
        return std::make_unique<StorePool>(
            [file] { return std::make_unique<SqliteServerStore>(file, kSqliteBusyMs); });
    }
    *error = "PostgreSQL is not built into this server";
    return nullptr;
}

std::string DatabaseError(StorePool& pool) {
    auto store = pool.Take();
    return store->Healthy() ? std::string() : store->Games().Error();
}

}  // namespace fourteen::server
