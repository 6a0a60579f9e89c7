#pragma once
// What the server keeps besides the games: each device's token (only its hash is stored) and the
// one-time link codes (hashed too) that join a second device to an account. One ServerStore is
// one database connection, used by one request at a time; StorePool hands them out.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/service_store.h"

namespace fourteen::server {

enum class Found { Yes, No, Failed };

class ServerStore {
  public:
    virtual ~ServerStore() = default;
    // The saved games, scores and achievements, by account id.
    virtual ServiceStore& Games() = 0;

    // A new account with `displayName`, and its first device.
    virtual std::optional<StoredAccount> NewAccount(const std::string& tokenHash,
                                                    const std::string& displayName, std::int64_t now) = 0;
    virtual Found DeviceAccount(const std::string& tokenHash, StoredAccount* account) = 0;
    virtual bool AddLinkCode(const std::string& account, const std::string& codeHash,
                             std::int64_t expiresAt) = 0;
    // Uses the code once, while it is valid: the new device joins the code's account.
    virtual Found UseLinkCode(const std::string& codeHash, const std::string& tokenHash, std::int64_t now,
                              StoredAccount* account) = 0;
    // A cheap question that fails when the database does not answer.
    virtual bool Healthy() = 0;
};

// Connections made on demand and kept for the next request; at most `limit` at once, a request
// past them waiting for one to come back.
class StorePool {
  public:
    using Factory = std::function<std::unique_ptr<ServerStore>()>;
    explicit StorePool(Factory factory) : factory_(std::move(factory)) {}
    void Limit(int connections) { limit_ = connections; }

    class Lease {
      public:
        Lease(StorePool& pool, std::unique_ptr<ServerStore> store) : pool_(pool), store_(std::move(store)) {}
        ~Lease() { pool_.Return(std::move(store_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ServerStore* operator->() const { return store_.get(); }
        ServerStore& operator*() const { return *store_; }

      private:
        StorePool& pool_;
        std::unique_ptr<ServerStore> store_;
    };

    Lease Take() {
        {
            std::unique_lock lock(mutex_);
            returned_.wait(lock, [this] { return limit_ <= 0 || taken_ < limit_; });
            ++taken_;
            if (!idle_.empty()) {
                auto s = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(s));
            }
        }
        return Lease(*this, factory_());
    }

  private:
    void Return(std::unique_ptr<ServerStore> store) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(store));
            --taken_;
        }
        returned_.notify_one();
    }
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable returned_;
    int limit_ = 0;  // 0: no limit
    int taken_ = 0;
    std::vector<std::unique_ptr<ServerStore>> idle_;
};

}  // namespace fourteen::server
