// The local online service's calls: sign-in, saved games with their conflicts, scores,
// achievements and profiles. Each call's work and answer run in a later frame.
#include "services/local_online_service.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "engine/clock.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "services/service_wire.h"

namespace fourteen {

namespace {
std::int64_t Now() { return DeviceClock().UnixSeconds(); }

// The account picture's file name: the id itself when it is a plain one (letters, digits, '-', '_'),
// else a hash of it, so that an id read back from the database can never name a path elsewhere.
std::string PictureName(const std::string& id) {
    // The characters are taken as unsigned because std::isalnum is undefined for negative values.
    // An id of 64 plain characters is kept as it is; one of 65 is hashed.
    const bool plain = !id.empty() && id.size() <= 64 &&
                       std::all_of(id.begin(), id.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
    if (plain) return id + ".svg";
    // Every byte is mixed in by xor and multiply, with unsigned wrap-around, so the same id gives
    // the same file name in every run.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
    // The longest name is 'h', 16 hex digits, ".svg" and the terminator: 22 bytes, within the 24.
    char text[24];
    std::snprintf(text, sizeof text, "h%016llx.svg", static_cast<unsigned long long>(h));
    return text;
}
}  // namespace

// Records the one version the game's conflict handler chose.
class LocalOnlineService::Resolver : public ConflictResolver {
  public:
    Resolver(std::int64_t original, std::int64_t unmerged) : original_(original), unmerged_(unmerged) {}
    void ChooseMetadata(const SavedGameMetadata& chosen) override {
        // Only the two versions of this conflict count. Any other is logged and ignored, and a
        // valid choice made before it stands.
        if (chosen.version != original_ && chosen.version != unmerged_) {
            Log::Warning("online service: the conflict handler chose a version that is not in the conflict");
            return;
        }
        // A later valid choice replaces an earlier one.
        chosen_ = chosen.version;
    }
    // Empty until a valid choice is made; OnOpened reads it once the handler has returned.
    std::optional<std::int64_t> chosen_;

  private:
    std::int64_t original_, unmerged_;
};

// The settings go on as a copy, not a move: the store argument reads the same object, and the
// order in which arguments are evaluated is not fixed, so a move could empty the path before the
// store is made.
LocalOnlineService::LocalOnlineService(LocalServiceSettings settings)
    : LocalOnlineService(settings, std::make_unique<LocalStore>(settings.database, settings.busyTimeoutMs)) {}

LocalOnlineService::LocalOnlineService(LocalServiceSettings settings, std::unique_ptr<ServiceStore> store)
    : settings_(std::move(settings)),
      definitions_(ServiceDefinitions::Load()),
      store_(std::move(store)),
      worker_(answers_) {
    answers_.onEscape = [this] { Back(); };
    answers_.waitForWork = settings_.waitForAnswers;
    // No work has been handed to the worker yet, so the store can still be asked from this thread.
    // LinksDevices() then answers from the copy without touching the store.
    linksDevices_ = store_->LinksDevices();
}

// The screen closes while every member is still alive; the members go afterwards, the worker
// first.
LocalOnlineService::~LocalOnlineService() { CloseScreen(); }

std::filesystem::path LocalOnlineService::DefaultDatabase() {
    return UserDataDir() / "fourteen-service" / "service.sqlite";
}

bool LocalOnlineService::ValidAccountName(const std::string& name) {
    // The namespace is spelled out because the plain name would find this member and call itself
    // without end.
    return fourteen::ValidAccountName(name);
}

bool LocalOnlineService::ValidSavedGameName(const std::string& name) {
    return fourteen::ValidSavedGameName(name);
}

void LocalOnlineService::Trace(const std::string& line) const {
    if (debugLog_) Log::Message("online service: " + line);
}

// Turns an outcome into a status and keeps the log short: of two failures followed by a success,
// the first failure warns, the second is silent and the success logs that the store works again.
// It changes failing_, so it belongs in the answers and not in the worker's part. A busy store
// gives TimeoutError, any other failure InternalError.
SavedGameRequestStatus LocalOnlineService::Answered(const char* what, const StoreOutcome& outcome) {
    if (outcome.ok) {
        if (failing_) Log::Message("online service: its store works again");
        failing_ = false;
        return SavedGameRequestStatus::Success;
    }
    if (!failing_)
        Log::Warning(std::string("online service: ") + what + " failed: " + outcome.error +
                     " (the service answers with failures until its store works again)");
    failing_ = true;
    return outcome.busy ? SavedGameRequestStatus::TimeoutError : SavedGameRequestStatus::InternalError;
}

// ---- sign-in ---------------------------------------------------------------------------------

void LocalOnlineService::Authenticate(DoneCallback done) {
    if (!ValidAccountName(settings_.account)) {
        // Even a refusal that needs no store is posted, so `done` is not called from inside
        // Authenticate.
        answers_.Post([this, done = std::move(done)] {
            Log::Warning("online service: no account can be named '" + settings_.account + "'");
            if (done) done(false);
        });
        return;
    }
    // The name and the time are captured at the call, so waiting in the worker's queue does not
    // change them.
    worker_.Run([this, name = settings_.account, now = Now(), done = std::move(done)] {
        std::optional<StoredAccount> account = store_->SignIn(name, now);
        // The outcome is copied on the worker, right after the store call, because later work
        // could change the store's busy flag and error before the answer runs.
        const StoreOutcome outcome = StoreOutcome::Of(*store_, account.has_value());
        // Set on the worker and not in the answer, so a request queued straight after Authenticate
        // already finds the account. A failed sign-in leaves the earlier account in place.
        if (account) account_ = account->id;
        return [this, account, outcome, done] {
            if (Answered("signing in", outcome) != SavedGameRequestStatus::Success) {
                if (done) done(false);
                return;
            }
            // The image is carried over from the old user value, so it stays as it was until the
            // picture below is ready.
            user_ = LocalUser{true, account->id, account->displayName, user_.image};
            Trace("signed in as " + user_.userName + " (" + user_.id + ")");
            // The picture arrives a little after the sign-in, as a remote one would.
            answers_.Post([this, svg = account->picture] {
                answers_.Post([this, svg] {
                    const auto folder = settings_.database.parent_path() / "pictures";
                    const auto file = folder / PictureName(user_.id);
                    std::string error;
                    // A failure here costs only the picture: the sign-in has stood since the
                    // answer, and user_.image keeps its former value.
                    if (!EnsureDir(folder, &error) || !WriteFileAtomic(file, svg, &error)) {
                        Log::Warning("online service: the account picture cannot be kept: " + error);
                        return;
                    }
                    // picture_ owns the sprite and user_.image only points at it. Replacing
                    // picture_ destroys the old sprite, so the pointer has to be set again
                    // straight after.
                    picture_ = std::make_unique<Sprite>(
                        Sprite{"OnlineService/" + file.stem().string(), file, true, {256, 256}});
                    user_.image = picture_.get();
                });
            });
            // Runs before the picture is written, so a caller must not count on user_.image being
            // set yet.
            if (done) done(true);
        };
    });
}

// ---- saved games -----------------------------------------------------------------------------

std::optional<SavedGameRequestStatus> LocalOnlineService::SavedGamesRefused(bool savedGames,
                                                                            bool validName) const {
    // The sign-in is tested first, so a signed-out caller with a bad name gets
    // AuthenticationError, not BadInputError.
    if (account_.empty()) return SavedGameRequestStatus::AuthenticationError;
    if (!savedGames || !validName) return SavedGameRequestStatus::BadInputError;
    return std::nullopt;
}

// What an open found, carried to the main thread.
struct LocalOnlineService::Opened {
    // When this is set the store was not asked, and `save` and `outcome` keep their defaults;
    // OnOpened therefore looks at it first.
    std::optional<SavedGameRequestStatus> refused;
    std::optional<OpenedSave> save;
    StoreOutcome outcome;
    int resolved = 0;  // conflicts chosen in this open so far
};

void LocalOnlineService::OpenWithManualConflictResolution(const std::string& filename, DataSource,
                                                          bool prefetch, ConflictCallback conflict,
                                                          OpenCallback done) {
    if (!configuration_.savedGames)
        Log::Warning("online service: saved games were not enabled in the configuration");
    // The configuration and the name are checked on the calling thread and folded into one flag,
    // which is why validName is passed as true below. The sign-in has to be checked on the worker,
    // where account_ is kept.
    const bool usable = configuration_.savedGames && ValidSavedGameName(filename);
    worker_.Run([=, this] {
        struct Opened opened;
        opened.refused = SavedGamesRefused(usable, true);
        if (!opened.refused) {
            opened.save = store_->Open(account_, filename, Now());
            opened.outcome = StoreOutcome::Of(*store_, opened.save.has_value());
        }
        return [=, this, opened = std::move(opened)]() mutable {
            OnOpened(std::move(opened), filename, prefetch, conflict, done);
        };
    });
}

// Carries out the choice made for the last conflict and opens the saved game again. `choice` holds
// the unmerged version and whether that version won, and `resolved` counts the choices made so
// far, this one included.
void LocalOnlineService::OpenNow(const std::string& filename, bool prefetch, const ConflictCallback& conflict,
                                 const OpenCallback& done,
                                 std::optional<std::pair<std::int64_t, bool>> choice, int resolved) {
    // The capture copies the objects behind the reference parameters, so the work does not depend
    // on OnOpened's arguments, which are gone by the time it runs.
    worker_.Run([=, this, now = Now()] {
        struct Opened opened;
        opened.resolved = resolved;
        // If Resolve fails, no open is tried and `save` stays empty, so the outcome below carries
        // the error of Resolve.
        bool resolved = !choice || store_->Resolve(account_, filename, choice->first, choice->second);
        if (resolved) opened.save = store_->Open(account_, filename, now);
        opened.outcome = StoreOutcome::Of(*store_, opened.save.has_value());
        return [=, this, opened = std::move(opened)]() mutable {
            OnOpened(std::move(opened), filename, prefetch, conflict, done);
        };
    });
}

// Handles one round of an open: it answers with a refusal, a failure or a saved game without
// conflict, or puts one conflict to the handler. A choice leads through OpenNow to the worker and
// back here for the next round, so several conflicts are settled one after another, each in its
// own answer.
void LocalOnlineService::OnOpened(struct Opened opened, const std::string& filename, bool prefetch,
                                  const ConflictCallback& conflict, const OpenCallback& done) {
    if (opened.refused) {
        if (done) done(*opened.refused, {});
        return;
    }
    const SavedGameRequestStatus status = Answered("opening a saved game", opened.outcome);
    if (status != SavedGameRequestStatus::Success) {
        if (done) done(status, {});
        return;
    }
    if (!opened.save->conflict) {
        Trace("opened " + filename + " at version " + std::to_string(opened.save->head.meta.version));
        if (done) done(SavedGameRequestStatus::Success, opened.save->head.meta);
        return;
    }
    const StoredVersion& head = opened.save->head;
    // The first round comes with 0 and each choice adds 1. After 16 choices the count is 16, so a
    // seventeenth conflict is not shown to the handler and the open succeeds at the head version.
    if (opened.resolved >= kMaxConflictsPerOpen) {
        Log::Warning("online service: " + std::to_string(opened.resolved) + " conflicts in " + filename +
                     " were chosen in this open; the saved game opens at version " +
                     std::to_string(head.meta.version) + " and the others wait for the next opens");
        if (done) done(SavedGameRequestStatus::Success, head.meta);
        return;
    }
    const StoredVersion& theirs = *opened.save->conflict;
    Trace("conflict in " + filename + ": version " + std::to_string(head.meta.version) + " and " +
          std::to_string(theirs.meta.version));
    // The resolver lives only for this call, so the handler has to choose before it returns and
    // must not keep the reference.
    Resolver resolver(head.meta.version, theirs.meta.version);
    if (conflict)
        conflict(resolver, head.meta, prefetch ? std::optional<Bytes>(head.data) : std::nullopt, theirs.meta,
                 prefetch ? std::optional<Bytes>(theirs.data) : std::nullopt);
    // Reached also when there is no handler or it chose a foreign version. Resolve was not called,
    // so this round changes nothing in the store.
    if (!resolver.chosen_) {
        Log::Warning("online service: the conflict in " + filename + " was left without a choice");
        if (done) done(SavedGameRequestStatus::InternalError, {});
        return;
    }
    // The choice is kept, then the next conflict, if any, or the open itself is answered.
    OpenNow(filename, prefetch, conflict, done,
            std::pair{theirs.meta.version, *resolver.chosen_ == theirs.meta.version}, opened.resolved + 1);
}

void LocalOnlineService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
    // Copied here because Configure can change configuration_ on the calling thread while the
    // worker runs.
    const bool savedGames = configuration_.savedGames;
    worker_.Run([=, this] {
        auto refused = SavedGamesRefused(savedGames, true);
        // This overrides the refusal above, so metadata that is not open gives BadInputError even
        // when nobody is signed in.
        if (!game.IsOpen()) refused = SavedGameRequestStatus::BadInputError;
        std::optional<Bytes> data;
        if (!refused) data = store_->Read(account_, game.filename, game.version);
        const StoreOutcome outcome = StoreOutcome::Of(*store_, refused || data);
        return [=, this, data = std::move(data)] {
            // A refusal skips Answered, so it neither starts nor ends a run of store failures.
            // Success thus means that the store was asked and `data` holds a value, which makes
            // the dereference below valid.
            const auto status = refused ? *refused : Answered("reading a saved game", outcome);
            if (done) done(status, status == SavedGameRequestStatus::Success ? *data : Bytes{});
        };
    });
}

void LocalOnlineService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                      Bytes data, CommitCallback done) {
    // The size has to be read before `data` is moved into the work below. The limit is inclusive:
    // exactly 3,145,728 bytes are accepted, one more gives BadInputError.
    const bool usable = configuration_.savedGames && game.IsOpen() && data.size() <= kMaxSavedGameBytes;
    worker_.Run([=, this, data = std::move(data), now = Now()] {
        auto refused = SavedGamesRefused(usable, true);
        std::optional<SavedGameMetadata> written;
        // `game` goes along whole, so the store sees the version this write was based on.
        if (!refused) written = store_->Commit(account_, game, update, data, settings_.device, now);
        const StoreOutcome outcome = StoreOutcome::Of(*store_, refused || written);
        return [=, this] {
            const auto status = refused ? *refused : Answered("writing a saved game", outcome);
            // Success implies that `written` is set: a refusal has its own status, and an empty
            // result from the store counts as a failure.
            if (status == SavedGameRequestStatus::Success)
                Trace("wrote " + game.filename + " version " + std::to_string(written->version) +
                      " on version " + std::to_string(game.version));
            if (done)
                done(status, status == SavedGameRequestStatus::Success ? *written : SavedGameMetadata{});
        };
    });
}

// ---- scores, achievements, profiles ------------------------------------------------------------

void LocalOnlineService::Report(bool defined, const std::string& what, std::function<bool()> store,
                                DoneCallback done) {
    worker_.Run([=, this] {
        const bool signedIn = !account_.empty();
        const bool ok = signedIn && defined && store();
        // A report held back for want of a sign-in or a known id is not a store failure, so no
        // error is read from the store for it.
        const StoreOutcome outcome = StoreOutcome::Of(*store_, ok || !signedIn || !defined);
        return [=, this] {
            if (signedIn && !defined) Log::Warning("online service: no " + what);
            Answered("a report", outcome);
            // False covers three cases alike: nobody signed in, an unknown id and a store failure.
            // Only the log tells them apart.
            if (done) done(ok);
        };
    });
}

void LocalOnlineService::ReportScore(std::int64_t value, const std::string& leaderboardID,
                                     DoneCallback done) {
    // The definition's pointer serves as the `defined` flag. The time is captured now, so a score
    // that waits in the queue keeps the moment it was reported.
    Report(
        definitions_.Leaderboard(leaderboardID), "leaderboard '" + leaderboardID + "'",
        [=, this, now = Now()] { return store_->ReportScore(leaderboardID, account_, value, now); }, done);
}

void LocalOnlineService::ReportProgress(const std::string& achievementID, double percent, DoneCallback done) {
    Report(
        definitions_.Achievement(achievementID), "achievement '" + achievementID + "'",
        [=, this, now = Now()] { return store_->ReportProgress(achievementID, account_, percent, now); },
        done);
}

void LocalOnlineService::LoadScores(const std::string& leaderboardID,
                                    std::function<void(std::vector<Score>)> done) {
    std::shared_ptr<Leaderboard> board = CreateLeaderboard();
    board->id = leaderboardID;
    // The callback shares ownership of the board, which keeps it alive until the answer. The
    // success flag is dropped: the caller gets whatever scores the board then holds.
    LoadScores(board, [board, done = std::move(done)](bool) {
        if (done) done(std::move(board->scores));
    });
}

void LocalOnlineService::LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) {
    // A null board gives a null definition, so `asked` is false below and the board is never
    // dereferenced. The pointer leads into definitions_, which outlives the worker.
    const ServiceLeaderboard* defined = board ? definitions_.Leaderboard(board->id) : nullptr;
    worker_.Run([=, this] {
        std::optional<std::vector<Score>> found;
        const bool asked = !account_.empty() && defined;
        if (asked) found = store_->Scores(board->id, account_, definitions_.topScores);
        const StoreOutcome outcome = StoreOutcome::Of(*store_, !asked || found);
        return [=, this, found = std::move(found)]() mutable {
            Answered("loading a leaderboard", outcome);
            // The board is filled here and not on the worker, so the game never sees it half
            // written. After a failure it keeps its former contents.
            if (found) {
                board->title = defined->title.Shown();
                board->scores = std::move(*found);
                // A board can be loaded more than once; without the reset, a user missing from the
                // new scores would keep the entry of an earlier load.
                board->localUserScore.reset();
                for (const Score& s : board->scores)
                    if (s.userID == user_.id) board->localUserScore = s;
            }
            if (done) done(found.has_value());
        };
    });
}

void LocalOnlineService::CreateLinkCode(std::function<void(std::optional<DeviceLinkCode>)> done) {
    worker_.Run([=, this] {
        std::optional<DeviceLinkCode> code;
        // The store is asked directly because this runs on the worker. Being signed out, a store
        // that links no devices and a failure all give the caller an empty code.
        const bool asked = !account_.empty() && store_->LinksDevices();
        if (asked) code = store_->NewLinkCode();
        const StoreOutcome outcome = StoreOutcome::Of(*store_, !asked || code);
        return [=, this] {
            Answered("making a link code", outcome);
            if (done) done(code);
        };
    });
}

void LocalOnlineService::LoadUsers(std::vector<std::string> userIDs,
                                   std::function<void(std::vector<UserProfile>)> done) {
    worker_.Run([=, this] {
        std::optional<std::vector<UserProfile>> found;
        if (!account_.empty()) found = store_->Profiles(userIDs);
        // Being signed out is not a store failure, so it leaves no error to report.
        const StoreOutcome outcome = StoreOutcome::Of(*store_, account_.empty() || found);
        return [=, this] {
            Answered("loading profiles", outcome);
            // The caller gets an empty list both when signed out and when the store failed.
            if (done) done(found ? *found : std::vector<UserProfile>{});
        };
    });
}

}  // namespace fourteen
