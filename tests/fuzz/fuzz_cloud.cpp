// The cloud save text: any text the online service gives as the saved game is taken as the game takes
// it at start (checked, cut into its parts, compared with the local record, perhaps taken over), and
// the record the game then loads from the store is sound. (The board part goes to the snapshot's
// reader, which fuzz_snapshot covers.)
#include "core/pref_keys.h"
#include "engine/engine.h"
#include "online/qv_google_services.h"
#include "tests/fuzz/fuzz_record.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::GameRun run;
    Engine& engine = run.engine;
    Prefs& prefs = engine.prefs();
    Player_Save local;
    local.Attempt = 3;
    local.Score = 40;
    const std::string localText = ToJson(local);
    prefs.SetString(PrefKeys::Player, localText);
    prefs.SetInt(PrefKeys::IsFirstTime, static_cast<int>(size % 2));  // both start-up comparisons
    auto* online = engine.world().CreateObject("GoogleServices")->AddComponent<QV_GoogleServices>();
    // As a saved game read at start: a valid text marks the tutorial done and is compared.
    const std::string text = fuzz::Text(data, size);
    const bool valid = online->IsValid(text);
    if (valid && !FromJson<Player_Save>(online->Split(text).player).ok())
        fuzz::Fault("a valid saved text whose record does not read");
    if (valid) prefs.SetInt(PrefKeys::Tutorial, 1);
    online->StringToGameData(valid ? text : std::string(), localText);
    if (!online->entered && !online->isCloudDataLoaded) fuzz::Fault("the start-up comparison never ends");
    const std::string stored = prefs.GetString(PrefKeys::Player);
    if (stored != localText && !FromJson<Player_Save>(stored).ok())
        fuzz::Fault("a record was taken over that does not read");
    fuzz::LoadAndCheckRecord(engine.world());
    return 0;
}
