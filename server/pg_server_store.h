#pragma once
// The server's data in PostgreSQL, for several server processes in front of one database: the same
// tables and rules as the SQLite store, each operation one transaction; a commit (a function of the
// database, one round trip) locks its saved game's row first, so commits racing from several
// processes queue and the later ones become conflicts, never lost or torn copies.
#include <memory>
#include <string>

#include "server/kept_values.h"
#include "server/pg_db.h"
#include "server/server_store.h"

namespace fourteen::server {

class PgServerStore : public ServiceStore, public ServerStore {
  public:
    // The best scores last seen by this process (see `bests_`), shared by its connections.
    using KeptBests = KeptValues<std::int64_t>;
    PgServerStore(std::string address, std::shared_ptr<KeptBests> bests)
        : db_(std::move(address)), bests_(std::move(bests)) {}

    ServiceStore& Games() override { return *this; }
    std::optional<StoredAccount> NewAccount(const std::string& tokenHash, const std::string& displayName,
                                            std::int64_t now) override;
    Found DeviceAccount(const std::string& tokenHash, StoredAccount* account) override;
    bool AddLinkCode(const std::string& account, const std::string& codeHash,
                     std::int64_t expiresAt) override;
    Found UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                      StoredAccount* account) override;
    bool Healthy() override;

    // The server never signs in by name: devices sign in by token.
    std::optional<StoredAccount> SignIn(const std::string&, std::int64_t) override;
    std::optional<OpenedSave> Open(const std::string& account, const std::string& name,
                                   std::int64_t now) override;
    bool Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                 bool conflictChosen) override;
    std::optional<Bytes> Read(const std::string& account, const std::string& name,
                              std::int64_t version) override;
    std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                            const SavedGameMetadataUpdate& update, const Bytes& data,
                                            const std::string& device, std::int64_t now) override;
    bool ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                     std::int64_t now) override;
    std::optional<std::vector<Score>> Scores(const std::string& leaderboard, const std::string& account,
                                             int limit) override;
    std::optional<std::vector<UserProfile>> Profiles(const std::vector<std::string>& ids) override;
    bool ReportProgress(const std::string& achievement, const std::string& account, double percent,
                        std::int64_t now) override;
    std::optional<std::vector<AchievementState>> Achievements(const std::string& account) override;

    std::string Error() const override { return db_.Error(); }
    bool Busy() const override { return db_.Busy(); }
    bool Missing() const override { return missing_; }

  private:
    // Connects and makes the tables once per connection.
    bool Ready();
    void Miss(const std::string& what) {
        db_.Fail(what);
        missing_ = true;
    }
    std::optional<std::int64_t> Better(const std::string& leaderboard, std::int64_t value);
    Found AccountWhere(const char* sql, const std::string& key, StoredAccount* account);

    PgDb db_;
    // Each player's best on each leaderboard as this process last saw it: bests only rise, so a
    // report no better is answered at once, and the report's statement, which expects the best it
    // replaces, is right the first time unless another process moved it (then it is read again).
    std::shared_ptr<KeptBests> bests_;
    bool prepared_ = false;
    bool missing_ = false;
};

}  // namespace fourteen::server
