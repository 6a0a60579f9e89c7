#pragma once
// The game's scenes on the SDL backend's offscreen surface, stepped frame by frame, with their
// frames shot as PNGs and read back as pixels: what the SDL tests of whole screens share.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/sdl_backend.h"
#include "picture.h"
#include "tests/game/game_engine.h"

namespace fourteen::sdl_test {

class GameShots {
  protected:
    // A fresh engine on an offscreen window of w x h pixels.
    void StartEngine(int w, int h, std::uint64_t seed) {
        backend = std::make_unique<SdlBackend>(SdlOptions{.width = w, .height = h, .headless = true});
        engine = testing_game::FreshGameEngine(*backend, seed);
    }
    void StopEngine() {
        shot.reset();
        engine.reset();
        QV_Player::ResetStatics();
        QV_Tile::ResetStatics();
    }
    void Wait(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine->Frame(1.f / 60, false);
    }
    // The frame as drawn now, in `shot`.
    void Shoot(const std::string& name) {
        const auto file = folder.path() / (name + ".png");
        std::string error;
        ASSERT_TRUE(engine->Screenshot(file, &error)) << error;
        shot = std::make_unique<Picture>(file);
        ASSERT_TRUE(shot->Loaded());
        ASSERT_EQ(shot->Width(), backend->Width());
    }

    TempDir folder;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Picture> shot;
};

}  // namespace fourteen::sdl_test
