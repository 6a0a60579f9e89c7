#pragma once
// The server's HTTP routes (the protocol is in services/service_wire.h): each request is checked
// (its device token, its rate, its body's shape and values) before it reaches the store, and every
// refusal is a status with a short JSON error. The commit and conflict rules are the store's, each
// in one transaction.
#include <cstdint>
#include <functional>
#include <string>

#include "server/device_cache.h"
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
    DeviceCache devices_;
};

}  // namespace fourteen::server
