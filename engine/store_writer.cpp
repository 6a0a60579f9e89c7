#include "engine/store_writer.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/file_io.h"

namespace fourteen {

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t StoreWriter::Submit(const std::filesystem::path& file, std::string text) {
    std::uint64_t number;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        file_ = file;
        waiting_ = std::move(text);
        number = waitingNumber_ = ++submitted_;
    }
    wake_.notify_one();
    return number;
}

void StoreWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !busy_; });
}

bool StoreWriter::Idle() {
    std::lock_guard lock(mutex_);
    return !waiting_ && !busy_;
}

std::optional<StoreWriter::Outcome> StoreWriter::TakeOutcome() {
    std::lock_guard lock(mutex_);
    if (outcomes_.empty()) return std::nullopt;
    Outcome o = std::move(outcomes_.front());
    outcomes_.pop_front();
    return o;
}

void StoreWriter::Run() {
#ifdef __linux__
    // Background work: woken by a hand-over, it waits for its turn instead of pre-empting the game's
    // frame on that core.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        // A stop still writes what was handed over: a clean exit keeps the last frame's changes.
        if (!waiting_) return;
        std::string text = std::move(*waiting_);
        waiting_.reset();
        const std::filesystem::path file = file_;
        Outcome o;
        o.number = waitingNumber_;
        busy_ = true;
        lock.unlock();
        o.ok = WriteFileAtomic(file, text, &o.error);
        lock.lock();
        busy_ = false;
        outcomes_.push_back(std::move(o));
        if (!waiting_) idle_.notify_all();
    }
}

}  // namespace fourteen
