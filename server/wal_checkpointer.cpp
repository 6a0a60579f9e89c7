#include "server/wal_checkpointer.h"

#include <sqlite3.h>

#include "server/server_log.h"
#include "services/sqlite_db.h"

namespace fourteen::server {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// A passive checkpoint gives way to every reader and writer. Under steady writes it never copies the
// whole log, so the log never starts again from its beginning and its file only grows: past
// kMaxLogFrames the checkpoint copies it whole and has the next writer start it again, the writers
// waiting meanwhile up to their busy wait.
bool WalCheckpointer::Checkpoint(sqlite3* db) const {
    int frames = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied) == SQLITE_ERROR)
        return false;
    if (frames <= kMaxLogFrames) return true;
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) !=
           SQLITE_ERROR;
}

void WalCheckpointer::Run() {
    SqliteDb db;
    bool failing = false;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kEvery, [this] { return stop_; })) {
        lock.unlock();
        // A fresh connection learns that the file keeps a log only from its first read: a
        // checkpoint before it does nothing at all.
        const bool ok =
            (db.IsOpen() || (db.Open(file_, 1000) && db.Exec("SELECT COUNT(*) FROM sqlite_master"))) &&
            Checkpoint(db.Handle());
        if (!ok && !failing)
            LogLine("error", "checkpoint",
                    {{"error", db.IsOpen() ? sqlite3_errmsg(db.Handle()) : db.Error()}});
        if (!ok) db.Close();
        failing = !ok;
        lock.lock();
    }
}

}  // namespace fourteen::server
