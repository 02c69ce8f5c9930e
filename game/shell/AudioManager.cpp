/*
 * Maintains the shared pointer `Audio` and makes the sound operations callable by name, though
 * their bodies are empty. OnEnable sets the pointer and OnDestroy clears it.
 */
#include "game/shell/AudioManager.h"

#include "engine/core/Registry.h"

AudioManager* AudioManager::Audio = nullptr;

void AudioManager::OnEnable() {
  // The component enabled last wins, with no test for an earlier one.
  Audio = this;
}

void AudioManager::OnDestroy() {
  // A newer instance may have taken the pointer already, and the old one must not clear it.
  if (Audio == this) Audio = nullptr;
}

void AudioManager::Fly() {}
void AudioManager::Purchase() {}
void AudioManager::UITap1() {}
void AudioManager::UITap2() {}
void AudioManager::UIPop() {}
void AudioManager::Item() {}
void AudioManager::Unlock() {}
void AudioManager::Step1() {}
void AudioManager::Step2() {}
void AudioManager::Cash(bool) {}
void AudioManager::MusicToggleClick() {}
void AudioManager::SfxToggleClick() {}

// Callers that go by name depend on these strings, so renaming a method should leave its string
// alone.
ORCHARD_REFLECT(AudioManager) {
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
