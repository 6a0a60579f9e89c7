/*
 * Refuses each request that takes a callback: the callback is moved into a closure and posted to
 * answers_, so it is not called from within the request itself. Yes-or-no requests go through
 * Fail, saved-game requests carry AuthenticationError with an empty result, and the remaining ones
 * answer with an empty list or no code. Request arguments are never looked at, and an empty
 * callback posts nothing.
 */
#include "services/unavailable_online_service.h"

#include "engine/log.h"

namespace fourteen {

// Takes the callback by value so that the closure owns it and can still call it after the caller
// has returned.
void UnavailableOnlineService::Fail(DoneCallback done) {
    if (done) answers_.Post([done = std::move(done)] { done(false); });
}

void UnavailableOnlineService::Authenticate(DoneCallback done) {
    Log::Message("online service: off; the game goes on without it");
    Fail(std::move(done));
}

// The conflict callback is dropped: no game is opened, so there are no two versions to choose
// between.
void UnavailableOnlineService::OpenWithManualConflictResolution(const std::string&, DataSource, bool,
                                                                ConflictCallback, OpenCallback done) {
    if (done)
        answers_.Post([done = std::move(done)] { done(SavedGameRequestStatus::AuthenticationError, {}); });
}

void UnavailableOnlineService::ReadBinaryData(const SavedGameMetadata&, ReadCallback done) {
    if (done)
        answers_.Post([done = std::move(done)] { done(SavedGameRequestStatus::AuthenticationError, {}); });
}

void UnavailableOnlineService::CommitUpdate(const SavedGameMetadata&, const SavedGameMetadataUpdate&, Bytes,
                                            CommitCallback done) {
    if (done)
        answers_.Post([done = std::move(done)] { done(SavedGameRequestStatus::AuthenticationError, {}); });
}

void UnavailableOnlineService::ReportScore(std::int64_t, const std::string&, DoneCallback done) {
    Fail(std::move(done));
}

void UnavailableOnlineService::ReportProgress(const std::string&, double, DoneCallback done) {
    Fail(std::move(done));
}

// An empty list is the whole answer, so a caller can't tell this refusal from a board without
// scores; the Leaderboard overload answers false instead.
void UnavailableOnlineService::LoadScores(const std::string&, std::function<void(std::vector<Score>)> done) {
    if (done) answers_.Post([done = std::move(done)] { done({}); });
}

void UnavailableOnlineService::LoadScores(std::shared_ptr<Leaderboard>, DoneCallback done) {
    Fail(std::move(done));
}

void UnavailableOnlineService::LoadUsers(std::vector<std::string>,
                                         std::function<void(std::vector<UserProfile>)> done) {
    if (done) answers_.Post([done = std::move(done)] { done({}); });
}

void UnavailableOnlineService::CreateLinkCode(std::function<void(std::optional<DeviceLinkCode>)> done) {
    if (done) answers_.Post([done = std::move(done)] { done(std::nullopt); });
}

void UnavailableOnlineService::ShowLeaderboardUI() { Log::Message("online service: off; no leaderboards"); }

void UnavailableOnlineService::ShowAchievementsUI() { Log::Message("online service: off; no achievements"); }

}  // namespace fourteen
