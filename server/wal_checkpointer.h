#pragma once
// The SQLite file's write-ahead log, copied into the database by a thread of its own. The request
// connections never checkpoint (their automatic checkpoints are off): a checkpoint syncs the log and
// the file, and in a commit it made that commit's answer wait for two fsyncs. A passive checkpoint
// waits for no reader or writer, so the commits go on meanwhile; committed data is in the log
// either way, so a killed server loses nothing.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace fourteen::server {

class WalCheckpointer {
  public:
    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // How often the log is copied, and the pages past which it is started again (64 MB of 4 KB).
    static constexpr std::chrono::milliseconds kEvery{250};
    static constexpr int kMaxLogFrames = 16384;

  private:
    void Run();
    bool Checkpoint(sqlite3* db) const;
    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace fourteen::server
