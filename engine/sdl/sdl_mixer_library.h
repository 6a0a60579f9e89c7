#pragma once
// Internal to the SDL backend: SDL_mixer, opened with the sound device after the first frame rather
// than with the program. It and the codecs it brings are about fifteen of the libraries the game
// would otherwise map and start before it could draw anything.
#include <SDL_mixer.h>

#include <string>

namespace fourteen::sdl {

// The SDL_mixer functions the game calls (Mix_LoadWAV and Mix_PlayChannel are macros over
// LoadWAV_RW and PlayChannelTimed).
// clang-format off
#define FOURTEEN_MIXER_FUNCTIONS(X) \
    X(OpenAudio) \
    X(CloseAudio) \
    X(Init) \
    X(AllocateChannels) \
    X(LoadWAV_RW) \
    X(FreeChunk) \
    X(LoadMUS) \
    X(FreeMusic) \
    X(PlayChannelTimed) \
    X(PlayMusic) \
    X(HaltChannel) \
    X(HaltMusic) \
    X(Volume) \
    X(VolumeMusic) \
    X(Playing) \
    X(PlayingMusic)
// clang-format on

struct MixerLibrary {
#define FOURTEEN_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    FOURTEEN_MIXER_FUNCTIONS(FOURTEEN_MIXER_FIELD)
#undef FOURTEEN_MIXER_FIELD
};

// The library, opened the first time it is asked for (from any thread) and kept; null with `error`
// naming what is missing when it cannot be opened.
const MixerLibrary* LoadMixerLibrary(std::string* error);

}  // namespace fourteen::sdl
