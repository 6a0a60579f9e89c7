#pragma once
// The online game service on this machine: a real service over one SQLite database (see
// LocalStore) that needs no network. The database is shared by every save folder of the user, so
// several save folders are several devices of one account. Every call answers in a later frame
// through the service's host; the service's own leaderboard and achievement screens are drawn
// over the game with the engine's UI objects and close by their close button, a tap beside them,
// or Escape.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/resources.h"
#include "services/local_store.h"
#include "services/online_service.h"
#include "services/service_definitions.h"
#include "services/service_host.h"

namespace fourteen {

struct LocalServiceSettings {
    std::filesystem::path database;
    std::string account;  // the account signed in
    std::string device;   // names this device in the saved games' history
    int busyTimeoutMs = 250;
};

class LocalOnlineService : public OnlineService {
  public:
    explicit LocalOnlineService(LocalServiceSettings settings);
    ~LocalOnlineService() override;

    // UserDataDir()/fourteen-service/service.sqlite: one file for every save folder of the user.
    static std::filesystem::path DefaultDatabase();
    // An account name is 1 to 64 characters, none of them a control character.
    static bool ValidAccountName(const std::string& name);
    // Saved-game names: 1 to 100 characters of A-Z a-z 0-9 - . _ ~
    static bool ValidSavedGameName(const std::string& name);
    static constexpr std::size_t kMaxSavedGameBytes = 3 * 1024 * 1024;

    void Configure(const Configuration& configuration) override { configuration_ = configuration; }
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Authenticate(DoneCallback done) override;
    const LocalUser& localUser() const override { return user_; }

    void OpenWithManualConflictResolution(const std::string& filename, DataSource source, bool prefetch,
                                          ConflictCallback conflict, OpenCallback done) override;
    void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) override;
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                      CommitCallback done) override;

    void ReportScore(std::int64_t value, const std::string& leaderboardID, DoneCallback done) override;
    void ReportProgress(const std::string& achievementID, double percent, DoneCallback done) override;
    void LoadScores(const std::string& leaderboardID, std::function<void(std::vector<Score>)> done) override;
    void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) override;
    void LoadUsers(std::vector<std::string> userIDs,
                   std::function<void(std::vector<UserProfile>)> done) override;

    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    bool ScreenShown() const override;
    // What Escape does: from a leaderboard's table back to the list, else closes the screen.
    void Back();
    void CloseScreen();

    const ServiceDefinitions& definitions() const { return definitions_; }
    const LocalServiceSettings& settings() const { return settings_; }
    // Answers still waiting for their frame.
    int Waiting() const { return answers_.Waiting(); }

  private:
    enum class View { None, Leaderboards, Leaderboard, Achievements };
    class Resolver;

    bool SavedGamesUsable(SavedGameRequestStatus* why) const;
    void OpenNow(const std::string& filename, bool prefetch, const ConflictCallback& conflict,
                 const OpenCallback& done);
    // Logs the database's failure (once per run of failures) and gives its status.
    SavedGameRequestStatus StoreFailed(const char* what);
    void StoreWorked();
    // A score or achievement report: `store` runs when the user is signed in and the id defined.
    void Report(bool defined, const std::string& what, std::function<bool()> store, DoneCallback done);
    void Trace(const std::string& line) const;

    // Screens (local_service_screens.cpp).
    void ShowLater(View view, std::string leaderboard = {});
    void Build(View view, const std::string& leaderboard);
    Obj NewScreen(const std::string& title, bool withBack);
    void FillLeaderboards(Obj rows);
    void FillLeaderboard(Obj rows, const std::string& leaderboard);
    void FillAchievements(Obj rows);
    void Message(Obj rows, const std::string& text);

    LocalServiceSettings settings_;
    ServiceDefinitions definitions_;
    LocalStore store_;
    Configuration configuration_;
    bool debugLog_ = false;
    LocalUser user_;
    std::unique_ptr<Sprite> picture_;
    bool failing_ = false;
    View view_ = View::None;
    LaterAnswers answers_;  // last: its answers speak for the fields above
};

}  // namespace fourteen
