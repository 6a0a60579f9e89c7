/*
 * Plays sound clips and module music through SDL_mixer, which is loaded and opened on a background
 * thread. Until Ready has collected that result, or if opening failed, Play returns voice 0 and
 * the sound is dropped. Voices are rising numbers: owner_ records which one last took each
 * channel, and musicVoice_ does so for the single music stream.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "engine/sdl/sdl_mixer_library.h"

namespace fourteen::sdl {
namespace {
// Sizes both owner_ and the mixer's channels; they must agree, because channel numbers index
// owner_.
constexpr int kChannels = 24;
// 0.5 gives 64 of 128; values outside 0 to 1 are clamped.
int Volume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

void MixerAudio::OpenInBackground() {
    owner_.assign(kChannels, 0);
    // The lambda captures nothing, so the thread touches no member; its result travels through the
    // future.
    opening_ = std::async(std::launch::async, [] {
        Opened o;
        o.mixer = LoadMixerLibrary(&o.error);
        if (o.mixer && (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
                        o.mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)) {
            // SDL keeps its error text per thread, so it is copied here, before the cleanup below.
            o.error = SDL_GetError();
            o.mixer = nullptr;
        } else if (o.mixer) {
            o.mixer->Init(MIX_INIT_MOD);
            o.mixer->AllocateChannels(kChannels);
        }
        SDL_TLSCleanup();  // what SDL kept for this thread (its error text), as its own threads do
        return o;
    });
}

bool MixerAudio::Ready() const {
    using namespace std::chrono_literals;
    // Polls without blocking. get() empties the future, so the result is taken and a failure
    // logged once; later calls just return mix_.
    if (!opening_.valid() || opening_.wait_for(0s) != std::future_status::ready) return mix_;
    const Opened o = opening_.get();
    if (!o.mixer) Log::Warning("no audio device, playing silently: " + o.error);
    mix_ = o.mixer;
    return mix_;
}

MixerAudio::~MixerAudio() {
    // Waiting lets Ready collect a device that opened late, so it is closed too. Playback stops
    // before the clips are freed.
    if (opening_.valid()) opening_.wait();
    if (!Ready()) return;
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    for (auto& [clip, chunk] : chunks_)
        if (chunk) mix_->FreeChunk(chunk);
    for (auto& [clip, module] : modules_)
        if (module) mix_->FreeMusic(module);
    mix_->CloseAudio();
}

int MixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Ready()) return 0;
    if (clip.music) return PlayMusic(clip, volume, loop);
    // Cached by the clip's address, so clips must stay in place. A failed load is cached as null
    // and not tried again.
    auto it = chunks_.find(&clip);
    if (it == chunks_.end()) {
        Mix_Chunk* c = mix_->LoadWAV_RW(SDL_RWFromFile(clip.file.string().c_str(), "rb"), 1);
        if (!c) Log::Warning("cannot play '" + clip.name + "': " + SDL_GetError());
        it = chunks_.emplace(&clip, c).first;
    }
    if (!it->second) return 0;
    int ch = mix_->PlayChannelTimed(-1, it->second, loop ? -1 : 0, -1);
    if (ch < 0) return 0;  // every channel busy: the sound is dropped
    mix_->Volume(ch, Volume(volume));
    // The channel's former voice is overwritten, so a late Stop with the old number cannot silence
    // the new sound.
    owner_[static_cast<std::size_t>(ch)] = next_;
    return next_++;
}

// A module streams on SDL_mixer's one music stream; a new one replaces the one playing.
int MixerAudio::PlayMusic(const AudioClip& clip, float volume, bool loop) {
    auto it = modules_.find(&clip);
    if (it == modules_.end()) {
        Mix_Music* m = mix_->LoadMUS(clip.file.string().c_str());
        if (!m) Log::Warning("cannot play '" + clip.name + "': " + SDL_GetError());
        it = modules_.emplace(&clip, m).first;
    }
    if (!it->second || mix_->PlayMusic(it->second, loop ? -1 : 1) != 0) return 0;
    mix_->VolumeMusic(Volume(volume));
    musicVoice_ = next_;
    return next_++;
}

int MixerAudio::Channel(int voice) const {
    auto it = std::find(owner_.begin(), owner_.end(), voice);
    // Voice 0 marks free channels in owner_, so it must not count as a match.
    return it == owner_.end() || voice == 0 ? -1 : static_cast<int>(it - owner_.begin());
}

void MixerAudio::Stop(int voice) {
    if (!mix_) return;
    if (voice != 0 && voice == musicVoice_) {
        mix_->HaltMusic();
        musicVoice_ = 0;
        return;
    }
    if (int ch = Channel(voice); ch >= 0) {
        mix_->HaltChannel(ch);
        owner_[static_cast<std::size_t>(ch)] = 0;
    }
}

bool MixerAudio::Playing(int voice) const {
    if (!mix_) return false;
    if (voice != 0 && voice == musicVoice_) return mix_->PlayingMusic() != 0;
    int ch = Channel(voice);
    // owner_ keeps a voice after its sound ends, so the mixer is asked as well.
    return ch >= 0 && mix_->Playing(ch);
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (!mix_) return;
    if (voice != 0 && voice == musicVoice_) {
        mix_->VolumeMusic(Volume(volume));
        return;
    }
    if (int ch = Channel(voice); ch >= 0) mix_->Volume(ch, Volume(volume));
}

}  // namespace fourteen::sdl
