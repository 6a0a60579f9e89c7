#pragma once
// The server's data in one SQLite file (WAL, so readers never wait for a writer): the local store's
// tables for the games, and the devices and link codes beside them.
#include <filesystem>

#include "server/server_store.h"
#include "services/local_store.h"

namespace fourteen::server {

class SqliteServerStore : public LocalStore, public ServerStore {
  public:
    // Several connections share the file; a writer waits for another up to busyMs. Durable: each
    // commit is on the disk before it is answered; otherwise (the default) the write-ahead log is
    // synced at its checkpoints only: the file stays whole whatever happens, a killed server loses
    // nothing, and a power cut may lose the last commits, which the devices upload again at their
    // next start (each keeps its own copy).
    SqliteServerStore(std::filesystem::path file, int busyMs, bool durable)
        : LocalStore(std::move(file), busyMs), durable_(durable) {}

    ServiceStore& Games() override { return *this; }
    std::optional<StoredAccount> NewAccount(const std::string& tokenHash, const std::string& displayName,
                                            std::int64_t now) override;
    Found DeviceAccount(const std::string& tokenHash, StoredAccount* account) override;
    bool AddLinkCode(const std::string& account, const std::string& codeHash,
                     std::int64_t expiresAt) override;
    Found UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                      StoredAccount* account) override;
    bool Healthy() override;

    // The games' writes, one at a time in this process (see WriteLock).
    std::optional<OpenedSave> Open(const std::string& account, const std::string& name,
                                   std::int64_t now) override;
    bool Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                 bool conflictChosen) override;
    std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                            const SavedGameMetadataUpdate& update, const Bytes& data,
                                            const std::string& device, std::int64_t now) override;
    bool ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                     std::int64_t now) override;
    bool ReportProgress(const std::string& achievement, const std::string& account, double percent,
                        std::int64_t now) override;

  private:
    // The local store's schema, then the server's tables and the journal mode, once per connection.
    bool ServerReady();
    Found Account(const char* sql, const std::string& key, StoredAccount* account);
    bool durable_;
    bool prepared_ = false;
};

}  // namespace fourteen::server
