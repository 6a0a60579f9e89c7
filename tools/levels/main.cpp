// levels: checks every arcade level of data/Adven.json and plays each with the bot on many seeds.
//   levels [--levels LIST] [--first-seed N] [--seeds K] [--tune] [--report FILE]
// Prints one line per level (win rate, scores); exits 1 when a level breaks a rule of the table or
// the bot wins it on fewer than 7 seeds in 10. With --tune it first sets every level's move limit
// from the moves the bot needs and its three stars from the scores the bot makes, and writes the
// table back; --report writes the table of results as Markdown.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "board/qv_grid.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "progression/adven_check.h"
#include "progression/qv_adven.h"
#include "tools/levels/level_runner.h"

namespace {
using namespace fourteen;

constexpr const char* kUsage =
    "Usage: levels [--levels LIST] [--first-seed N] [--seeds K] [--tune] [--report FILE]\n"
    "Checks every arcade level of data/Adven.json against the rules of the level table and plays it\n"
    "with the bot on seeds N to N+K-1 (default 1 to 12), without items, boosters or continues; LIST\n"
    "(\"3\", \"1,3,46\", \"10-20\") plays only those levels. Exits 1 when a level breaks a rule or\n"
    "is won on fewer than 7 seeds in 10. --tune first sets each level's move limit from the moves the\n"
    "bot needs (with room to spare) and its stars from the bot's scores, and writes data/Adven.json;\n"
    "--report FILE writes the results as a Markdown table.\n";
constexpr double kWinRateNeeded = 0.7;
constexpr int kOpenMoves = 150;  // the move limit while measuring how many moves a level needs

std::string GoalsText(const QV_Adven::Level& l) {
    std::ostringstream s;
    for (std::size_t i = 0; i < l.Tasks.size(); ++i) {
        const auto& g = l.Tasks[i];
        if (i) s << ", ";
        const int t = static_cast<int>(g.target_ADven);
        s << (g.typeADven == TypeADven::Merge ? "make " : "collect ") << g.Target << " × "
          << (t == 0 ? std::string("any") : std::to_string(t));
    }
    return s.str();
}

std::string CellsText(const QV_Adven::Level& l) {
    static const char* names[] = {"standard", "random", "up",        "down", "teleport",
                                  "hole",     "delete", "collector", "lock"};
    int count[9] = {};
    for (const Type_Tiles& t : l.Type_Tiles) ++count[static_cast<int>(t.TypeTile)];
    std::string s;
    for (int k = 1; k < 9; ++k)
        if (count[k]) s += (s.empty() ? "" : ", ") + std::to_string(count[k]) + " " + names[k];
    return s.empty() ? "—" : s;
}

void Report(const std::string& file, const QV_Adven::CreatAdven& table,
            const std::vector<LevelResult>& results, int seeds) {
    std::ofstream out(file);
    out << "# Arcade levels\n\n"
        << "Every level of `data/Adven.json` as the headless player plays it on seeds 1 to " << seeds
        << ", without items, boosters or continues: how often it wins within the move limit, and the scores\n"
        << "of its wins (the moves left counted out at 100 each). The move limits and star thresholds come "
           "from\n"
        << "these games. Regenerate with `tools/levels/run` (it tunes, writes this table and checks every "
           "level).\n\n"
        << "| Level | Layout | Special cells | Goals | Moves | Won | Lowest | Median | Best | Stars |\n"
        << "|---:|---:|---|---|---:|---:|---:|---:|---:|---|\n";
    for (const LevelResult& r : results) {
        const QV_Adven::Level& l = table.levels[static_cast<std::size_t>(r.level)];
        const std::vector<int> s = r.WinScores();
        out << "| " << r.level << " | " << l.GridType << " | " << CellsText(l) << " | " << GoalsText(l)
            << " | " << l.MaxMove << " | " << std::lround(100 * r.WinRate()) << "% | "
            << (s.empty() ? 0 : s.front()) << " | " << Percentile(s, 0.5) << " | "
            << (s.empty() ? 0 : s.back()) << " | " << l.Stars[0].Score << " / " << l.Stars[1].Score << " / "
            << l.Stars[2].Score << " |\n";
    }
}

// The move limit from the moves the wins needed: most wins fit, with room for a weaker game.
int MoveLimit(const LevelResult& open) {
    std::vector<int> used;
    for (const LevelGame& g : open.games)
        if (g.won) used.push_back(g.movesUsed);
    if (used.empty()) return kOpenMoves;
    return static_cast<int>(std::ceil(Percentile(used, 0.8) * 1.2)) + 2;
}

void SetStars(QV_Adven::Level& l, const LevelResult& r) {
    const std::vector<int> s = r.WinScores();
    int a = Percentile(s, 0.2) / 10 * 10, b = Percentile(s, 0.5) / 10 * 10, c = Percentile(s, 0.85) / 10 * 10;
    a = std::max(a, 10);
    b = std::max(b, a + 10);
    c = std::max(c, b + 10);
    l.Stars = {{a}, {b}, {c}};
}

bool WriteTable(const QV_Adven::CreatAdven& table) {
    const std::filesystem::path file = Resources::DataDir() / "Adven.json";
    std::ofstream out(file);
    out << nlohmann::ordered_json::parse(ToJson(table)).dump(1) << "\n";
    return static_cast<bool>(out);
}

struct Args {
    int seeds = 12;
    std::uint64_t firstSeed = 1;
    bool tune = false;
    std::string report;
    std::vector<int> levels;  // empty: every level
};

template <class T>
bool Number(const std::string& v, T& out) {
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && p == v.data() + v.size();
}

// "3" or "1,3,46" or "10-20".
bool LevelList(const std::string& v, std::vector<int>& out) {
    std::istringstream in(v);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        int a = 0, b = 0;
        if (dash == std::string::npos ? !Number(part, a) || (b = a, false)
                                      : !Number(part.substr(0, dash), a) || !Number(part.substr(dash + 1), b))
            return false;
        if (a < 1 || b < a) return false;
        for (int k = a; k <= b; ++k) out.push_back(k);
    }
    return !out.empty();
}

bool Parse(int argc, char** argv, Args& a, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        const std::string v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = i + 1 < argc;
        if (k == "--tune") {
            a.tune = true;
            continue;
        }
        if (k == "--seeds")
            ok = ok && Number(v, a.seeds) && a.seeds >= 1;
        else if (k == "--first-seed")
            ok = ok && Number(v, a.firstSeed);
        else if (k == "--levels")
            ok = ok && LevelList(v, a.levels);
        else if (k == "--report")
            ok = ok && !(a.report = v).empty();
        else {
            error = "unknown option '" + k + "'";
            return false;
        }
        if (!ok) {
            error = k + " needs a good value, not '" + v + "'";
            return false;
        }
        ++i;
    }
    return true;
}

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
    QV_Adven& adven = *QV_Player::Adven_script;
    QV_Grid& grid = *QV_Player::Grid_script;
    std::vector<std::string> faults = CheckLayouts(grid.LevelGridCreat);
    for (const std::string& f : CheckLevels(adven.ADven, grid.LevelGridCreat)) faults.push_back(f);
    for (const std::string& f : faults) std::cerr << "levels: " << f << "\n";
    if (!faults.empty()) return 1;
    const int count = static_cast<int>(adven.ADven.levels.size());
    std::vector<int> levels = a.levels;
    if (levels.empty())
        for (int k = 1; k < count; ++k) levels.push_back(k);
    LevelRunner runner(engine);
    int code = 0;
    std::vector<LevelResult> results;
    for (int k : levels) {
        if (k >= count) {
            std::cerr << "levels: there is no level " << k << "\n";
            return 2;
        }
        QV_Adven::Level& entry = adven.ADven.levels[static_cast<std::size_t>(k)];
        if (a.tune) {
            entry.MaxMove = kOpenMoves;
            entry.MaxMove = MoveLimit(runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Goals));
        }
        LevelResult r = runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Goals);
        const LevelResult greedy = runner.PlayAll(k, a.firstSeed, a.seeds, BotProfile::Greedy);
        if (a.tune) SetStars(entry, r);
        const std::vector<int> s = r.WinScores();
        std::cout << "level " << k << ": won " << std::lround(100 * r.WinRate()) << "% (greedy "
                  << std::lround(100 * greedy.WinRate()) << "%, median "
                  << Percentile(greedy.WinScores(), 0.5) << "), moves " << entry.MaxMove << ", median score "
                  << Percentile(s, 0.5) << ", stars " << entry.Stars[0].Score << "/" << entry.Stars[1].Score
                  << "/" << entry.Stars[2].Score << "\n";
        for (const LevelGame& g : r.games)
            if (!g.fault.empty()) {
                std::cerr << "levels: level " << k << ": " << g.fault << "\n";
                code = 1;
            }
        if (r.WinRate() < kWinRateNeeded) {
            std::cerr << "levels: level " << k << " is won on " << std::lround(100 * r.WinRate())
                      << "% of the seeds, fewer than " << std::lround(100 * kWinRateNeeded) << "%\n";
            code = 1;
        }
        results.push_back(std::move(r));
    }
    if (a.tune && !WriteTable(adven.ADven)) {
        std::cerr << "levels: data/Adven.json cannot be written\n";
        code = 1;
    }
    if (!a.report.empty()) Report(a.report, adven.ADven, results, a.seeds);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    std::string error;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::cout << kUsage;
            return 0;
        }
    if (!Parse(argc, argv, a, error)) {
        std::cerr << "levels: " << error << "\n" << kUsage;
        return 2;
    }
    Log::SetQuiet(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fourteen-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const int code = Run(a, dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}
