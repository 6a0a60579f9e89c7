/*
 * Lets the game talk to the OnlineService interface when there is nothing to talk to. Calls with a
 * callback leave their answer in answers_, those without one do nothing or write a log line, and
 * the queries return fixed values. No method changes user_, so a failed sign-in leaves it as it
 * was constructed.
 */
#pragma once
// A client with no service behind it (`--service off`, or nothing installed): sign-in fails, and
// every other call answers with a failure, in a later frame like any answer.
#include "services/online_service.h"
#include "services/service_host.h"

namespace fourteen {

class UnavailableOnlineService : public OnlineService {
  public:
    void Configure(const Configuration&) override {}
    void SetDebugLog(bool) override {}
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
    // Stays false even after the two Show methods, which only write to the log.
    bool ScreenShown() const override { return false; }
    // Agrees with CreateLinkCode, which answers std::nullopt: the two have to change together.
    bool LinksDevices() const override { return false; }
    void CreateLinkCode(std::function<void(std::optional<DeviceLinkCode>)> done) override;

  private:
    // Posts false to the callback; shared by the calls whose answer is a plain bool.
    void Fail(DoneCallback done);
    LocalUser user_;
    LaterAnswers answers_;
};

}  // namespace fourteen
