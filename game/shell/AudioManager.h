#pragma once
// Sound effects by role and the looping cash sound. Stand-in: every operation is silent for now.
#include "engine/core/Component.h"

class AudioManager : public engine::Component {
 public:
  // The shared instance, set while the component is enabled.
  static AudioManager* Audio;

  void Fly();
  void Purchase();
  void UITap1();
  void UITap2();
  void UIPop();
  void Item();
  void Unlock();
  void Step1();
  void Step2();
  // Starts (true) or stops (false) the looping cash sound.
  void Cash(bool play);
  void MusicToggleClick();
  void SfxToggleClick();

  void OnEnable() override;
  void OnDestroy() override;
};
