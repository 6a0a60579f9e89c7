#pragma once
// The online game service's client over a store: by default one SQLite database on this machine
// (see LocalStore) that needs no network, shared by every save folder of the user, so several save
// folders are several devices of one account; or the game's server (see RemoteStore). The store's
// work runs on a worker thread in the order of the calls, and every answer comes in a later frame
// through the service's host; the service's own leaderboard and achievement screens are drawn
// over the game with the engine's UI objects and close by their close button, a tap beside them,
// or Escape.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources.h"
#include "services/local_store.h"
#include "services/online_service.h"
#include "services/service_definitions.h"
#include "services/service_host.h"
#include "services/service_store.h"
#include "services/service_worker.h"

namespace fourteen {

struct LocalServiceSettings {
    std::filesystem::path database;
    std::string account;  // the account signed in
    std::string device;   // names this device in the saved games' history
    int busyTimeoutMs = 250;
    // Each frame waits for the store's work handed over before it (fixed-step runs, tests), so the
    // answers come in the same frames on every machine; otherwise they come once the work is done.
    bool waitForAnswers = true;
};

// What the store said after a piece of work, carried from the worker to the answer.
struct StoreOutcome {
    bool ok = true;
    bool busy = false;
    std::string error;
    static StoreOutcome Of(const ServiceStore& store, bool ok) {
        return ok ? StoreOutcome{} : StoreOutcome{false, store.Busy(), store.Error()};
    }
};

class LocalOnlineService : public OnlineService {
  public:
    // On the SQLite database of the settings.
    explicit LocalOnlineService(LocalServiceSettings settings);
    // On another store (the settings' database folder keeps the account's picture).
    LocalOnlineService(LocalServiceSettings settings, std::unique_ptr<ServiceStore> store);
    ~LocalOnlineService() override;

    // UserDataDir()/fourteen-service/service.sqlite: one file for every save folder of the user.
    static std::filesystem::path DefaultDatabase();
    // An account name is 1 to 64 characters, none of them a control character.
    static bool ValidAccountName(const std::string& name);
    // Saved-game names: 1 to 100 characters of A-Z a-z 0-9 - . _ ~
    static bool ValidSavedGameName(const std::string& name);
    static constexpr std::size_t kMaxSavedGameBytes = 3 * 1024 * 1024;
    // Conflicts handed to the game in one open, one a frame: the open is answered after these even
    // if more wait, so a pile of them cannot hold the start. The rest wait, whole, for later opens.
    static constexpr int kMaxConflictsPerOpen = 16;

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

    bool LinksDevices() const override { return linksDevices_; }
    void CreateLinkCode(std::function<void(std::optional<DeviceLinkCode>)> done) override;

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
    // From the worker: the service is ending, so the work in hand should not wait to try again.
    bool Ending() const { return worker_.Ending(); }

  private:
    enum class View { None, Leaderboards, Leaderboard, Achievements };
    class Resolver;
    struct Opened;
    struct ScreenData;

    // On the worker: why a saved-game request cannot be made, if it cannot.
    std::optional<SavedGameRequestStatus> SavedGamesRefused(bool savedGames, bool validName) const;
    void OpenNow(const std::string& filename, bool prefetch, const ConflictCallback& conflict,
                 const OpenCallback& done, std::optional<std::pair<std::int64_t, bool>> choice, int resolved);
    void OnOpened(Opened opened, const std::string& filename, bool prefetch, const ConflictCallback& conflict,
                  const OpenCallback& done);
    // The status of a piece of work: a failure is logged (once per run of failures).
    SavedGameRequestStatus Answered(const char* what, const StoreOutcome& outcome);
    // A score or achievement report: `store` runs on the worker when the user is signed in and the
    // id defined.
    void Report(bool defined, const std::string& what, std::function<bool()> store, DoneCallback done);
    void Trace(const std::string& line) const;

    // Screens (local_service_screens.cpp).
    void ShowLater(View view, std::string leaderboard = {});
    void Build(View view, const std::string& leaderboard, const ScreenData& data);
    Obj NewScreen(const std::string& title, bool withBack);
    void FillLeaderboards(Obj rows, const ScreenData& data);
    void FillLeaderboard(Obj rows, const ScreenData& data);
    void FillAchievements(Obj rows, const ScreenData& data);
    void Message(Obj rows, const std::string& text);

    LocalServiceSettings settings_;
    ServiceDefinitions definitions_;
    std::unique_ptr<ServiceStore> store_;  // the worker's alone
    std::string account_;                  // the signed-in account, as the worker knows it
    Configuration configuration_;
    bool debugLog_ = false;
    LocalUser user_;
    std::unique_ptr<Sprite> picture_;
    bool failing_ = false;
    bool linksDevices_ = false;  // the store's answer, read before the worker starts
    View view_ = View::None;
    LaterAnswers answers_;  // its answers speak for the fields above
    ServiceWorker worker_;  // last: it ends (finishing its work) before anything it uses
};

}  // namespace fourteen
