// The window's sound device opens on a thread of its own after the first frame: until it is open a
// sound plays nothing, then sounds play; a device dropped while it opens waits for it and closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/resources.h"
#include "engine/scoped_env.h"
#include "engine/sdl/sdl_audio.h"

namespace fourteen {
namespace {

TEST(MixerAudio, PlaysOnceTheDeviceHasOpenedInTheBackground) {
    // SDL's dummy sound driver, which opens as a real device does.
    testing_env::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const AudioClip* tap = Resources::GetClip("Audio/tap");
    ASSERT_NE(tap, nullptr);
    {
        sdl::MixerAudio dropped;
        dropped.OpenInBackground();
    }
    {
        sdl::MixerAudio audio;
        EXPECT_EQ(audio.Play(*tap, 1, false), 0) << "nothing plays before the device opens";
        audio.OpenInBackground();
        int voice = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(voice = audio.Play(*tap, 1, true)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(voice, 0) << "the device never opened";
        EXPECT_TRUE(audio.Playing(voice));
        audio.Stop(voice);
        EXPECT_FALSE(audio.Playing(voice));
    }
    SDL_Quit();  // as the backend does after its device
}

}  // namespace
}  // namespace fourteen
