// levels: checks every arcade level of data/Adven.json and plays each with the bot on many seeds.
//   levels [--seeds N] [--tune] [--report FILE]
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
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "progression/adven_check.h"
#include "progression/qv_adven.h"
#include "tools/bot/bot.h"

namespace {
using namespace fourteen;

constexpr const char* kUsage =
    "Usage: levels [--seeds N] [--tune] [--report FILE]\n"
    "Checks every arcade level of data/Adven.json against the rules of the level table and plays it\n"
    "with the bot on seeds 1 to N (default 12), without items, boosters or continues. Exits 1 when a\n"
    "level breaks a rule or is won on fewer than 7 seeds in 10. --tune first sets each level's move\n"
    "limit from the moves the bot needs (with room to spare) and its stars from the bot's scores, and\n"
    "writes data/Adven.json; --report FILE writes the results as a Markdown table.\n";
constexpr double kWinRateNeeded = 0.7;
constexpr int kOpenMoves = 150;  // the move limit while measuring how many moves a level needs

struct Game {
    bool won = false;
    int score = 0;      // with the moves left counted out
    int movesUsed = 0;  // merges until the goals were met (or all of them)
    int stars = 0;
    std::string fault;
};

// The games of one level, one per seed. A game that ended in a fault counts as not won and so
// lowers the win rate.
struct LevelResult {
    int level = 0;
    std::vector<Game> games;
    double WinRate() const {
        int w = 0;
        for (const Game& g : games) w += g.won;
        return games.empty() ? 0 : static_cast<double>(w) / static_cast<double>(games.size());
    }
    // Sorted upward because Report reads the lowest score from the front and the best from the
    // back.
    std::vector<int> WinScores() const {
        std::vector<int> s;
        for (const Game& g : games)
            if (g.won) s.push_back(g.score);
        std::sort(s.begin(), s.end());
        return s;
    }
};

// Picks a value that really occurs, by nearest rank: with 12 values and p = 0.8 the index is 0.8 *
// 11 + 0.5 = 9.3, cut to 9, the tenth smallest. The vector is taken by value, so the caller's
// order stays; an empty one gives 0.
int Percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(
        std::clamp(p * static_cast<double>(v.size() - 1) + 0.5, 0.0, static_cast<double>(v.size() - 1)));
    return v[i];
}

// Plays all games on one engine and one loaded scene, so Play has to set up what an earlier game
// may have changed.
class Runner {
  public:
    explicit Runner(Engine& engine) : engine_(engine) {}

    // Needs the game scene loaded: the manager and the level table are taken from QV_Player
    // without a null test. Steps frames until the level is won or lost, a fault appears or the
    // frame limit runs out.
    Game Play(int level, std::uint64_t seed) {
        QV_GameManager& gm = *QV_Player::GameManager_script;
        QV_Adven& adven = *QV_Player::Adven_script;
        QV_Player::Player.Hearts = 5;
        // The game's generator and the bot's dice both start from this seed, so one number fixes
        // the pieces and the choices.
        Random::Seed(seed);
        BotConfig c;
        c.seed = seed;
        c.mode = GameMode::Arcade;
        c.level = level;
        // Items, boosters and continues are off, so a win comes from merging alone and the
        // measured limits do not depend on help.
        c.itemChance = 0;
        c.boosterChance = 0;
        c.continues = false;
        gm.Game_status = GameStatus::Play;  // the bot starts its level from a board in play
        Bot bot(engine_, c);
        Game g;
        // Grows with the level's move limit: 30 moves allow 15000 frames, the open 150 allow
        // 63000.
        const long limit = 3000 + 400L * adven.ADven.levels[static_cast<std::size_t>(level)].MaxMove;
        for (long f = 0; f < limit; ++f) {
            bot.BeforeFrame();
            engine_.Frame(1.f / 60.f, false);
            if (!bot.Faults().empty()) {
                g.fault = bot.Faults().front();
                break;
            }
            if (f < 5) continue;  // the level is being set up
            if (gm.Game_status == GameStatus::Win) {
                g.won = true;
                // Move holds the moves left, so the difference is what was spent: a limit of 150
                // with 118 left gives 32.
                g.movesUsed = adven.LevelNow.MaxMove - adven.LevelNow.Move;
                // The game is stopped at the win, so the moves left are added here: 2400 points
                // with 6 left make 3000.
                g.score = gm.Score + 100 * adven.LevelNow.Move;  // the count-out of the moves left
                // Adds one for each threshold reached.
                for (const QV_Adven::Star& s : adven.LevelNow.Stars) g.stars += g.score >= s.Score;
                break;
            }
            if (gm.Game_status == GameStatus::Gameover) {
                g.movesUsed = adven.LevelNow.MaxMove - adven.LevelNow.Move;
                g.score = gm.Score;
                break;
            }
        }
        // Reached when the frame limit ran out with the level still open; without this text it
        // would look like an ordinary loss.
        if (!g.won && g.fault.empty() && gm.Game_status != GameStatus::Gameover)
            g.fault = "the level did not end";
        // The next game uses the same manager, so its routines are stopped here. The loop is left
        // by break, which brings each ending through this line.
        gm.StopAllRoutines();
        return g;
    }

    LevelResult PlayAll(int level, int seeds) {
        LevelResult r;
        r.level = level;
        // The seeds are 1 to N on each call, so a level's tuning games and its final games can be
        // compared seed by seed.
        for (int s = 1; s <= seeds; ++s) r.games.push_back(Play(level, static_cast<std::uint64_t>(s)));
        return r;
    }

  private:
    Engine& engine_;
};

// Gives text such as "make 3 × 7, collect 5 × any"; a target of 0 stands for any level.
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
    // Indexed by the numeric value of Type_Tile, so the order must follow that enum and a level's
    // cell types must lie within 0 to 8. A new type needs a name here and a larger count array.
    static const char* names[] = {"standard", "random", "up",        "down", "teleport",
                                  "hole",     "delete", "collector", "lock"};
    int count[9] = {};
    for (const Type_Tiles& t : l.Type_Tiles) ++count[static_cast<int>(t.TypeTile)];
    std::string s;
    // Starts at 1 to leave out standard cells; two holes and one lock read "2 hole, 1 lock".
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
        // Looked up by the level number stored in the result, not by the position in the list,
        // because the results begin at level 1.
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
    for (const Game& g : open.games)
        if (g.won) used.push_back(g.movesUsed);
    // Without a win there is nothing to measure, so the open limit stays.
    if (used.empty()) return kOpenMoves;
    // If the 80th percentile is 24 moves, 24 * 1.2 = 28.8 rounds up to 29, and two more make 31.
    return static_cast<int>(std::ceil(Percentile(used, 0.8) * 1.2)) + 2;
}

void SetStars(QV_Adven::Level& l, const LevelResult& r) {
    const std::vector<int> s = r.WinScores();
    // Dividing and multiplying by 10 cuts each score down to a full ten. The steps below keep the
    // thresholds at least 10 apart: 1230, 1230, 1560 become 1230, 1240, 1560, and a level without
    // wins gets 10, 20, 30.
    int a = Percentile(s, 0.2) / 10 * 10, b = Percentile(s, 0.5) / 10 * 10, c = Percentile(s, 0.85) / 10 * 10;
    a = std::max(a, 10);
    b = std::max(b, a + 10);
    c = std::max(c, b + 10);
    l.Stars = {{a}, {b}, {c}};
}

bool WriteTable(const QV_Adven::CreatAdven& table) {
    const std::filesystem::path file = Resources::DataDir() / "Adven.json";
    std::ofstream out(file);
    // The text from ToJson is parsed again only to indent it; ordered_json keeps the keys in the
    // order ToJson wrote them, where plain json would sort them.
    out << nlohmann::ordered_json::parse(ToJson(table)).dump(1) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 12;
    bool tune = false;
    std::string report;
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (k == "--tune") {
            tune = true;
        } else if (k == "--seeds" && i + 1 < argc) {
            const std::string v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seeds);
            // Trailing characters are refused too, and at least one seed is needed for a win rate
            // to mean something.
            if (ec != std::errc() || p != v.data() + v.size() || seeds < 1) {
                std::cerr << "levels: --seeds needs a number of 1 or more, not '" << v << "'\n";
                return 2;
            }
        } else if (k == "--report" && i + 1 < argc) {
            report = argv[++i];
        } else {
            std::cerr << "levels: unknown option '" << k << "'\n" << kUsage;
            return 2;
        }
    }
    Log::SetQuiet(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fourteen-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int code = 0;
    {
        // The backend and engine live in this inner block so that they are destroyed before the
        // folder holding their store is removed.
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
        // Steps up to 600 frames, 10 seconds of game time, until both scripts are registered and
        // the board is in play.
        for (int f = 0; f < 600 && !(QV_Player::GameManager_script && QV_Player::Adven_script &&
                                     QV_Player::GameManager_script->Game_status == GameStatus::Play);
             ++f)
            engine.Frame(1.f / 60.f, false);
        QV_Adven& adven = *QV_Player::Adven_script;
        QV_Grid& grid = *QV_Player::Grid_script;
        if (!adven.LoadTable()) return 1;
        // Layouts and levels are both checked before the first game, so all broken rules are
        // listed together and a table with faults is neither played nor tuned.
        std::vector<std::string> faults = CheckLayouts(grid.LevelGridCreat);
        for (const std::string& f : CheckLevels(adven.ADven, grid.LevelGridCreat)) faults.push_back(f);
        for (const std::string& f : faults) std::cerr << "levels: " << f << "\n";
        if (!faults.empty()) return 1;
        Runner runner(engine);
        const int count = static_cast<int>(adven.ADven.levels.size());
        std::vector<LevelResult> results;
        // Entry 0 of the table is passed over; the levels played are numbered from 1.
        for (int k = 1; k < count; ++k) {
            // A reference into the loaded table, not a copy: Runner::Play reads the limit from
            // there, and WriteTable and Report later see the tuned values.
            QV_Adven::Level& entry = adven.ADven.levels[static_cast<std::size_t>(k)];
            if (tune) {
                // Must be stored before the games on the next line, which are played under this
                // wide limit.
                entry.MaxMove = kOpenMoves;
                entry.MaxMove = MoveLimit(runner.PlayAll(k, seeds));
            }
            // Played again after tuning, because the score counts the moves left: a win in 25
            // moves adds 12500 under a limit of 150 but 700 under 32. Stars taken from the open
            // games would be far too high.
            LevelResult r = runner.PlayAll(k, seeds);
            if (tune) SetStars(entry, r);
            const std::vector<int> s = r.WinScores();
            std::cout << "level " << k << ": won " << std::lround(100 * r.WinRate()) << "%, moves "
                      << entry.MaxMove << ", median score " << Percentile(s, 0.5) << ", stars "
                      << entry.Stars[0].Score << "/" << entry.Stars[1].Score << "/" << entry.Stars[2].Score
                      << "\n";
            for (const Game& g : r.games)
                if (!g.fault.empty()) {
                    std::cerr << "levels: level " << k << ": " << g.fault << "\n";
                    code = 1;
                }
            // With 12 seeds, 8 wins are 0.67 and fail while 9 pass; exactly 7 of 10 is enough.
            if (r.WinRate() < kWinRateNeeded) {
                std::cerr << "levels: level " << k << " is won on " << std::lround(100 * r.WinRate())
                          << "% of the seeds, fewer than " << std::lround(100 * kWinRateNeeded) << "%\n";
                code = 1;
            }
            // Moves the result away, so r must not be read after this.
            results.push_back(std::move(r));
        }
        // Written once, after the last level, and also when some level has already set the exit
        // code to 1.
        if (tune && !WriteTable(adven.ADven)) {
            std::cerr << "levels: data/Adven.json cannot be written\n";
            code = 1;
        }
        if (!report.empty()) Report(report, adven.ADven, results, seeds);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}
