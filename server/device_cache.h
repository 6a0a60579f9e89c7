#pragma once
// The accounts of the devices that made requests lately, by token hash, so that a device's request
// reaches the database once for its work and not again for its token. A device never changes
// account and neither devices nor accounts are ever removed, so a kept entry cannot go stale, in
// this process or beside others on one database. Only found devices are kept; an unknown token
// asks the database every time. Bounded: when full, it starts again empty.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "services/service_store.h"

namespace fourteen::server {

class DeviceCache {
  public:
    explicit DeviceCache(std::size_t capacity) : capacity_(capacity) {}
    std::optional<StoredAccount> Find(const std::string& tokenHash);
    void Keep(const std::string& tokenHash, const StoredAccount& account);

  private:
    std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<std::string, StoredAccount> accounts_;
};

}  // namespace fourteen::server
