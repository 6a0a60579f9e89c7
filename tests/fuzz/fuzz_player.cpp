// The player record with its repairs: any text stored under "Player" loads (read leniently, brought
// into range, repaired, or replaced by the defaults with the text kept aside), and what is then in
// memory is a record the game can store and read back.
#include "board/qv_game_manager.h"
#include "core/player_limits.h"
#include "core/pref_keys.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "progression/qv_ads.h"
#include "tests/fuzz/fuzz_common.h"

using namespace fourteen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Prepare();
    HeadlessBackend backend(540, 960);
    Engine engine(backend);
    QV_Player::ResetStatics();
    engine.prefs().SetInt(PrefKeys::Tutorial, 1);
    engine.prefs().SetString(PrefKeys::Player, fuzz::Text(data, size));
    auto* manager = engine.world().CreateObject("GameManager")->AddComponent<QV_GameManager>();
    auto* ads = engine.world().CreateObject("ADS")->AddComponent<QV_ADS>();
    ads->SaveLoader();
    const Player_Save& p = QV_Player::Player;
    if (p.LevelInfinity < 1 || p.LevelInfinity > kMaxDifficultyLevel)
        fuzz::Fault("difficulty level out of range");
    if (p.LevelInfinityUnlock > kMaxDifficultyLevel || p.LevelHighScore.size() > kMaxListEntries)
        fuzz::Fault("unlocks or best scores out of range");
    if (p.Coin < 0 || p.Hearts < 0 || manager->Hearts > 5)
        fuzz::Fault("a negative count or too many hearts shown");
    if (p.TaskQuest.QuestP.size() != kQuestSlots) fuzz::Fault("not three quests");
    const Result<Player_Save> back = FromJson<Player_Save>(ToJson(p));
    if (!back.ok() || ToJson(back.value()) != ToJson(p)) fuzz::Fault("the loaded record does not read back");
    QV_Player::ResetStatics();
    return 0;
}
