#pragma once
// The backend of headless runs and tests: plays nothing and records every start (clip, volume,
// source, time), stop, pause and volume change, so tests can assert on what was heard. Keeps the
// most recent `capacity` records and a count of starts per clip for the whole run.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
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
  std::string source;
  double time = 0;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(std::size_t capacity = 4096) : capacity_(capacity) {}

  void Start(VoiceId voice, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }
  void Finished(VoiceId voice) override { clipOfVoice_.erase(voice); }

  const std::deque<AudioEvent>& events() const { return events_; }
  // The Start records, oldest first; of one clip when a name is given.
  std::vector<AudioEvent> Starts(std::string_view clip = {}) const;
  // Starts of a clip over the whole run (not limited by the capacity).
  std::size_t StartCount(std::string_view clip) const;
  std::size_t totalStarts() const { return totalStarts_; }
  bool allPaused() const { return allPaused_; }
  void Clear();

 private:
  void Record(AudioEvent e);

  std::size_t capacity_;
  std::deque<AudioEvent> events_;
  std::map<std::string, std::size_t, std::less<>> startCounts_;
  std::map<VoiceId, std::string> clipOfVoice_;
  std::size_t totalStarts_ = 0;
  bool allPaused_ = false;
};

}  // namespace engine
