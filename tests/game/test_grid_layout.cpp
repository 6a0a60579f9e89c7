// The board's layout: names and coordinates, the layout table, processing order, the snapshot.
#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "core/kept_aside.h"
#include "core/pref_keys.h"
#include "engine/json_record.h"

namespace fourteen::testing_board {
namespace {

// Builds boards through the shared fixture and checks how cell names, coordinates, flow directions
// and processing order fit together, then how the stored SaveGrid snapshot feeds a board. The
// snapshot tests write the pref first and call Build afterwards, since they check what building
// makes of it. Where a test builds several boards in a row, it hides the old one and steps 40
// frames before the next.
class GridLayout : public BoardTest {};

TEST_F(GridLayout, CellsAreNamedColumnByColumnFromTheBottomLeft) {
    Build();
    ASSERT_EQ(grid->Tiles.size(), 49u);
    // The number in a name is (column - 1) * 7 + (row - 1): column 4, row 4 gives 3 * 7 + 3 = 24,
    // and the last cell is 6 * 7 + 6 = 48.
    struct {
        const char* name;
        int c, r;
    } cases[] = {{"Tile0", 1, 1}, {"Tile6", 1, 7}, {"Tile7", 2, 1}, {"Tile24", 4, 4}, {"Tile48", 7, 7}};
    for (auto& k : cases) {
        Ref<QV_Tile> t = grid->Whytile(k.name);
        ASSERT_TRUE(t) << k.name;
        EXPECT_EQ(t->Mybox.column, k.c) << k.name;
        EXPECT_EQ(t->Mybox.row, k.r) << k.name;
        EXPECT_TRUE(t->gameObject().WorldPosition() ==
                    Vec3(static_cast<float>(k.c), static_cast<float>(k.r), 0));
    }
    // Names end at Tile48 and coordinates run from 1 to 7, so a lookup outside them gives null and
    // not a neighbouring cell.
    EXPECT_FALSE(grid->Whytile("Tile49"));
    EXPECT_EQ(grid->At(0, 3), nullptr);
    EXPECT_EQ(grid->At(8, 8), nullptr);
}

TEST_F(GridLayout, EveryBuiltInLayoutParsesAndNamesOnlyCellsThatExist) {
    auto text = Resources::Text("LevelGridCreat");
    ASSERT_TRUE(text);
    auto table = FromJson<CreatGrid>(*text);
    ASSERT_TRUE(table.ok()) << table.error();
    ASSERT_GE(table.value().levelGrid.size(), 4u);
    EXPECT_TRUE(table.value().levelGrid[0].listTile.empty()) << "layout 0: every cell from above";
    for (const LevelGrid& g : table.value().levelGrid)
        for (const ListTile& t : g.listTile) {
            // The prefix has to be asserted before the number is cut out at position 4, because
            // std::stoi throws on text that does not start with a number.
            ASSERT_EQ(t.Name.rfind("Tile", 0), 0u) << t.Name;
            int n = std::stoi(t.Name.substr(4));
            EXPECT_TRUE(n >= 0 && n <= 48) << t.Name;
        }
}

TEST_F(GridLayout, DirectionsComeFromTheLayoutLastEntryWins) {
    // GridType is the index into this table: 0 picks the empty layout, 1 the one that lists Tile3
    // twice with different directions.
    grid->LevelGridCreat.levelGrid = {
        LevelGrid{}, LevelGrid{{{"Tile3", Direction_Tile::Left}, {"Tile3", Direction_Tile::Down}}}};
    EXPECT_EQ(grid->Kl("Tile3"), Direction_Tile::Up) << "an empty list gives Up";
    QV_Player::Adven_script->LevelNow.GridType = 1;
    EXPECT_EQ(grid->Kl("Tile3"), Direction_Tile::Down);
    // A cell its layout does not list falls back to Up, as under an empty layout.
    EXPECT_EQ(grid->Kl("Tile4"), Direction_Tile::Up);
}

TEST_F(GridLayout, CellsAreProcessedByKindThenByName) {
    Build();
    Ref<QV_Tile> lock = grid->Whytile("Tile30"), col = grid->Whytile("Tile40"), tp = grid->Whytile("Tile2");
    lock->MyType = Type_Tile::Lock;
    col->MyType = Type_Tile::Sborchik;
    tp->MyType = Type_Tile::Teleport;
    // Sorting() returns the ordered list, and the board takes it on by this assignment. Collectors
    // come first, then locks, then teleports, then the plain cells, whatever their numbers: Tile40
    // leads Tile30, which leads Tile2.
    grid->Tiles = grid->Sorting();
    ASSERT_EQ(grid->Tiles.size(), 49u);
    EXPECT_EQ(grid->Tiles[0], col);
    EXPECT_EQ(grid->Tiles[1], lock);
    EXPECT_EQ(grid->Tiles[2], tp);
    EXPECT_EQ(grid->Tiles[3]->gameObject().name, "Tile0");
    EXPECT_EQ(grid->Tiles[4]->gameObject().name, "Tile1");
    // Tile2 has moved to the front, so Tile3 comes next. A plain text compare would have put
    // Tile10 straight after Tile1.
    EXPECT_EQ(grid->Tiles[5]->gameObject().name, "Tile3");
}

TEST_F(GridLayout, InfinitySnapshotRoundTripAndReset) {
    Build(GameMode::Infinity);
    Lay(NoMergeRows());
    // Level 0 makes this cell empty, which gives the rebuild below one cell that it has to fill
    // anew.
    Cell(1, 1)->LoadNum(0, false);
    grid->SavePrevNUm();
    grid->PrevNumSave();
    auto stored = FromJson<CreatSave>(engine->prefs().GetString("SaveGrid"));
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored.value().listTileSave.size(), 49u);
    // Rebuild: the same levels where the snapshot has them, new 1 or 2 where it says 0.
    std::vector<int> levels;
    // Stored column by column, the same order as the cell names, so (2,3) is found again at index
    // (2 - 1) * 7 + 3 - 1 = 9.
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) levels.push_back(Level(c, r));
    grid->HideTile();
    Step(40);
    gm->Newbox();
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) {
            int was = levels[static_cast<std::size_t>((c - 1) * 7 + r - 1)];
            if (was)
                EXPECT_EQ(Level(c, r), was) << c << "," << r;
            else
                EXPECT_TRUE(Level(c, r) == 1 || Level(c, r) == 2);
        }
    gm->DelSaveBoxNum();
    // Parsed as plain JSON and not through CreatSave, so the key names in the stored text are
    // checked as well. The reset keeps all 49 named entries and puts their levels at 0.
    auto reset = nlohmann::ordered_json::parse(engine->prefs().GetString("SaveGrid"));
    ASSERT_EQ(reset["listTileSave"].size(), 49u);
    EXPECT_EQ(reset["listTileSave"][48]["Name"], "Tile48");
    EXPECT_EQ(reset["listTileSave"][48]["Lvl"], 0);
}

// Counts the children that carry a QV_Obj, since a cell may have other children too; null children
// are skipped.
int PiecesIn(const QV_Tile& t) {
    int n = 0;
    for (Obj c : t.gameObject().Children()) n += c && c->GetComponent<QV_Obj>() != nullptr;
    return n;
}

TEST_F(GridLayout, ASnapshotCountsTheFirstEntryOfACellAndOnlyLevelsThatCanBe) {
    // Tile0 to Tile4 are rows 1 to 5 of column 1. They carry a repeated name, a negative level,
    // the largest int, a level that is text, and a sound entry after the bad one.
    engine->prefs().SetString(
        "SaveGrid",
        R"({"listTileSave":[{"Name":"Tile0","Lvl":9},{"Name":"Tile0","Lvl":3},{"Name":"Tile1","Lvl":-7},)"
        R"({"Name":"Tile2","Lvl":2147483647},{"Name":"Tile3","Lvl":"four"},{"Name":"Tile4","Lvl":5}]})");
    Build(GameMode::Infinity);
    Step(2);
    EXPECT_EQ(Level(1, 1), 9) << "the first entry of Tile0";
    EXPECT_EQ(PiecesIn(*Cell(1, 1)), 1) << "a repeated name stacks no second piece";
    EXPECT_TRUE(Level(1, 2) == 1 || Level(1, 2) == 2) << "a negative level is an empty cell, filled anew";
    // A level too high is cut to the highest one that may be stored, not dropped like the negative
    // one.
    EXPECT_EQ(Level(1, 3), kMaxStoredPieceLevel);
    EXPECT_EQ(Level(1, 5), 5) << "an unreadable entry is left out, the rest is read";
    // One unreadable entry is enough for the text to be kept aside, even though the rest of it was
    // used.
    EXPECT_TRUE(engine->prefs().HasKey(PrefKeys::SaveGridUnreadable));
}

TEST_F(GridLayout, ASnapshotFarLargerThanTheBoardOrUnreadableIsKeptAsideForAFreshBoard) {
    // Well-formed JSON with levels in range, over five million characters long, its names
    // repeating every 49 entries. Had it been read, cells would show 14 and fail the count of
    // fresh 1s and 2s.
    std::string huge = R"({"listTileSave":[)";
    for (int i = 0; i < 200000; ++i)
        huge += (i ? "," : "") + std::string(R"({"Name":"Tile)") + std::to_string(i % 49) + R"(","Lvl":14})";
    huge += "]}";
    // The second text breaks off before its closing brackets. Its Tile0 entry looks complete, yet
    // the level 9 must not reach the board.
    for (const std::string& text : {huge, std::string(R"({"listTileSave":[{"Name":"Tile0","Lvl":9})")}) {
        // Cleared in each round, so that the copy kept from the first text cannot stand in for the
        // second.
        engine->prefs().DeleteKey(PrefKeys::SaveGridUnreadable);
        engine->prefs().SetString("SaveGrid", text);
        Build(GameMode::Infinity);
        Step(2);
        // Larger than any saved game (the first), only its beginning is kept.
        EXPECT_EQ(engine->prefs().GetString(PrefKeys::SaveGridUnreadable),
                  text.size() > kMostKeptWhole ? text.substr(0, kKeptSample) : text)
            << "kept aside as it was";
        int fresh = 0;
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) fresh += Level(c, r) == 1 || Level(c, r) == 2;
        EXPECT_EQ(fresh, 49) << "a fresh board";
        grid->HideTile();
        Step(40);
    }
}

TEST_F(GridLayout, RecordAndArcadeBoardsLeaveTheSnapshotAlone) {
    // A single entry with level 9, which no fresh cell has, shows both ways of touching it: a
    // changed string means the build wrote to it, a 9 at (1,1) means it was read.
    engine->prefs().SetString("SaveGrid", R"({"listTileSave":[{"Name":"Tile0","Lvl":9}]})");
    for (GameMode m : {GameMode::Record, GameMode::Arcade}) {
        Build(m);
        EXPECT_EQ(engine->prefs().GetString("SaveGrid"), R"({"listTileSave":[{"Name":"Tile0","Lvl":9}]})");
        EXPECT_NE(Level(1, 1), 9) << "a fresh board is random";
        grid->HideTile();
        Step(40);
    }
    // With the key gone, even a Record build writes a snapshot, one with an entry for each of the
    // 49 cells.
    engine->prefs().DeleteKey("SaveGrid");
    Build(GameMode::Record);
    EXPECT_EQ(nlohmann::ordered_json::parse(engine->prefs().GetString("SaveGrid"))["listTileSave"].size(),
              49u)
        << "an absent snapshot is replaced by the empty one";
}

}  // namespace
}  // namespace fourteen::testing_board
