// The board snapshot with the board built from it: any text stored under "SaveGrid" builds an
// Infinity board whose every cell holds one piece, at a level that can be. The board is built as the
// game builds it, on a game manager made in code (loading the whole game scene for each input would
// leave the fuzzer a few inputs a second).
#include "board/grid_records.h"
#include "board/qv_game_manager.h"
#include "board/qv_grid.h"
#include "board/qv_tile.h"
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::GameRun run;
    Engine& engine = run.engine;
    Random::Seed(14);
    engine.prefs().SetString(PrefKeys::SaveGrid, fuzz::Text(data, size));
    Obj root = engine.world().CreateObject("GameManager");
    auto* gm = root->AddComponent<QV_GameManager>();
    auto* grid = root->AddComponent<QV_Grid>();
    gm->Box_prefab = Resources::GetTemplate("Cell");
    gm->Game_Mode = GameMode::Infinity;
    engine.Frame(1.f / 60, false);  // the scene-start hooks
    gm->Newbox();
    grid->SerTile();
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 30, false);
    if (grid->Tiles.size() != static_cast<std::size_t>((grid->size - 1) * (grid->size - 1)))
        fuzz::Fault("the board has not one cell for every place");
    for (const Ref<QV_Tile>& t : grid->Tiles) {
        if (!t) fuzz::Fault("the board lists a cell that is gone");
        int pieces = 0;
        for (Obj c : t->gameObject().Children()) pieces += c && c->GetComponent<QV_Obj>() != nullptr;
        if (pieces > 1) fuzz::Fault("a cell holds two pieces: " + t->gameObject().name);
        if (t->MyObj && (t->MyObj->Lvl() < 1 || t->MyObj->Lvl() > kMaxStoredPieceLevel))
            fuzz::Fault("a piece of a level that cannot be");
    }
    return 0;
}
