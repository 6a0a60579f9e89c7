// The board's side of the items and boosters: arming, the level-up item, and the four boosters.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "engine/random.h"
#include "ui/qv_text_game.h"

namespace fourteen {
namespace {
constexpr int kTopLevel = 14;
}  // namespace

void CellBoard::ItemActiv() {
    chosen_ = false;
    for (const auto& t : Tiles)
        if (t && t->MyObj) t->StartRoutine(t->ITTrue());
}

// The lowest level that gives at least one of the cells an equal neighbour; 0 when none up to 14.
int CellBoard::UpTarget(const std::vector<Ref<QV_Tile>>& ones) const {
    for (int t = 2; t <= kTopLevel; ++t) {
        bool any = false;
        for (const auto& c : ones)
            if (c) any = c->JK(t) || any;
        if (any) return t;
    }
    return 0;
}

Routine CellBoard::UpNum() {
    std::vector<Ref<QV_Tile>> ones;
    for (const auto& t : Tiles)
        if (t && t->MyObj && t->MyObj->Lvl() == 1) ones.push_back(t);
    const int target = UpTarget(ones);
    if (target == 0) {
        UpNumDone(false);
        co_return;
    }
    for (const auto& c : ones) {
        c->small = false;
        c->StartRoutine(c->HideMyObj(c->MyObj->object()));
    }
    for (;;) {
        bool all = true;
        for (const auto& c : ones)
            if (c && !c->small) all = false;
        if (all) break;
        co_await NextFrame();
    }
    for (const auto& c : ones)
        if (c && c->MyObj) {
            c->MyObj->SetLvl(target);
            c->StartRoutine(c->SerMyObj(c->MyObj->object()));
        }
    UpNumDone(true);
}

void QV_Grid::UpNumDone(bool raised) {
    QV_GameManager* gm = GameManager_script.get();
    if (!raised) {
        // Nothing to raise to: the pieces stay, the item goes back, and the merge check resumes play.
        Ledger::Grant(Player, Goods::Item_UP, 1, Cause::ItemBack);
        SaveProgress();
        if (TextGame_script) TextGame_script->TextUpdate("Item_");
    } else {
        for (const auto& t : Tiles)
            if (t) t->RememberNUM();
    }
    if (gm) {
        gm->Game_status = GameStatus::proverkamerge;
        // As undo does: the raised board is the one a restart must find (Infinity stores it).
        if (raised) gm->PrevNumSave();
    }
}

int QV_Grid::RandomInt(const std::vector<int>& list) const {
    return list.empty() ? 0
                        : list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size()) - 1))];
}

QV_Tile* QV_Grid::TileAt(int index) const {
    return index >= 0 && index < static_cast<int>(Tiles.size()) ? Tiles[static_cast<std::size_t>(index)].get()
                                                                : nullptr;
}

void QV_Grid::Booster(int i) {
    switch (i) {
        case 0:
            BOster();
            break;
        case 1:
            BOOster();
            break;
        case 2:
            BOOOster();
            break;
        case 3:
            BOOOOster();
            break;
        default:
            break;
    }
}

void QV_Grid::BOster() {
    for (const auto& t : Tiles)
        if (t && t->MyObj) t->MyObj->SetLvl(t->MyObj->Lvl() + 1);  // no cap: 14 becomes 15
    if (GameManager_script) GameManager_script->Game_status = GameStatus::Save;
}

void QV_Grid::BOOster() {
    if (QV_Tile* t = TileAt(RandomInt({6, 7, 8, 11, 12, 13, 16, 17, 18}))) t->grr();
    if (GameManager_script) GameManager_script->Game_status = GameStatus::Save;
}

void QV_Grid::BOOOster() {
    const int a = RandomInt({6, 7, 8, 11, 12});
    int b = RandomInt({13, 16, 17, 18});
    while (b == a) b = RandomInt({13, 16, 17, 18});
    for (int k : {a, b})
        if (QV_Tile* t = TileAt(k)) t->JHY();
}

void QV_Grid::BOOOOster() {
    const int cells = static_cast<int>(Tiles.size());
    if (cells < 2) return;
    const int a = Random::Range(0, cells - 1);
    int b = Random::Range(0, cells - 1);
    while (b == a) b = Random::Range(0, cells - 1);
    for (int k : {a, b})
        if (QV_Tile* t = TileAt(k)) t->JUUU();
    if (GameManager_script) GameManager_script->Game_status = GameStatus::Save;
}

}  // namespace fourteen
