#pragma once
// Plays the game's sound effects by role and the looping cash sound, and holds the settings
// panel's music and sound-effect switches, kept in the store as "True" / "False".
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/keys/StoredKey.h"

class AudioManager : public engine::Component {
 public:
  // The shared instance, set whenever the component is enabled.
  static AudioManager* Audio;

  AudioManager();

  // ---- scene fields ----
  bool AllowPlayMusic = true;  // master switch: off, neither effects nor the cash loop play
  engine::Ref<engine::SceneObject> MusicToggleOn;
  engine::Ref<engine::SceneObject> MusicToggleOff;
  engine::Ref<engine::SceneObject> SfxToggleOn;
  engine::Ref<engine::SceneObject> SfxToggleOff;
  engine::Ref<engine::AudioSource> MusicAudioSource;
  engine::Ref<engine::AudioSource> cashAudio;
  engine::Ref<engine::AudioSource> SfxAudioSource;

  void Fly();
  void Purchase();
  void UITap1();
  void UITap2();
  void UIPop();
  void Item();
  void Unlock();
  void Step1();
  void Step2();
  // Starts (true) or stops (false) the looping cash sound; it follows the music switch.
  void Cash(bool play);
  void MusicToggleClick();
  void SfxToggleClick();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Plays "Audio/" + clip once over whatever sounds, unless effects are off.
  void PlayAudio(std::string_view clip, float volume);
  // The stored switch read as a boolean, ignoring case; anything else is on, with a warning.
  bool SwitchOn(const keys::StoredKey<std::string>& key) const;
  void ApplyMusic();
  void ApplySfx();
  void Apply(bool on, engine::AudioSource* source, engine::SceneObject* onLook,
             engine::SceneObject* offLook);
  // Flips a switch, logs its analytics event (prefix + the new state) and applies it.
  bool Flip(const keys::StoredKey<std::string>& key, std::string_view eventPrefix);

  const keys::StoredKey<std::string> musicToggle_;
  const keys::StoredKey<std::string> sfxToggle_;
  std::string resource_;  // "Audio/" + a clip name, reused: a sound may play with every item
};
