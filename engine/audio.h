#pragma once
// Audio: sources play clips on the engine's audio device. Without a device (or with the null
// device of tests and headless runs) sounds are silent but still counted.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_fields.h"

namespace fourteen {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Returns a voice id (> 0), or 0 when nothing could play.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Playing(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

// Silent device: a voice plays for its clip's length in game time. Remembers the names of the last
// clips it played and how many it played in all; a headless run plays for hours, so neither its
// voices nor its memory of them may grow with time.
class NullAudio : public AudioDevice {
  public:
    static constexpr std::size_t kRecentClips = 64;
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool Playing(int voice) const override;
    void SetVolume(int, float) override {}
    // The last kRecentClips clip names, oldest first.
    std::vector<std::string> played;
    long playedTotal = 0;
    std::size_t VoiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        int id;
        double end;
        bool loop;
    };
    std::vector<Voice> voices_;
    int next_ = 1;
};

AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);  // null restores the silent device

class AudioSource : public Component {
  public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    void Play();
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;
    // Sets the volume, also of the clip that is playing.
    void SetVolume(float v);
    void Awake() override;
    void OnDisable() override { Stop(); }
    void Load(const SceneFields& f) override;

  private:
    int voice_ = 0;
};

}  // namespace fourteen
