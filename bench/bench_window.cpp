// The game as a player runs it: the real executable in a 540 x 960 window (under Xvfb when bench/run
// finds no display), a process of its own with a returning player's save folder on disk.
//
// WindowedGame: one launch, played as a session is played. The bot (--bot-moves) goes through the
// title and the main menu to the board and plays; once it lets go, the benchmark presses Escape
// ten times to open the pause panel and ten times to close it again, then leaves the board still.
//   first_frame_ms     launch to the game's first drawn frame (scene 0: the logo)
//   board_load_ms      the game scene's own start-up: from the start of its load to its first frame
//   to_board_ms        launch to the board in play: the logo, the title and the main menu passed as
//                      soon as each lets a player on (the bot taps as soon as a button takes taps)
//   play_s             how long the bot played, and private_play_MB the private (anonymous) resident
//                      memory when it stopped
//   panels_MB          private memory right after the ten panel cycles
//   still_MB           private memory after 5 s more with nothing moving, beside rss_MB the whole
//                      resident set
//   idle_core          CPU time over the next 4 s of the still board, as a fraction of a core
// WindowedCloudSave: the game's frames while its cloud copy goes up to the game's server, against
// the same play without uploads. fourteen-server runs on loopback (SQLite in a temporary folder);
// the game plays with the bot in the window twice, once uploading its cloud copy every 0.25 s
// (--cloud-save-every) and once not, and writes its frame times (--frame-times). Frames from the
// bot's arrival on the board to its last move:
//   p99_plain_ms, p99_saving_ms  the 99th percentile frame without and with uploads
//   p50_plain_ms, p50_saving_ms  the medians
//   ratio                        p99_saving_ms / p99_plain_ms (goal: at most 1)
//   uploads                      commits the server answered during the run with uploads
// WindowLaunch: launch to the first drawn frame of the game and, side by side in the same run, of
//   bench/trivial_window.cpp (SDL started, the same window and renderer, one present), alternated.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fourteen {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kWindow = "540x960";

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A field of /proc/<pid>/smaps_rollup in MB.
double RollupMb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024;
    return 0;
}

// A program started with its standard error on a pipe that the benchmark reads line by line.
struct Launch {
    pid_t pid = -1;
    FILE* log = nullptr;
    Clock::time_point t0;
    ~Launch() {
        if (pid > 0) {
            kill(pid, SIGTERM);  // SDL turns it into a quit: the game exits cleanly
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (log) std::fclose(log);
    }
    double Since() const { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
    // Reads the log until a line holds `text`; that line, or nothing if the program ended first.
    std::optional<std::string> WaitFor(const std::string& text) {
        char line[4096];
        while (std::fgets(line, sizeof line, log))
            if (std::string(line).find(text) != std::string::npos) return std::string(line);
        return std::nullopt;
    }
};

bool Start(Launch& l, std::vector<std::string> args, std::vector<std::string> env = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The window and sound as a player's: the benchmark program's own offscreen and dummy drivers are
    // not passed on.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 &&
            v.rfind("XDG_DATA_HOME=", 0) != 0)
            env.push_back(v);
    }
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    l.t0 = Clock::now();
    const int rc = posix_spawn(&l.pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    l.log = fdopen(pipeFds[0], "r");
    if (rc != 0) l.pid = -1;
    return rc == 0 && l.log;
}

fs::path BesideUs(const char* name) { return fs::read_symlink("/proc/self/exe").parent_path() / name; }

// A save folder of a returning player who has played before: the title leads to the main menu. The
// online service's database starts empty beside it (through XDG_DATA_HOME), so no run sees another's.
struct ReturningSave {
    fs::path root = fs::temp_directory_path() / ("fourteen-window-" + std::to_string(getpid()));
    fs::path path = root / "save";
    ReturningSave() {
        fs::remove_all(root);
        fs::create_directories(path);
        std::ofstream(path / "prefs.json") << R"({"Tutorial":1})";
    }
    ~ReturningSave() { fs::remove_all(root); }
    std::vector<std::string> Env() const { return {"XDG_DATA_HOME=" + (root / "data").string()}; }
    std::vector<std::string> Args(const fs::path& game) const {
        return {game.string(), "--save-dir", path.string(), "--window", kWindow};
    }
};

// A key pressed in the game's window, as the X server would deliver a person's.
bool PressKey(pid_t pid, const char* key) {
    const std::string cmd = "xdotool search --pid " + std::to_string(pid) +
                            " --name '^Fourteen$' windowfocus --sync key --clearmodifiers " + key +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

void WindowedGame(benchmark::State& state) {
    if (!std::getenv("DISPLAY"))
        return state.SkipWithError("no display: run through bench/run, which starts Xvfb");
    const fs::path game = BesideUs("fourteen");
    if (!fs::exists(game))
        return state.SkipWithError("the game's executable is not built beside the benchmarks");
    if (std::system("command -v xdotool >/dev/null") != 0)
        return state.SkipWithError("xdotool is missing (tools/deps.sh installs it)");
    auto sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    for (auto _ : state) {
        ReturningSave save;
        Launch l;
        std::vector<std::string> args = save.Args(game);
        args.insert(args.end(), {"--seed", "7", "--bot-moves", "30"});
        if (!Start(l, args, save.Env()) || !l.WaitFor("' drawn"))
            return state.SkipWithError("the game drew nothing");
        state.counters["first_frame_ms"] = l.Since();
        const std::optional<std::string> line = l.WaitFor("scene 'Game' drawn");
        if (!line) return state.SkipWithError("the game scene never showed");
        const std::size_t comma = line->find("drawn, ");
        state.counters["board_load_ms"] =
            comma == std::string::npos ? 0 : std::atof(line->c_str() + comma + 7);
        if (!l.WaitFor("bot: on the board")) return state.SkipWithError("the bot found no board");
        const double onBoard = l.Since();
        state.counters["to_board_ms"] = onBoard;
        state.SetIterationTime(onBoard / 1000);
        if (!l.WaitFor("the board is yours")) return state.SkipWithError("the bot did not finish its moves");
        state.counters["play_s"] = (l.Since() - onBoard) / 1000;
        state.counters["private_play_MB"] = RollupMb(l.pid, "Anonymous");
        for (int i = 0; i < 10; ++i) {
            if (!PressKey(l.pid, "Escape")) return state.SkipWithError("no key reached the window");
            sleep(1.2);  // the panel opens
            PressKey(l.pid, "Escape");
            sleep(1.2);  // and closes again
        }
        state.counters["panels_MB"] = RollupMb(l.pid, "Anonymous");
        sleep(5);
        state.counters["still_MB"] = RollupMb(l.pid, "Anonymous");
        state.counters["rss_MB"] = RollupMb(l.pid, "Rss");
        const double cpu0 = CpuSeconds(l.pid);
        const auto i0 = Clock::now();
        sleep(4);
        state.counters["idle_core"] =
            (CpuSeconds(l.pid) - cpu0) / std::chrono::duration<double>(Clock::now() - i0).count();
    }
}
BENCHMARK(WindowedGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The frames of a --frame-times file between the bot's arrival on the board and its last move.
std::vector<double> PlayedFrames(const fs::path& file) {
    std::ifstream in(file);
    std::vector<double> frames;
    bool playing = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "# bot on the board") playing = true;
        if (line == "# the board is yours") break;
        if (playing && !line.empty() && line[0] != '#') frames.push_back(std::stod(line));
    }
    return frames;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void WindowedCloudSave(benchmark::State& state) {
    if (!std::getenv("DISPLAY"))
        return state.SkipWithError("no display: run through bench/run, which starts Xvfb");
    const fs::path game = BesideUs("fourteen"), serverBin = BesideUs("fourteen-server");
    if (!fs::exists(game) || !fs::exists(serverBin))
        return state.SkipWithError("the game or fourteen-server is not built beside the benchmarks");
    for (auto _ : state) {
        ReturningSave save;
        Launch server;
        if (!Start(server, {serverBin.string(), "--listen", "127.0.0.1:0", "--db",
                            "sqlite:" + (save.root / "server.sqlite").string(), "--rate", "1000"}))
            return state.SkipWithError("fourteen-server did not start");
        const std::optional<std::string> listening = server.WaitFor("\"listening\"");
        const std::size_t port = listening ? listening->find("\"port\":") : std::string::npos;
        if (port == std::string::npos) return state.SkipWithError("fourteen-server is not listening");
        const std::string url =
            "http://127.0.0.1:" + std::to_string(std::atoi(listening->c_str() + port + 7));
        // The server's log is read as it comes (a full pipe would stop it), its commits counted.
        std::atomic<int> commits{0};
        std::thread reader([&] {
            char line[4096];
            while (std::fgets(line, sizeof line, server.log))
                if (std::strstr(line, "/v1/saves/commit") && std::strstr(line, "\"status\":200")) ++commits;
        });
        auto stopServer = [&] {
            kill(server.pid, SIGTERM);
            reader.join();
        };
        std::vector<double> played[2];
        int uploads = 0;
        for (int saving = 0; saving < 2; ++saving) {
            const fs::path times = save.root / ("frames-" + std::to_string(saving) + ".txt");
            fs::remove_all(save.path);
            fs::create_directories(save.path);
            std::ofstream(save.path / "prefs.json") << R"({"Tutorial":1})";
            const int before = commits;
            {
                Launch l;
                std::vector<std::string> args = save.Args(game);
                args.insert(args.end(), {"--seed", "7", "--bot-moves", "30", "--service", url,
                                         "--frame-times", times.string()});
                if (saving) args.insert(args.end(), {"--cloud-save-every", "0.25"});
                if (!Start(l, args, save.Env()) || !l.WaitFor("the board is yours")) {
                    stopServer();
                    return state.SkipWithError("the bot did not play");
                }
            }
            if (saving) uploads = commits - before;
            played[saving] = PlayedFrames(times);
        }
        stopServer();
        const double plain = Percentile(played[0], 0.99), saved = Percentile(played[1], 0.99);
        state.counters["p99_plain_ms"] = plain;
        state.counters["p99_saving_ms"] = saved;
        state.counters["p50_plain_ms"] = Percentile(played[0], 0.5);
        state.counters["p50_saving_ms"] = Percentile(played[1], 0.5);
        state.counters["ratio"] = plain > 0 ? saved / plain : 0;
        state.counters["uploads"] = uploads;
        state.counters["frames"] = static_cast<double>(played[0].size() + played[1].size());
        state.SetIterationTime(saved / 1000);
    }
}
BENCHMARK(WindowedCloudSave)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Launch to the first drawn frame: the game (its logo) against the trivial SDL program, in turns.
void WindowLaunch(benchmark::State& state) {
    if (!std::getenv("DISPLAY"))
        return state.SkipWithError("no display: run through bench/run, which starts Xvfb");
    const fs::path game = BesideUs("fourteen"), trivial = BesideUs("trivial_window");
    if (!fs::exists(game) || !fs::exists(trivial))
        return state.SkipWithError("the game or trivial_window is not built beside the benchmarks");
    std::vector<double> ours, floor;
    for (auto _ : state) {
        ReturningSave save;
        {
            Launch t;
            if (!Start(t, {trivial.string(), kWindow}) || !t.WaitFor("presented"))
                return state.SkipWithError("the trivial program drew nothing");
            floor.push_back(t.Since());
        }
        Launch l;
        if (!Start(l, save.Args(game), save.Env()) || !l.WaitFor("' drawn"))
            return state.SkipWithError("the game drew nothing");
        ours.push_back(l.Since());
        state.SetIterationTime(ours.back() / 1000);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["game_ms"] = median(ours);
    state.counters["trivial_ms"] = median(floor);
    state.counters["ratio"] = median(floor) > 0 ? median(ours) / median(floor) : 0;
}
BENCHMARK(WindowLaunch)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fourteen
