// The online service's store works on a thread of its own: a played frame never waits for it, a
// fixed-step run gets its answers in the same frames on any machine, work handed over before the
// service ends still reaches the store, and answers for an ended world are dropped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/local_online_service.h"
#include "services/local_store.h"

namespace fourteen {
namespace {

// The SQLite store with a gate before each commit, and the thread that did the commit.
class GatedStore : public LocalStore {
  public:
    using LocalStore::LocalStore;
    std::optional<SavedGameMetadata> Commit(const std::string& account, const SavedGameMetadata& base,
                                            const SavedGameMetadataUpdate& update, const Bytes& data,
                                            const std::string& device, std::int64_t now) override {
        {
            std::unique_lock lock(mutex);
            entered = true;
            opened.wait(lock, [&] { return open; });
            thread = std::this_thread::get_id();
        }
        return LocalStore::Commit(account, base, update, data, device, now);
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        opened.notify_all();
    }
    void Close() {
        std::lock_guard lock(mutex);
        open = false;
        entered = false;
    }
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> entered = false;
    std::thread::id thread;
};

class WorkerTest : public ::testing::Test {
  protected:
    HeadlessBackend backend{1080, 1920};
    TestClock clock{{2026, 5, 1, 10, 0, 0}};
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;
    GatedStore* gate = nullptr;  // the client's store
    std::unique_ptr<LocalOnlineService> client;

    void SetUp() override {
        Log::SetQuiet(true);
        SetDeviceClock(&clock);
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-worker-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(backend);
    }
    void TearDown() override {
        if (gate) gate->Open();
        client.reset();
        engine.reset();
        SetDeviceClock(nullptr);
        std::filesystem::remove_all(dir);
    }

    void MakeClient(bool waitForAnswers) {
        auto store = std::make_unique<GatedStore>(dir / "service.sqlite", 250);
        gate = store.get();
        LocalServiceSettings settings{dir / "service.sqlite", "ann", "A", 250, waitForAnswers};
        client = std::make_unique<LocalOnlineService>(settings, std::move(store));
        client->Configure({.savedGames = true});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.f / 60.f, false);
    }
    // Steps frames until `done` (the worker takes real time), for at most five seconds.
    template <class F>
    void StepUntil(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Signs in and opens "Player", the gate open; its metadata.
    SavedGameMetadata Opened(LocalOnlineService& client) {
        bool in = false;
        SavedGameMetadata game;
        client.Authenticate([&](bool ok) { in = ok; });
        client.OpenWithManualConflictResolution(
            "Player", DataSource::ReadCacheOrNetwork, false, nullptr,
            [&](SavedGameRequestStatus, const SavedGameMetadata& g) { game = g; });
        StepUntil([&] { return game.IsOpen(); });
        EXPECT_TRUE(in && game.IsOpen());
        return game;
    }
    std::string StoredHead() {
        LocalStore store(dir / "service.sqlite", 250);
        auto account = store.SignIn("ann", 0);
        auto opened = account ? store.Open(account->id, "Player", 0) : std::nullopt;
        return opened ? std::string(opened->head.data.begin(), opened->head.data.end()) : "";
    }
};

TEST_F(WorkerTest, APlayedFrameNeverWaitsForTheStoreAndTheAnswerComesAfterTheWork) {
    MakeClient(false);
    const SavedGameMetadata game = Opened(*client);
    bool answered = false;
    client->CommitUpdate(game, {}, Bytes{'x'}, [&](SavedGameRequestStatus st, const SavedGameMetadata&) {
        EXPECT_EQ(st, SavedGameRequestStatus::Success);
        answered = true;
    });
    for (int i = 0; i < 2000 && !gate->entered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gate->entered);
    // The commit is held inside the store: frames go on, and no answer comes.
    Step(5);
    EXPECT_FALSE(answered);
    gate->Open();
    StepUntil([&] { return answered; });
    EXPECT_TRUE(answered);
    EXPECT_NE(gate->thread, std::this_thread::get_id());
    EXPECT_EQ(StoredHead(), "x");
}

TEST_F(WorkerTest, AFixedStepRunGetsEachAnswerInTheFrameAfterItsCall) {
    MakeClient(true);
    gate->Open();
    const SavedGameMetadata game = Opened(*client);
    for (int round = 0; round < 5; ++round) {
        std::uint64_t answeredIn = 0;
        const std::uint64_t calledIn = Time::Frame();
        client->CommitUpdate(game, {}, Bytes{'y'}, [&](SavedGameRequestStatus, const SavedGameMetadata&) {
            answeredIn = Time::Frame();
        });
        Step();
        EXPECT_EQ(answeredIn, calledIn + 1);
    }
}

TEST_F(WorkerTest, WorkHandedOverBeforeTheServiceEndsReachesTheStore) {
    MakeClient(false);
    gate->Open();
    const SavedGameMetadata game = Opened(*client);
    gate->Close();
    bool answered = false;
    client->CommitUpdate(game, {}, Bytes{'z'},
                         [&](SavedGameRequestStatus, const SavedGameMetadata&) { answered = true; });
    for (int i = 0; i < 2000 && !gate->entered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread opener([g = gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        g->Open();
    });
    client.reset();  // waits for the commit in hand
    gate = nullptr;
    opener.join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(StoredHead(), "z");
}

TEST_F(WorkerTest, AnswersForAWorldThatEndedAreDropped) {
    MakeClient(false);
    gate->Open();
    const SavedGameMetadata game = Opened(*client);
    gate->Close();
    bool answered = false;
    client->CommitUpdate(game, {}, Bytes{'w'},
                         [&](SavedGameRequestStatus, const SavedGameMetadata&) { answered = true; });
    for (int i = 0; i < 2000 && !gate->entered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.reset();  // the world ends, and its host with it
    engine = std::make_unique<Engine>(backend);
    gate->Open();
    // A call in the new world makes its host; the old world's answer must not come through it.
    bool later = false;
    client->LoadUsers({}, [&](std::vector<UserProfile>) { later = true; });
    StepUntil([&] { return later; });
    Step(3);
    EXPECT_TRUE(later);
    EXPECT_FALSE(answered);
    EXPECT_EQ(StoredHead(), "w");
}

}  // namespace
}  // namespace fourteen
