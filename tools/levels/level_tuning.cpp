/*
 * Turns the plan and the played games into level settings, and holds later games against them. The
 * move limit comes first, from games played with moves to spare; the stars come second, from games
 * under the final limit, because moves left over add to a win's score. Nothing here plays a game
 * or changes a file.
 */
#include "tools/levels/level_tuning.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace fourteen {

bool LoadPlan(const std::filesystem::path& file, LevelPlan& plan, std::string& error) {
    std::ifstream in(file);
    // With exceptions switched off, a missing or malformed file gives a discarded value, which the
    // next test turns into the error text.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_array()) {
        error = file.string() + " is not a level plan (run tools/levels/make_levels.py)";
        return false;
    }
    for (const auto& e : j) {
        // The null default is neither an integer nor a number, so a missing key fails the same
        // test as a wrong type.
        if (!e.is_object() || !e.value("level", nlohmann::json()).is_number_integer() ||
            !e.value("win", nlohmann::json()).is_number()) {
            error = file.string() + ": an entry without its level and win rate";
            return false;
        }
        plan[e["level"].get<int>()] = {e["win"].get<double>(), e.value("spare", 0),
                                       e.value("teaches", std::string())};
    }
    return true;
}

int MoveLimitFor(const LevelResult& open, double win) {
    std::vector<int> used;
    for (const LevelGame& g : open.games)
        if (g.won) used.push_back(g.movesUsed);
    if (used.empty()) return 1;
    std::sort(used.begin(), used.end());
    // The limit whose rate comes nearest the plan without falling short of it by more than a little.
    const double n = static_cast<double>(open.games.size());
    int best = used.back();
    double off = 2;
    // A limit of used[i] lets the first i + 1 wins through. Of 5 games, wins after 10, 12, 12 and
    // 15 moves give 20 % at 10, 60 % at 12 and 80 % at 15, so a plan of 0.6 takes 12. Among equal
    // counts only the last is judged, as its index counts them all.
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (i + 1 < used.size() && used[i + 1] == used[i]) continue;
        const double rate = static_cast<double>(i + 1) / n;
        if (rate >= win - kShortOfPlan && std::abs(rate - win) < off)
            off = std::abs(rate - win), best = used[i];
    }
    return best;
}

// With 20 moves and 3 merges to value 5 this is 40 + (5 - 2) * 3 = 49; the 2 taken off are already
// in the first term.
int LeastWinScore(const QV_Adven::Level& l) {
    int least = 2 * l.MaxMove;
    for (const QV_Adven::TaskAD& t : l.Tasks)
        if (t.typeADven == TypeADven::Merge && t.target_ADven != Target_ADven::All)
            least += (static_cast<int>(t.target_ADven) - 2) * t.Target;
    return least;
}

namespace {
// The share of wins at or above the score: in 10, 20, 20, 30 a score of 20 gives 3 / 4.
double ShareFrom(const std::vector<int>& sorted, int score) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), score);
    return sorted.empty() ? 0 : static_cast<double>(sorted.end() - at) / static_cast<double>(sorted.size());
}

// The score of a win that the given share of the wins reaches, among the scores below `below`
// that at least `least` of the wins reach: on short levels many wins tie on a few scores, and the
// one whose share comes nearest is taken.
int Threshold(const std::vector<int>& sorted, double share, int below, double least) {
    // Stays 0 when no score qualifies, which SetStars tests for.
    int best = 0;
    double off = 2;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if ((i > 0 && sorted[i] == sorted[i - 1]) || sorted[i] >= below) continue;
        const double reach = ShareFrom(sorted, sorted[i]), d = std::abs(reach - share);
        if (reach >= least && d < off) off = d, best = sorted[i];
    }
    return best;
}
}  // namespace

void SetStars(QV_Adven::Level& l, const LevelResult& goals) {
    const std::vector<int> s = goals.WinScores();
    const int first = std::max(1, LeastWinScore(l));
    // A tenth rounded up: a first star at 41 gives a gap of 5.
    const int gap = std::max(1, (first + 9) / 10);
    const int third = Threshold(s, 0.2, std::numeric_limits<int>::max(), 0);
    // Two stars go to a tenth of the wins at least beyond the three-star ones, where there are such.
    int second = Threshold(s, 0.5, third - gap + 1, std::min(1.0, ShareFrom(s, third) + 0.1));
    // When no score keeps that extra tenth of the wins, the demand is dropped and nearness to one
    // half decides alone.
    if (second == 0) second = Threshold(s, 0.5, third - gap + 1, 0);
    // The gaps are forced from the bottom up, so raising the second star can push the third. With
    // first 40, no second found and third 43, the result is 40, 44, 48.
    second = std::max(second, first + gap);
    l.Stars = {{first}, {second}, {std::max(third, second + gap)}};
}

std::vector<std::string> CheckLevel(const QV_Adven::Level& l, const LevelResult& goals,
                                    const PlannedLevel& plan, int seeds) {
    std::vector<std::string> out;
    const std::string at = "level " + std::to_string(goals.level) + ": ";
    for (const LevelGame& g : goals.games) {
        if (!g.fault.empty()) out.push_back(at + g.fault);
        if (g.won && g.stars < 1)
            out.push_back(at + "a win of " + std::to_string(g.score) + " earns no star");
    }
    // Multiplying by ten avoids integer division: over a first star of 41, a gap of 4 is reported
    // and 5 passes, in step with the gap SetStars rounds up.
    for (std::size_t i = 1; i < l.Stars.size(); ++i)
        if (10 * (l.Stars[i].Score - l.Stars[i - 1].Score) < l.Stars[0].Score)
            out.push_back(at + "stars " + std::to_string(i) + " and " + std::to_string(i + 1) +
                          " lie less than a tenth of the first star apart");
    if (seeds < kSeedsForBounds) return out;
    const double won = goals.WinRate();
    // A plan of 0.9 allows 0.75 and up; a plan of 0.6 is held to 0.5, not 0.45, by the fixed
    // floor.
    const double low = std::max(kLowestWin, plan.win - kWinTolerance), high = plan.win + kWinTolerance;
    if (won < low || won > high)
        out.push_back(at + "won " + std::to_string(std::lround(100 * won)) + "%, the plan says " +
                      std::to_string(std::lround(100 * plan.win)) + "% (" +
                      std::to_string(std::lround(100 * low)) + "% to " +
                      std::to_string(std::lround(100 * std::min(1.0, high))) + "%)");
    return out;
}

}  // namespace fourteen
