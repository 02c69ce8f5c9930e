/*
 * Turns play, pause and stop requests into voices of the world's AudioOutput and keeps only their
 * ids here: one for the main clip, a list for the one-shots. Clips pass through Resolve before a
 * voice starts. An id stays in place when its sound ends by itself, so the queries ask the output
 * whether it is still active. Volume and mute setters change the field first and then push the
 * result to the voices already sounding.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

AudioOutput& AudioSource::output() const {
  return world().GetOrEmplace<AudioOutput>();
}

// Null and already resolved clips come back unchanged, so calling this before each start costs no
// library lookup for them.
AudioClipPtr AudioSource::Resolve(const AudioClipPtr& c) const {
  if (!c || !c->placeholder()) return c;
  return world().GetOrEmplace<AudioLibrary>().Load(c->name);
}

void AudioSource::Awake() {
  clip = Resolve(clip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource " + gameObject().Path() + ": cannot play while inactive or disabled");
    return;
  }
  // The public clip field may have been given a new placeholder since Awake.
  clip = Resolve(clip);
  if (main_) output().Stop(main_);
  // An id of 0 means no main voice; Stop, Pause and isPlaying all test for it.
  main_ = clip ? output().Start(clip, *this, 1.0f, false) : 0;
}

void AudioSource::Stop() {
  // Leaves before output(), so disabling or destroying a silent source does not create an
  // AudioOutput.
  if (main_ == 0 && oneShots_.empty()) return;
  AudioOutput& out = output();
  if (main_) out.Stop(main_);
  for (VoiceId v : oneShots_)
    out.Stop(v);
  main_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (main_) output().SetPaused(main_, true);
}

void AudioSource::UnPause() {
  if (main_) output().SetPaused(main_, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource " + gameObject().Path() + ": cannot play while inactive or disabled");
    return;
  }
  AudioClipPtr c = Resolve(oneShot);
  if (!c) return;  // a missing clip is silence; the library has said so
  // std::max would return the NaN, because comparing with it is false. Negative scales become 0,
  // while a scale of 2 stays 2.
  if (std::isnan(volumeScale)) volumeScale = 0;
  AudioOutput& out = output();
  // Ended one-shots are dropped only here and in Stop, so oneShotsPlaying has to test each id.
  std::erase_if(oneShots_, [&](VoiceId v) { return !out.Active(v); });
  oneShots_.push_back(out.Start(c, *this, std::max(volumeScale, 0.0f), true));
}

bool AudioSource::isPlaying() const {
  if (!main_) return false;
  const AudioOutput* out = world().Get<AudioOutput>();
  return out && out->Active(main_) && !out->Paused(main_);
}

bool AudioSource::isPaused() const {
  const AudioOutput* out = world().Get<AudioOutput>();
  return main_ && out && out->Paused(main_);
}

int AudioSource::oneShotsPlaying() const {
  const AudioOutput* out = world().Get<AudioOutput>();
  if (!out) return 0;
  return static_cast<int>(
      std::count_if(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return out->Active(v); }));
}

// Clamps again because the volume field can be set without SetVolume: 1.5 is heard as 1.
float AudioSource::HeardVolume() const {
  if (mute || std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float v) {
  volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (AudioOutput* out = world().Get<AudioOutput>()) out->FollowVolume(*this);
}

ORCHARD_REFLECT(AudioSource) {
  r.Field("clip", &AudioSource::clip);
  r.Field("volume", &AudioSource::volume);
  r.Field("pitch", &AudioSource::pitch);
  r.Field("loop", &AudioSource::loop);
  r.Field("mute", &AudioSource::mute);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Method("Play", &AudioSource::Play);
  r.Method("Stop", &AudioSource::Stop);
  r.Method("Pause", &AudioSource::Pause);
  r.Method("UnPause", &AudioSource::UnPause);
  r.Method("SetVolume", &AudioSource::SetVolume);
  r.Method("SetMute", &AudioSource::SetMute);
}

}  // namespace engine
