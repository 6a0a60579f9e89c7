#pragma once
// What the fuzz targets share: a quiet log, the game's component types, and a fault that libFuzzer
// sees as a crash (any sanitizer report is one already).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app.h"
#include "board/qv_tile.h"
#include "core/qv_player.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace fourteen::fuzz {

inline void Prepare() {
    static const bool done = [] {
        Log::SetQuiet(true);
        RegisterAllComponents();
        return true;
    }();
    (void)done;
}

// A broken promise of the code under test, not merely odd input.
[[noreturn]] inline void Fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// A headless engine for one input, with the game's statics cleared before and after it.
struct GameRun {
    HeadlessBackend backend{540, 960};
    Engine engine{backend};
    GameRun() {
        Prepare();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    ~GameRun() {
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
};

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fourteen::fuzz
