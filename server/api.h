#pragma once
// The server's HTTP routes (the protocol is in services/service_wire.h): each request is checked
// (its device token, its rate, its body's shape and values) before it reaches the store, and every
// refusal is a status with a short JSON error. The commit and conflict rules are the store's, each
// in one transaction.
#include <cstdint>
#include <functional>
#include <string>

#include "server/kept_values.h"
#include "server/rate_limit.h"
#include "server/server_store.h"

namespace httplib {
class Server;
}

namespace fourteen::server {

struct Limits {
    double requestsPerSecond = 20;  // per device token
    double requestBurst = 60;
    double signupsPerMinute = 20;  // new accounts and joined devices, per client address
    double signupBurst = 20;
    std::int64_t linkCodeSeconds = 600;
};

class Api {
  public:
    Api(StorePool& pool, Limits limits, std::function<std::int64_t()> now);
    void Install(httplib::Server& server);

  private:
    StorePool& pool_;
    Limits limits_;
    std::function<std::int64_t()> now_;
    RateLimit perDevice_;
    RateLimit perAddress_;
    // The accounts of the devices that made requests lately, by token hash, so that a request
    // meets the database only for its own work. A device never changes account and neither
    // devices nor accounts are ever removed, so a kept entry cannot go stale, in this process or
    // beside others on one database. Only found devices are kept.
    KeptValues<StoredAccount> devices_;
};

}  // namespace fourteen::server
