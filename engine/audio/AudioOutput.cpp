#include "engine/audio/AudioOutput.h"

#include <cmath>
#include <vector>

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
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  for (const auto& [id, voice] : voices_)
    backend_->Stop(id);
  voices_.clear();
  backend_ = std::move(backend);
  backend_->SetAllPaused(appPaused_);
}

VoiceId AudioOutput::Start(const AudioClipPtr& clip, AudioSource& source, float volumeScale,
                           bool oneShot) {
  VoiceId id = nextVoice_++;
  Voice v;
  v.clip = clip;
  v.source = &source;
  v.volumeScale = volumeScale;
  v.heard = source.HeardVolume() * volumeScale;
  float pitch = std::isnan(source.pitch) ? 1.0f : std::clamp(source.pitch, -3.0f, 3.0f);
  v.speed = std::fabs(pitch);
  v.loop = !oneShot && source.loop;
  v.startFrame = world_.time().frameCount();
  VoiceStart start{clip,
                   v.heard,
                   pitch,
                   v.loop,
                   oneShot,
                   source.mute,
                   source.gameObject().Path(),
                   world_.time().time()};
  voices_.emplace(id, std::move(v));
  backend_->Start(id, start);
  return id;
}

void AudioOutput::Stop(VoiceId voice) {
  if (voices_.erase(voice)) backend_->Stop(voice);
}

void AudioOutput::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.paused == paused) return;
  it->second.paused = paused;
  backend_->SetPaused(voice, paused);
}

bool AudioOutput::Paused(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.paused;
}

void AudioOutput::ApplyVolume(VoiceId id, Voice& v) {
  const AudioSource* source = v.source.get();
  if (!source) return;
  float heard = source->HeardVolume() * v.volumeScale;
  if (heard == v.heard) return;
  v.heard = heard;
  backend_->SetVolume(id, heard);
}

void AudioOutput::FollowVolume(const AudioSource& source) {
  for (auto& [id, v] : voices_) {
    if (v.source.get() == &source) ApplyVolume(id, v);
  }
}

void AudioOutput::PreUpdate() {
  // Differences of the double clock: summed float deltas drift from it.
  const double now = world_.time().unscaledTime();
  const double dt = now - lastClock_;
  lastClock_ = now;
  const std::uint64_t frame = world_.time().frameCount();
  std::vector<VoiceId> ended;
  for (auto& [id, v] : voices_) {
    ApplyVolume(id, v);
    // Sounds started before this frame have played through it.
    if (appPaused_ || v.paused || v.startFrame >= frame) continue;
    v.position += dt * v.speed;
    double length = v.clip->duration;
    if (v.position + kEndSlack < length) continue;
    if (v.loop) {
      v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
    } else {
      ended.push_back(id);
    }
  }
  for (VoiceId id : ended) {
    voices_.erase(id);
    backend_->Finished(id);
  }
}

void AudioOutput::ApplicationPause(bool paused) {
  appPaused_ = paused;
  backend_->SetAllPaused(paused);
}

}  // namespace engine
