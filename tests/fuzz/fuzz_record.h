#pragma once
// The player record as the game scene loads it from the store, and what must then hold: the
// targets that put a record into the store (the store's "Player", a cloud save taken over) share it.
#include "board/qv_game_manager.h"
#include "core/player_limits.h"
#include "engine/world.h"
#include "progression/qv_ads.h"
#include "tests/fuzz/fuzz_common.h"

namespace fourteen::fuzz {

// Loads the stored record with its repairs (read leniently, brought into range, or replaced by the
// defaults with the text kept aside); the record in memory must be one the game can store and read back.
inline void LoadAndCheckRecord(World& world) {
    auto* manager = world.CreateObject("GameManager")->AddComponent<QV_GameManager>();
    auto* ads = world.CreateObject("ADS")->AddComponent<QV_ADS>();
    ads->SaveLoader();
    const Player_Save& p = QV_Player::Player;
    if (p.LevelInfinity < 1 || p.LevelInfinity > kMaxDifficultyLevel) Fault("difficulty level out of range");
    if (p.LevelInfinityUnlock > kMaxDifficultyLevel || p.LevelHighScore.size() > kMaxListEntries)
        Fault("unlocks or best scores out of range");
    if (p.Coin < 0 || p.Hearts < 0 || manager->Hearts > 5) Fault("a negative count or too many hearts shown");
    if (p.TaskQuest.QuestP.size() != kQuestSlots) Fault("not three quests");
    const Result<Player_Save> back = FromJson<Player_Save>(ToJson(p));
    if (!back.ok() || ToJson(back.value()) != ToJson(p)) Fault("the loaded record does not read back");
}

}  // namespace fourteen::fuzz
