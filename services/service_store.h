#pragma once
// What the online service keeps, as one blocking interface: accounts, versioned saved games with
// their conflicts, each account's best score per leaderboard, achievements and profiles. The local
// SQLite file (LocalStore) and the game's server (RemoteStore) are its two kinds; the service's
// calls run them on a worker thread, never on the frame thread.
//
// Every operation answers nothing (or false) when it fails; Error() says why, Busy() tells a lock
// or timeout (worth a later try) from other failures, Missing() a version or game that is not there.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/online_service.h"

namespace fourteen {

struct StoredAccount {
    std::string id;
    std::string name;
    std::string displayName;
    std::string picture;  // SVG text
};

// A saved game as the store keeps it: a version and its data.
struct StoredVersion {
    SavedGameMetadata meta;
    Bytes data;
};

// What an open finds: the saved game (made empty when new) and the oldest conflict still waiting.
struct OpenedSave {
    StoredVersion head;
    std::optional<StoredVersion> conflict;
};

struct AchievementState {
    std::string id;
    double percent = 0;
    std::int64_t unlockedAt = 0;  // unix seconds; 0 while locked
};

class ServiceStore {
  public:
    virtual ~ServiceStore() = default;

    // The account named `name` (the local store makes it when new; the server's store signs in with
    // this device's token and asks for the name only when it makes a new account).
    virtual std::optional<StoredAccount> SignIn(const std::string& name, std::int64_t now) = 0;

    virtual std::optional<OpenedSave> Open(const std::string& account, const std::string& name,
                                           std::int64_t now) = 0;
    // The choice for the conflict `conflictVersion`: it becomes the saved game, or is set aside.
    virtual bool Resolve(const std::string& account, const std::string& name, std::int64_t conflictVersion,
                         bool conflictChosen) = 0;
    virtual std::optional<Bytes> Read(const std::string& account, const std::string& name,
                                      std::int64_t version) = 0;
    // A commit on top of a version other than the saved game's is kept as a conflict.
    virtual std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                                    const SavedGameMetadataUpdate& update, const Bytes& data,
                                                    const std::string& device, std::int64_t now) = 0;

    // Keeps the account's best.
    virtual bool ReportScore(const std::string& leaderboard, const std::string& account, std::int64_t value,
                             std::int64_t now) = 0;
    // The top `limit` scores by rank, and the account's own when below them.
    virtual std::optional<std::vector<Score>> Scores(const std::string& leaderboard,
                                                     const std::string& account, int limit) = 0;
    virtual std::optional<std::vector<UserProfile>> Profiles(const std::vector<std::string>& ids) = 0;

    // Progress only grows; reaching 100 unlocks.
    virtual bool ReportProgress(const std::string& achievement, const std::string& account, double percent,
                                std::int64_t now) = 0;
    virtual std::optional<std::vector<AchievementState>> Achievements(const std::string& account) = 0;

    // Whether another device joins the account by a one-time code, and a fresh one (the server's
    // store only).
    virtual bool LinksDevices() const { return false; }
    virtual std::optional<DeviceLinkCode> NewLinkCode() { return std::nullopt; }

    virtual std::string Error() const = 0;
    virtual bool Busy() const = 0;
    virtual bool Missing() const = 0;
};

}  // namespace fourteen
