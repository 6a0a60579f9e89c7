#pragma once
// Internal to the SDL backend: SDL_mixer voices.
#include <SDL_mixer.h>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace fourteen::sdl {

struct MixerLibrary;

class MixerAudio : public AudioDevice {
  public:
    // Opens the device on a thread of its own: looking for one (a sound server, ALSA's devices) can
    // take longer than a frame. Until it is open the device plays nothing, as one that did not open;
    // when none opens (one log line) the game stays silent.
    void OpenInBackground();
    ~MixerAudio() override;
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void SetVolume(int voice, float volume) override;

  private:
    // Whether the device is open, taking the opening thread's answer once it has one.
    bool Ready() const;
    int Channel(int voice) const;
    int PlayMusic(const AudioClip& clip, float volume, bool loop);
    struct Opened {
        const MixerLibrary* mixer = nullptr;  // null when the device did not open
        std::string error;
    };
    mutable std::future<Opened> opening_;
    mutable const MixerLibrary* mix_ = nullptr;  // once the device is open
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    std::map<const AudioClip*, Mix_Music*> modules_;
    int musicVoice_ = 0;      // the voice playing on the music stream
    std::vector<int> owner_;  // voice id playing on each channel
    int next_ = 1;
};

}  // namespace fourteen::sdl
