#pragma once
// Where sound goes (the frontend's mixer, or a recorder headless). The model decides what plays
// and for how long; a backend only voices it, by ids never reused within a world.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class SceneObject;

using VoiceId = std::uint64_t;

struct VoiceStart {
  AudioClipPtr clip;
  float volume = 1.0f;  // what is heard: the source's volume (0 when muted) times the one-shot's
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool muted = false;
  const SceneObject* source = nullptr;  // the source's object, during the call only
  double time = 0;                      // world time at the start
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Start(VoiceId voice, const VoiceStart& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // The whole output pauses while the application is in the background.
  virtual void SetAllPaused(bool paused) = 0;
  // The model's timing ended the voice (its clip ran out); the device may already be done.
  virtual void Finished(VoiceId) {}
};

}  // namespace engine
