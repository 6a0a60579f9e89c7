#include "engine/audio.h"

#include <algorithm>

#include "engine/world.h"

namespace fourteen {
namespace {
NullAudio silent;
AudioDevice* device = &silent;
}  // namespace

AudioDevice& Audio() { return *device; }
void SetAudioDevice(AudioDevice* d) { device = d ? d : &silent; }

int NullAudio::Play(const AudioClip& clip, float, bool loop) {
    if (played.size() >= kRecentClips) played.erase(played.begin());
    played.push_back(clip.name);
    ++playedTotal;
    double now = World::HasCurrent() ? World::Current().Total() : 0;
    // Voices that have run out are forgotten here; a looping one lives until it is stopped.
    std::erase_if(voices_, [now](const Voice& v) { return !v.loop && now >= v.end; });
    // A 2 s clip started at 10 s of game time ends at 12 s. Without a world the start counts as 0.
    voices_.push_back({next_, now + clip.seconds, loop});
    return next_++;
}
void NullAudio::Stop(int voice) {
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
        voices_.end());
}
bool NullAudio::Playing(int voice) const {
    double now = World::HasCurrent() ? World::Current().Total() : 0;
    for (auto& v : voices_)
        if (v.id == voice) return v.loop || now < v.end;
    return false;
}

void AudioSource::Load(const SceneFields& f) {
    f.Get("clip", clip);
    f.Get("volume", volume);
    f.Get("loop", loop);
    f.Get("playOnAwake", playOnAwake);
}
void AudioSource::Awake() {
    if (playOnAwake) Play();
}
// Stopping first leaves a source with at most one tracked voice.
void AudioSource::Play() {
    Stop();
    if (clip) voice_ = Audio().Play(*clip, volume, loop);
}
// One-shots keep no id, so Stop() and SetVolume() do not reach them.
void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (c) Audio().Play(*c, volume * volumeScale, false);
}
void AudioSource::Stop() {
    if (voice_) Audio().Stop(voice_);
    voice_ = 0;
}
bool AudioSource::IsPlaying() const { return voice_ && Audio().Playing(voice_); }
void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) Audio().SetVolume(voice_, v);
}

}  // namespace fourteen
