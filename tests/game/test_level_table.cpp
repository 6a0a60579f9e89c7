// The arcade level table as shipped, and the rules that catch a broken level.
#include <gtest/gtest.h>

#include <set>

#include "app/options.h"
#include "engine/resources.h"
#include "progression/adven_check.h"

namespace fourteen {
namespace {

// Loads the level table and the layout table from the JSON resources and runs the level checks
// over them. The first two tests hold the shipped data to the rules and to the order in which the
// command line's help says the special kinds arrive. The last spoils one sound level in a single
// way at a time and expects the matching fault back, so a rule that stops working shows up even
// while the shipped data is in order. Both loaders report a failed parse and hand back an empty
// table, which leaves the tests' own size checks to stop them.
QV_Adven::CreatAdven Shipped() {
    auto r = FromJson<QV_Adven::CreatAdven>(Resources::Text("Adven").value_or(""));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : QV_Adven::CreatAdven{};
}
CreatGrid Layouts() {
    auto r = FromJson<CreatGrid>(Resources::Text("LevelGridCreat").value_or(""));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : CreatGrid{};
}

TEST(LevelTable, TheShippedLevelsKeepEveryRuleAndTeachOneKindAtATime) {
    const QV_Adven::CreatAdven table = Shipped();
    const CreatGrid layouts = Layouts();
    EXPECT_EQ(CheckLayouts(layouts), std::vector<std::string>{});
    EXPECT_EQ(CheckLevels(table, layouts), std::vector<std::string>{});
    ASSERT_GE(table.levels.size(), 101u) << "a hundred arcade levels after entry 0";

    // Kinds seen in the levels walked so far, so the result depends on going through the table in
    // order.
    std::set<Type_Tile> met;
    std::set<int> layoutsUsed;
    bool collect = false, merge = false;
    for (std::size_t k = 1; k < table.levels.size(); ++k) {
        const QV_Adven::Level& l = table.levels[k];
        std::set<Type_Tile> kinds;
        for (const Type_Tiles& t : l.Type_Tiles) kinds.insert(t.TypeTile);
        // A new kind must be the only kind of its level, not just the only new one: a level with a
        // known Lock and a first Teleport has two kinds and fails.
        for (Type_Tile t : kinds) {
            if (!met.count(t)) {
                EXPECT_EQ(kinds.size(), 1u) << "level " << k << " brings a new kind among others";
            }
        }
        // Added only after the check above; added before it, no kind would ever count as new.
        met.insert(kinds.begin(), kinds.end());
        layoutsUsed.insert(l.GridType);
        for (const auto& g : l.Tasks) (g.typeADven == TypeADven::Sbor ? collect : merge) = true;
    }
    EXPECT_EQ(met.size(), 8u) << "every special kind is met";
    // Equal counts prove full use only because CheckLevels has already passed: a GridType outside
    // the table is one of its faults, so it cannot stand in for an unused layout here.
    EXPECT_EQ(layoutsUsed.size(), layouts.levelGrid.size()) << "every layout is played";
    EXPECT_TRUE(collect && merge);
}

// The command line's help names the levels that bring each special kind: each is the first level
// with its kind, and holds that kind alone.
TEST(LevelTable, TheHelpNamesTheLevelsThatBringTheSpecialCells) {
    const std::string help = UsageText();
    EXPECT_NE(help.find("(levels 5 to 12 bring the special cells, one kind each: 5 up, 6 random,"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("7 down, 8 holes, 9 teleports, 10 delete, 11 a collector, 12 a lock)"),
              std::string::npos)
        << help;
    const std::pair<int, Type_Tile> brought[] = {
        {5, Type_Tile::UpLvl},    {6, Type_Tile::RandomLvl}, {7, Type_Tile::DownLvl},   {8, Type_Tile::Null},
        {9, Type_Tile::Teleport}, {10, Type_Tile::DeleteD},  {11, Type_Tile::Sborchik}, {12, Type_Tile::Lock},
    };
    const QV_Adven::CreatAdven table = Shipped();
    // The loop below indexes up to level 12, so a shorter table has to stop the test here.
    ASSERT_GT(table.levels.size(), 12u);
    for (auto [level, kind] : brought) {
        SCOPED_TRACE(level);
        const auto& cells = table.levels[static_cast<std::size_t>(level)].Type_Tiles;
        // An empty list would pass the loop below without comparing anything.
        EXPECT_FALSE(cells.empty());
        for (const Type_Tiles& t : cells) EXPECT_EQ(t.TypeTile, kind);
        for (int k = 1; k < level; ++k)
            for (const Type_Tiles& t : table.levels[static_cast<std::size_t>(k)].Type_Tiles)
                EXPECT_NE(t.TypeTile, kind) << "level " << k << " has it first";
    }
    for (int k = 1; k < 5; ++k)
        EXPECT_TRUE(table.levels[static_cast<std::size_t>(k)].Type_Tiles.empty()) << k;
}

TEST(LevelTable, BrokenLevelsAreNamed) {
    const CreatGrid layouts = Layouts();
    // The smallest level that breaks no rule: moves to play, one merge task and three rising star
    // scores. Each case below changes one of these or adds special cells.
    auto base = [] {
        QV_Adven::Level l;
        l.MaxMove = 20;
        l.Tasks = {{TypeADven::Merge, Target_ADven::Lvl_4, 3}};
        l.Stars = {{100}, {200}, {300}};
        return l;
    };
    // A piece of the expected message and the change that should cause it. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* fault;
        void (*spoil)(QV_Adven::Level&);
    };
    const Case cases[] = {
        {"stars, not 3", [](QV_Adven::Level& l) { l.Stars.pop_back(); }},
        {"star scores do not rise", [](QV_Adven::Level& l) { l.Stars[1].Score = 50; }},
        {"not a piece level",
         [](QV_Adven::Level& l) { l.Tasks[0].target_ADven = static_cast<Target_ADven>(15); }},
        {"never advances",
         [](QV_Adven::Level& l) {
             l.Tasks = {{TypeADven::Sbor, Target_ADven::All, 2}};
         }},
        {"no collector of that level",
         [](QV_Adven::Level& l) {
             l.Tasks = {{TypeADven::Sbor, Target_ADven::Lvl_2, 2}};
         }},
        {"takes no piece level",
         [](QV_Adven::Level& l) {
             l.Type_Tiles = {{"Tile3", Type_Tile::Lock, "", {Target_ADven::All, 2}}};
         }},
        {"never opens",
         [](QV_Adven::Level& l) {
             l.Type_Tiles = {{"Tile3", Type_Tile::Lock, "", {Target_ADven::Lvl_2, 0}}};
         }},
        {"without a destination",
         [](QV_Adven::Level& l) {
             l.Type_Tiles = {{"Tile3", Type_Tile::Teleport, "Tile77", {}}};
         }},
        {"to itself",
         [](QV_Adven::Level& l) {
             l.Type_Tiles = {{"Tile3", Type_Tile::Teleport, "Tile3", {}}};
         }},
        {"never holds a piece",
         [](QV_Adven::Level& l) {
             // Tile9 exists, so the teleport does have a destination; the fault is that a Null
             // cell is the one it leads to.
             l.Type_Tiles = {{"Tile3", Type_Tile::Teleport, "Tile9", {}}, {"Tile9", Type_Tile::Null, "", {}}};
         }},
        {"no cell is named",
         [](QV_Adven::Level& l) {
             l.Type_Tiles = {{"Tile49", Type_Tile::UpLvl, "", {}}};
         }},
        {"not in the layout table", [](QV_Adven::Level& l) { l.GridType = 99; }},
        {"has no move", [](QV_Adven::Level& l) { l.MaxMove = 0; }},
    };
    // Entry 0 carries only its stars and base() sits at index 1, which is why the messages are
    // expected to say "level 1". The assertion after it makes sure that any later fault comes from
    // the spoiling alone.
    QV_Adven::CreatAdven sound{{QV_Adven::Level{.Stars = {{1}, {2}, {3}}}, base()}};
    ASSERT_EQ(CheckLevels(sound, layouts), std::vector<std::string>{});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        QV_Adven::CreatAdven t = sound;
        k.spoil(t.levels[1]);
        const auto faults = CheckLevels(t, layouts);
        // Exactly one: a second message would mean that one mistake sets off another rule too. It
        // also guards the faults[0] below.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("level 1: "), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(k.fault), std::string::npos) << faults[0];
    }
    EXPECT_FALSE(CheckLevels({}, layouts).empty()) << "a table without levels";

    // Four cells that take from each other in a ring.
    CreatGrid circle = layouts;
    // In the listed order each cell points at the next: Tile0 right to Tile7, Tile7 up to Tile8,
    // Tile8 left to Tile1, and Tile1 down to Tile0 again.
    circle.levelGrid.push_back({{{"Tile0", Direction_Tile::Right},
                                 {"Tile7", Direction_Tile::Up},
                                 {"Tile8", Direction_Tile::Left},
                                 {"Tile1", Direction_Tile::Down}}});
    const auto faults = CheckLayouts(circle);
    EXPECT_FALSE(faults.empty());
    // The ring is added to layouts that pass by themselves, so a fault about anything else would
    // be a false alarm.
    for (const std::string& f : faults) EXPECT_NE(f.find("come round in a circle"), std::string::npos) << f;
}

}  // namespace
}  // namespace fourteen
