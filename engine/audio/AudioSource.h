#pragma once
// A sound emitter: one main clip (Play, Pause, UnPause, Stop, isPlaying) and overlapping
// one-shots; volume and mute follow it while playing. Deactivation stops its sounds.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioOutput;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // speed of playback; the sound lasts duration / |pitch|
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  // (Re)starts the main clip from its beginning. Without a clip (or a clip name the library
  // does not know) nothing plays; on an inactive or disabled source it is refused with a warning.
  void Play();
  void Stop();  // the main clip and every one-shot
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  bool isPlaying() const;  // the main clip, not paused (one-shots do not count)
  bool isPaused() const;
  int oneShotsPlaying() const;

  void SetVolume(float v);
  void SetMute(bool m);
  // What is heard from this source before one-shot scales: 0 when muted.
  float HeardVolume() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  AudioOutput& output() const;
  // A clip named by a scene becomes the library's clip (or none).
  AudioClipPtr Resolve(const AudioClipPtr& c) const;
  void ApplyVolume();

  VoiceId main_ = 0;
  std::vector<VoiceId> oneShots_;
};

}  // namespace engine
