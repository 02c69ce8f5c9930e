/*
 * Plays the game's voices on SDL2_mixer channels. Open starts the device and falls back to SDL's
 * dummy driver when there is none. Start finds or builds the chunk for a clip, plays it on a free
 * channel and records the pair in two tables, voice to channel and channel to voice. Later calls
 * for a voice go through ChannelOf, which accepts a pair only when both tables agree. Chunks stay
 * cached by clip name until the destructor.
 */
#include "frontend/audio/MixerBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "frontend/audio/PlaceholderSounds.h"

namespace frontend {

namespace {

// Starts SDL audio on `driver` (null: SDL's choice) and opens the mixer on it.
bool OpenDevice(const char* driver) {
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(MixerBackend::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
  // Audio was started above, so a mixer that fails to open gives it back, and the next attempt can
  // start SDL audio on another driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// On desktop Linux a machine without /dev/snd and without a sound server has no device; asking
// ALSA anyway only fills stderr with its complaints.
bool DeviceMayExist() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  // With ec passed in, exists reports an error as false instead of throwing.
  if (std::filesystem::exists("/dev/snd", ec) || std::getenv("PULSE_SERVER")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime) return false;
  std::filesystem::path dir(runtime);
  return std::filesystem::exists(dir / "pulse" / "native", ec) ||
         std::filesystem::exists(dir / "pipewire-0", ec);
#else
  return true;
#endif
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64; values outside 0 to 1 are clamped first.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
  std::unique_ptr<MixerBackend> backend(new MixerBackend());
  const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  bool explicitDriver = chosen && *chosen;
  // A driver named by the hint is tried without the probe, and OpenDevice(nullptr) leaves that
  // hint in force.
  backend->open_ = (explicitDriver || DeviceMayExist()) && OpenDevice(nullptr);
  if (!backend->open_) {
    std::string reason = explicitDriver || DeviceMayExist() ? SDL_GetError() : "none found";
    engine::Log::Warning("Audio: no sound device (" + reason + "); the game plays silently");
    backend->open_ = OpenDevice("dummy");
  }
  if (backend->open_) {
    Mix_AllocateChannels(kChannels);
    // Voice 0 marks a channel that no voice holds.
    backend->voiceOnChannel_.assign(kChannels, 0);
  }
  return backend;
}

MixerBackend::~MixerBackend() {
  if (open_) {
    // Playback stops first, then the chunks go while the mixer is still open, and SDL audio is
    // shut down last.
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : chunks_)
      Mix_FreeChunk(sound->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// The result is cached whether it came from a file or was generated, so an unreadable file is
// tried and warned about once per clip name. The pointer stays valid until the destructor, because
// the map holds each Sound through a unique_ptr.
MixerBackend::Sound* MixerBackend::SoundFor(const engine::AudioClip& clip) {
  auto it = chunks_.find(clip.name);
  if (it != chunks_.end()) return it->second.get();
  auto sound = std::make_unique<Sound>();
  if (!clip.path.empty()) {
    sound->chunk = Mix_LoadWAV(clip.path.c_str());
    if (!sound->chunk) {
      engine::Log::Warning("Audio: cannot read '" + clip.path + "' (" + Mix_GetError() +
                           "); using a generated sound");
    }
  }
  if (!sound->chunk) {
    sound->samples = SynthesizeClip(clip.name, kSampleRate);
    // The mixer plays this memory in place without converting it, so samples must stay alive and
    // unresized as long as the chunk, and must already be 16-bit stereo at kSampleRate.
    sound->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                          static_cast<Uint32>(sound->samples.size() * sizeof(std::int16_t)));
  }
  Sound* raw = sound.get();
  chunks_.emplace(clip.name, std::move(sound));
  return raw;
}

int MixerBackend::ChannelOf(engine::VoiceId voice) const {
  auto it = channels_.find(voice);
  if (it == channels_.end()) return -1;
  // A channel that finished may carry a newer voice by now.
  return voiceOnChannel_[static_cast<std::size_t>(it->second)] == voice ? it->second : -1;
}

void MixerBackend::Start(engine::VoiceId voice, const engine::VoiceStart& start) {
  if (!open_ || !start.clip || start.clip->placeholder()) return;
  Sound* sound = SoundFor(*start.clip);
  if (!sound || !sound->chunk) return;
  int channel = Mix_PlayChannel(-1, sound->chunk, start.loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: the sound is dropped
  Mix_Volume(channel, MixVolume(start.muted ? 0.0f : start.volume));
  channels_[voice] = channel;
  voiceOnChannel_[static_cast<std::size_t>(channel)] = voice;
}

void MixerBackend::Stop(engine::VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel >= 0) {
    Mix_HaltChannel(channel);
    voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
  }
  // Erased even when the channel has passed to a newer voice, so no stale entry is left; that
  // newer voice keeps playing.
  channels_.erase(voice);
}

void MixerBackend::SetPaused(engine::VoiceId voice, bool paused) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  paused ? Mix_Pause(channel) : Mix_Resume(channel);
}

void MixerBackend::SetVolume(engine::VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerBackend::SetAllPaused(bool paused) {
  if (!open_) return;
  paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

void MixerBackend::Finished(engine::VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel >= 0) voiceOnChannel_[static_cast<std::size_t>(channel)] = 0;
  channels_.erase(voice);
}

}  // namespace frontend
