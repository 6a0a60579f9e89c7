#pragma once
// Real processes for the server's tests: fourteen-server on a free loopback port (its log in a
// file of the test's folder), the game itself as a device, and a small HTTP client of the test's own.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fourteen::testing_server {

// Starts `program` with `args`, stdout and stderr into `log`; the child's pid.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(fd, 1), dup2(fd, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the child; its exit code, or 128 + the signal that ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// fourteen-server on 127.0.0.1, started and stopped by the test.
class ServerProcess {
  public:
    ServerProcess(std::filesystem::path dir, std::vector<std::string> args)
        : dir_(std::move(dir)), args_(std::move(args)) {}
    ~ServerProcess() { Stop(SIGKILL); }

    // Starts it (on the port it had before, if it ran already) and waits for its "listening" line.
    bool Start() {
        std::vector<std::string> args = args_;
        args.insert(args.end(), {"--listen", "127.0.0.1:" + std::to_string(port_)});
        const std::filesystem::path log = dir_ / ("server-" + std::to_string(starts_++) + ".log");
        pid_ = Spawn(FOURTEEN_SERVER_BIN, args, log);
        static const std::regex listening(R"re("event":"listening".*"port":([0-9]+))re");
        for (int i = 0; i < 300; ++i) {
            std::smatch m;
            const std::string text = ReadAll(log);
            if (std::regex_search(text, m, listening)) {
                port_ = std::stoi(m[1]);
                log_ = log;
                return true;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ADD_FAILURE() << "fourteen-server stopped at start:\n" << text;
                pid_ = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "fourteen-server never said it listens";
        return false;
    }
    // Ends it with `signal`; its exit code.
    int Stop(int signal = SIGTERM) {
        if (!pid_) return -1;
        kill(pid_, signal);
        const int code = Wait(pid_);
        pid_ = 0;
        return code;
    }
    int Port() const { return port_; }
    std::string Url(bool tls = false) const {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
    }
    std::string Log() const { return ReadAll(log_); }

  private:
    std::filesystem::path dir_;
    std::vector<std::string> args_;
    pid_t pid_ = 0;
    int port_ = 0;
    int starts_ = 0;
    std::filesystem::path log_;
};

// A temporary folder of the test's own.
inline std::filesystem::path TestDir(const std::string& name) {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("fourteen-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A device as the test speaks for it: its token and its account.
struct Device {
    std::string token;
    std::string account;
};

// The test's own client of the server's protocol.
class Http {
  public:
    explicit Http(const std::string& url) : client_(url) {
        client_.set_connection_timeout(5, 0);
        client_.set_read_timeout(20, 0);
    }
    httplib::Client& Raw() { return client_; }
    // POST with JSON; the status and the body.
    std::pair<int, std::string> Post(const std::string& path, const std::string& body,
                                     const std::string& token = "",
                                     const std::string& type = "application/json") {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto r = client_.Post(path.c_str(), h, body, type.c_str());
        return r ? std::pair{r->status, r->body} : std::pair{0, std::string(httplib::to_string(r.error()))};
    }
    std::pair<int, std::string> Get(const std::string& path, const std::string& token) {
        auto r = client_.Get(path.c_str(), {{"Authorization", "Bearer " + token}});
        return r ? std::pair{r->status, r->body} : std::pair{0, std::string(httplib::to_string(r.error()))};
    }
    Device NewAccount(const std::string& name = "ann") {
        auto [status, body] = Post("/v1/accounts", nlohmann::json{{"name", name}}.dump());
        EXPECT_EQ(status, 201) << body;
        auto j = nlohmann::json::parse(body, nullptr, false);
        if (!j.is_object()) return {};
        return {j["token"], j["account"]["id"]};
    }
    std::string LinkCode(const Device& d) {
        auto [status, body] = Post("/v1/link-codes", "{}", d.token);
        EXPECT_EQ(status, 201) << body;
        auto j = nlohmann::json::parse(body, nullptr, false);
        return j.is_object() ? j.value("code", "") : "";
    }
    // The second device of the code's account.
    Device Join(const std::string& code) {
        auto [status, body] = Post("/v1/devices", nlohmann::json{{"code", code}}.dump());
        EXPECT_EQ(status, 201) << body;
        auto j = nlohmann::json::parse(body, nullptr, false);
        if (!j.is_object()) return {};
        return {j["token"], j["account"]["id"]};
    }
    // Opens "Player": the head's version and data, and the waiting conflict's version (0: none).
    struct Opened {
        std::int64_t version = 0;
        std::string data;
        std::int64_t conflict = 0;
        std::string conflictData;
    };
    Opened Open(const Device& d, const std::string& name = "Player") {
        auto [status, body] =
            Post("/v1/saves/open", nlohmann::json{{"name", name}, {"prefetch", true}}.dump(), d.token);
        EXPECT_EQ(status, 200) << body;
        auto j = nlohmann::json::parse(body, nullptr, false);
        Opened o;
        if (!j.is_object()) return o;
        o.version = j["head"]["meta"]["version"];
        o.data = Decode(j["head"]["data"]);
        if (!j["conflict"].empty()) {
            o.conflict = j["conflict"][0]["meta"]["version"];
            o.conflictData = Decode(j["conflict"][0]["data"]);
        }
        return o;
    }
    // A commit's status and the version it made (0 when refused).
    std::pair<int, std::int64_t> Commit(const Device& d, std::int64_t base, const std::string& data,
                                        const std::string& name = "Player") {
        auto [status, body] = Post("/v1/saves/commit?name=" + name + "&base=" + std::to_string(base), data,
                                   d.token, "application/octet-stream");
        auto j = nlohmann::json::parse(body, nullptr, false);
        return {status, status == 200 && j.is_object() ? j.value("version", std::int64_t{0}) : 0};
    }

  private:
    static std::string Decode(const std::string& b64) {
        static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        int val = 0, bits = -8;
        for (char c : b64) {
            if (c == '=') break;
            val = (val << 6) + static_cast<int>(abc.find(c));
            bits += 6;
            if (bits >= 0) out += static_cast<char>((val >> bits) & 0xff), bits -= 8;
        }
        return out;
    }
    httplib::Client client_;
};

}  // namespace fourteen::testing_server
