/*
 * Looks up and keeps accounts by token hash under one mutex; Find returns a copy, so no caller
 * holds a reference into the map once the lock is gone.
 */
#include "server/device_cache.h"

namespace fourteen::server {

std::optional<StoredAccount> DeviceCache::Find(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(tokenHash);
    if (found == accounts_.end()) return std::nullopt;
    return found->second;
}

void DeviceCache::Keep(const std::string& tokenHash, const StoredAccount& account) {
    std::lock_guard lock(mutex_);
    if (accounts_.size() >= capacity_) accounts_.clear();
    accounts_.insert_or_assign(tokenHash, account);
}

}  // namespace fourteen::server
