// The local online service's calls: sign-in, saved games with their conflicts, scores,
// achievements and profiles. Each call's work and answer run in a later frame.
#include "services/local_online_service.h"

#include <cctype>
#include <optional>

#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace fourteen {

namespace {
std::int64_t Now() { return DeviceClock().UnixSeconds(); }
}  // namespace

// Records the one version the game's conflict handler chose.
class LocalOnlineService::Resolver : public ConflictResolver {
  public:
    Resolver(std::int64_t original, std::int64_t unmerged) : original_(original), unmerged_(unmerged) {}
    void ChooseMetadata(const SavedGameMetadata& chosen) override {
        // A version from outside the conflict is ignored and leaves any earlier choice standing; a
        // second valid choice replaces the first.
        if (chosen.version != original_ && chosen.version != unmerged_) {
            Log::Warning("online service: the conflict handler chose a version that is not in the conflict");
            return;
        }
        chosen_ = chosen.version;
    }
    // Empty until a valid choice is made; OpenNow treats empty as a failed open.
    std::optional<std::int64_t> chosen_;

  private:
    std::int64_t original_, unmerged_;
};

// The store is opened from settings_, not from the parameter, which has been moved from by then.
// settings_ therefore has to be declared before store_.
LocalOnlineService::LocalOnlineService(LocalServiceSettings settings)
    : settings_(std::move(settings)),
      definitions_(ServiceDefinitions::Load()),
      store_(settings_.database, settings_.busyTimeoutMs) {
    answers_.onEscape = [this] { Back(); };
}

LocalOnlineService::~LocalOnlineService() { CloseScreen(); }

std::filesystem::path LocalOnlineService::DefaultDatabase() {
    return UserDataDir() / "fourteen-service" / "service.sqlite";
}

bool LocalOnlineService::ValidAccountName(const std::string& name) {
    // The limit counts bytes, not characters: 64 bytes hold only 32 letters of two bytes each.
    // Bytes from 0x80 up pass, so UTF-8 names are accepted, while control characters are refused.
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool LocalOnlineService::ValidSavedGameName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    // The unsigned type matters, since std::isalnum is undefined for negative values. "save.1"
    // passes; "my save" fails on its space.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~') return false;
    return true;
}

void LocalOnlineService::Trace(const std::string& line) const {
    if (debugLog_) Log::Message("online service: " + line);
}

SavedGameRequestStatus LocalOnlineService::StoreFailed(const char* what) {
    // failing_ is shared by all calls, so a run of failures logs one warning, at its first. A busy
    // database becomes TimeoutError, which callers can tell from the other failures, reported as
    // InternalError.
    if (!failing_)
        Log::Warning(std::string("online service: ") + what + " failed: " + store_.Error() +
                     " (the service answers with failures until its database works again)");
    failing_ = true;
    return store_.Busy() ? SavedGameRequestStatus::TimeoutError : SavedGameRequestStatus::InternalError;
}

void LocalOnlineService::StoreWorked() {
    // Callers run this after each store success; it ends the run of failures, so the next one is
    // logged again.
    if (failing_) Log::Message("online service: its database works again");
    failing_ = false;
}

// ---- sign-in ---------------------------------------------------------------------------------

void LocalOnlineService::Authenticate(DoneCallback done) {
    answers_.Post([this, done = std::move(done)] {
        // The name is checked before the store sees it, so a bad setting fails the sign-in without
        // marking the database as failing.
        if (!ValidAccountName(settings_.account)) {
            Log::Warning("online service: no account can be named '" + settings_.account + "'");
            if (done) done(false);
            return;
        }
        std::optional<StoredAccount> account = store_.SignIn(settings_.account, Now());
        if (!account) {
            StoreFailed("signing in");
            if (done) done(false);
            return;
        }
        StoreWorked();
        // The whole user is replaced, but the earlier image is carried over and stays until a new
        // picture has been written.
        user_ = LocalUser{true, account->id, account->displayName, user_.image};
        Trace("signed in as " + user_.userName + " (" + user_.id + ")");
        // The picture arrives a little after the sign-in, as a remote one would.
        answers_.Post([this, svg = account->picture] {
            // The second post puts the picture one more turn behind. The sign-in callback below
            // runs before either, so at that moment user_.image is still the earlier one or null.
            answers_.Post([this, svg] {
                const auto file = settings_.database.parent_path() / "pictures" / (user_.id + ".svg");
                std::string error;
                // A failed write costs only the picture: the user stays signed in and user_.image
                // is left as it was.
                if (!EnsureDir(file.parent_path(), &error) || !WriteFileAtomic(file, svg, &error)) {
                    Log::Warning("online service: the account picture cannot be kept: " + error);
                    return;
                }
                // picture_ owns the sprite and user_.image only borrows it. Replacing the sprite
                // frees the previous one, so the two have to be updated together.
                picture_ =
                    std::make_unique<Sprite>(Sprite{"OnlineService/" + user_.id, file, true, {256, 256}});
                user_.image = picture_.get();
            });
        });
        if (done) done(true);
    });
}

// ---- saved games -----------------------------------------------------------------------------

bool LocalOnlineService::SavedGamesUsable(SavedGameRequestStatus* why) const {
    // Sign-in is checked before the configuration, so a signed-out user gets AuthenticationError
    // whatever the configuration says. The status is written only on refusal; callers must not
    // read a reason from it after true.
    if (!user_.authenticated) {
        *why = SavedGameRequestStatus::AuthenticationError;
        return false;
    }
    if (!configuration_.savedGames) {
        Log::Warning("online service: saved games were not enabled in the configuration");
        *why = SavedGameRequestStatus::BadInputError;
        return false;
    }
    return true;
}

void LocalOnlineService::OpenWithManualConflictResolution(const std::string& filename, DataSource,
                                                          bool prefetch, ConflictCallback conflict,
                                                          OpenCallback done) {
    // The arguments are copied into the task, since this call returns before the work starts. The
    // data source is not used.
    answers_.Post([=, this] {
        SavedGameRequestStatus why{};
        // A bad file name leaves the status unset, because SavedGamesUsable has passed by then.
        // That is why the answer below picks BadInputError itself once sign-in and configuration
        // are in order.
        if (!SavedGamesUsable(&why) || !ValidSavedGameName(filename)) {
            if (done)
                done(user_.authenticated && configuration_.savedGames ? SavedGameRequestStatus::BadInputError
                                                                      : why,
                     {});
            return;
        }
        OpenNow(filename, prefetch, conflict, done);
    });
}

void LocalOnlineService::OpenNow(const std::string& filename, bool prefetch, const ConflictCallback& conflict,
                                 const OpenCallback& done) {
    // Each pass handles at most one conflict and then posts itself again, so a save with several
    // conflicts calls the handler once for each, in separate frames. The caller's callback runs
    // only in the last pass, with the opened head or a failure.
    std::optional<OpenedSave> opened = store_.Open(user_.id, filename, Now());
    if (!opened) {
        const auto status = StoreFailed("opening a saved game");
        if (done) done(status, {});
        return;
    }
    StoreWorked();
    if (!opened->conflict) {
        Trace("opened " + filename + " at version " + std::to_string(opened->head.meta.version));
        if (done) done(SavedGameRequestStatus::Success, opened->head.meta);
        return;
    }
    const StoredVersion& theirs = *opened->conflict;
    Trace("conflict in " + filename + ": version " + std::to_string(opened->head.meta.version) + " and " +
          std::to_string(theirs.meta.version));
    // The resolver lives on this stack frame, so the handler has to choose before it returns and
    // must not keep the reference.
    Resolver resolver(opened->head.meta.version, theirs.meta.version);
    if (conflict)
        conflict(resolver, opened->head.meta,
                 prefetch ? std::optional<Bytes>(opened->head.data) : std::nullopt, theirs.meta,
                 prefetch ? std::optional<Bytes>(theirs.data) : std::nullopt);
    // A missing handler ends here too, as does one that named only foreign versions. Resolve is
    // not called, so no side is picked on the player's behalf.
    if (!resolver.chosen_) {
        Log::Warning("online service: the conflict in " + filename + " was left without a choice");
        if (done) done(SavedGameRequestStatus::InternalError, {});
        return;
    }
    // The last argument says whether the conflicting version won. With head 7 and conflict 5,
    // choosing 5 passes true and choosing 7 passes false.
    if (!store_.Resolve(user_.id, filename, theirs.meta.version, *resolver.chosen_ == theirs.meta.version)) {
        const auto status = StoreFailed("resolving a conflict");
        if (done) done(status, {});
        return;
    }
    // The next conflict, if any, or the open itself: in the next frame.
    answers_.Post([=, this] { OpenNow(filename, prefetch, conflict, done); });
}

void LocalOnlineService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    answers_.Post([=, this] {
        SavedGameRequestStatus why{};
        // Metadata that is not open gives BadInputError even when the user is signed out; for open
        // metadata the reason comes from SavedGamesUsable.
        if (!SavedGamesUsable(&why) || !game.IsOpen()) {
            if (done) done(game.IsOpen() ? why : SavedGameRequestStatus::BadInputError, {});
            return;
        }
        // Reads the version named in the metadata, so the bytes match what the caller opened even
        // if a newer version has been stored since.
        std::optional<Bytes> data = store_.Read(user_.id, game.filename, game.version);
        if (!data) {
            const auto status = StoreFailed("reading a saved game");
            if (done) done(status, {});
            return;
        }
        StoreWorked();
        if (done) done(SavedGameRequestStatus::Success, *data);
    });
}

void LocalOnlineService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                      Bytes data, CommitCallback done) {
    answers_.Post([=, this, data = std::move(data)] {
        SavedGameRequestStatus why{};
        // Data of exactly kMaxSavedGameBytes is still accepted. Here a signed-out user gets
        // AuthenticationError before anything else counts, unlike in ReadBinaryData; each other
        // refusal is BadInputError.
        if (!SavedGamesUsable(&why) || !game.IsOpen() || data.size() > kMaxSavedGameBytes) {
            if (done) done(user_.authenticated ? SavedGameRequestStatus::BadInputError : why, {});
            return;
        }
        // The opened metadata goes along because its version is the one this write builds on.
        std::optional<SavedGameMetadata> written =
            store_.Commit(user_.id, game, update, data, settings_.device, Now());
        if (!written) {
            const auto status = StoreFailed("writing a saved game");
            if (done) done(status, {});
            return;
        }
        StoreWorked();
        Trace("wrote " + game.filename + " version " + std::to_string(written->version) + " on version " +
              std::to_string(game.version));
        if (done) done(SavedGameRequestStatus::Success, *written);
    });
}

// ---- scores, achievements, profiles ------------------------------------------------------------

void LocalOnlineService::Report(bool defined, const std::string& what, std::function<bool()> store,
                                DoneCallback done) {
    // The shared path of both reports. The store function runs only for a signed-in user and a
    // defined id, and the callback gets false for a refusal and for a store failure alike.
    bool ok = user_.authenticated && defined;
    if (user_.authenticated && !defined) Log::Warning("online service: no " + what);
    // The assignment inside the condition keeps the store's own answer in ok. A refused report
    // never gets that far, so it neither sets nor clears the failing state.
    if (ok && !(ok = store())) StoreFailed("a report");
    if (ok) StoreWorked();
    if (done) done(ok);
}

void LocalOnlineService::ReportScore(std::int64_t value, const std::string& leaderboardID,
                                     DoneCallback done) {
    // The inner function captures by reference, which holds because Report calls it before
    // returning. An id without a definition arrives there as false.
    answers_.Post([=, this] {
        Report(
            definitions_.Leaderboard(leaderboardID), "leaderboard '" + leaderboardID + "'",
            [&] { return store_.ReportScore(leaderboardID, user_.id, value, Now()); }, done);
    });
}

void LocalOnlineService::ReportProgress(const std::string& achievementID, double percent, DoneCallback done) {
    // The percentage is handed to the store as given, with no range check on the way.
    answers_.Post([=, this] {
        Report(
            definitions_.Achievement(achievementID), "achievement '" + achievementID + "'",
            [&] { return store_.ReportProgress(achievementID, user_.id, percent, Now()); }, done);
    });
}

void LocalOnlineService::LoadScores(const std::string& leaderboardID,
                                    std::function<void(std::vector<Score>)> done) {
    answers_.Post([=, this] {
        // Signed out, unknown leaderboard and store failure all end in an empty list, so the
        // caller cannot tell them from a board without scores.
        std::vector<Score> scores;
        if (user_.authenticated && definitions_.Leaderboard(leaderboardID)) {
            auto found = store_.Scores(leaderboardID, user_.id, definitions_.topScores);
            // StoreFailed returns a status and StoreWorked nothing; the cast gives both branches
            // the type void, as the conditional operator needs.
            found ? StoreWorked() : void(StoreFailed("loading scores"));
            if (found) scores = std::move(*found);
        }
        if (done) done(std::move(scores));
    });
}

void LocalOnlineService::LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) {
    // The copied pointer keeps the board alive until the answer, even if the caller drops its own.
    answers_.Post([=, this] {
        // A null board or an unknown id leaves this null; the load then answers false.
        const ServiceLeaderboard* defined = board ? definitions_.Leaderboard(board->id) : nullptr;
        std::optional<std::vector<Score>> found;
        if (user_.authenticated && defined) {
            found = store_.Scores(board->id, user_.id, definitions_.topScores);
            found ? StoreWorked() : void(StoreFailed("loading a leaderboard"));
        }
        // The board changes only on success, so after a failed load it still shows its earlier
        // title and scores.
        if (found) {
            board->title = defined->title.Shown();
            board->scores = std::move(*found);
            // Cleared first, so a user who is not among the loaded scores does not keep a score
            // from an earlier load.
            board->localUserScore.reset();
            for (const Score& s : board->scores)
                if (s.userID == user_.id) board->localUserScore = s;
        }
        if (done) done(found.has_value());
    });
}

void LocalOnlineService::LoadUsers(std::vector<std::string> userIDs,
                                   std::function<void(std::vector<UserProfile>)> done) {
    answers_.Post([=, this] {
        // As with scores, being signed out or a store failure gives an empty list; the callback
        // runs either way.
        std::vector<UserProfile> profiles;
        if (user_.authenticated) {
            auto found = store_.Profiles(userIDs);
            found ? StoreWorked() : void(StoreFailed("loading profiles"));
            if (found) profiles = std::move(*found);
        }
        if (done) done(std::move(profiles));
    });
}

}  // namespace fourteen
