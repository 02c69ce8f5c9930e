#pragma once
// The headless backend: plays nothing and records starts, stops, pauses and volume changes in
// a ring (no allocation once warm), with per-clip start counts for the whole run.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEventKind { Start, Stop, Pause, Resume, Volume };

struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Start;
  VoiceId voice = 0;
  std::string clip;
  float volume = 0;  // Start and Volume: the volume heard
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  bool muted = false;
  std::string source;  // the name of the source's object
  double time = 0;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(std::size_t capacity = 4096);

  void Start(VoiceId voice, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }
  void Finished(VoiceId voice) override { Forget(voice); }

  // The kept records, oldest first.
  std::vector<AudioEvent> events() const;
  const AudioEvent* last() const;
  // The Start records, oldest first; of one clip when a name is given.
  std::vector<AudioEvent> Starts(std::string_view clip = {}) const;
  // Starts of a clip over the whole run (not limited by the capacity).
  std::size_t StartCount(std::string_view clip) const;
  std::size_t totalStarts() const { return totalStarts_; }
  bool allPaused() const { return allPaused_; }
  void Clear();

 private:
  // The next ring slot, reused in place so its strings keep their storage.
  AudioEvent& Next(AudioEventKind kind, VoiceId voice);
  const AudioClip* ClipOf(VoiceId voice) const;
  void Forget(VoiceId voice);

  std::vector<AudioEvent> ring_;
  std::size_t head_ = 0;  // oldest record once the ring is full
  std::size_t count_ = 0;
  std::map<std::string, std::size_t, std::less<>> startCounts_;
  std::vector<std::pair<VoiceId, AudioClipPtr>> sounding_;
  std::size_t totalStarts_ = 0;
  bool allPaused_ = false;
};

}  // namespace engine
