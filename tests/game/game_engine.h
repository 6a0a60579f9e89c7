#pragma once
// A fresh headless engine for the game's tests: quiet log, the game's statics cleared, a fresh local
// advert service, a seeded generator (recorded in the test's report) and every behaviour registered.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/app.h"
#include "board/qv_tile.h"
#include "core/qv_player.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "services/advert_service.h"

namespace fourteen::testing_game {

inline std::unique_ptr<Engine> FreshGameEngine(Backend& backend, std::uint64_t seed) {
    Log::SetQuiet(true);
    Log::ClearRecent();
    auto engine = std::make_unique<Engine>(backend);
    QV_Player::ResetStatics();
    QV_Tile::ResetStatics();
    Random::Seed(seed);
    UseAdverts(AdvertMode::Local);  // a service started on another engine's clock would never be ready
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    RegisterAllComponents();
    return engine;
}

}  // namespace fourteen::testing_game
