// The player record with its repairs: any text stored under "Player" loads (read leniently, brought
// into range, repaired, or replaced by the defaults with the text kept aside), and what is then in
// memory is a record the game can store and read back.
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "tests/fuzz/fuzz_record.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::GameRun run;
    Engine& engine = run.engine;
    engine.prefs().SetInt(PrefKeys::Tutorial, 1);
    engine.prefs().SetString(PrefKeys::Player, fuzz::Text(data, size));
    fuzz::LoadAndCheckRecord(engine.world());
    return 0;
}
