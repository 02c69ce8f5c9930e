/*
 * Plays one-shot effects and the cash loop, and keeps two stored switches in step with the volumes
 * and toggle pictures that show them. Start fills in missing switches and applies both; a click
 * then flips the stored value, logs it and applies it again. The role methods all go through
 * PlayAudio, which consults the stored switch on every call, so a change in the store counts from
 * the next sound on.
 */
#include "game/shell/audio/AudioManager.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/keys/Keys.h"
#include "game/services/FirebaseManager.h"
#include "game/shell/audio/AudioName.h"

AudioManager* AudioManager::Audio = nullptr;

namespace {

constexpr std::string_view kOn = "True";
constexpr std::string_view kOff = "False";

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Without a FirebaseManager the event is dropped and the click works as usual.
void LogAnalytics(const std::string& eventName) {
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) sink->LogEvent(eventName);
}

}  // namespace

AudioManager::AudioManager() : musicToggle_(keys::MusicToggle()), sfxToggle_(keys::SfxToggle()) {}

// The component enabled last takes the slot, and disabling it does not give the slot up; OnDestroy
// does, if it is still the holder.
void AudioManager::OnEnable() {
  Audio = this;
}

void AudioManager::OnDestroy() {
  if (Audio == this) Audio = nullptr;
}

void AudioManager::Start() {
  // A first run has neither key, so both are stored as "True" before the Apply calls below read
  // them.
  for (const auto* key : {&musicToggle_, &sfxToggle_}) {
    if (!key->Exists(world())) key->Set(world(), std::string(kOn));
  }
  if (!SfxAudioSource) engine::Log::Warning("AudioManager: no SfxAudioSource; effects are silent");
  if (!cashAudio) engine::Log::Warning("AudioManager: no cashAudio; the cash loop is silent");
  ApplyMusic();
  ApplySfx();
}

bool AudioManager::SwitchOn(const keys::StoredKey<std::string>& key) const {
  const std::string stored = key.Get(world());
  const std::string lower = Lower(stored);
  if (lower == "true") return true;
  if (lower == "false") return false;
  engine::Log::Warning("AudioManager: the stored \"" + key.name() + "\" is \"" + stored +
                       "\", neither \"True\" nor \"False\"; taken as on");
  return true;
}

// Mutes by volume instead of stopping the source, so music that is playing runs on silently and is
// heard again once the volume is back at 1. The two pictures get opposite states, and a null
// argument skips just its own step.
void AudioManager::Apply(bool on, engine::AudioSource* source, engine::SceneObject* onLook,
                         engine::SceneObject* offLook) {
  if (source) source->SetVolume(on ? 1.0f : 0.0f);
  if (onLook) onLook->SetActive(on);
  if (offLook) offLook->SetActive(!on);
}

void AudioManager::ApplyMusic() {
  Apply(SwitchOn(musicToggle_), MusicAudioSource.get(), MusicToggleOn.get(), MusicToggleOff.get());
}

void AudioManager::ApplySfx() {
  Apply(SwitchOn(sfxToggle_), SfxAudioSource.get(), SfxToggleOn.get(), SfxToggleOff.get());
}

// Stores and logs the new state but does not apply it; both callers do that next. From "True", the
// music switch becomes "False" and logs "settings_music_clk_off". A value that is neither word
// counts as on, so the first click turns it off. Returns the state before the flip.
bool AudioManager::Flip(const keys::StoredKey<std::string>& key, std::string_view eventPrefix) {
  const bool wasOn = SwitchOn(key);
  key.Set(world(), std::string(wasOn ? kOff : kOn));
  LogAnalytics(std::string(eventPrefix) + (wasOn ? "off" : "on"));
  return wasOn;
}

void AudioManager::MusicToggleClick() {
  // Logs the state before the click, since the flip comes after.
  engine::Log::Info(SwitchOn(musicToggle_) ? kOn : kOff);
  Flip(musicToggle_, "settings_music_clk_");
  ApplyMusic();
}

void AudioManager::SfxToggleClick() {
  Flip(sfxToggle_, "settings_sound_clk_");
  ApplySfx();
}

// The switches are checked first, so a muted effect costs no clip lookup.
void AudioManager::PlayAudio(std::string_view clip, float volume) {
  if (sfxToggle_.Get(world()) == kOff || !AllowPlayMusic) return;
  resource_.assign("Audio/").append(clip);
  // A missing clip is warned about once by the library and plays nothing.
  const engine::AudioClipPtr sound = world().GetOrEmplace<engine::AudioLibrary>().Load(resource_);
  if (sound && SfxAudioSource) SfxAudioSource->PlayOneShot(sound, volume);
}

void AudioManager::Cash(bool play) {
  if (musicToggle_.Get(world()) == kOff || !AllowPlayMusic || !cashAudio) return;
  // Asking for the loop while it already plays leaves it running instead of starting it over.
  if (play && !cashAudio->isPlaying()) cashAudio->Play();
  if (!play && cashAudio->isPlaying()) cashAudio->Stop();
}

// The role methods take no arguments, so they can be registered by name; each fixes its clip and
// its volume. Purchase and the two steps play at half volume, the others at full.
void AudioManager::Fly() {
  PlayAudio(AudioName::Fly, 1.0f);
}
void AudioManager::Purchase() {
  PlayAudio(AudioName::Purchase, 0.5f);
}
void AudioManager::UITap1() {
  PlayAudio(AudioName::UITap1, 1.0f);
}
void AudioManager::UITap2() {
  PlayAudio(AudioName::UITap2, 1.0f);
}
void AudioManager::UIPop() {
  PlayAudio(AudioName::UIPop, 1.0f);
}
void AudioManager::Item() {
  PlayAudio(AudioName::Item, 1.0f);
}
void AudioManager::Unlock() {
  PlayAudio(AudioName::Unlock, 1.0f);
}
void AudioManager::Step1() {
  PlayAudio(AudioName::Step1, 0.5f);
}
void AudioManager::Step2() {
  PlayAudio(AudioName::Step2, 0.5f);
}

ORCHARD_REFLECT(AudioManager) {
  r.Field("AllowPlayMusic", &AudioManager::AllowPlayMusic);
  r.Field("MusicToggleOn", &AudioManager::MusicToggleOn);
  r.Field("MusicToggleOff", &AudioManager::MusicToggleOff);
  r.Field("SfxToggleOn", &AudioManager::SfxToggleOn);
  r.Field("SfxToggleOff", &AudioManager::SfxToggleOff);
  r.Field("MusicAudioSource", &AudioManager::MusicAudioSource);
  r.Field("cashAudio", &AudioManager::cashAudio);
  r.Field("SfxAudioSource", &AudioManager::SfxAudioSource);
  r.Method("Fly", &AudioManager::Fly);
  r.Method("Purchase", &AudioManager::Purchase);
  r.Method("UITap1", &AudioManager::UITap1);
  r.Method("UITap2", &AudioManager::UITap2);
  r.Method("UIPop", &AudioManager::UIPop);
  r.Method("Item", &AudioManager::Item);
  r.Method("Unlock", &AudioManager::Unlock);
  r.Method("Step1", &AudioManager::Step1);
  r.Method("Step2", &AudioManager::Step2);
  r.Method("Cash", &AudioManager::Cash);
  r.Method("MusicToggleClick", &AudioManager::MusicToggleClick);
  r.Method("SfxToggleClick", &AudioManager::SfxToggleClick);
}
