#pragma once
// The settings panel's music and sound switches: passes each tap on to the audio manager, which
// keeps and persists the two switches; without one the tap is only a warning.
#include "engine/core/Component.h"

class MenuSound : public engine::Component {
 public:
  void MusicToggleClick();
  void SfxToggleClick();
};
