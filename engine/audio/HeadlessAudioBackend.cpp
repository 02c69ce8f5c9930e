/*
 * Writes voice events into a ring of fixed size, where new records replace the oldest once it is
 * full. A side list pairs each sounding voice with its clip, so that later events, which arrive
 * with only a voice id, can still carry the clip's name. For this a voice is listed before its
 * Start is recorded and dropped after its Stop is. Start counts live outside the ring and last
 * until Clear.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

// At least one slot, since every index is taken modulo the ring size.
HeadlessAudioBackend::HeadlessAudioBackend(std::size_t capacity)
    : ring_(std::max<std::size_t>(capacity, 1)) {}

AudioEvent& HeadlessAudioBackend::Next(AudioEventKind kind, VoiceId voice) {
  AudioEvent* e;
  if (count_ < ring_.size()) {
    e = &ring_[(head_ + count_++) % ring_.size()];
  } else {
    // Full: with 4 slots and head_ at 0, the fifth record replaces slot 0 and head_ becomes 1, so
    // events() reads slots 1, 2, 3, 0.
    e = &ring_[head_];
    head_ = (head_ + 1) % ring_.size();
  }
  // A reused slot still holds its old record, so every field is reset before the caller fills in
  // its own.
  e->kind = kind;
  e->voice = voice;
  const AudioClip* clip = ClipOf(voice);
  e->clip.assign(clip ? clip->name : std::string_view());
  e->volume = 0;
  e->pitch = 1;
  e->loop = e->oneShot = e->muted = false;
  e->source.clear();
  e->time = 0;
  return *e;
}

const AudioClip* HeadlessAudioBackend::ClipOf(VoiceId voice) const {
  for (const auto& [id, clip] : sounding_) {
    if (id == voice) return clip.get();
  }
  return nullptr;
}

// Fills the gap with the last entry, so the list keeps no order; an unknown voice is ignored.
void HeadlessAudioBackend::Forget(VoiceId voice) {
  auto it = std::find_if(sounding_.begin(), sounding_.end(),
                         [voice](const auto& p) { return p.first == voice; });
  if (it == sounding_.end()) return;
  *it = std::move(sounding_.back());
  sounding_.pop_back();
}

void HeadlessAudioBackend::Start(VoiceId voice, const VoiceStart& s) {
  sounding_.emplace_back(voice, s.clip);
  AudioEvent& e = Next(AudioEventKind::Start, voice);
  e.volume = s.volume;
  e.pitch = s.pitch;
  e.loop = s.loop;
  e.oneShot = s.oneShot;
  e.muted = s.muted;
  if (s.source) e.source.assign(s.source->name());
  e.time = s.time;
  ++totalStarts_;
  auto it = startCounts_.find(e.clip);
  if (it == startCounts_.end()) it = startCounts_.emplace(e.clip, 0).first;
  ++it->second;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
  Next(AudioEventKind::Stop, voice);
  Forget(voice);
}

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
  Next(paused ? AudioEventKind::Pause : AudioEventKind::Resume, voice);
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
  Next(AudioEventKind::Volume, voice).volume = volume;
}

std::vector<AudioEvent> HeadlessAudioBackend::events() const {
  std::vector<AudioEvent> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i)
    out.push_back(ring_[(head_ + i) % ring_.size()]);
  return out;
}

// Points into the ring, so a later event may overwrite the record; copy it to keep it.
const AudioEvent* HeadlessAudioBackend::last() const {
  return count_ ? &ring_[(head_ + count_ - 1) % ring_.size()] : nullptr;
}

std::vector<AudioEvent> HeadlessAudioBackend::Starts(std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const auto& e : events()) {
    if (e.kind == AudioEventKind::Start && (clip.empty() || e.clip == clip)) out.push_back(e);
  }
  return out;
}

std::size_t HeadlessAudioBackend::StartCount(std::string_view clip) const {
  auto it = startCounts_.find(clip);
  return it == startCounts_.end() ? 0 : it->second;
}

// The list of sounding voices stays, so a Stop recorded after this still names its clip.
void HeadlessAudioBackend::Clear() {
  head_ = count_ = 0;
  startCounts_.clear();
  totalStarts_ = 0;
}

}  // namespace engine
