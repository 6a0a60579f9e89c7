#pragma once
// fourteen-server's command line.
#include <optional>
#include <string>
#include <vector>

#include "server/api.h"

namespace fourteen::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8414;       // 0: any free port (the "listening" log line says which)
    std::string database;  // sqlite:FILE or postgresql://...; empty: the default file
    std::string tlsCert, tlsKey;
    int threads = 16;
    int dbConnections = 0;  // PostgreSQL connections per process; 0: one a thread
    Limits limits;
    bool help = false;
};

// The options, or none with `error` saying what is wrong.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string* error);
const char* ServerUsage();

}  // namespace fourteen::server
