// fourteen-server: the game's online service as an HTTP(S) server over SQLite or PostgreSQL.
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/file_io.h"
#include "engine/paths.h"
#include "server/api.h"
#include "server/server_log.h"
#include "server/server_options.h"
#include "server/store_factory.h"
#include "server/wal_checkpointer.h"
#include "services/service_wire.h"

using namespace fourteen;
using namespace fourteen::server;

namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives a plain HTTP server when no certificate is set and a TLS one otherwise. Null means the
// certificate or key could not be loaded, and main then ends instead of falling back to plain
// HTTP.
std::unique_ptr<httplib::Server> MakeHttp(const ServerOptions& o) {
    if (o.tlsCert.empty()) return std::make_unique<httplib::Server>();
    auto tls = std::make_unique<httplib::SSLServer>(o.tlsCert.c_str(), o.tlsKey.c_str());
    if (!tls->is_valid()) return nullptr;
    return tls;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "fourteen-server: " << error << "\n";
        // Exit status 2 marks a bad command line; failures to start or serve give 1.
        return 2;
    }
    if (options->help) {
        std::cout << ServerUsage();
        return 0;
    }
    if (options->database.empty()) {
        const auto file = UserDataDir() / "fourteen-server" / "server.sqlite";
        if (!EnsureDir(file.parent_path(), &error)) {
            std::cerr << "fourteen-server: " << error << "\n";
            return 1;
        }
        options->database = "sqlite:" + file.string();
    }
    // SIGINT and SIGTERM stop the server from a thread of their own, after the requests in hand.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that makes it, so this must come before any thread
    // starts. A thread with these signals unblocked could be handed one, and its default action
    // would end the process before sigwait saw it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the peer has closed could end the whole process;
    // ignored, the write just returns an error.
    signal(SIGPIPE, SIG_IGN);

    auto pool = MakeStorePool(options->database, &error);
    if (!pool) {
        std::cerr << "fourteen-server: " << error << "\n";
        return 1;
    }
    if (DatabaseKind(options->database) == std::string("postgresql")) pool->Limit(options->dbConnections);
    auto http = MakeHttp(*options);
    if (!http) {
        std::cerr << "fourteen-server: the TLS certificate or key cannot be used\n";
        return 1;
    }
    // The Api keeps a reference to the pool, which is declared earlier and so outlives it.
    Api api(*pool, options->limits, UnixNow);
    api.Install(*http);
    http->set_payload_max_length(kMaxRequestBytes);
    http->set_read_timeout(10, 0);
    http->set_write_timeout(10, 0);
    http->set_keep_alive_max_count(100000);
    http->set_tcp_nodelay(true);  // answers leave at once, not after the peer's delayed acknowledgement
    http->set_keep_alive_timeout(5);
    const int threads = options->threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };

    // Port 0 lets the system pick a free port, so from here on `port` holds the bound one, which
    // the log reports, or a negative number when binding failed.
    int port = options->port;
    if (port == 0)
        port = http->bind_to_any_port(options->host);
    else if (!http->bind_to_port(options->host, port))
        port = -1;
    if (port < 0) {
        std::cerr << "fourteen-server: cannot listen on " << options->host << ":" << options->port << "\n";
        return 1;
    }
    // Healthy before the first request: the database opens and its tables exist.
    if (!pool->Take()->Healthy()) {
        std::cerr << "fourteen-server: the database cannot be used: " << DatabaseError(*pool) << "\n";
        return 1;
    }
    // The prefix "sqlite:" is seven characters long, so substr(7) leaves the path:
    // "sqlite:/data/s.sqlite" gives "/data/s.sqlite". With PostgreSQL the pointer stays null.
    std::unique_ptr<WalCheckpointer> checkpoints;
    if (DatabaseKind(options->database) == std::string("sqlite"))
        checkpoints = std::make_unique<WalCheckpointer>(options->database.substr(7));
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine("info", "stopping", {{"signal", signal}});
        http->stop();
    });
    LogLine("info", "listening",
            {{"host", options->host},
             {"port", port},
             {"tls", !options->tlsCert.empty()},
             {"database", DatabaseKind(options->database)},
             {"threads", threads}});
    // Blocks until the server is stopped, by the stopper thread after a signal, or until listening
    // fails, which gives false.
    const bool served = http->listen_after_bind();
    if (!served) LogLine("error", "stopped", {});
    // When listening ended without a signal, the stopper still waits in sigwait and join would
    // hang. The signal is blocked there too, so it wakes sigwait and does not end the process.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
