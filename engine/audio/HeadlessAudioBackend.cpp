#include "engine/audio/HeadlessAudioBackend.h"

namespace engine {

void HeadlessAudioBackend::Record(AudioEvent e) {
  events_.push_back(std::move(e));
  while (events_.size() > capacity_)
    events_.pop_front();
}

void HeadlessAudioBackend::Start(VoiceId voice, const VoiceStart& s) {
  std::string clip = s.clip ? s.clip->name : std::string();
  ++totalStarts_;
  ++startCounts_[clip];
  clipOfVoice_[voice] = clip;
  Record({AudioEventKind::Start, voice, clip, s.volume, s.pitch, s.loop, s.oneShot, s.muted,
          s.source, s.time});
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
  auto it = clipOfVoice_.find(voice);
  AudioEvent e{AudioEventKind::Stop, voice};
  if (it != clipOfVoice_.end()) {
    e.clip = it->second;
    clipOfVoice_.erase(it);
  }
  Record(std::move(e));
}

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
  AudioEvent e{paused ? AudioEventKind::Pause : AudioEventKind::Resume, voice};
  if (auto it = clipOfVoice_.find(voice); it != clipOfVoice_.end()) e.clip = it->second;
  Record(std::move(e));
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
  AudioEvent e{AudioEventKind::Volume, voice};
  e.volume = volume;
  if (auto it = clipOfVoice_.find(voice); it != clipOfVoice_.end()) e.clip = it->second;
  Record(std::move(e));
}

std::vector<AudioEvent> HeadlessAudioBackend::Starts(std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const auto& e : events_) {
    if (e.kind == AudioEventKind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
  }
  return out;
}

std::size_t HeadlessAudioBackend::StartCount(std::string_view clip) const {
  auto it = startCounts_.find(clip);
  return it == startCounts_.end() ? 0 : it->second;
}

void HeadlessAudioBackend::Clear() {
  events_.clear();
  startCounts_.clear();
  totalStarts_ = 0;
}

}  // namespace engine
