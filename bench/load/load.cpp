// fourteen-load: many simulated devices against running fourteen-servers on this machine. Each
// device signs up, signs in, opens and reads its saved game, then plays rounds of a commit, a score
// report and a leaderboard read; one device in ten shares its account with the one before it and
// commits on a version the other has already replaced, so conflicts are opened and resolved too.
// Bounded in devices and rounds; prints each kind of request's latencies and the failures as JSON.
//
//   fourteen-load --url http://127.0.0.1:8414 [--url ...] --devices 2000 --rounds 4 --threads 32
//   fourteen-load --url ... --seconds 10 --threads 64     (throughput: rounds until the time is up)
//   fourteen-load --url ... --trivial --seconds 5 --threads 64
//       (the tool's own ceiling: a route the server refuses without its database, 404)
//   fourteen-load --url ... --rank-of 1000000 --rank-step 997
//       (the rank of every 997th of the accounts r1 ... rN that bench/load/run seeds in the database,
//        each signed in by its token: "r" and its number, padded to 43 characters with "x" in front)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    std::vector<std::string> urls;
    int devices = 2000;
    int rounds = 4;
    int threads = 32;
    double seconds = 0;  // > 0: rounds go on until then
    int rankOf = 0;      // > 0: only rank reads of the seeded accounts
    int rankStep = 997;
    bool trivial = false;
    std::string leaderboard = "lb.fourteen.best_score";
};

// Latencies per kind of request, in microseconds.
class Recorder {
  public:
    void Add(const std::string& kind, double us, bool ok) {
        std::lock_guard lock(mutex_);
        auto& k = kinds_[kind];
        k.push_back(us);
        if (!ok) ++failed_[kind];
    }
    nlohmann::json Report(double seconds) {
        nlohmann::json out = nlohmann::json::object();
        std::size_t total = 0, failed = 0;
        for (auto& [kind, v] : kinds_) {
            std::sort(v.begin(), v.end());
            auto at = [&](double q) {
                return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))] / 1000;
            };
            out[kind] = {{"count", v.size()},
                         {"failed", failed_[kind]},
                         {"p50_ms", at(0.5)},
                         {"p99_ms", at(0.99)},
                         {"max_ms", v.back() / 1000}};
            total += v.size();
            failed += failed_[kind];
        }
        out["all"] = {{"requests", total},
                      {"failed", failed},
                      {"seconds", seconds},
                      {"per_second", seconds > 0 ? total / seconds : 0}};
        return out;
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::vector<double>> kinds_;
    std::map<std::string, std::size_t> failed_;
};

struct Device {
    std::string token;
    std::int64_t version = 0;
    bool stale = false;  // commits on a version its partner has replaced
};

class Player {
  public:
    Player(const std::string& url, Recorder& rec) : http_(url), rec_(rec) {
        http_.set_connection_timeout(5, 0);
        http_.set_read_timeout(30, 0);
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
    }
    // One request, timed; its answer (status 0 when none).
    std::pair<int, std::string> Call(const char* kind, const std::string& method, const std::string& path,
                                     const std::string& body, const std::string& token, int expect = 200,
                                     const char* type = "application/json") {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        const auto start = Clock::now();
        auto r = method == "GET" ? http_.Get(path.c_str(), h) : http_.Post(path.c_str(), h, body, type);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const int status = r ? r->status : 0;
        rec_.Add(kind, us, status == expect);
        if (status != expect && errors_++ < 5)
            std::fprintf(stderr, "%s %s: %d %s\n", kind, path.c_str(), status,
                         r ? r->body.substr(0, 120).c_str() : "");
        return {status, r ? r->body : ""};
    }
    bool SignUp(Device& d, int n) {
        auto [s, body] = Call("signup", "POST", "/v1/accounts",
                              nlohmann::json{{"name", "load " + std::to_string(n)}}.dump(), "", 201);
        if (s != 201) return false;
        d.token = nlohmann::json::parse(body)["token"];
        return true;
    }
    bool Join(Device& d, const Device& partner) {
        auto [s, body] = Call("link", "POST", "/v1/link-codes", "{}", partner.token, 201);
        if (s != 201) return false;
        auto [j, joined] =
            Call("signup", "POST", "/v1/devices",
                 nlohmann::json{{"code", nlohmann::json::parse(body)["code"]}}.dump(), "", 201);
        if (j != 201) return false;
        d.token = nlohmann::json::parse(joined)["token"];
        d.stale = true;
        return true;
    }
    void Open(Device& d) {
        for (int i = 0; i < 4; ++i) {
            auto [s, body] =
                Call("open", "POST", "/v1/saves/open", R"({"name":"Player","prefetch":true})", d.token);
            if (s != 200) return;
            auto j = nlohmann::json::parse(body);
            d.version = j["head"]["meta"]["version"];
            if (j["conflict"].empty()) return;
            // Keep the newer: the conflicting copy is set aside.
            Call("resolve", "POST", "/v1/saves/resolve",
                 nlohmann::json{{"name", "Player"},
                                {"conflictVersion", j["conflict"][0]["meta"]["version"]},
                                {"chooseConflict", false}}
                     .dump(),
                 d.token);
        }
    }
    void Round(Device& d, int round, const Args& a) {
        const std::string data(4000 + round * 10, static_cast<char>('a' + round % 26));
        const std::int64_t base = d.stale ? std::max<std::int64_t>(1, d.version - 1) : d.version;
        auto [s, body] = Call("commit", "POST", "/v1/saves/commit?name=Player&base=" + std::to_string(base),
                              data, d.token, 200, "application/octet-stream");
        if (s == 200) d.version = nlohmann::json::parse(body)["version"];
        if (d.stale) Open(d);
        Call("score", "POST", "/v1/scores",
             nlohmann::json{{"leaderboard", a.leaderboard}, {"value", (round + 1) * 97 % 10007 + d.token[0]}}
                 .dump(),
             d.token);
        Call("leaderboard", "GET", "/v1/scores?leaderboard=" + a.leaderboard + "&limit=25", "", d.token);
    }

  private:
    httplib::Client http_;
    Recorder& rec_;
    int errors_ = 0;
};

bool Parse(int argc, char** argv, Args* a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--trivial") {
            a->trivial = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (k == "--url")
            a->urls.push_back(v);
        else if (k == "--devices")
            a->devices = std::stoi(v);
        else if (k == "--rounds")
            a->rounds = std::stoi(v);
        else if (k == "--threads")
            a->threads = std::stoi(v);
        else if (k == "--seconds")
            a->seconds = std::stod(v);
        else if (k == "--rank-of")
            a->rankOf = std::stoi(v);
        else if (k == "--rank-step")
            a->rankStep = std::stoi(v);
        else
            return false;
    }
    return !a->urls.empty() && a->devices > 0 && a->threads > 0;
}

// Each seeded account's own rank (no top scores), by its token.
int Ranks(const Args& a, Recorder& rec) {
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < a.threads; ++t)
        threads.emplace_back([&, t] {
            Player player(a.urls[t % a.urls.size()], rec);
            // The thread's connection and the server's database connection for it, made untimed.
            player.Call("warm-up", "GET", "/v1/scores?leaderboard=lb.rank&limit=0", "",
                        std::string(41, 'x') + "r1");
            for (int i = 1 + t * a.rankStep; i <= a.rankOf; i += a.threads * a.rankStep) {
                std::string token = "r" + std::to_string(i);
                token = std::string(43 - token.size(), 'x') + token;
                player.Call("rank", "GET", "/v1/scores?leaderboard=lb.rank&limit=0", "", token);
            }
        });
    for (auto& t : threads) t.join();
    nlohmann::json report = rec.Report(std::chrono::duration<double>(Clock::now() - start).count());
    std::cout << report.dump(2) << "\n";
    return report["all"]["failed"].get<std::size_t>() > 0 ? 1 : 0;
}

// Requests that reach no database, as fast as the threads can send them.
int Trivial(const Args& a, Recorder& rec) {
    const auto start = Clock::now();
    const auto until = start + std::chrono::duration<double>(a.seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < a.threads; ++t)
        threads.emplace_back([&, t] {
            Player player(a.urls[t % a.urls.size()], rec);
            while (Clock::now() < until) player.Call("trivial", "GET", "/v1/none", "", "", 404);
        });
    for (auto& t : threads) t.join();
    nlohmann::json report = rec.Report(std::chrono::duration<double>(Clock::now() - start).count());
    report["servers"] = a.urls.size();
    report["threads"] = a.threads;
    std::cout << report.dump(2) << "\n";
    return report["all"]["failed"].get<std::size_t>() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, &a)) {
        std::cerr << "usage: fourteen-load --url URL [--url URL ...] [--devices N] [--rounds N] [--threads "
                     "N] [--seconds S]\n";
        return 2;
    }
    Recorder rec;
    if (a.rankOf > 0) return Ranks(a, rec);
    if (a.trivial) return Trivial(a, rec);
    std::vector<Device> devices(a.devices);
    std::atomic<bool> broken = false;
    const auto start = Clock::now();
    const auto until = start + std::chrono::duration<double>(a.seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < a.threads; ++t)
        threads.emplace_back([&, t] {
            // Each thread plays its share of the devices, one step of each in turn; devices alternate
            // between the servers.
            std::vector<int> mine;
            for (int d = t; d < a.devices; d += a.threads) mine.push_back(d);
            std::vector<std::unique_ptr<Player>> players;
            {
                // Connections are opened one after another (the server's listen queue is short), as
                // devices never all connect in the same instant.
                static std::mutex connecting;
                std::lock_guard lock(connecting);
                for (const std::string& url : a.urls) {
                    players.push_back(std::make_unique<Player>(url, rec));
                    players.back()->Call("health", "GET", "/health", "", "");
                }
            }
            auto player = [&](int d) -> Player& { return *players[d % players.size()]; };
            for (int d : mine) {
                // Every tenth device joins the account of the device before it (same thread only).
                const bool joins = d % 10 == 9 && d >= a.threads;
                if (!(joins ? player(d).Join(devices[d], devices[d - a.threads])
                            : player(d).SignUp(devices[d], d)))
                    broken = true;
            }
            for (int d : mine) {
                player(d).Call("signin", "POST", "/v1/signin", "{}", devices[d].token);
                player(d).Open(devices[d]);
                player(d).Call("read", "GET",
                               "/v1/saves/data?name=Player&version=" + std::to_string(devices[d].version), "",
                               devices[d].token);
            }
            for (int round = 0; a.seconds > 0 ? Clock::now() < until : round < a.rounds; ++round)
                for (int d : mine) player(d).Round(devices[d], round, a);
        });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    nlohmann::json report = rec.Report(seconds);
    report["devices"] = a.devices;
    report["servers"] = a.urls.size();
    report["threads"] = a.threads;
    std::cout << report.dump(2) << "\n";
    return broken || report["all"]["failed"].get<std::size_t>() > 0 ? 1 : 0;
}
