#pragma once
// The SQLite file's one writer: a connection on a thread of its own runs every write of the server's
// requests. The writes queued while it syncs the last batch run next, together, in one transaction
// (group commit): one sync of the log puts several devices' commits on the disk, and each request
// is answered only once its batch is there. Each write is a savepoint of the batch's transaction,
// so a write that fails leaves the others; a batch whose transaction fails keeps none of them.
//
// The request threads wait here, in order, rather than in SQLite's busy wait for the file's write
// lock, which sleeps in growing steps and gave commits tails of seconds under load.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fourteen::server {

class SqliteServerStore;

class SqliteWriter {
  public:
    // What a write left: done, or the writer's error (its text, a lock or timeout, a missing version).
    struct Outcome {
        bool ok = false;
        std::string error;
        bool busy = false;
        bool missing = false;
    };
    // A write on the writer's own store; true when it succeeded.
    using Write = std::function<bool(SqliteServerStore&)>;

    // Writes at most this many in one transaction, so that one batch's answers are not held back long.
    static constexpr std::size_t kMaxBatch = 64;

    // busyMs: how long the batch waits for another process's write lock on the same file.
    SqliteWriter(std::filesystem::path file, int busyMs);
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

    // Runs `write` in the next batch and waits until that batch is on the disk (or failed).
    Outcome Run(const Write& write);
    // How many writes wait for the next batch.
    std::size_t Queued();

  private:
    struct Pending {
        const Write* write;
        Outcome outcome;
        bool done = false;
    };
    void Loop();
    void RunBatch(const std::deque<Pending*>& batch);

    std::unique_ptr<SqliteServerStore> store_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable answered_;
    std::deque<Pending*> queue_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace fourteen::server
