// The game as a player starts it: the real executable in a window (under Xvfb when bench/run finds
// no display), a process of its own with its save folder on disk. One launch gives four figures:
//   first_frame_ms  from the launch to the game's first drawn frame (scene 0: the logo)
//   board_load_ms   the game scene's own start-up: from the start of its load to its first drawn frame
//   startup_ms      the two together: a launch that went straight to the board
//   to_board_ms     from the launch to the first drawn frame of the board as it happens, with scene 0's
//                   logo and title shown for their time first (the game logs each scene's first frame)
//   idle_core     the process's CPU time over a few seconds of an idle board, as a fraction of a core
//   private_MB    its private (anonymous) resident memory then, beside rss_MB, the whole resident set
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// A field of /proc/<pid>/smaps_rollup in kB.
double RollupKb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    return 0;
}

struct Launch {
    pid_t pid = -1;
    FILE* log = nullptr;  // the game's standard error
    ~Launch() {
        if (pid > 0) {
            kill(pid, SIGTERM);  // SDL turns it into a quit: the game exits cleanly
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (log) std::fclose(log);
    }
    // Reads the game's log until a line holds `text`; that line, or nothing if the game ended first.
    std::optional<std::string> WaitFor(const std::string& text) {
        char line[4096];
        while (std::fgets(line, sizeof line, log))
            if (std::string(line).find(text) != std::string::npos) return std::string(line);
        return std::nullopt;
    }
};

bool Start(Launch& l, const fs::path& game, const fs::path& save) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The window and sound as a player's: the benchmark program's own offscreen and dummy drivers are
    // not passed on.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = game.string(), saveArg = save.string(), flag = "--save-dir";
    char* argv[] = {exe.data(), flag.data(), saveArg.data(), nullptr};
    const int rc = posix_spawn(&l.pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    l.log = fdopen(pipeFds[0], "r");
    if (rc != 0) l.pid = -1;
    return rc == 0 && l.log;
}

void WindowedGame(benchmark::State& state) {
    if (!std::getenv("DISPLAY"))
        return state.SkipWithError("no display: run through bench/run, which starts Xvfb");
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "fourteen";
    if (!fs::exists(game))
        return state.SkipWithError("the game's executable is not built beside the benchmarks");
    double first = 0, board = 0, toBoard = 0, idle = 0, priv = 0, rss = 0;
    for (auto _ : state) {
        const fs::path save = fs::temp_directory_path() / ("fourteen-window-" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
        std::ofstream(save / "prefs.json") << R"({"Tutorial":1})";  // a returning player: logo, title, board
        {
            Launch l;
            const auto t0 = Clock::now();
            auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
            if (!Start(l, game, save) || !l.WaitFor("' drawn"))
                return state.SkipWithError("the game drew nothing");
            first = since();
            const std::optional<std::string> line = l.WaitFor("scene 'Game' drawn");
            if (!line) return state.SkipWithError("the game did not show its board");
            toBoard = since();
            const std::size_t comma = line->find("drawn, ");
            board = comma == std::string::npos ? 0 : std::atof(line->c_str() + comma + 7);
            state.SetIterationTime((first + board) / 1000);
            // The board grows in and settles; then nothing moves.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const double cpu0 = CpuSeconds(l.pid);
            const auto i0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(4));
            idle = (CpuSeconds(l.pid) - cpu0) / std::chrono::duration<double>(Clock::now() - i0).count();
            priv = RollupKb(l.pid, "Anonymous") / 1024;
            rss = RollupKb(l.pid, "Rss") / 1024;
        }
        fs::remove_all(save);
    }
    state.counters["first_frame_ms"] = first;
    state.counters["board_load_ms"] = board;
    state.counters["startup_ms"] = first + board;
    state.counters["to_board_ms"] = toBoard;
    state.counters["idle_core"] = idle;
    state.counters["private_MB"] = priv;
    state.counters["rss_MB"] = rss;
}
BENCHMARK(WindowedGame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fourteen
