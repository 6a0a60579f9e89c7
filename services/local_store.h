#pragma once
// The local online service's data in one SQLite file: accounts, versioned saved games with their
// conflicts, each account's best score per leaderboard, and achievements. Several save folders of
// one user share the file: they are several devices of one account.
//
// Every operation is one transaction and answers false when the database fails (locked by another
// connection past the busy wait, unreadable, full); Busy() then tells a lock from other failures.
// The connection is closed after a failure and opened again by the next operation.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/service_store.h"
#include "services/sqlite_db.h"

namespace fourteen {

class LocalStore : public ServiceStore {
  public:
    LocalStore(std::filesystem::path file, int busyMs) : file_(std::move(file)), busyMs_(busyMs) {}

    // Versions kept per saved game besides the saved game itself and waiting conflicts.
    static constexpr int kKeptHistory = 20;

    std::optional<StoredAccount> SignIn(const std::string& name, std::int64_t now) override;

    std::optional<OpenedSave> Open(const std::string& account, const std::string& name,
                                   std::int64_t now) override;
    // The choice for the conflict `conflictVersion`: it becomes the saved game, or is set aside.
    bool Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                 bool conflictChosen) override;
    std::optional<Bytes> Read(const std::string& account, const std::string& name,
                              std::int64_t version) override;
    // A commit on top of a version other than the saved game's is kept as a conflict.
    std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                            const SavedGameMetadataUpdate& update, const Bytes& data,
                                            const std::string& device, std::int64_t now) override;

    // Keeps the account's best.
    bool ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                     std::int64_t now) override;
    // The top `limit` scores by rank, and the account's own when below them.
    std::optional<std::vector<Score>> Scores(const std::string& leaderboard, const std::string& account,
                                             int limit) override;
    std::optional<std::vector<UserProfile>> Profiles(const std::vector<std::string>& ids) override;

    // Progress only grows; reaching 100 unlocks.
    bool ReportProgress(const std::string& achievement, const std::string& account, double percent,
                        std::int64_t now) override;
    std::optional<std::vector<AchievementState>> Achievements(const std::string& account) override;

    std::string Error() const override { return db_.Error(); }
    bool Busy() const override { return db_.Busy(); }
    bool Missing() const override { return missing_; }
    const std::filesystem::path& File() const { return file_; }

  protected:
    // Opens the connection and brings the schema up to date when needed; false when it fails.
    bool Ready();
    // The settings of a connection just opened (the server's stores have their own).
    virtual bool Configure() { return true; }
    // The saved game as it stands and its oldest waiting conflict, read without writing: none, and no
    // error, when it was never opened.
    std::optional<OpenedSave> OpenIfSaved(const std::string& account, const std::string& name);
    std::optional<std::int64_t> SchemaVersion();
    // A failure that is no fault of the database: the version or saved game asked for is not there.
    void Miss(const std::string& what) {
        db_.Fail(what, 1);
        missing_ = true;
    }
    // Closes the connection after a failure, so the next operation starts afresh; not while it runs
    // a batch of writes in one transaction, where a failed write leaves the others.
    template <class T>
    T Failed() {
        if (!keepOpen_) db_.Close();
        return T{};
    }
    void KeepOpenOnFailure(bool keep) { keepOpen_ = keep; }
    // Takes on the outcome of a write that another connection ran for this store.
    void Adopt(const std::string& error, bool busy, bool missing) {
        db_.Keep(error, busy);
        missing_ = missing;
    }
    std::optional<StoredVersion> Version(const std::string& account, const std::string& name,
                                         std::int64_t version);
    std::optional<StoredVersion> WaitingConflict(const std::string& account, const std::string& name);
    bool Prune(const std::string& account, const std::string& name);
    // How many scores of the leaderboard are better than `value`; nothing when the database fails.
    std::optional<std::int64_t> Better(const std::string& leaderboard, std::int64_t value);

    SqliteDb db_;

  private:
    bool UpToDate();
    // Open and OpenIfSaved: `make` makes a saved game never opened (in a write transaction).
    std::optional<OpenedSave> Opened(const std::string& account, const std::string& name, std::int64_t now,
                                     bool make);
    std::filesystem::path file_;
    int busyMs_;
    bool missing_ = false;
    bool keepOpen_ = false;
};

}  // namespace fourteen
