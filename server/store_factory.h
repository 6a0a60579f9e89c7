#pragma once
// The store a --db address names: "sqlite:FILE" or "postgresql://...".
#include <memory>
#include <string>

#include "server/server_store.h"

namespace fourteen::server {

// The pool of connections, or none with `error` saying why.
// Both put every answered commit on the disk before the answer.
std::unique_ptr<StorePool> MakeStorePool(const std::string& database, std::string* error);
// What a fresh connection of the pool says is wrong, if anything.
std::string DatabaseError(StorePool& pool);
// "sqlite" or "postgresql": for log lines, which never carry the address itself (it may hold a password).
const char* DatabaseKind(const std::string& database);

}  // namespace fourteen::server
