// A player's rank through the counts beside the scores, on SQLite and PostgreSQL: the same as
// counting the better scores, across the ranges' edges, as bests rise, for negative values, with
// one player's reports racing, and on a database filled before the counts existed.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "server/pg_db.h"
#include "server/store_factory.h"
#include "services/score_counts.h"
#include "services/sqlite_db.h"
#include "tests/server/pg_cluster.h"
#include "tests/server/server_process.h"

namespace fourteen::testing_server {
namespace {

using server::StorePool;

TEST(ScoreCounts, AReportChangesOnlyTheRangesItLeavesAndEnters) {
    using score_counts::Change;
    // 300 -> 310 stays in the same range of 256 above level 0; 0 -> 1 is new at level 0 only.
    EXPECT_EQ(score_counts::Changes(300, 310), (std::vector<Change>{{0, 300, -1}, {0, 310, +1}}));
    EXPECT_EQ(score_counts::Changes(std::nullopt, 1), (std::vector<Change>{{0, 1, +1}}));
    // A first range of its parent (0, 256 at level 0; 0 at level 1) is never kept.
    EXPECT_EQ(score_counts::Changes(255, 256), (std::vector<Change>{{0, 255, -1}, {1, 1, +1}}));
    EXPECT_TRUE(score_counts::Changes(std::nullopt, -5).empty());
    EXPECT_EQ(score_counts::Changes(-5, 512), (std::vector<Change>{{1, 2, +1}}));
}

class RankTest : public ::testing::TestWithParam<std::string> {
  protected:
    std::filesystem::path dir = TestDir("ranks");
    std::string database;

    void SetUp() override {
        database = "sqlite:" + (dir / "server.sqlite").string();
        if (GetParam() == "postgresql") {
            ASSERT_TRUE(SharedCluster().Running()) << SharedCluster().Why();
            database = SharedCluster().NewDatabase();
            ASSERT_FALSE(database.empty());
        }
    }
    void TearDown() override {
        if (!getenv("KEEP")) std::filesystem::remove_all(dir);
    }
    std::unique_ptr<StorePool> Pool() {
        std::string error;
        auto pool = server::MakeStorePool(database, &error);
        EXPECT_TRUE(pool) << error;
        return pool;
    }
    // Takes the counts away, as a database from before them had none.
    void ForgetCounts() {
        if (GetParam() == "postgresql") {
            server::PgDb db(database);
            ASSERT_TRUE(db.Ready()) << db.Error();
            ASSERT_TRUE(db.Exec("DROP TABLE score_counts")) << db.Error();
            return;
        }
        SqliteDb db;
        ASSERT_TRUE(db.Open(dir / "server.sqlite", 1000));
        ASSERT_TRUE(db.Exec("DROP TABLE score_counts; PRAGMA user_version = 1")) << db.Error();
    }
};

// Every account's best is kept and its own rank is one more than the number of better bests.
void ExpectRanks(StorePool& pool, const std::map<std::string, std::int64_t>& best, const char* when) {
    auto store = pool.Take();
    for (const auto& [account, value] : best) {
        int better = 0;
        for (const auto& [other, v] : best) better += v > value;
        auto scores = store->Games().Scores("lb.r", account, 0);
        ASSERT_TRUE(scores) << store->Games().Error();
        ASSERT_EQ(scores->size(), 1u);
        EXPECT_EQ((*scores)[0].value, value) << when << ": " << account;
        EXPECT_EQ((*scores)[0].rank, better + 1) << when << ": " << account << " at " << value;
    }
}

TEST_P(RankTest, TheRankFromTheCountsIsOneMoreThanTheBetterScores) {
    auto pool = Pool();
    ASSERT_TRUE(pool);
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    // Edges of the ranges at several levels, equal values, and negatives.
    std::vector<std::int64_t> values = {
        0,         1,   255,     256,     257, 511,  65535,  65536, 65537, 1 << 24, (1ll << 56) - 1,
        1ll << 56, top, top - 1, 1 << 24, -1,  -256, top / 3};
    std::mt19937_64 random(14);
    for (int i = 0; i < 60; ++i) values.push_back(static_cast<std::int64_t>(random() % 200000));
    std::map<std::string, std::int64_t> best;
    std::vector<std::string> accounts;
    {
        auto store = pool->Take();
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto account = store->NewAccount("h" + std::to_string(i), "p" + std::to_string(i), 0);
            ASSERT_TRUE(account) << store->Games().Error();
            accounts.push_back(account->id);
            ASSERT_TRUE(store->Games().ReportScore("lb.r", account->id, values[i], 1));
            best[account->id] = values[i];
        }
        // Bests rise across edges; lower reports change nothing.
        for (std::size_t i = 0; i < accounts.size(); i += 3) {
            const std::int64_t higher = values[i] >= top - 300 ? top : values[i] + 1 + values[i] % 300;
            for (std::int64_t v : {higher, values[i] / 2}) {
                ASSERT_TRUE(store->Games().ReportScore("lb.r", accounts[i], v, 2));
                best[accounts[i]] = std::max(best[accounts[i]], v);
            }
        }
        // Another leaderboard is counted apart.
        ASSERT_TRUE(store->Games().ReportScore("lb.other", accounts[0], top, 3));
    }
    ExpectRanks(*pool, best, "reported");

    pool.reset();
    ForgetCounts();
    pool = Pool();
    ASSERT_TRUE(pool);
    ExpectRanks(*pool, best, "counts made from the scores");
}

TEST_P(RankTest, ReportsOfOnePlayerRacingOnConnectionsOfTheirOwnKeepTheCountsExact) {
    // Two pools, as two server processes on one database: each keeps the bests it saw.
    auto pool = Pool();
    auto other = Pool();
    ASSERT_TRUE(pool && other);
    std::vector<std::string> accounts;
    {
        auto store = pool->Take();
        for (int i = 0; i < 4; ++i) {
            auto account = store->NewAccount("race" + std::to_string(i), "p", 0);
            ASSERT_TRUE(account) << store->Games().Error();
            accounts.push_back(account->id);
        }
    }
    // Each thread reports for every account values across several ranges, rising and falling; the
    // best of each is the largest value any thread reported for it.
    std::map<std::string, std::int64_t> best;
    std::mutex bestMutex;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            auto store = (t % 2 ? other : pool)->Take();
            std::mt19937_64 random(100 + t);
            for (int i = 0; i < 40; ++i) {
                const std::string& account = accounts[i % accounts.size()];
                const std::int64_t value = static_cast<std::int64_t>(random() % 70000);
                EXPECT_TRUE(store->Games().ReportScore("lb.r", account, value, 1)) << store->Games().Error();
                std::lock_guard lock(bestMutex);
                best[account] = std::max(best.count(account) ? best[account] : value, value);
            }
        });
    for (auto& t : threads) t.join();
    ExpectRanks(*pool, best, "raced");
    pool.reset();
    other.reset();
    ForgetCounts();
    pool = Pool();
    ASSERT_TRUE(pool);
    ExpectRanks(*pool, best, "counts made from the scores");
}

INSTANTIATE_TEST_SUITE_P(Databases, RankTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace fourteen::testing_server
