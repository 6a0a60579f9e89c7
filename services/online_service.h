#pragma once
// The online game service as the game sees it: sign-in and the local user, saved games opened by
// name with manual conflict resolution, read and commit, score and achievement reports, leaderboards
// and user profiles, and the service's own leaderboard and achievement screens.
//
//   OnlineService& client = OnlineService::Platform();
//   client.Configure({.savedGames = true});
//   client.Activate();
//   client.Authenticate([](bool ok) { ... });
//
// Every call answers through its callback on the main thread, in a later frame than the call, as a
// remote service would. A failure is a status or a false flag, never an exception; a call made while
// nobody is signed in fails the same way.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fourteen {

struct Sprite;

using Bytes = std::vector<std::uint8_t>;

enum class SavedGameRequestStatus {
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError
};
// "Success", "TimeoutError", ...
const char* StatusName(SavedGameRequestStatus status);

enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

// A saved game as opened or committed: the version that the next commit builds on.
struct SavedGameMetadata {
    std::string filename;
    std::int64_t version = 0;  // 0: not an open saved game
    std::string description;
    std::int64_t lastModified = 0;  // unix seconds
    std::int64_t totalTimePlayedMs = 0;
    bool IsOpen() const { return version > 0; }
};

// What a commit changes besides the data; every field left empty keeps its value.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::int64_t> playedTimeMs;
};

// Handed to the conflict handler: it must choose exactly one of the two versions.
class ConflictResolver {
  public:
    virtual ~ConflictResolver() = default;
    virtual void ChooseMetadata(const SavedGameMetadata& chosen) = 0;
};

// original: the newest version; unmerged: a version committed on top of an older one. The data are
// present when they were fetched in advance.
using ConflictCallback = std::function<void(
    ConflictResolver& resolver, const SavedGameMetadata& original, const std::optional<Bytes>& originalData,
    const SavedGameMetadata& unmerged, const std::optional<Bytes>& unmergedData)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const Bytes&)>;
using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using DoneCallback = std::function<void(bool ok)>;

struct LocalUser {
    bool authenticated = false;
    std::string id;
    std::string userName;
    const Sprite* image = nullptr;  // may arrive some frames after the sign-in
};

// A one-time code that another device types (or starts with `--link`) to join this account.
struct DeviceLinkCode {
    std::string code;            // "ABCD-EFGH"
    std::int64_t expiresAt = 0;  // unix seconds
};

struct UserProfile {
    std::string id;
    std::string userName;
};

struct Score {
    std::string leaderboardID;
    std::string userID;
    std::int64_t value = 0;
    std::string formattedValue;
    std::int64_t date = 0;  // unix seconds of the report
    int rank = 0;
};

// A leaderboard object: set its id, load it, then read its title and scores.
struct Leaderboard {
    std::string id;
    std::string title;
    std::vector<Score> scores;
    std::optional<Score> localUserScore;
};

class OnlineService {
  public:
    virtual ~OnlineService() = default;

    struct Configuration {
        bool savedGames = false;
    };
    virtual void Configure(const Configuration& configuration) = 0;
    virtual void SetDebugLog(bool on) = 0;
    // Makes this the game's active online service.
    void Activate();

    // Reports success or failure once per call.
    virtual void Authenticate(DoneCallback done) = 0;
    virtual const LocalUser& localUser() const = 0;

    // Saved games (names of 1 to 100 characters from A-Z a-z 0-9 - . _ ~).
    virtual void OpenWithManualConflictResolution(const std::string& filename, DataSource source,
                                                  bool prefetchDataOnConflict, ConflictCallback conflict,
                                                  OpenCallback done) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                              Bytes data, CommitCallback done) = 0;

    // Scores and achievements.
    virtual void ReportScore(std::int64_t value, const std::string& leaderboardID, DoneCallback done) = 0;
    virtual void ReportProgress(const std::string& achievementID, double percent, DoneCallback done) = 0;
    // The default range: the top scores of all time, and the local user's own when below them.
    virtual void LoadScores(const std::string& leaderboardID,
                            std::function<void(std::vector<Score>)> done) = 0;
    std::shared_ptr<Leaderboard> CreateLeaderboard() const { return std::make_shared<Leaderboard>(); }
    virtual void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) = 0;
    // The profiles of the ids that exist, each once.
    virtual void LoadUsers(std::vector<std::string> userIDs,
                           std::function<void(std::vector<UserProfile>)> done) = 0;

    // Whether the signed-in account can take another device by a link code (a service on one
    // machine has no codes: its devices share the account already).
    virtual bool LinksDevices() const = 0;
    // A fresh link code; none when the service has no codes, nobody is signed in or it failed.
    virtual void CreateLinkCode(std::function<void(std::optional<DeviceLinkCode>)> done) = 0;

    // The service's own screens, drawn over the game.
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual bool ScreenShown() const = 0;

    // The client the program installed, or one with no service behind it (every call fails).
    static OnlineService& Platform();
    // The program installs its client at start-up; nullptr takes it away again. The client must
    // outlive its installation.
    static void Install(OnlineService* client);
    // The client made active, or null before any.
    static OnlineService* Active();
};

}  // namespace fourteen
