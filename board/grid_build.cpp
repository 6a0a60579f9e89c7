// Building a whole board from the layout and the snapshot, and its appearing and vanishing.
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_loader.h"
#include "progression/qv_adven.h"

namespace fourteen {

// Builds the board as a square of size - 1 cells per side, created at scale zero and filled from
// the snapshot by cell name. SerTile then starts the routine that shows them, while HideTile
// starts their vanishing and empties Tiles. A rebuild therefore hides the old cells, builds, and
// shows the new ones, in that order.
void QV_Grid::Newbox() {
    Tiles.clear();
    FillingReset();
    const Template* cell = GameManager_script ? GameManager_script->Box_prefab : nullptr;
    if (!cell) {
        Log::Error("the game manager has no cell template (Box_prefab); the board stays empty");
        return;
    }
    Vec3 rotation = gameObject().localEulerAngles;
    for (int i = 1; i <= size - 1; ++i)
        for (int j = 1; j <= size - 1; ++j) {
            Obj o = Instantiate(*cell, {static_cast<float>(i), static_cast<float>(j), 0}, rotation, object());
            if (!o) continue;
            o->localScale = {0, 0, 0};
            // Numbered column by column from 0: with size 6, i = 2 and j = 3 give Tile7.
            // FreshSnapshot relies on the same range of names.
            o->name = "Tile" + std::to_string((i - 1) * (size - 1) + (j - 1));
            auto* t = o->GetComponent<QV_Tile>();
            if (!t) continue;
            Tiles.emplace_back(t);
            t->Mybox = QV_Tile::Box(i, j);
        }
    // Svea reads this text in Infinity, so it must exist first.
    if (PlayerPrefs().GetString(PrefKeys::SaveGrid).empty()) FirstSave();
    Save = Svea();
    const auto entries = FirstEntries(Save);
    for (const auto& t : Tiles) {
        if (!t) continue;
        const std::string& name = t->gameObject().name;
        const auto e = entries.find(name);
        // A cell without an entry stays on the board but is given nothing to load.
        if (e == entries.end()) continue;
        Type_Tiles kind = Adven_script ? Adven_script->WhyType(name) : Type_Tiles{};
        t->LoadSaveNum(StoredLevel(*e->second), Kl(name), kind);
    }
    // Sorted last, once the cells have been given their kinds.
    Tiles = Sorting();
}

void CellBoard::SerTile() {
    for (const auto& t : Tiles)
        if (t) t->StartRoutine(t->SerizTile());
}

void QV_Grid::HideTile() {
    for (const auto& t : Tiles)
        if (t) t->StartRoutine(t->HideTile());
    Tiles.clear();
}

}  // namespace fourteen
