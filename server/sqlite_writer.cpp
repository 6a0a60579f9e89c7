/*
 * Funnels writes from many threads into one thread that owns the store. Run queues a pointer to a
 * Pending on the caller's stack and sleeps; Loop takes a batch, RunBatch fills in the outcomes,
 * and Loop then marks them done and wakes the callers. mutex_ guards the queue, stop_ and the done
 * flags, but is not held while SQL runs.
 */
#include "server/sqlite_writer.h"

#include "server/sqlite_server_store.h"

namespace fourteen::server {

SqliteWriter::SqliteWriter(std::filesystem::path file, int busyMs)
    : store_(std::make_unique<SqliteServerStore>(std::move(file), busyMs, nullptr)),
      thread_([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    queued_.notify_all();
    thread_.join();
}

SqliteWriter::Outcome SqliteWriter::Run(const Write& write) {
    Pending pending{&write, {}};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    queued_.notify_one();
    answered_.wait(lock, [&] { return pending.done; });
    return std::move(pending.outcome);
}

std::size_t SqliteWriter::Queued() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void SqliteWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Reached with an empty queue only when stopping, so writes already queued still run
        // before the thread ends.
        if (queue_.empty()) return;
        std::deque<Pending*> batch;
        while (!queue_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(queue_.front());
            queue_.pop_front();
        }
        // Unlocked so that requests can queue the next batch meanwhile. Callers leave the outcomes
        // alone until done is set under the lock.
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        for (Pending* p : batch) p->done = true;
        answered_.notify_all();
    }
}

void SqliteWriter::RunBatch(const std::deque<Pending*>& batch) {
    auto outcome = [this](bool ok) {
        return Outcome{ok, store_->Error(), store_->Busy(), store_->Missing()};
    };
    if (!store_->BeginBatch()) {
        for (Pending* p : batch) p->outcome = outcome(false);
        return;
    }
    std::size_t ran = 0;
    bool intact = true;
    while (intact && ran < batch.size()) {
        Pending* p = batch[ran++];
        p->outcome = outcome((*p->write)(*store_));
        // A failure of the file itself (full, unreadable) may end the whole transaction.
        intact = store_->InBatch();
    }
    if (intact && store_->CommitBatch()) return;
    // Nothing of the batch was kept: the writes that had succeeded, and those not run, failed with it.
    const Outcome lost = outcome(false);
    store_->EndBatch();
    // If the second of three writes fails alone and COMMIT then fails, the first and third get the
    // batch's error and the second keeps its own.
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (i >= ran || batch[i]->outcome.ok) batch[i]->outcome = lost;
}

}  // namespace fourteen::server
