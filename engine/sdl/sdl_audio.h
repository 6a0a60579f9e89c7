#pragma once
// Internal to the SDL backend: SDL_mixer voices.
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace fourteen::sdl {

class MixerAudio : public AudioDevice {
  public:
    // False (with one log line) when no audio device opens; the game then stays silent.
    bool Open();
    ~MixerAudio() override;
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void SetVolume(int voice, float volume) override;

  private:
    int Channel(int voice) const;
    int PlayMusic(const AudioClip& clip, float volume, bool loop);
    bool open_ = false;
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    std::map<const AudioClip*, Mix_Music*> modules_;
    int musicVoice_ = 0;      // the voice playing on the music stream
    std::vector<int> owner_;  // voice id playing on each channel
    int next_ = 1;
};

}  // namespace fourteen::sdl
