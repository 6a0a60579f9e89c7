#pragma once
// Requests per key (a device's token hash, or a client address for sign-ups): a bucket of `burst`
// requests that refills at `perSecond`. Keys idle long enough to be full again are forgotten, so
// the table stays as small as the set of recent callers.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace fourteen::server {

class RateLimit {
  public:
    RateLimit(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}
    // Takes one request from the key's bucket; false when it is empty.
    bool Allow(const std::string& key);

  private:
    using Clock = std::chrono::steady_clock;
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    void Forget(Clock::time_point now);

    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point swept_ = Clock::now();
};

}  // namespace fourteen::server
