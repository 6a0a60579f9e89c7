#pragma once
// The board fixture with what undo, items and special cells need: the board shadow, item
// counters, a quiet board that still has one move, special cells set up by hand, and undo.
#include <tuple>

#include "board_fixture.h"
#include "engine/render2d.h"

namespace fourteen::testing_board {

class ItemsBoard : public BoardTest {
  protected:
    using Pieces = std::vector<std::tuple<int, int, int>>;
    Obj shadow;

    void SetUp() override {
        BoardTest::SetUp();
        menu->StopAllRoutines();  // the menu's own first board would replace the boards built here
        // As in the scene: a sprite over the board, below the armed pieces' layer.
        shadow = engine->world().CreateObject("Shadow");
        shadow->AddComponent<SpriteRenderer>()->color = {0, 0, 0, 0};
        menu->Shadow = shadow;
        auto& p = QV_Player::Player;
        p.Item_Del = p.Item_Swap = p.Item_UP = p.Item_Cancel = 3;
    }

    float ShadowAlpha() const { return shadow->GetComponent<SpriteRenderer>()->color.a; }

    // A quiet board plus the given pieces, with the moves (1,1)-(2,1) and (6,1)-(7,1) kept, settled
    // into Play.
    void Ready(const Pieces& pieces, GameMode mode = GameMode::Record) {
        if (!grid->Tiles.empty()) {  // the old board goes, so no tap can reach it
            grid->HideTile();
            Step(20);
        }
        if (mode == GameMode::Arcade) {
            // A level that neither ends nor runs out while a test plays it.
            QV_Adven::Level& level = QV_Player::Adven_script->LevelNow;
            level = {};
            level.Tasks = {{TypeADven::Merge, Target_ADven::Lvl_14, 999}};
            level.MaxMove = level.Move = 999;
            level.Stars = {{1000}, {2000}, {3000}};
        }
        Build(mode);
        gm->LevelNow = 1;  // difficulty 1: every cell keeps taking its pieces from above
        Lay(NoMergeRows());
        Put({{1, 1, 9}, {2, 1, 9}, {6, 1, 11}, {7, 1, 11}});
        Put(pieces);
        ASSERT_GT(SettleFrom(GameStatus::Save), 0);
        ASSERT_EQ(gm->Game_status, GameStatus::Play);
        Step(10);  // the faces settle back to Smile
    }
    void Put(const Pieces& pieces) {
        for (auto [c, r, l] : pieces) Cell(c, r)->LoadNum(l, false);
        Step(1);
    }

    // Gives the cell a special kind as a level's data would, with a piece of `level` where the kind
    // holds one (0: none), and puts the board back into processing order.
    QV_Tile* Special(int c, int r, Type_Tile kind, int level = 0, int sbor = 0, int kolvo = 0) {
        Type_Tiles t;
        t.name = Cell(c, r)->gameObject().name;
        t.TypeTile = kind;
        t.sbor.Targetlvl = static_cast<Target_ADven>(sbor);
        t.sbor.kolvo = kolvo;
        QV_Tile* cell = Cell(c, r);
        cell->LoadNum(0, false);
        Step(1);
        cell->LoadSaveNum(level, Direction_Tile::Up, t);
        if (level == 0 && cell->MyObj) cell->LoadNum(0, false);
        grid->Tiles = grid->Sorting();
        Step(1);
        return cell;
    }

    // The settling that follows a move: pull passes, the special pass, the merge check.
    int Settle() {
        gm->et1 = false;
        return SettleFrom(GameStatus::ProverkaDrop);
    }
    void TapAndSettle(int c, int r) {
        Tap(c, r);
        RunUntilIdle();
    }
    void Undo() {
        gm->Cancellation();
        RunUntilIdle(1200);
    }
    // Arms an item and waits for the shadow to settle at 0.9.
    template <class Item>
    void Arm(Item item) {
        item();
        Step(25);
        ASSERT_FLOAT_EQ(ShadowAlpha(), 0.9f);
    }

    Obj PieceAt(int c, int r) const {
        QV_Tile* t = Cell(c, r);
        return t && t->MyObj ? t->MyObj->object() : Obj{};
    }
    std::string SpriteOf(const QV_Tile* t) const {
        auto* r = t->gameObject().GetComponent<SpriteRenderer>();
        return r && r->sprite ? r->sprite->name : "";
    }
    static std::string LabelOf(const QV_Tile* t, const char* name) {
        Obj o = t->gameObject().FindChild(name);
        auto* m = o && o->ActiveSelf() ? o->GetComponent<TextMesh>() : nullptr;
        return m ? m->text : "";
    }
};

}  // namespace fourteen::testing_board
