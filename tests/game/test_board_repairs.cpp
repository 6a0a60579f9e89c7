// Faults of the board found in play: a level-up item that a restart forgot, locks over special
// filling cells, empty cells that still claimed a merge, an unreadable stored board, and the
// bound on every filling whatever the layout.
#include <set>

#include "core/pref_keys.h"
#include "engine/json_record.h"
#include "items_fixture.h"

namespace fourteen::testing_board {
namespace {

class BoardRepairs : public ItemsBoard {
  protected:
    std::vector<int> Levels() const {
        std::vector<int> v;
        for (int c = 1; c <= 7; ++c)
            for (int r = 1; r <= 7; ++r) v.push_back(Level(c, r));
        return v;
    }
    static bool LoggedPart(const std::string& part) {
        for (const auto& l : Log::Recent())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<int> StoredLevels() {
        auto s = FromJson<CreatSave>(engine->prefs().GetString(PrefKeys::SaveGrid));
        EXPECT_TRUE(s.ok());
        std::vector<int> v(49);
        for (const TileSave& t : s.value().listTileSave)
            v[static_cast<std::size_t>(std::stoi(t.Name.substr(4)))] = t.Lvl;
        return v;
    }
};

TEST_F(BoardRepairs, TheLevelUpItemInInfinityStoresTheRaisedBoard) {
    Ready({{4, 4, 1}, {4, 5, 3}}, GameMode::Infinity);
    gm->UPNum();
    RunUntilIdle();
    ASSERT_EQ(Level(4, 4), 3) << "the level-1 piece rose to its neighbour's level";
    EXPECT_EQ(StoredLevels(), Levels()) << "a restart finds the board as the item left it";
}

TEST_F(BoardRepairs, ALockOverASpecialFillingCellLocksTheCellsBelowAndTheMoveEnds) {
    for (Type_Tile kind : {Type_Tile::DeleteD, Type_Tile::RandomLvl, Type_Tile::UpLvl, Type_Tile::DownLvl}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Ready({{4, 3, 0}, {4, 2, 0}, {4, 1, 0}});
        Special(4, 5, Type_Tile::Lock, 0, 14, 1);  // never opens: nothing makes a 14 here
        Special(4, 4, kind);
        Log::ClearRecent();
        ASSERT_GT(Settle(), 0);
        EXPECT_EQ(gm->Game_status, GameStatus::Play);
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(Level(4, r), 0) << "row " << r;
            EXPECT_TRUE(Cell(4, r)->Mylock) << "row " << r << " is fed through the lock";
        }
        EXPECT_FALSE(LoggedPart("can never be filled")) << "the lock rule fills them, not the bound";
    }
}

TEST_F(BoardRepairs, AnEmptyCellNeverClaimsAMergeAfterTheCheck) {
    // One pair below a lock that never opens: once the lower piece is absorbed, its cell can never
    // be filled again, and the board has no merge left.
    Build();
    gm->LevelNow = 1;
    Lay(NoMergeRows());
    Special(4, 4, Type_Tile::Lock, 0, 14, 1);
    Put({{4, 3, 9}, {5, 3, 9}});
    ASSERT_GT(SettleFrom(GameStatus::Save), 0);
    ASSERT_EQ(gm->Game_status, GameStatus::Play);
    ASSERT_TRUE(Cell(4, 3)->MyMerge);
    Step(10);
    TapAndSettle(5, 3);
    ASSERT_EQ(Level(5, 3), 10);
    ASSERT_EQ(Level(4, 3), 0) << "the absorbed piece's cell is locked below the lock";
    EXPECT_EQ(gm->Game_status, GameStatus::Gameover) << "no merge is left on the board";
    for (const auto& t : grid->Tiles) {
        if (!t->MyObj) {
            EXPECT_FALSE(t->MyMerge) << t->gameObject().name;
        }
    }
}

TEST_F(BoardRepairs, AnUnreadableStoredBoardIsKeptAsideAndAFreshBoardStarts) {
    Prefs& prefs = engine->prefs();
    prefs.SetString(PrefKeys::SaveGridUnreadable, "an older unreadable board");
    prefs.SetString(PrefKeys::SaveGrid, "{\"listTileSave\": [");
    Build(GameMode::Infinity);
    int pieces = 0;
    for (const auto& t : grid->Tiles) pieces += t->MyObj != nullptr;
    EXPECT_EQ(pieces, 49) << "a new board, not an empty one";
    EXPECT_EQ(prefs.GetString(PrefKeys::SaveGridUnreadable), "{\"listTileSave\": [")
        << "the newest in place of the one kept before";
    EXPECT_FALSE(prefs.HasKey(std::string(PrefKeys::SaveGridUnreadable) + ".2"));
    ASSERT_GT(SettleFrom(GameStatus::Save), 0);
    EXPECT_NE(gm->Game_status, GameStatus::Gameover);
    EXPECT_EQ(FromJson<CreatSave>(prefs.GetString(PrefKeys::SaveGrid)).value().listTileSave.size(), 49u)
        << "the settled board is stored over the unreadable text";
}

TEST_F(BoardRepairs, AnEmptyStoredBoardIsTakenAsUnreadable) {
    // Readable but holding no cells, it would open a board that is over at once.
    for (const char* empty : {"{}", R"({"listTileSave":[]})"}) {
        SCOPED_TRACE(empty);
        Prefs& prefs = engine->prefs();
        prefs.DeleteKey(PrefKeys::SaveGridUnreadable);
        prefs.SetString(PrefKeys::SaveGrid, empty);
        Build(GameMode::Infinity);
        int pieces = 0;
        for (const auto& t : grid->Tiles) pieces += t->MyObj != nullptr;
        EXPECT_EQ(pieces, 49) << "a fresh board";
        EXPECT_EQ(prefs.GetString(PrefKeys::SaveGridUnreadable), empty);
        ASSERT_GT(SettleFrom(GameStatus::Save), 0);
        EXPECT_NE(gm->Game_status, GameStatus::Gameover);
    }
}

// Boards of every layout with special cells drawn in: every move settles within a bound. The first
// boards put every kind in every position (a quarter of the cells each); the rest mix kinds freely,
// so that kinds meet as neighbours, with teleports to any cell (a hole, themselves, each other).
class GeneratedLayouts : public BoardTest {
  protected:
    static constexpr Type_Tile kSpecial[] = {Type_Tile::RandomLvl, Type_Tile::UpLvl, Type_Tile::DownLvl,
                                             Type_Tile::Teleport,  Type_Tile::Null,  Type_Tile::DeleteD,
                                             Type_Tile::Sborchik,  Type_Tile::Lock};

    QV_Adven::Level Generated(int board, std::set<std::pair<int, int>>& seen) {
        QV_Adven::Level level;
        level.GridType = board % static_cast<int>(grid->LevelGridCreat.levelGrid.size());
        level.MaxMove = 1000;
        level.Tasks.push_back({TypeADven::Merge, Target_ADven::Lvl_14, 1000});  // never met
        level.Stars = {{10}, {20}, {30}};
        for (int n = 0; n < 49; ++n) {
            int kind = -1;
            if (board < 32) {
                if ((n + board) % 4 == 0) kind = (board / 4 + n) % 8;
            } else if (Random::Range(0, 9) < 4) {
                kind = Random::Range(0, 7);
            }
            if (kind < 0) continue;
            Type_Tiles t;
            t.name = "Tile" + std::to_string(n);
            t.TypeTile = kSpecial[kind];
            t.port = "Tile" + std::to_string(Random::Range(0, 48));
            t.sbor = {static_cast<Target_ADven>(Random::Range(1, 4)), Random::Range(1, 3)};
            level.Type_Tiles.push_back(t);
            seen.insert({kind, n});
        }
        return level;
    }
    QV_Tile* Mergeable() const {
        std::vector<QV_Tile*> can;
        for (const auto& t : grid->Tiles)
            if (t->MyObj && t->MyMerge) can.push_back(t.get());
        return can.empty()
                   ? nullptr
                   : can[static_cast<std::size_t>(Random::Range(0, static_cast<int>(can.size()) - 1))];
    }
};

TEST_F(GeneratedLayouts, EveryMoveSettlesWithinABoundWithEveryKindInEveryPosition) {
    menu->StopAllRoutines();
    constexpr int kBound = 900;  // frames: 15 s of game time
    std::set<std::pair<int, int>> seen;
    auto* adven = QV_Player::Adven_script.get();
    for (int board = 0; board < 64; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        adven->LevelNow = Generated(board, seen);
        Build(GameMode::Arcade);
        ASSERT_GT(SettleFrom(GameStatus::Save, kBound), 0);
        for (int move = 0; move < 4 && gm->Game_status == GameStatus::Play; ++move) {
            QV_Tile* t = Mergeable();
            ASSERT_TRUE(t) << "Play with no mergeable piece";
            Tap(t->Mybox.column, t->Mybox.row);
            ASSERT_GT(RunUntilIdle(kBound), 0)
                << "move " << move << ", status " << static_cast<int>(gm->Game_status) << ", passes "
                << grid->pullPasses;
        }
    }
    EXPECT_EQ(seen.size(), 8u * 49u) << "every kind stood in every position";
}

}  // namespace
}  // namespace fourteen::testing_board
