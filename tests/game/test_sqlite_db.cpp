// The SQLite connection's kept statements and nested transactions: a kept statement holds no read
// and no old parameter, the same SQL may run while it is in use, a reopened connection prepares
// afresh, and a transaction inside another rolls back alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "services/sqlite_db.h"

namespace fourteen {
namespace {

class SqliteDbTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::filesystem::path file;
    SqliteDb db;

    void SetUp() override {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("fourteen-sqlite-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir);
        file = dir / "db.sqlite";
        ASSERT_TRUE(db.Open(file, 0));
        ASSERT_TRUE(db.Exec("CREATE TABLE t(x INTEGER NOT NULL, y INTEGER)")) << db.Error();
    }
    void TearDown() override {
        db.Close();
        std::filesystem::remove_all(dir);
    }
    static bool Insert(SqliteDb& on, std::int64_t x) {
        SqlStatement q(on, "INSERT INTO t(x, y) VALUES(?1, ?2)");
        return q.Bind(1, x).Run();
    }
    static std::int64_t Count(SqliteDb& on) {
        SqlStatement q(on, "SELECT COUNT(*) FROM t");
        return q.Next() ? q.Int(0) : -1;
    }
};

TEST_F(SqliteDbTest, AKeptStatementHoldsNoReadAndNoOldParameter) {
    {
        SqlStatement first(db, "INSERT INTO t(x, y) VALUES(?1, ?2)");
        ASSERT_TRUE(first.Bind(1, std::int64_t{1}).Bind(2, std::int64_t{7}).Run());
    }
    // The same SQL again, its second parameter left unbound: NULL, not the 7 of the last use.
    ASSERT_TRUE(Insert(db, 2));
    {
        SqlStatement y(db, "SELECT COUNT(*) FROM t WHERE y IS NULL");
        ASSERT_TRUE(y.Next());
        EXPECT_EQ(y.Int(0), 1);
    }
    // A statement left after its first row (the rollback journal's read lock, while it is not reset)
    // would keep another connection from writing and this one from seeing that write.
    {
        SqlStatement rows(db, "SELECT x FROM t ORDER BY x");
        ASSERT_TRUE(rows.Next());
    }
    SqliteDb other;
    ASSERT_TRUE(other.Open(file, 0));
    EXPECT_TRUE(Insert(other, 3)) << other.Error();
    EXPECT_EQ(Count(db), 3);
}

TEST_F(SqliteDbTest, TheSameSqlRunsWhileItIsInUseAndAfterTheConnectionOpensAgain) {
    for (std::int64_t x = 1; x <= 3; ++x) ASSERT_TRUE(Insert(db, x));
    std::int64_t pairs = 0;
    SqlStatement outer(db, "SELECT x FROM t ORDER BY x");
    while (outer.Next()) {
        SqlStatement inner(db, "SELECT x FROM t ORDER BY x");
        while (inner.Next()) ++pairs;
    }
    EXPECT_TRUE(outer.ok());
    EXPECT_EQ(pairs, 9);
    // A statement in use while its connection closes and opens again is not kept for the new
    // connection: it would read through the old one, which does not see the new one's transaction.
    {
        SqlStatement across(db, "SELECT COUNT(*) FROM t");
        db.Close();
        ASSERT_TRUE(db.Open(file, 0));
    }
    SqlTransaction t(db);
    ASSERT_TRUE(t.ok() && Insert(db, 4));
    EXPECT_EQ(Count(db), 4);
}

TEST_F(SqliteDbTest, ATransactionInsideAnotherRollsBackAlone) {
    SqlTransaction outer(db);
    ASSERT_TRUE(outer.ok());
    ASSERT_TRUE(Insert(db, 1));
    {
        SqlTransaction kept(db);
        ASSERT_TRUE(kept.ok() && Insert(db, 2) && kept.Commit()) << db.Error();
    }
    {
        SqlTransaction dropped(db);
        ASSERT_TRUE(dropped.ok() && Insert(db, 3));
    }
    EXPECT_TRUE(db.InTransaction());
    ASSERT_TRUE(outer.Commit()) << db.Error();
    EXPECT_FALSE(db.InTransaction());
    SqlStatement xs(db, "SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)");
    ASSERT_TRUE(xs.Next());
    EXPECT_EQ(xs.Text(0), "1,2");
}

}  // namespace
}  // namespace fourteen
