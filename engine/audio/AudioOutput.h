#pragma once
// The world's sound output: owns the backend (a HeadlessAudioBackend until the frontend installs
// its mixer) and times every voice, so "is it still playing" is answered the same headless and
// windowed. A voice runs for its clip's length divided by its pitch on the world's unscaled
// clock (sound does not stop when the game's time scale does), never ends while looping, and
// does not advance while paused or while the application is in the background.
#include <memory>
#include <unordered_map>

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

  // Replaces the backend; voices already playing are dropped from the old one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recorder, while it is the backend.
  HeadlessAudioBackend* headless() { return dynamic_cast<HeadlessAudioBackend*>(backend_.get()); }

  // Starts a voice of `clip` for `source`; `volumeScale` multiplies the source's volume.
  VoiceId Start(const AudioClipPtr& clip, AudioSource& source, float volumeScale, bool oneShot);
  void Stop(VoiceId voice);
  void SetPaused(VoiceId voice, bool paused);
  // Sounding or paused, not yet ended or stopped.
  bool Active(VoiceId voice) const { return voices_.count(voice) != 0; }
  bool Paused(VoiceId voice) const;
  std::size_t activeVoices() const { return voices_.size(); }

  // Carries a source's current volume and mute to its voices now (otherwise next frame).
  void FollowVolume(const AudioSource& source);

  // Advances the voices by the frame's real time and follows their sources' volume and mute.
  void PreUpdate() override;
  void ApplicationPause(bool paused) override;

 private:
  struct Voice {
    AudioClipPtr clip;
    Ref<AudioSource> source;
    float volumeScale = 1;
    float heard = 1;
    double speed = 1;  // clip seconds per real second
    double position = 0;
    bool loop = false;
    bool paused = false;
    std::uint64_t startFrame = 0;
  };

  void ApplyVolume(VoiceId id, Voice& v);

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  double lastClock_ = 0;
  bool appPaused_ = false;
};

}  // namespace engine
