#pragma once
// The server's data in one SQLite file (WAL, so readers never wait for a writer): the local store's
// tables for the games, and the devices and link codes beside them.
#include <filesystem>

#include "server/server_store.h"
#include "services/local_store.h"

namespace fourteen::server {

class SqliteServerStore : public LocalStore, public ServerStore {
  public:
    // Several connections share the file; a writer waits for another up to busyMs.
    SqliteServerStore(std::filesystem::path file, int busyMs) : LocalStore(std::move(file), busyMs) {}

    ServiceStore& Games() override { return *this; }
    std::optional<StoredAccount> NewAccount(const std::string& tokenHash, const std::string& displayName,
                                            std::int64_t now) override;
    Found DeviceAccount(const std::string& tokenHash, StoredAccount* account) override;
    bool AddLinkCode(const std::string& account, const std::string& codeHash,
                     std::int64_t expiresAt) override;
    Found UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                      StoredAccount* account) override;
    bool Healthy() override;

  private:
    // The local store's schema, then the server's tables and the journal mode, once per connection.
    bool ServerReady();
    Found Account(const char* sql, const std::string& key, StoredAccount* account);
    bool prepared_ = false;
};

}  // namespace fourteen::server
