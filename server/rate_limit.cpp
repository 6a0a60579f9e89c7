/*
 * Limits calls per key with token buckets refilled on demand: a call adds the tokens earned since
 * the key's last one, then tries to take one, all under one mutex.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace fourteen::server {

bool RateLimit::Allow(const std::string& key) {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (now - swept_ > std::chrono::seconds(10)) Forget(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + seconds * rate_);
        b.at = now;
    }
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void RateLimit::Forget(Clock::time_point now) {
    swept_ = now;
    // Even an empty bucket is full again after this many seconds (burst 60 at rate 20: 3 s), so
    // dropping it loses nothing.
    const double full = rate_ > 0 ? burst_ / rate_ : 0;
    std::erase_if(buckets_, [&](const auto& entry) {
        return std::chrono::duration<double>(now - entry.second.at).count() > full;
    });
}

}  // namespace fourteen::server
