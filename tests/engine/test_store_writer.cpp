// The store's writes off the frame: the writer thread, its coalescing, its failures and the waits of
// a scene change and a clean exit.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>

#include "engine/file_io.h"
#include "engine_fixture.h"

namespace fourteen {
namespace {

using testing_engine::EngineTest;
using testing_engine::kFrame;
using testing_engine::TempDir;
namespace fs = std::filesystem;

// A file that cannot be read gives a marker text, so the comparison fails readably.
std::string Slurp(const fs::path& file) { return ReadFile(file).value_or("<missing>"); }

// Holds the writer thread inside its first write, after the temp file is synced, until released.
class HeldWrite {
  public:
    HeldWrite() {
        SetWriteStepHookForTesting([this](WriteStep step) {
            // The exchange lets just the first write stop here; later ones find held_ set and pass
            // through.
            if (step == WriteStep::SyncTemp && !held_.exchange(true)) {
                reached_.set_value();
                release_.get_future().wait();
            }
            return true;
        });
    }
    // Release comes first, or the writer thread would stay blocked on a promise that is about to
    // go. The hook captures this object, so it must be taken out as well.
    ~HeldWrite() {
        Release();
        SetWriteStepHookForTesting({});
    }
    // Call it once per object: a second get_future on the same promise throws.
    void AwaitReached() { reached_.get_future().wait(); }
    void Release() {
        // A test releases and the destructor then does so again; a second set_value would throw.
        std::call_once(once_, [this] { release_.set_value(); });
    }

  private:
    std::atomic<bool> held_{false};
    std::promise<void> reached_, release_;
    std::once_flag once_;
};

class StoreWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        ASSERT_TRUE(prefs.Open(dir.path()));
    }
    void TearDown() override { SetWriteStepHookForTesting({}); }
    fs::path Store() const { return dir.path() / "prefs.json"; }

    // Declared before prefs, so the store closes while its folder still exists.
    TempDir dir;
    Prefs prefs;
};

TEST_F(StoreWriterTest, WritesInHandLeaveTheOldFileAndLaterOnesCoalesceIntoOne) {
    prefs.SetInt("Coin", 0);
    // Sets the old content that the held write must leave alone, and counts as the first of the
    // three writes.
    ASSERT_TRUE(prefs.Flush());
    HeldWrite hold;
    prefs.SetInt("Coin", 1);
    prefs.FlushInBackground();
    hold.AwaitReached();
    EXPECT_EQ(Slurp(Store()), R"({"Coin":0})") << "a write in hand has not replaced the store yet";
    for (int coin = 2; coin <= 5; ++coin) {
        prefs.SetInt("Coin", coin);
        prefs.FlushInBackground();
        EXPECT_EQ(prefs.GetInt("Coin"), coin) << "reads see writes at once";
    }
    hold.Release();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 3) << "the first, the one in hand, one for the four that waited";
    EXPECT_EQ(Slurp(Store()), R"({"Coin":5})");
    EXPECT_EQ(fs::exists(TempPathFor(Store())), false);
}

TEST_F(StoreWriterTest, AFailedBackgroundWriteIsReportedOnceAndHandedOverAgain) {
    prefs.SetInt("Coin", 7);
    fs::remove_all(dir.path());
    std::ofstream(dir.path()) << "a file where the folder was";  // a missing folder would be made again
    prefs.FlushInBackground();
    EXPECT_FALSE(prefs.Flush()) << "the failure is taken and the retry fails too";
    // A second failing round, which must add no second error. The Flush after it ends the
    // background attempt before the log is counted.
    prefs.FlushInBackground();
    prefs.Flush();
    int errors = 0;
    for (const auto& line : Log::Recent()) errors += line.level == Log::Level::Error;
    EXPECT_EQ(errors, 1) << "one report for one run of failures";
    EXPECT_EQ(prefs.WritesDone(), 0);

    // With the file out of the way the folder can be made again. No value is set anew, so the 7
    // written below is the one kept through the failures.
    fs::remove(dir.path());
    prefs.FlushInBackground();  // hands over the changes that the failures left pending
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.WritesDone(), 1);
    EXPECT_EQ(Slurp(Store()), R"({"Coin":7})");
}

TEST_F(StoreWriterTest, ClosingTheStoreFinishesTheWriteInHand) {
    {
        HeldWrite hold;  // outlives the store, whose closing waits for the write the hold let go
        Prefs local;
        ASSERT_TRUE(local.Open(dir.path() / "other"));
        local.SetString("Name", "Ann");
        local.FlushInBackground();
        hold.AwaitReached();
        // Has to happen before the scope ends: `local` is destroyed before `hold`, and its closing
        // would wait forever for a write that only `hold` can let go.
        hold.Release();
    }
    EXPECT_EQ(Slurp(dir.path() / "other" / "prefs.json"), R"({"Name":"Ann"})");
}

class EngineStoreTest : public EngineTest {
  protected:
    void SetUp() override { ASSERT_TRUE(engine.prefs().Open(dir.path())); }
    TempDir dir;
};

TEST_F(EngineStoreTest, FramesHandTheWriteOverAndASceneChangeWaitsForIt) {
    HeldWrite hold;
    engine.prefs().SetInt("Coin", 1);
    engine.Frame(kFrame, false);
    // Reached after Frame has returned, with the write still held. A frame that waited for the
    // disk would hang here instead of failing.
    hold.AwaitReached();
    EXPECT_EQ(engine.prefs().WritesDone(), 0) << "the frame did not wait for the disk";
    hold.Release();

    engine.prefs().SetInt("Coin", 2);
    // The scene need not exist: the wait for the store belongs to the change itself, which happens
    // at the end of the next frame.
    engine.LoadSceneNamed("no-such-scene");
    engine.Frame(kFrame, false);
    EXPECT_EQ(engine.prefs().WritesDone(), 2) << "the scene change waited for both writes";
    EXPECT_EQ(Slurp(dir.path() / "prefs.json"), R"({"Coin":2})");
}

}  // namespace
}  // namespace fourteen
