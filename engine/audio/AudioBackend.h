#pragma once
// Where sound goes: the frontend's mixer on a desktop, a recorder when headless. The model
// (AudioOutput) decides what plays and for how long; a backend only voices it. Every call names
// a voice by the id the model gave it; ids are never reused within a world.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;

struct VoiceStart {
  AudioClipPtr clip;
  float volume = 1.0f;  // what is heard: the source's volume (0 when muted) times the one-shot's
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  bool muted = false;
  std::string source;  // path of the source's object, for tests and logs
  double time = 0;     // world time at the start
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
