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

void WalCheckpointer::Run() {
    SqliteDb db;
    bool failing = false;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kEvery, [this] { return stop_; })) {
        lock.unlock();
        // The busy wait stays short: a passive checkpoint gives way rather than wait.
        const bool ok = (db.IsOpen() || db.Open(file_, 100)) &&
                        sqlite3_wal_checkpoint_v2(db.Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                                  nullptr) != SQLITE_ERROR;
        if (!ok && !failing)
            LogLine("error", "checkpoint",
                    {{"error", db.IsOpen() ? sqlite3_errmsg(db.Handle()) : db.Error()}});
        if (!ok) db.Close();
        failing = !ok;
        lock.lock();
    }
}

}  // namespace fourteen::server
