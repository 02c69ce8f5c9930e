#pragma once
// Owns the audio backend and times every voice on the unscaled clock (length / |pitch|, loops
// forever, still while paused or in the background), so isPlaying reads the same everywhere.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class AudioSource;

class AudioOutput : public WorldSystem {
 public:
  explicit AudioOutput(World& world);
  ~AudioOutput() override;

  // Replaces the backend. Main clips that are sounding move to the new one (from their start:
  // backends cannot seek), so music playing since the scene loaded keeps playing; one-shots
  // in flight end.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recorder, while it is the backend.
  HeadlessAudioBackend* headless() { return dynamic_cast<HeadlessAudioBackend*>(backend_.get()); }

  // Starts a voice of `clip` for `source`; `volumeScale` multiplies the source's volume.
  VoiceId Start(const AudioClipPtr& clip, AudioSource& source, float volumeScale, bool oneShot);
  void Stop(VoiceId voice);
  void SetPaused(VoiceId voice, bool paused);
  // Sounding or paused, not yet ended or stopped.
  bool Active(VoiceId voice) const { return Find(voice) != nullptr; }
  bool Paused(VoiceId voice) const;
  std::size_t activeVoices() const { return voices_.size(); }

  // Carries a source's current volume and mute to its voices now (otherwise next frame).
  void FollowVolume(const AudioSource& source);

  // Advances the voices by the frame's real time and follows their sources' volume and mute.
  void PreUpdate() override;
  void ApplicationPause(bool paused) override;

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    Ref<AudioSource> source;
    float volumeScale = 1;
    float heard = 1;
    float pitch = 1;
    double speed = 1;  // clip seconds per real second
    double position = 0;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    std::uint64_t startFrame = 0;
  };

  void ApplyVolume(Voice& v);
  void StartOnBackend(const Voice& v);
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id);
  void Remove(std::size_t index);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  // Few voices sound at once: a flat list that stops allocating once it has grown, since a
  // sound may start with every item that changes hands.
  std::vector<Voice> voices_;
  VoiceId nextVoice_ = 1;
  double lastClock_ = 0;
  bool appPaused_ = false;
};

}  // namespace engine
