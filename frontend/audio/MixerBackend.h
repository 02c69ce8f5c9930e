#pragma once
// The AudioBackend of the desktop: voices play on SDL2_mixer channels. Clips with a file are
// loaded from it, clips without one get a generated placeholder sound. With no sound device
// there is one warning and the backend stays silent (the model keeps timing the voices).
// Pitch is not applied: SDL2_mixer has no resampling per channel.
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace frontend {

class MixerBackend : public engine::AudioBackend {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 32;

  // Opens the sound device (SDL's choice, then its "dummy" driver); never null.
  static std::unique_ptr<MixerBackend> Open();
  ~MixerBackend() override;
  MixerBackend(const MixerBackend&) = delete;
  MixerBackend& operator=(const MixerBackend&) = delete;

  bool silent() const { return !open_; }
  std::size_t loadedSounds() const { return chunks_.size(); }

  void Start(engine::VoiceId voice, const engine::VoiceStart& start) override;
  void Stop(engine::VoiceId voice) override;
  void SetPaused(engine::VoiceId voice, bool paused) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetAllPaused(bool paused) override;
  void Finished(engine::VoiceId voice) override;

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::int16_t> samples;  // owned memory of generated chunks
  };
  MixerBackend() = default;
  Sound* SoundFor(const engine::AudioClip& clip);
  int ChannelOf(engine::VoiceId voice) const;

  bool open_ = false;
  std::map<std::string, std::unique_ptr<Sound>> chunks_;
  std::unordered_map<engine::VoiceId, int> channels_;
  std::vector<engine::VoiceId> voiceOnChannel_;
};

}  // namespace frontend
