// The SQLite file's one writer: writes queued while a batch is in hand run next as one transaction,
// each answered only once its batch is kept, a write that fails in a batch leaves the others, and
// reads never wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "server/sqlite_server_store.h"
#include "services/sqlite_db.h"
#include "tests/server/server_process.h"

namespace fourteen::testing_server {
namespace {

using server::SqliteServerStore;
using server::SqliteWriter;

// The versions of `name` that a connection of its own sees kept in the file.
int KeptVersions(const std::filesystem::path& file, const std::string& name) {
    SqliteDb db;
    if (!db.Open(file, 1000)) return -1;
    SqlStatement q(db, "SELECT COUNT(*) FROM saved_game_versions WHERE name = ?1");
    q.Bind(1, name);
    return q.Next() ? static_cast<int>(q.Int(0)) : -1;
}

class SqliteWriterTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = TestDir("writer");
    std::filesystem::path file = dir / "server.sqlite";
    std::shared_ptr<SqliteWriter> writer = std::make_shared<SqliteWriter>(file, 1000);
    SqliteServerStore store{file, 1000, writer};
    std::optional<StoredAccount> account;

    void SetUp() override {
        account = store.NewAccount("hash", "Ann", 1);
        ASSERT_TRUE(account) << store.Error();
    }
    void TearDown() override {
        writer.reset();
        if (!getenv("KEEP")) std::filesystem::remove_all(dir);
    }
    // A write that holds the writer until `until` is true, on a thread of its own; once it holds it.
    std::thread Hold(std::function<bool()> until) {
        auto holding = std::make_shared<std::atomic<bool>>(false);
        std::thread holder([this, holding, until] {
            writer->Run([&](SqliteServerStore&) {
                *holding = true;
                while (!until()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return true;
            });
        });
        while (!*holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return holder;
    }
};

TEST_F(SqliteWriterTest, WritesQueuedMeanwhileRunAsOneBatchAnsweredOnceKept) {
    constexpr int kDevices = 6;
    std::vector<SavedGameMetadata> bases;
    for (int i = 0; i < kDevices; ++i) {
        const auto opened = store.Open(account->id, "game" + std::to_string(i), 1);
        ASSERT_TRUE(opened) << store.Error();
        bases.push_back(opened->head.meta);
    }

    // A first write holds the writer until the others are queued behind it; they are asked once it
    // holds it, so that none of them joins its batch.
    std::thread holder = Hold([&] { return writer->Queued() == kDevices; });
    std::vector<SqliteWriter::Outcome> outcomes(kDevices);
    std::vector<int> seenByOthers(kDevices, -1);
    std::vector<std::thread> devices;
    for (int i = 0; i < kDevices; ++i)
        devices.emplace_back([&, i] {
            SavedGameMetadata base = bases[i];
            if (i == 2) base.version = 99;  // no such version: this write fails alone
            outcomes[i] = writer->Run([&](SqliteServerStore& w) {
                const bool ok = w.Commit(account->id, base, {}, Bytes{1, 2, 3}, "d", 2).has_value();
                // The batch's earlier writes are not kept yet: another connection does not see them.
                int others = 0;
                for (int j = 0; j < kDevices; ++j)
                    if (j != i) others += KeptVersions(file, "game" + std::to_string(j)) - 1;
                seenByOthers[i] = others;
                return ok;
            });
            // Answered: kept, for every connection.
            if (outcomes[i].ok) {
                EXPECT_EQ(KeptVersions(file, "game" + std::to_string(i)), 2);
            }
        });
    holder.join();
    for (auto& d : devices) d.join();

    for (int i = 0; i < kDevices; ++i) {
        EXPECT_EQ(seenByOthers[i], 0) << "write " << i << " saw another write of its batch kept";
        EXPECT_EQ(outcomes[i].ok, i != 2) << outcomes[i].error;
        EXPECT_EQ(outcomes[i].missing, i == 2);
        EXPECT_EQ(KeptVersions(file, "game" + std::to_string(i)), i == 2 ? 1 : 2);
    }
    // The request's store takes on the writer's outcome.
    SavedGameMetadata missing = bases[0];
    missing.version = 99;
    EXPECT_FALSE(store.Commit(account->id, missing, {}, Bytes{}, "d", 3));
    EXPECT_TRUE(store.Missing());
    EXPECT_TRUE(store.Commit(account->id, bases[2], {}, Bytes{4}, "d", 3)) << store.Error();
    EXPECT_FALSE(store.Missing());
}

// Only writes wait for the writer: a saved game opened before, the scores and the device are read on
// the request's own connection while a batch is in hand; a new saved game waits for the batch.
TEST_F(SqliteWriterTest, ReadsAndOpensOfAKeptSavedGameDoNotWaitForTheWriter) {
    ASSERT_TRUE(store.Open(account->id, "kept", 1)) << store.Error();
    ASSERT_TRUE(store.ReportScore("lb", account->id, 5, 1)) << store.Error();

    std::atomic<bool> release{false};
    std::thread holder = Hold([&] { return release.load(); });
    auto kept = std::async(std::launch::async, [&] { return store.Open(account->id, "kept", 2); });
    const bool answered = kept.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "the open of a kept saved game waited for the writer";
    StoredAccount found;
    if (answered) {
        EXPECT_TRUE(kept.get()) << store.Error();
        const auto scores = store.Scores("lb", account->id, 10);
        ASSERT_TRUE(scores) << store.Error();
        EXPECT_EQ(scores->size(), 1u);
        EXPECT_EQ(store.DeviceAccount("hash", &found), server::Found::Yes);
    }
    auto fresh = std::async(std::launch::async, [&] { return store.Open(account->id, "new", 2); });
    EXPECT_EQ(fresh.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    release = true;
    holder.join();
    EXPECT_TRUE(fresh.get()) << store.Error();
}

}  // namespace
}  // namespace fourteen::testing_server
