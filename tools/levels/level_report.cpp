/*
 * Turns finished level games into two views: a Markdown text that opens with the design note and
 * ends in one table row per level, and a draw list that plots win and star rates over the levels.
 * Both read the same outcomes and plan and change neither. Both take the last outcome for the
 * highest level, so the list has to come sorted by level. The text goes straight to a file, while
 * the plot is only a list of shapes for a backend to draw later.
 */
#include "tools/levels/level_report.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>

namespace fourteen {
namespace {

// Rounds rather than cuts, so 2 wins in 3 games show as 67 and not 66.
int Pct(double v) { return static_cast<int>(std::lround(100 * v)); }

// Averages f over the outcomes from level `from` on. Each level weighs the same however many games
// it had, and 0 comes back when no level qualifies.
double Mean(const std::vector<LevelOutcome>& out, const std::function<double(const LevelOutcome&)>& f,
            int from = 0) {
    double s = 0;
    int n = 0;
    for (const LevelOutcome& o : out)
        if (o.level >= from) s += f(o), ++n;
    return n ? s / n : 0;
}

}  // namespace

// A merge goal with count 5 and target value 8 reads "make 5 × 8"; the target's enum number is
// printed as it is, and 0 reads "any".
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
    // Indexed by the numeric value of TypeTile, so the order must follow that enum. A new kind
    // needs a name here, a wider count and a higher loop bound below.
    static const char* names[] = {"standard", "random", "up",        "down", "teleport",
                                  "hole",     "delete", "collector", "lock"};
    int count[9] = {};
    for (const Type_Tiles& t : l.Type_Tiles) ++count[static_cast<int>(t.TypeTile)];
    std::string s;
    // Starts at 1 because standard cells, value 0, are not special; a level with no others gets
    // the dash.
    for (int k = 1; k < 9; ++k)
        if (count[k]) s += (s.empty() ? "" : ", ") + std::to_string(count[k]) + " " + names[k];
    return s.empty() ? "—" : s;
}

bool WriteReport(const std::filesystem::path& file, const std::filesystem::path& design,
                 const QV_Adven::CreatAdven& table, const LevelPlan& plan,
                 const std::vector<LevelOutcome>& out, const SeedRanges& seeds, const std::string& picture) {
    std::ifstream note(design);
    // Leaves before the report is opened, so an existing report survives an unreadable note.
    if (!note) return false;
    std::ofstream md(file);
    // Inserting a buffer that yields no characters sets failbit, so the note must not be empty:
    // the later output would be dropped and the result false.
    md << note.rdbuf();
    // The later levels are those above half the last one: 50 / 2 + 1 gives 26. GreedyBehind in the
    // tool's main splits at the same level.
    const int later = out.empty() ? 0 : out.back().level / 2 + 1;
    auto win = [](const LevelOutcome& o) { return o.goals.WinRate(); };
    auto greedy = [](const LevelOutcome& o) { return o.greedy.WinRate(); };
    double lowest = 1;
    int lowestAt = 0;
    // The strict comparison gives ties to the earliest level.
    for (const LevelOutcome& o : out)
        if (o.goals.WinRate() < lowest) lowest = o.goals.WinRate(), lowestAt = o.level;
    // Seed ranges are printed inclusive, hence the minus 1: 12 seeds from 1 read "1 to 12". The
    // star lines divide a level's star rate by its win rate to get the share among wins: 0.4 of
    // the games over 0.8 won is 50 %. The floor of 0.01 makes a level without wins count as 0
    // instead of dividing zero by zero.
    md << "\n## The levels on seeds never tuned on\n\n"
       << "Move limits and stars were set on seeds " << seeds.tuneFirst << " to "
       << seeds.tuneFirst + static_cast<std::uint64_t>(seeds.tuneCount) - 1
       << "; everything below is from seeds " << seeds.checkFirst << " to "
       << seeds.checkFirst + static_cast<std::uint64_t>(seeds.checkCount) - 1
       << ", first tries without items, boosters or continues.\n\n"
       << "- Goal-seeking player: " << Pct(Mean(out, win)) << " % of the levels won on average, "
       << Pct(Mean(out, win, later)) << " % from level " << later << " on; lowest " << Pct(lowest)
       << " % (level " << lowestAt << ").\n"
       << "- Greedy player: " << Pct(Mean(out, greedy)) << " % on average, " << Pct(Mean(out, greedy, later))
       << " % from level " << later << " on.\n"
       << "- Wins with two stars or more: "
       << Pct(Mean(
              out,
              [](const LevelOutcome& o) { return o.goals.StarRate(2) / std::max(0.01, o.goals.WinRate()); }))
       << " % of the goal-seeking player's wins; with three: "
       << Pct(Mean(
              out,
              [](const LevelOutcome& o) { return o.goals.StarRate(3) / std::max(0.01, o.goals.WinRate()); }))
       << " %; every win earns at least one star.\n\n"
       << "![The curve: win rates and star rates by level](" << picture << ")\n\n"
       << "| Level | Teaches | Layout | Special cells | Goals | Moves | Plan | Won | Greedy | ★★ | ★★★ | "
          "Stars |\n"
       << "|---:|---|---:|---|---|---:|---:|---:|---:|---:|---:|---|\n";
    // Limits and star scores are read from the table as it stands now, so after tuning they are
    // the new ones. A level without a plan entry shows an empty teaching column and a plan of 0 %.
    for (const LevelOutcome& o : out) {
        const QV_Adven::Level& l = table.levels[static_cast<std::size_t>(o.level)];
        const auto p = plan.find(o.level);
        md << "| " << o.level << " | " << (p == plan.end() ? "" : p->second.teaches) << " | " << l.GridType
           << " | " << CellsText(l) << " | " << GoalsText(l) << " | " << l.MaxMove << " | "
           << (p == plan.end() ? 0 : Pct(p->second.win)) << " % | " << Pct(o.goals.WinRate()) << " % | "
           << Pct(o.greedy.WinRate()) << " % | " << Pct(o.goals.StarRate(2)) << " % | "
           << Pct(o.goals.StarRate(3)) << " % | " << l.Stars[0].Score << " / " << l.Stars[1].Score << " / "
           << l.Stars[2].Score << " |\n";
    }
    return static_cast<bool>(md);
}

namespace {
struct Plot {
    DrawList list;
    void Rect(Vec2 centre, Vec2 size, Color c) {
        DrawItem i;
        i.kind = DrawItem::Kind::Rect;
        i.center = centre;
        i.size = size;
        i.color = c;
        list.items.push_back(i);
    }
    void Line(Vec2 a, Vec2 b, float width, Color c) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        DrawItem i;
        i.kind = DrawItem::Kind::Rect;
        i.center = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        // The extra half width makes neighbouring segments of a curve overlap a little, which
        // closes the notch where they meet at an angle.
        i.size = {std::hypot(dx, dy) + width / 2, width};
        // A line falling to the right on screen with dx = dy = 10 gives -45 degrees.
        i.angle = static_cast<float>(-std::atan2(dy, dx) * 180 / std::numbers::pi);  // y grows downward
        i.color = c;
        list.items.push_back(i);
    }
    void Text(const std::string& t, Vec2 centre, Vec2 box, float px, TextAnchor a, Color c) {
        DrawItem i;
        i.kind = DrawItem::Kind::Text;
        i.text = t;
        i.center = centre;
        i.size = box;
        i.fontPx = px;
        i.alignment = a;
        i.wrap = false;
        i.color = c;
        list.items.push_back(i);
    }
};
}  // namespace

DrawList PlotCurve(const LevelPlan& plan, const std::vector<LevelOutcome>& out, int width, int height) {
    Plot c;
    c.list.width = width;
    c.list.height = height;
    c.list.clear = Color::White();
    const float left = 90, right = static_cast<float>(width) - 30, top = 70,
                bottom = static_cast<float>(height) - 140;  // the legend goes under the levels
    const int last = out.empty() ? 1 : out.back().level;
    // Level 1 lands on the left edge and the last level on the right one; the divisor of at least
    // 1 covers a list that holds level 1 alone.
    auto X = [&](double level) {
        return left + static_cast<float>((level - 1) / std::max(1, last - 1)) * (right - left);
    };
    // At a height of 860 the bottom is 720 and the top 70, so a rate of 0.5 lands at 720 - 325 =
    // 395.
    auto Y = [&](double rate) { return bottom - static_cast<float>(rate) * (bottom - top); };
    const Color ink{0.15f, 0.15f, 0.2f}, grid{0.88f, 0.88f, 0.9f};
    c.Text("Arcade levels: first-try win rates and star rates by level", {static_cast<float>(width) / 2, 32},
           {static_cast<float>(width), 40}, 24, TextAnchor::MiddleCenter, ink);
    for (int p = 0; p <= 100; p += 20) {
        c.Line({left, Y(p / 100.0)}, {right, Y(p / 100.0)}, 1, grid);
        c.Text(std::to_string(p) + " %", {left - 45, Y(p / 100.0)}, {80, 24}, 16, TextAnchor::MiddleRight,
               ink);
    }
    for (int k = 10; k <= last; k += 10) {
        c.Line({X(k), top}, {X(k), bottom}, 1, grid);
        c.Text(std::to_string(k), {X(k), bottom + 18}, {60, 24}, 16, TextAnchor::MiddleCenter, ink);
    }
    c.Text("level", {(left + right) / 2, bottom + 46}, {200, 24}, 16, TextAnchor::MiddleCenter, ink);
    c.Line({left, top}, {left, bottom}, 2, ink);
    c.Line({left, bottom}, {right, bottom}, 2, ink);
    struct Series {
        const char* name;
        Color colour;
        float width;
        std::function<double(const LevelOutcome&)> value;
    };
    // A value function per series lets one loop draw plan and results alike. A level missing from
    // the plan is drawn at 0.
    const Series series[] = {
        {"plan",
         {0.6f, 0.6f, 0.6f},
         5,
         [&](const LevelOutcome& o) {
             const auto p = plan.find(o.level);
             return p == plan.end() ? 0.0 : p->second.win;
         }},
        {"won, goal-seeking player",
         {0.1f, 0.35f, 0.8f},
         3,
         [](const LevelOutcome& o) { return o.goals.WinRate(); }},
        {"won, greedy player",
         {0.9f, 0.45f, 0.1f},
         3,
         [](const LevelOutcome& o) { return o.greedy.WinRate(); }},
        {"two stars or more (goal-seeking)",
         {0.2f, 0.65f, 0.3f},
         2,
         [](const LevelOutcome& o) { return o.goals.StarRate(2); }},
        {"three stars (goal-seeking)",
         {0.6f, 0.25f, 0.65f},
         2,
         [](const LevelOutcome& o) { return o.goals.StarRate(3); }},
    };
    // Places the legend entries: n = 4 goes to column 1 of the second row, at bottom + 84 + 28.
    int n = 0;
    for (const Series& s : series) {
        // Each step joins a point to the one before, so a single level draws no curve, only its
        // legend entry.
        for (std::size_t i = 1; i < out.size(); ++i)
            c.Line({X(out[i - 1].level), Y(s.value(out[i - 1]))}, {X(out[i].level), Y(s.value(out[i]))},
                   s.width, s.colour);
        // Three entries a row under the axis.
        const float x = left + static_cast<float>(n % 3) * (right - left) / 3,
                    y = bottom + 84 + 28.f * (n / 3);
        c.Line({x, y}, {x + 40, y}, 4, s.colour);
        // The box is placed by its centre: 400 wide around x + 250, it starts at x + 50, just past
        // the colour sample.
        c.Text(s.name, {x + 250, y}, {400, 22}, 16, TextAnchor::MiddleLeft, ink);
        ++n;
    }
    return c.list;
}

}  // namespace fourteen
