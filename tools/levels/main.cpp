// levels: the arcade level tool. Checks every level of data/Adven.json against the rules of the
// table, plays it with the goal-seeking and the greedy player, tunes move limits and stars to the
// plan, checks the levels against the plan on other seeds, and writes docs/LEVELS.md and its picture.
//   levels [--levels LIST] [--first-seed N] [--seeds K] [--tune] [--check] [--workers W]
//          [--report FILE] [--plot FILE] [--tuned-on N,K]
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "board/qv_grid.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_backend.h"
#include "progression/adven_check.h"
#include "progression/qv_adven.h"
#include "tools/bot/tool_main.h"
#include "tools/levels/level_report.h"
#include "tools/levels/level_runner.h"
#include "tools/levels/level_tuning.h"

namespace {
using namespace fourteen;

constexpr const char* kUsage =
    "Usage: levels [--levels LIST] [--first-seed N] [--seeds K] [--tune] [--check] [--workers W]\n"
    "              [--report FILE] [--plot FILE] [--tuned-on N,K]\n"
    "Checks every arcade level of data/Adven.json against the rules of the level table and plays it\n"
    "on seeds N to N+K-1 (default 1 to 12) with the goal-seeking and the greedy player, first tries\n"
    "without items, boosters or continues; LIST (\"3\", \"1,3,46\", \"10-20\") plays only those levels.\n"
    "Exits 1 when a game goes wrong, a win earns no star or stars lie too close.\n"
    "  --tune       sets each level's move limit to give the planned win rate of tools/levels/plan.json\n"
    "               to the goal-seeking player, and its stars from that player's scores; writes the table\n"
    "  --check      on 40 seeds or more, also exits 1 when a level's win rate leaves the plan's bounds\n"
    "               or the greedy player is not clearly behind on the later levels\n"
    "  --workers W  plays the levels in W processes (default 1)\n"
    "  --report F   writes tools/levels/design.md and the results as Markdown to F\n"
    "  --plot F     draws the win and star rates by level into the PNG file F\n"
    "  --tuned-on N,K  the seeds the table was tuned on, for the report\n";
// Study puts this into the level for the measuring games only and replaces it right after them.
constexpr int kOpenMoves = 150;  // the move limit while measuring how many moves a level needs

// Filled by Parse and only read afterwards. From the command line `ranges` gets the tuning seeds
// alone; Run adds the checking seeds to its own copy.
struct Args {
    std::filesystem::path saveDir;  // empty: a fresh one
    int seeds = 12;
    std::uint64_t firstSeed = 1;
    bool tune = false, check = false;
    int workers = 1;
    // Empty means not asked for, which is why Parse refuses an empty file name.
    std::string report, plot;
    SeedRanges ranges;
    std::vector<int> levels;  // empty: every level
};

using tool::Number;

// "3" or "1,3,46" or "10-20".
bool LevelList(const std::string& v, std::vector<int>& out) {
    std::istringstream in(v);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        int a = 0, b = 0;
        // A single number becomes a range of one, with b copied from a inside the condition.
        // "1,10-12" gives 1, 10, 11, 12, in the order written and with repeats kept.
        const bool ok = dash == std::string::npos
                            ? Number(part, a) && (b = a, true)
                            : Number(part.substr(0, dash), a) && Number(part.substr(dash + 1), b);
        // Refuses level 0 and backward ranges such as "20-10". The upper end is checked in Run,
        // once the table is loaded.
        if (!ok || a < 1 || b < a) return false;
        for (int k = a; k <= b; ++k) out.push_back(k);
    }
    return !out.empty();
}

// Flags take one argument, the other options two. A repeated option replaces its earlier value,
// except --levels, whose lists add up.
bool Parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--tune" || k == "--check") {
            (k == "--tune" ? a.tune : a.check) = true;
            continue;
        }
        // An option in last place has no value: v is empty and ok starts out false, so each branch
        // below fails before it reads v.
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = i + 1 < argc;
        if (k == "--seeds") {
            ok = ok && Number(v, a.seeds) && a.seeds >= 1;
        } else if (k == "--first-seed") {
            ok = ok && Number(v, a.firstSeed);
        } else if (k == "--workers") {
            ok = ok && Number(v, a.workers) && a.workers >= 1 && a.workers <= 64;
        } else if (k == "--levels") {
            ok = ok && LevelList(v, a.levels);
        } else if (k == "--report" || k == "--plot") {
            // assign returns the string it filled, so the name is stored and tested for emptiness
            // in one expression.
            ok = ok && !(k == "--report" ? a.report : a.plot).assign(v).empty();
        } else if (k == "--tuned-on") {
            const auto comma = v.find(',');
            ok = ok && comma != std::string::npos && Number(v.substr(0, comma), a.ranges.tuneFirst) &&
                 Number(v.substr(comma + 1), a.ranges.tuneCount);
        } else {
            error = "unknown option '" + k + "'";
            return false;
        }
        if (!ok) {
            error = k + " needs a good value, not '" + v + "'";
            return false;
        }
        // Steps over the value just read; without this it would be taken for the next option.
        ++i;
    }
    return true;
}

// One level's games; with --tune its move limit and stars are set from the goal-seeking player's.
LevelOutcome Study(LevelRunner& runner, QV_Adven::Level& entry, int k, const Args& a, const LevelPlan& plan) {
    LevelOutcome o;
    o.level = k;
    // Tuning plays the same seeds three times: with open moves to find the limit, under that limit
    // to gather scores, and once more because Play counts stars against the thresholds in force
    // during the game.
    if (a.tune) {
        // `entry` has to be the level inside the table the game itself plays from; changing a copy
        // would leave the games as they were.
        entry.MaxMove = kOpenMoves;
        const auto p = plan.find(k);
        // A level without a plan entry is tuned to the defaults, a win rate of 0.9 with no spare
        // moves.
        const PlannedLevel planned = p == plan.end() ? PlannedLevel{} : p->second;
        // The spare comes on top of the fitted limit: 18 moves with 3 spare make 21, so the final
        // win rate may lie above the planned one.
        entry.MaxMove =
            MoveLimitFor(runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Goals), planned.win) +
            planned.spare;
    }
    o.goals = runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Goals);
    if (a.tune) {
        SetStars(entry, o.goals);
        o.goals = runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Goals);  // the stars counted again
    } else {
        // Skipped while tuning, which leaves `greedy` without games and its rate at 0; Run
        // therefore leaves it out of its console line and its greedy check.
        o.greedy = runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Greedy);
    }
    return o;
}

// Each game becomes an array without names, and FromJson reads it back by position, so the order
// here and there must change together.
nlohmann::json ToJson(const LevelResult& r) {
    nlohmann::json games = nlohmann::json::array();
    for (const LevelGame& g : r.games) games.push_back({g.won, g.score, g.movesUsed, g.stars, g.fault});
    return games;
}

LevelResult FromJson(int level, const nlohmann::json& j) {
    LevelResult r;
    r.level = level;
    for (const auto& g : j)
        r.games.push_back(
            {g[0].get<bool>(), g[1].get<int>(), g[2].get<int>(), g[3].get<int>(), g[4].get<std::string>()});
    return r;
}

// Plays the levels in `workers` processes; each writes its levels' games, limits and stars to a file
// of the temporary folder, and the table here takes them over.
bool StudyAll(Engine& engine, QV_Adven::CreatAdven& table, const std::vector<int>& levels, const Args& a,
              const LevelPlan& plan, const std::filesystem::path& dir, std::vector<LevelOutcome>& out) {
    LevelRunner runner(engine);
    auto entry = [&](int k) -> QV_Adven::Level& { return table.levels[static_cast<std::size_t>(k)]; };
    // A single worker plays in this process: the table changes in place and no files are needed.
    if (a.workers <= 1) {
        for (int k : levels) out.push_back(Study(runner, entry(k), k, a, plan));
        return true;
    }
    std::vector<pid_t> children;
    for (int w = 0; w < a.workers; ++w) {
        // Each child starts with its own copy of the engine, already at a board, and of the table,
        // so workers can tune their levels without disturbing each other.
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid > 0) {
            children.push_back(pid);
            continue;
        }
        // Only a child gets here. Levels are dealt out in turn: with 3 workers and levels 1 to 10,
        // worker 1 plays 2, 5 and 8.
        nlohmann::json done = nlohmann::json::array();
        for (std::size_t i = static_cast<std::size_t>(w); i < levels.size();
             i += static_cast<std::size_t>(a.workers)) {
            const int k = levels[i];
            const LevelOutcome o = Study(runner, entry(k), k, a, plan);
            nlohmann::json stars = nlohmann::json::array();
            for (const QV_Adven::Star& s : entry(k).Stars) stars.push_back(s.Score);
            done.push_back({{"level", k},
                            {"moves", entry(k).MaxMove},
                            {"stars", stars},
                            {"goals", ToJson(o.goals)},
                            {"greedy", ToJson(o.greedy)}});
        }
        // The unnamed stream is closed at the end of this statement. That has to happen before
        // _Exit, which need not flush open streams.
        std::ofstream(dir / ("worker-" + std::to_string(w) + ".json")) << done.dump();
        // The child holds copies of the parent's objects and buffered output; leaving with _Exit
        // runs no destructors or exit handlers on them.
        std::_Exit(0);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        // `ok` stands last so that waitpid runs for every child even after one has failed, leaving
        // none unwaited. A child ended by a signal fails WIFEXITED.
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    // The children changed only their own memory, so limits, stars and games reach this table
    // through the files alone.
    for (int w = 0; ok && w < a.workers; ++w) {
        std::ifstream in(dir / ("worker-" + std::to_string(w) + ".json"));
        const nlohmann::json done = nlohmann::json::parse(in, nullptr, false);
        if (done.is_discarded()) return false;
        for (const auto& d : done) {
            const int k = d["level"].get<int>();
            entry(k).MaxMove = d["moves"].get<int>();
            for (std::size_t s = 0; s < entry(k).Stars.size() && s < d["stars"].size(); ++s)
                entry(k).Stars[s].Score = d["stars"][s].get<int>();
            out.push_back({k, FromJson(k, d["goals"]), FromJson(k, d["greedy"])});
        }
    }
    // Results arrive worker by worker, such as 1, 4, 7, then 2, 5, 8. The report, the plot and
    // GreedyBehind take the last entry for the highest level, so the order is restored here.
    std::sort(out.begin(), out.end(),
              [](const LevelOutcome& x, const LevelOutcome& y) { return x.level < y.level; });
    return ok;
}

bool WriteTable(const QV_Adven::CreatAdven& table) {
    std::ofstream out(Resources::DataDir() / "Adven.json");
    // ordered_json keeps the keys in the order of the text, where the plain json type would sort
    // them. The qualified name calls the table's ToJson, not the one for LevelResult above.
    out << nlohmann::ordered_json::parse(fourteen::ToJson(table)).dump(1) << "\n";
    return static_cast<bool>(out);
}

bool DrawPlot(const std::string& file, const LevelPlan& plan, const std::vector<LevelOutcome>& out) {
    // The curve is laid out at the size given to the backend, so that it fills the frame; neither
    // a window nor sound is wanted for it.
    SdlOptions so;
    so.width = 1400;
    so.height = 860;
    so.headless = true;
    so.audio = false;
    SdlBackend sdl(so);
    std::string error;
    if (sdl.Screenshot(PlotCurve(plan, out, so.width, so.height), file, &error)) return true;
    std::cerr << "levels: " << error << "\n";
    return false;
}

// The greedy player wins clearly less than the goal-seeking one on the later levels.
bool GreedyBehind(const std::vector<LevelOutcome>& out, std::string& why) {
    double goals = 0, greedy = 0;
    int n = 0;
    for (const LevelOutcome& o : out)
        if (o.level > out.back().level / 2) goals += o.goals.WinRate(), greedy += o.greedy.WinRate(), ++n;
    // With the goal-seeking player at 80 % on the later levels, a greedy player at 60 % passes and
    // one at 70 % does not. With no levels there is nothing to compare, and that passes too.
    if (n == 0 || greedy / n <= goals / n - kGreedyBehind) return true;
    why = "the greedy player wins " + std::to_string(std::lround(100 * greedy / n)) +
          "% of the later levels, the goal-seeking one " + std::to_string(std::lround(100 * goals / n)) + "%";
    return false;
}

// Brings one engine to its first board, checks table and plan, plays the levels, then prints,
// checks and writes. Returns 0 when all went well, 2 for a level number beyond the table and 1 for
// other failures.
int Run(const Args& a, const std::filesystem::path& dir) {
    HeadlessBackend backend(1080, 1920);
    Engine engine(backend);
    Options o;
    o.saveDir = dir;
    std::string error;
    if (!PrepareRun(engine, o, &error)) {
        std::cerr << "levels: " << error << "\n";
        return 1;
    }
    engine.LoadScene(0);
    if (!ReachBoard(engine)) {
        std::cerr << "levels: the game never reached its first board\n";
        return 1;
    }
    // ReachBoard returns true only once both scripts exist, so they may be dereferenced from here
    // on.
    QV_Adven& adven = *QV_Player::Adven_script;
    QV_Grid& grid = *QV_Player::Grid_script;
    // Faults of layouts, levels and plan are gathered and printed together, and any of them ends
    // the run before a game is played.
    std::vector<std::string> faults = CheckLayouts(grid.LevelGridCreat);
    for (const std::string& f : CheckLevels(adven.ADven, grid.LevelGridCreat)) faults.push_back(f);
    LevelPlan plan;
    const std::filesystem::path tools = Resources::DataDir().parent_path() / "tools" / "levels";
    if (!LoadPlan(tools / "plan.json", plan, error)) faults.push_back(error);
    for (const std::string& f : faults) std::cerr << "levels: " << f << "\n";
    if (!faults.empty()) return 1;
    const int count = static_cast<int>(adven.ADven.levels.size());
    std::vector<int> levels = a.levels;
    // Entry 0 of the table is not played: 51 entries mean levels 1 to 50.
    if (levels.empty())
        for (int k = 1; k < count; ++k) levels.push_back(k);
    // Later code indexes the table with these numbers unchecked, so one beyond its end has to stop
    // the run here.
    for (int k : levels)
        if (k >= count) {
            std::cerr << "levels: there is no level " << k << "\n";
            return 2;
        }
    std::vector<LevelOutcome> out;
    if (!StudyAll(engine, adven.ADven, levels, a, plan, dir, out)) {
        std::cerr << "levels: a worker did not finish its levels\n";
        return 1;
    }
    // From here on a failure only sets the code, so the remaining checks still run and the report
    // and plot are still written.
    int code = 0;
    for (const LevelOutcome& r : out) {
        const QV_Adven::Level& l = adven.ADven.levels[static_cast<std::size_t>(r.level)];
        std::cout << "level " << r.level << ": moves " << l.MaxMove << ", won "
                  << std::lround(100 * r.goals.WinRate()) << "%";
        if (!a.tune) std::cout << " (greedy " << std::lround(100 * r.greedy.WinRate()) << "%)";
        std::cout << ", stars " << l.Stars[0].Score << "/" << l.Stars[1].Score << "/" << l.Stars[2].Score
                  << " (" << std::lround(100 * r.goals.StarRate(2)) << "% two, "
                  << std::lround(100 * r.goals.StarRate(3)) << "% three)\n";
        const auto p = plan.find(r.level);
        const PlannedLevel planned = p == plan.end() ? PlannedLevel{} : p->second;
        // Without --check a seed count of 0 is passed, which makes CheckLevel stop after game
        // faults and stars however many seeds were played.
        for (const std::string& f : CheckLevel(l, r.goals, planned, a.check ? a.seeds : 0)) {
            std::cerr << "levels: " << f << "\n";
            code = 1;
        }
    }
    // Tuning plays no greedy games, and few seeds make the averages too rough to judge, so both
    // cases skip this check.
    if (a.check && !a.tune && a.seeds >= kSeedsForBounds && !GreedyBehind(out, error)) {
        std::cerr << "levels: " << error << "\n";
        code = 1;
    }
    // The whole table is written, even when --levels chose a few; the others keep the values they
    // were loaded with.
    if (a.tune && !WriteTable(adven.ADven)) {
        std::cerr << "levels: data/Adven.json cannot be written\n";
        code = 1;
    }
    // The seeds just played become the checking range, while the tuning range is whatever
    // --tuned-on gave.
    SeedRanges ranges = a.ranges;
    ranges.checkFirst = a.firstSeed;
    ranges.checkCount = a.seeds;
    // The picture goes in by file name alone, so its link works when report and plot lie in the
    // same folder.
    if (!a.report.empty() &&
        !WriteReport(a.report, tools / "design.md", adven.ADven, plan, out, ranges,
                     a.plot.empty() ? "" : std::filesystem::path(a.plot).filename().string())) {
        std::cerr << "levels: " << a.report << " cannot be written\n";
        code = 1;
    }
    if (!a.plot.empty() && !DrawPlot(a.plot, plan, out)) code = 1;
    return code;
}

}  // namespace

int main(int argc, char** argv) { return tool::Main<Args>("levels", kUsage, argc, argv, Parse, Run); }
