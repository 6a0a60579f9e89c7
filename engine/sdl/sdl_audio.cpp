#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/log.h"

namespace fourteen::sdl {
namespace {
constexpr int kChannels = 24;
int Volume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

void MixerAudio::OpenInBackground() {
    owner_.assign(kChannels, 0);
    opening_ = std::async(std::launch::async, [] {
        std::optional<std::string> error;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = SDL_GetError();
        } else {
            Mix_Init(MIX_INIT_MOD);
            Mix_AllocateChannels(kChannels);
        }
        SDL_TLSCleanup();  // what SDL kept for this thread (its error text), as its own threads do
        return error;
    });
}

bool MixerAudio::Ready() const {
    using namespace std::chrono_literals;
    if (!opening_.valid() || opening_.wait_for(0s) != std::future_status::ready) return open_;
    const std::optional<std::string> error = opening_.get();
    if (error) Log::Warning("no audio device, playing silently: " + *error);
    open_ = !error;
    return open_;
}

MixerAudio::~MixerAudio() {
    if (opening_.valid()) opening_.wait();
    if (!Ready()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [clip, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [clip, module] : modules_)
        if (module) Mix_FreeMusic(module);
    Mix_CloseAudio();
}

int MixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Ready()) return 0;
    if (clip.music) return PlayMusic(clip, volume, loop);
    auto it = chunks_.find(&clip);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV(clip.file.string().c_str());
        if (!c) Log::Warning("cannot play '" + clip.name + "': " + Mix_GetError());
        it = chunks_.emplace(&clip, c).first;
    }
    if (!it->second) return 0;
    int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch < 0) return 0;  // every channel busy: the sound is dropped
    Mix_Volume(ch, Volume(volume));
    owner_[static_cast<std::size_t>(ch)] = next_;
    return next_++;
}

// A module streams on SDL_mixer's one music stream; a new one replaces the one playing.
int MixerAudio::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    auto it = modules_.find(&clip);
    if (it == modules_.end()) {
        Mix_Music* m = Mix_LoadMUS(clip.file.string().c_str());
        if (!m) Log::Warning("cannot play '" + clip.name + "': " + Mix_GetError());
        it = modules_.emplace(&clip, m).first;
    }
    if (!it->second || Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) return 0;
    Mix_VolumeMusic(Volume(volume));
    musicVoice_ = next_;
    return next_++;
}

int MixerAudio::Channel(int voice) const {
    auto it = std::find(owner_.begin(), owner_.end(), voice);
    return it == owner_.end() || voice == 0 ? -1 : static_cast<int>(it - owner_.begin());
}

void MixerAudio::Stop(int voice) {
    if (voice != 0 && voice == musicVoice_) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    if (int ch = Channel(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[static_cast<std::size_t>(ch)] = 0;
    }
}

bool MixerAudio::Playing(int voice) const {
    if (voice != 0 && voice == musicVoice_) return Mix_PlayingMusic() != 0;
    int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch);
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (voice != 0 && voice == musicVoice_) {
        Mix_VolumeMusic(Volume(volume));
        return;
    }
    if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, Volume(volume));
}

}  // namespace fourteen::sdl
