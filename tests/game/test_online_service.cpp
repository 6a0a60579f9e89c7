// The local online service: answers in a later frame, accounts shared by several devices on one
// database, versioned saved games with conflicts, leaderboards and achievements, database failures,
// and its own screens.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "services/local_online_service.h"
#include "services/local_store.h"
#include "services/unavailable_online_service.h"

namespace fourteen {
namespace {

// B and S turn text into the bytes of a saved game and back, so the tests can write and compare
// saved games as plain strings.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Gives each test an engine, a settable clock and a directory of its own. Several services on the
// one File() act as several devices or players. Requests are answered while the engine runs its
// frames, so a test has to step after a call before it can look at the result; the helpers below
// do that.
class ServiceTest : public ::testing::Test {
  protected:
    HeadlessBackend backend{1080, 1920};
    TestClock clock{{2026, 5, 1, 10, 0, 0}};
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;

    void SetUp() override {
        Log::SetQuiet(true);
        SetDeviceClock(&clock);
        static std::atomic<int> serial{0};
        // The process id keeps apart test processes that run at the same time, and the counter
        // keeps apart the tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-service-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(backend);
    }

    void TearDown() override {
        // The engine goes first, while the clock is still installed and the files still exist.
        // Services created in a test body are local to it and are gone before this runs.
        engine.reset();
        SetDeviceClock(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path File() const { return dir / "service.sqlite"; }

    // Creates a service that has not signed in yet. Calls with the same account and different
    // device names stand for two devices of one player, since all of them open the same database.
    std::unique_ptr<LocalOnlineService> Device(const std::string& account, const std::string& device = "A") {
        auto s = std::make_unique<LocalOnlineService>(LocalServiceSettings{File(), account, device, 0});
        s->Configure({.savedGames = true});
        return s;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }

    // Steps until the flag is set; the answer must not come in the frame of the call.
    void Await(const bool& answered) {
        EXPECT_FALSE(answered) << "an answer came in the frame of its call";
        // The limit of ten frames turns an answer that never comes into a failure instead of an
        // endless loop. The flag is taken by reference because the callback sets the caller's
        // variable during Step().
        for (int i = 0; i < 10 && !answered; ++i) Step();
        ASSERT_TRUE(answered);
    }

    std::unique_ptr<LocalOnlineService> SignedIn(const std::string& account,
                                                 const std::string& device = "A") {
        auto s = Device(account, device);
        bool answered = false, ok = false;
        s->Authenticate([&](bool r) { answered = true, ok = r; });
        Await(answered);
        EXPECT_TRUE(ok);
        return s;
    }

    // What one open reported. The two texts are overwritten by each conflict, so after several of
    // them they hold the last one, while "conflicts" counts them all.
    struct Opened {
        SavedGameRequestStatus status{};
        SavedGameMetadata game;
        int conflicts = 0;
        std::string original, unmerged;
    };
    // Opens "Player", choosing the unmerged version of a conflict when `takeUnmerged`.
    Opened Open(LocalOnlineService& s, bool takeUnmerged = true) {
        Opened o;
        bool answered = false;
        s.OpenWithManualConflictResolution(
            "Player", DataSource::ReadCacheOrNetwork, true,
            [&](ConflictResolver& r, const SavedGameMetadata& orig, const std::optional<Bytes>& origData,
                const SavedGameMetadata& unm, const std::optional<Bytes>& unmData) {
                ++o.conflicts;
                o.original = S(*origData), o.unmerged = S(*unmData);
                r.ChooseMetadata(takeUnmerged ? unm : orig);
            },
            [&](SavedGameRequestStatus st, const SavedGameMetadata& g) {
                answered = true, o.status = st, o.game = g;
            });
        // Each conflict is a round trip of its own.
        for (int i = 0; i < 10 + 4 * LocalOnlineService::kMaxConflictsPerOpen && !answered; ++i) Step();
        // The loop above replaces Await(), whose ten frames may be too few for a full load of
        // conflicts: it allows four more frames for each conflict an open may hand over. The check
        // does not end the test, so the caller still gets what was gathered.
        EXPECT_TRUE(answered);
        return o;
    }

    // The metadata names the version the commit builds on. Passing the result of an earlier Open()
    // after someone else has committed is how the tests produce a conflict.
    SavedGameRequestStatus Commit(LocalOnlineService& s, const SavedGameMetadata& on,
                                  const std::string& data) {
        bool answered = false;
        SavedGameRequestStatus status{};
        s.CommitUpdate(on, {}, B(data), [&](SavedGameRequestStatus st, const SavedGameMetadata&) {
            answered = true, status = st;
        });
        Await(answered);
        return status;
    }

    // Opens before it reads, and that open settles waiting conflicts in favour of the unmerged
    // version. A test that wants to see a conflict must therefore call Open() itself before
    // Read().
    std::string Read(LocalOnlineService& s) {
        Opened o = Open(s);
        bool answered = false;
        std::string text;
        s.ReadBinaryData(o.game, [&](SavedGameRequestStatus st, const Bytes& b) {
            answered = true;
            EXPECT_EQ(st, SavedGameRequestStatus::Success);
            text = S(b);
        });
        Await(answered);
        return text;
    }

    // Returns the service's answer, not whether the score became the best: a score lower than the
    // stored one also gives true.
    bool Report(LocalOnlineService& s, std::int64_t value, const std::string& board = "lb.fourteen.level_1") {
        bool answered = false, ok = false;
        s.ReportScore(value, board, [&](bool r) { answered = true, ok = r; });
        Await(answered);
        return ok;
    }

    void Tap(const char* name) {
        Obj o = Find(name);
        ASSERT_TRUE(o) << name;
        // The screen may have been built in the last frame, so the layout is brought up to date
        // before the object's centre is asked for.
        engine->Layout();
        const Vec2 at = *engine->ScreenCenter(o);
        engine->PointerEvent(RawPointer::Kind::Press, at);
        engine->PointerEvent(RawPointer::Kind::Release, at);
        // The press and the release are both sent before this frame runs, at one point, which
        // makes them a tap and not a drag.
        Step();
    }
};

TEST_F(ServiceTest, DevicesOfOneAccountShareItAndAnswersComeLater) {
    auto a = SignedIn("ann", "A");
    auto b = SignedIn("ann", "B");
    auto c = SignedIn("bob");
    // The identifier follows the account alone: devices A and B of "ann" get the same one, while
    // "bob" gets another although he uses the default device name A as well.
    EXPECT_EQ(a->localUser().id, b->localUser().id);
    EXPECT_NE(a->localUser().id, c->localUser().id);
    EXPECT_EQ(b->localUser().userName, "ann");
    // The picture arrives a little after the sign-in.
    for (int i = 0; i < 5 && !a->localUser().image; ++i) Step();
    ASSERT_NE(a->localUser().image, nullptr);
    EXPECT_TRUE(std::filesystem::exists(a->localUser().image->file));

    bool answered = false, ok = true;
    // The escape in the literal is a real tab character. "ok" starts as true, so only the answer
    // itself can make it false.
    auto bad = Device("tab\there");
    bad->Authenticate([&](bool r) { answered = true, ok = r; });
    Await(answered);
    EXPECT_FALSE(ok) << "an account name with a control character";

    // The service that stands in when there is none must keep the same contract: it answers, with
    // a failure, and in a later frame. Code waiting for the callback would hang if it stayed
    // silent.
    UnavailableOnlineService off;
    answered = false, ok = true;
    off.Authenticate([&](bool r) { answered = true, ok = r; });
    Await(answered);
    EXPECT_FALSE(ok);
}

TEST_F(ServiceTest, AnAccountIdFromTheDatabaseNamesNoFileOutsideThePictures) {
    // A first sign-in creates the account's row; the service is then dropped, so each pass below
    // can change the identifier and have a new service read it.
    SignedIn("ann").reset();
    const std::filesystem::path outside = dir / "outside";
    std::filesystem::create_directories(outside);
    const std::filesystem::path pictures = dir / "pictures";
    // Joining an absolute path to a directory with std::filesystem yields the absolute path alone,
    // and "../outside/escaped" seen from the pictures directory leads to the sibling "outside".
    // Used as file names unchanged, both would write there.
    for (const std::string& id :
         {(outside / "owned").string(), std::string("../outside/escaped"), std::string("")}) {
        SCOPED_TRACE(id);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        const std::string sql = "PRAGMA foreign_keys = OFF; UPDATE accounts SET id = '" + id + "'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto ann = SignedIn("ann");
        for (int i = 0; i < 5 && !ann->localUser().image; ++i) Step();
        ASSERT_NE(ann->localUser().image, nullptr);
        EXPECT_EQ(ann->localUser().image->file.parent_path(), pictures);
    }
    // Checked once after the loop: a picture written there by any of the passes would still be
    // lying in the directory.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    // Only the owner may read and write the database file. The mask leaves the nine read, write
    // and execute bits, so special bits do not disturb the comparison.
    const auto mode = std::filesystem::status(File()).permissions() & std::filesystem::perms::all;
    EXPECT_EQ(mode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ServiceTest, ACommitOnAnOlderVersionIsAConflictForTheNextOpen) {
    for (bool takeUnmerged : {true, false}) {
        SCOPED_TRACE(takeUnmerged ? "unmerged chosen" : "original chosen");
        // The choice made in the first pass is kept in the database, so the second pass needs a
        // new one.
        std::filesystem::remove(File());
        auto a = SignedIn("ann", "A");
        auto b = SignedIn("ann", "B");
        EXPECT_EQ(Read(*a), "") << "a new saved game is empty";
        // Both devices now hold the same version. The commit from B moves the saved game on, so
        // the one from A builds on a version that is no longer the newest. It still answers
        // Success: its data is kept beside the newest version until an open settles the two.
        const Opened onA = Open(*a), onB = Open(*b);
        ASSERT_EQ(onA.game.version, onB.game.version);
        EXPECT_EQ(Commit(*b, onB.game, "from B"), SavedGameRequestStatus::Success);
        EXPECT_EQ(Commit(*a, onA.game, "from A"), SavedGameRequestStatus::Success);

        const Opened resolved = Open(*b, takeUnmerged);
        EXPECT_EQ(resolved.status, SavedGameRequestStatus::Success);
        EXPECT_EQ(resolved.conflicts, 1);
        EXPECT_EQ(resolved.original, "from B") << "the newest version";
        EXPECT_EQ(resolved.unmerged, "from A") << "the one committed on an older version";
        // Device B made the choice and device A reads it, which shows that the result lives in the
        // shared database and not in the service that resolved it.
        EXPECT_EQ(Read(*a), takeUnmerged ? "from A" : "from B");
        EXPECT_EQ(Open(*a).conflicts, 0) << "a choice settles the conflict for every device";
    }
}

// A pile of conflicts (one handed over a frame) would hold the game's start for as many frames: an
// open hands over a bounded number, and the rest wait, whole, for the next opens.
TEST_F(ServiceTest, AnOpenHandsOverABoundedNumberOfConflictsAndTheRestWait) {
    auto a = SignedIn("ann");
    const Opened first = Open(*a);
    // Three more than one open may hand over, so exactly three have to be left for the second
    // open.
    const int waiting = LocalOnlineService::kMaxConflictsPerOpen + 3;
    // This commit builds on the current version and becomes the newest. Every commit in the loop
    // names the same, now outdated, metadata, so each adds one conflict.
    ASSERT_EQ(Commit(*a, first.game, "head"), SavedGameRequestStatus::Success);
    for (int i = 0; i < waiting; ++i)
        ASSERT_EQ(Commit(*a, first.game, "late " + std::to_string(i)), SavedGameRequestStatus::Success);
    // The original is chosen each time, so the saved game stays "head" while the first batch is
    // settled.
    const Opened bounded = Open(*a, false);
    EXPECT_EQ(bounded.status, SavedGameRequestStatus::Success);
    EXPECT_EQ(bounded.conflicts, LocalOnlineService::kMaxConflictsPerOpen);
    // Now the unmerged version is chosen. Conflicts come in the order of their commits, so the
    // last of the three is the last one committed, and its text is both the last one seen and the
    // final saved game.
    const Opened rest = Open(*a);
    EXPECT_EQ(rest.conflicts, 3) << "the others were kept waiting";
    EXPECT_EQ(rest.unmerged, "late " + std::to_string(waiting - 1));
    EXPECT_EQ(Read(*a), "late " + std::to_string(waiting - 1)) << "the last one chosen is the saved game";
}

TEST_F(ServiceTest, SavedGameRequestsOutsideTheRulesFail) {
    auto a = SignedIn("ann");
    bool answered = false;
    SavedGameRequestStatus status{};
    // The space in the name is what gets the request refused. No conflict callback is given, as
    // the request ends before there could be a conflict.
    a->OpenWithManualConflictResolution(
        "no spaces", DataSource::ReadCacheOrNetwork, true, nullptr,
        [&](SavedGameRequestStatus s, const SavedGameMetadata&) { answered = true, status = s; });
    Await(answered);
    EXPECT_EQ(status, SavedGameRequestStatus::BadInputError);
    // This has to stay before the first Open() of "Player" in this test, which comes further down
    // and would make the saved game exist. The metadata is put together by hand for that reason.
    EXPECT_EQ(Commit(*a, SavedGameMetadata{"Player", 0}, "x"), SavedGameRequestStatus::BadInputError)
        << "a commit on a saved game that was never opened";
    auto stranger = Device("carl");
    answered = false;
    // The metadata comes from a proper open by "ann", so the refusal is due to "carl" never having
    // signed in. That open runs as an argument, before the read is requested, so "answered" is
    // still false when the wait begins.
    stranger->ReadBinaryData(Open(*a).game,
                             [&](SavedGameRequestStatus s, const Bytes&) { answered = true, status = s; });
    Await(answered);
    EXPECT_EQ(status, SavedGameRequestStatus::AuthenticationError);
}

TEST_F(ServiceTest, LeaderboardsKeepEachBestAndRankInSql) {
    struct Entry {
        const char* account;
        std::int64_t value;
    };
    // "ann" and "cid" share 3000. Two players are better, so both get rank 3, and "dan" follows
    // with rank 5 because four players are ahead of him; no one is 4th.
    const Entry entries[] = {{"ann", 3000}, {"bob", 5000}, {"cid", 3000}, {"dan", 100}, {"eve", 4000}};
    for (const Entry& e : entries) {
        auto s = SignedIn(e.account);
        EXPECT_TRUE(Report(*s, e.value));
        // A minute passes between the reports, so the two equal scores have different times and
        // their order in the listing is settled.
        clock.advance(60);
    }
    auto ann = SignedIn("ann");
    EXPECT_TRUE(Report(*ann, 2000)) << "a lower score is taken and changes nothing";
    EXPECT_FALSE(Report(*ann, 10, "lb.nobody")) << "a leaderboard the service does not define";

    auto board = ann->CreateLeaderboard();
    board->id = "lb.fourteen.level_1";
    bool answered = false, ok = false;
    ann->LoadScores(board, [&](bool r) { answered = true, ok = r; });
    Await(answered);
    ASSERT_TRUE(ok);
    EXPECT_EQ(board->title, "Level 1");
    std::string listing;
    for (const Score& s : board->scores) listing += std::to_string(s.rank) + ":" + s.formattedValue + " ";
    EXPECT_EQ(listing, "1:5000 2:4000 3:3000 3:3000 5:100 ")
        << "equal values share a rank, the earlier first";
    ASSERT_TRUE(board->localUserScore);
    // Still 3000 after the later report of 2000, so the best is kept and not the latest.
    EXPECT_EQ(board->localUserScore->value, 3000);
    EXPECT_EQ(board->localUserScore->userID, ann->localUser().id);

    // Only the top ones, and the player's own below them.
    LocalStore store(File(), 0);
    auto dan = SignedIn("dan");
    // A limit of 2 gives three entries: the two best and, after them, the player asked for, who is
    // not among them. His rank is the true one on the whole board, 5, and not his position in the
    // list.
    auto top = store.Scores("lb.fourteen.level_1", dan->localUser().id, 2);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ((*top)[2].rank, 5);
    // An identifier asked for twice comes back once, and an unknown one is left out without making
    // the request fail.
    auto profiles = store.Profiles({dan->localUser().id, "p-nobody", dan->localUser().id});
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->size(), 1u);
    EXPECT_EQ((*profiles)[0].userName, "dan");
}

TEST_F(ServiceTest, AchievementsAreKeptPerAccountAndOnlyGrow) {
    auto ann = SignedIn("ann");
    auto bob = SignedIn("bob");
    // The falling last value is the point: 20 after 100 is accepted with true but must not lower
    // what is stored.
    for (double percent : {40.0, 100.0, 20.0}) {
        bool answered = false, ok = false;
        ann->ReportProgress("ach.fourteen.score_2048", percent, [&](bool r) { answered = true, ok = r; });
        Await(answered);
        EXPECT_TRUE(ok);
    }
    LocalStore store(File(), 0);
    auto annStates = store.Achievements(ann->localUser().id);
    ASSERT_TRUE(annStates);
    ASSERT_EQ(annStates->size(), 1u);
    EXPECT_EQ((*annStates)[0].percent, 100.0);
    // Nothing moves the clock in this test, so the time of unlocking can be compared exactly.
    EXPECT_EQ((*annStates)[0].unlockedAt, clock.UnixSeconds());
    EXPECT_TRUE(store.Achievements(bob->localUser().id)->empty());
}

TEST_F(ServiceTest, ALockedOrCorruptDatabaseAnswersWithFailures) {
    auto ann = SignedIn("ann");
    const SavedGameMetadata game = Open(*ann).game;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // A second connection takes SQLite's exclusive lock, which keeps the service's connection from
    // using the database until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A lock shows up as a timeout for saved games, while a score report can only say false.
    EXPECT_EQ(Commit(*ann, game, "x"), SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(Open(*ann).status, SavedGameRequestStatus::TimeoutError);
    EXPECT_FALSE(Report(*ann, 10));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Opened anew with the lock gone: the same service recovers without another sign-in.
    EXPECT_EQ(Commit(*ann, Open(*ann).game, "y"), SavedGameRequestStatus::Success) << "it works again";

    const std::string garbage(4096, 'z');
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the service opens it. They lack the header SQLite expects.
    std::ofstream(dir / "broken.sqlite", std::ios::binary) << garbage;
    LocalOnlineService broken(LocalServiceSettings{dir / "broken.sqlite", "ann", "A", 0});
    bool answered = false, ok = true;
    broken.Authenticate([&](bool r) { answered = true, ok = r; });
    Await(answered);
    EXPECT_FALSE(ok);
    std::ifstream in(dir / "broken.sqlite", std::ios::binary);
    // The whole content is compared, so creating the database afresh over the unreadable file
    // would fail here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage)
        << "a broken database is left as it is";
}

TEST_F(ServiceTest, ScreensOpenOverTheGameAndCloseByTapOrEscape) {
    auto ann = SignedIn("ann");
    EXPECT_TRUE(Report(*ann, 1234));
    ann->ShowLeaderboardUI();
    // Like other answers, the screen is put up by the engine's next frame, so it cannot be there
    // yet directly after the call.
    EXPECT_FALSE(ann->ScreenShown()) << "the screen comes as a later answer";
    Step();
    ASSERT_TRUE(ann->ScreenShown());
    Obj screen = Find("OnlineServiceScreen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetComponent<Canvas>()->sortingOrder, 1000);
    EXPECT_EQ(Find("Title")->GetComponent<Text>()->text, "Leaderboards");

    // A row opens its table; Escape steps back to the list, then closes.
    Tap("Row");
    // The tap lands on the first row found, the best-score board. The 1234 above went to the board
    // of level 1, the default of Report(), so this table has no entries.
    EXPECT_EQ(Find("Title")->GetComponent<Text>()->text, "Best score");
    Obj firstScore = Find("Score");
    ASSERT_FALSE(firstScore) << "no best score was reported yet";
    engine->input().QueueKey("Escape");
    Step(2);
    EXPECT_EQ(Find("Title")->GetComponent<Text>()->text, "Leaderboards");
    engine->input().QueueKey("Escape");
    Step(2);
    EXPECT_FALSE(ann->ScreenShown());
    // Checked besides ScreenShown(): the screen's object must be gone from the scene too, not only
    // marked as closed.
    EXPECT_FALSE(Find("OnlineServiceScreen"));

    ann->ShowAchievementsUI();
    Step();
    EXPECT_EQ(Find("Title")->GetComponent<Text>()->text, "Achievements");
    // Reporting a score does not unlock anything by itself, and no progress on the achievement was
    // reported here.
    EXPECT_EQ(Find("State")->GetComponent<Text>()->text, "Locked");
    Tap("Close");
    EXPECT_FALSE(Find("OnlineServiceScreen"));

    ann->ShowAchievementsUI();
    Step();
    // The dimmed game beside the panel.
    engine->PointerEvent(RawPointer::Kind::Press, engine->ScriptToScreen({540, 40}));
    engine->PointerEvent(RawPointer::Kind::Release, engine->ScriptToScreen({540, 40}));
    Step();
    EXPECT_FALSE(Find("OnlineServiceScreen"));
}

}  // namespace
}  // namespace fourteen
