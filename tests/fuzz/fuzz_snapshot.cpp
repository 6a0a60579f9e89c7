// The board snapshot with the board built from it: any text stored under "SaveGrid" gives an
// Infinity board in the real game scene with one piece in every cell, at a level that can be.
#include "board/grid_records.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    HeadlessBackend backend(540, 960);
    Engine engine(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(14);
    engine.prefs().SetInt(PrefKeys::Tutorial, 1);
    engine.prefs().SetString(PrefKeys::SaveGrid, fuzz::Text(data, size));
    engine.LoadScene(1);
    for (int i = 0; i < 90; ++i) engine.Frame(1.f / 30, false);
    const QV_Grid* grid = QV_Player::Grid_script.get();
    if (!grid) fuzz::Fault("the game scene has no board");
    for (const Ref<QV_Tile>& t : grid->Tiles) {
        if (!t) continue;
        int pieces = 0;
        for (Obj c : t->gameObject().Children()) pieces += c && c->GetComponent<QV_Obj>() != nullptr;
        if (pieces > 1) fuzz::Fault("a cell holds two pieces: " + t->gameObject().name);
        if (t->MyObj && (t->MyObj->Lvl() < 1 || t->MyObj->Lvl() > kMaxStoredPieceLevel))
            fuzz::Fault("a piece of a level that cannot be");
    }
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    return 0;
}
