#pragma once
// One thread that writes whole files durably (WriteFileAtomic) off the game's frame. The game hands
// it a file's complete new text; a text that has not been started yet is replaced by a newer one
// for the same write, so a burst of frames costs one write. The writer only writes: the game thread
// reads the outcomes, reports failures and decides on retries. A write, once started, is finished
// before the writer stops, so a clean exit never leaves one half done.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fourteen {

class StoreWriter {
  public:
    StoreWriter() = default;
    // Finishes the write in hand and any waiting one, then stops the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues `text` as the whole new content of `file`; returns the write's number (1, 2, ...). The
    // thread starts on the first write.
    std::uint64_t Submit(const std::filesystem::path& file, std::string text);
    // Blocks until every submitted write has finished.
    void Wait();
    // No write in hand or waiting: a new text would be started at once.
    bool Idle();

    struct Outcome {
        std::uint64_t number = 0;  // the write it reports; a replaced write reports nothing
        bool ok = false;
        std::string error;
    };
    // The oldest finished write not taken yet.
    std::optional<Outcome> TakeOutcome();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::thread thread_;
    std::filesystem::path file_;
    std::optional<std::string> waiting_;  // the next text to write
    std::uint64_t submitted_ = 0, waitingNumber_ = 0;
    bool busy_ = false, stop_ = false;
    std::deque<Outcome> outcomes_;
};

}  // namespace fourteen
