#pragma once
// The server's data in one SQLite file (WAL, so readers never wait for a writer): the local store's
// tables for the games, and the devices and link codes beside them. A request's store reads on a
// connection of its own and hands its writes to the file's one writer (server/sqlite_writer.h),
// whose store is of this class too, without a writer of its own: it runs them.
#include <filesystem>
#include <memory>

#include "server/server_store.h"
#include "server/sqlite_writer.h"
#include "services/local_store.h"

namespace fourteen::server {

class SqliteServerStore : public LocalStore, public ServerStore {
  public:
    // Every connection syncs the log at each commit, so an answered commit survives a power cut as
    // well as a killed server; the writer's batches make that one sync for many commits. A writer
    // waits for another process's lock on the file up to busyMs.
    SqliteServerStore(std::filesystem::path file, int busyMs, std::shared_ptr<SqliteWriter> writer)
        : LocalStore(std::move(file), busyMs), writer_(std::move(writer)) {}

    ServiceStore& Games() override { return *this; }
    std::optional<StoredAccount> NewAccount(const std::string& tokenHash, const std::string& displayName,
                                            std::int64_t now) override;
    Found DeviceAccount(const std::string& tokenHash, StoredAccount* account) override;
    bool AddLinkCode(const std::string& account, const std::string& codeHash,
                     std::int64_t expiresAt) override;
    Found UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                      StoredAccount* account) override;
    bool Healthy() override;

    // The games' writes, through the writer.
    std::optional<StoredAccount> SignIn(const std::string& name, std::int64_t now) override;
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

    // The writer's: the transaction of one batch of writes, which run in it as savepoints.
    bool BeginBatch();
    // Whether the batch's transaction is still open (a failing file may end it).
    bool InBatch() const { return db_.InTransaction(); }
    bool CommitBatch();
    // Rolls back what is left of a failed batch and closes the connection.
    void EndBatch();

  private:
    bool Configure() override;
    // The local store's schema, then the server's tables and the journal mode (made by the writer).
    bool ServerReady();
    // Hands `write` to the writer and takes on its outcome; true when it was kept.
    bool Queue(const SqliteWriter::Write& write);
    Found Account(const char* sql, const std::string& key, StoredAccount* account);
    std::shared_ptr<SqliteWriter> writer_;
    bool prepared_ = false;
};

}  // namespace fourteen::server
