/*
 * Tracks the sounding voices and works out from the unscaled clock when each one ends, while a
 * backend makes the sound. Start adds a Voice and returns the id that Stop and SetPaused take.
 * PreUpdate advances the positions, follows the sources' volumes and drops voices that ran out.
 * The order of voices_ means nothing, since Remove fills a gap with the last voice.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// A clip whose summed frame times fall short of its length by rounding still ends on time.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioOutput::AudioOutput(World& world)
    : world_(world),
      backend_(std::make_unique<HeadlessAudioBackend>()),
      lastClock_(world.time().unscaledTime()) {}

AudioOutput::~AudioOutput() = default;

void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null brings back the headless backend, so backend_ can be called without a check.
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  for (const Voice& v : voices_)
    backend_->Stop(v.id);
  // One-shots and voices whose source is gone end with the old backend; the others start on the
  // new one under the same ids.
  std::erase_if(voices_, [](const Voice& v) { return v.oneShot || !v.source; });
  backend_ = std::move(backend);
  backend_->SetAllPaused(appPaused_);
  for (const Voice& v : voices_)
    StartOnBackend(v);
}

void AudioOutput::StartOnBackend(const Voice& v) {
  const AudioSource* source = v.source.get();
  VoiceStart start;
  start.clip = v.clip;
  start.volume = v.heard;
  start.pitch = v.pitch;
  start.loop = v.loop;
  start.oneShot = v.oneShot;
  start.muted = source && source->mute;
  start.source = source ? &source->gameObject() : nullptr;
  start.time = world_.time().time();
  backend_->Start(v.id, start);
  // VoiceStart has no paused field, so a paused voice needs this second call.
  if (v.paused) backend_->SetPaused(v.id, true);
}

const AudioOutput::Voice* AudioOutput::Find(VoiceId id) const {
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

AudioOutput::Voice* AudioOutput::Find(VoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).Find(id));
}

void AudioOutput::Remove(std::size_t index) {
  // The check avoids moving the last voice onto itself.
  if (index + 1 != voices_.size()) voices_[index] = std::move(voices_.back());
  voices_.pop_back();
}

VoiceId AudioOutput::Start(const AudioClipPtr& clip, AudioSource& source, float volumeScale,
                           bool oneShot) {
  Voice& v = voices_.emplace_back();
  v.id = nextVoice_++;
  v.clip = clip;
  v.source = &source;
  v.volumeScale = volumeScale;
  v.heard = source.HeardVolume() * volumeScale;
  // std::clamp lets NaN through, so it is replaced first. A negative pitch still runs the clip
  // out: -2 gives speed 2 and half the length.
  v.pitch = std::isnan(source.pitch) ? 1.0f : std::clamp(source.pitch, -3.0f, 3.0f);
  v.speed = std::fabs(v.pitch);
  v.oneShot = oneShot;
  v.loop = !oneShot && source.loop;
  v.startFrame = world_.time().frameCount();
  StartOnBackend(v);
  return v.id;
}

void AudioOutput::Stop(VoiceId voice) {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].id != voice) continue;
    Remove(i);
    backend_->Stop(voice);
    return;
  }
}

void AudioOutput::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  backend_->SetPaused(voice, paused);
}

bool AudioOutput::Paused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->paused;
}

void AudioOutput::ApplyVolume(Voice& v) {
  const AudioSource* source = v.source.get();
  // A voice that outlives its source keeps the last volume it had.
  if (!source) return;
  float heard = source->HeardVolume() * v.volumeScale;
  if (heard == v.heard) return;
  v.heard = heard;
  backend_->SetVolume(v.id, heard);
}

void AudioOutput::FollowVolume(const AudioSource& source) {
  for (Voice& v : voices_) {
    if (v.source.get() == &source) ApplyVolume(v);
  }
}

void AudioOutput::PreUpdate() {
  // Differences of the double clock: summed float deltas drift from it.
  const double now = world_.time().unscaledTime();
  const double dt = now - lastClock_;
  // Updated even while paused, so the paused time is not added to the positions on resume.
  lastClock_ = now;
  const std::uint64_t frame = world_.time().frameCount();
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    ApplyVolume(v);
    // Sounds started before this frame have played through it.
    if (!appPaused_ && !v.paused && v.startFrame < frame) v.position += dt * v.speed;
    double length = v.clip->duration;
    // A placeholder's length is -1, so its voice ends on the first pass unless it loops.
    if (v.position + kEndSlack < length) {
      ++i;
    } else if (v.loop) {
      // Keeps the overshoot: position 2.3 in a clip of length 2 goes on from 0.3.
      v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
      ++i;
    } else {
      // Copied because Remove overwrites or destroys what v refers to. The index stays put, as
      // another voice may now be in this slot.
      VoiceId id = v.id;
      Remove(i);
      backend_->Finished(id);
    }
  }
}

void AudioOutput::ApplicationPause(bool paused) {
  appPaused_ = paused;
  backend_->SetAllPaused(paused);
}

}  // namespace engine
