/*
 * Forwards the two switch taps to the audio manager, each behind the same check that one exists.
 */
#include "game/shell/menus/MenuSound.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/shell/audio/AudioManager.h"

namespace {

// Asked at each tap, so an audio manager that appears later is picked up. A false result is
// already logged, and callers just skip the tap.
bool HaveAudio() {
  if (AudioManager::Audio) return true;
  engine::Log::Warning("MenuSound: no audio manager in the scene; the switch stays as it is");
  return false;
}

}  // namespace

void MenuSound::MusicToggleClick() {
  if (HaveAudio()) AudioManager::Audio->MusicToggleClick();
}

void MenuSound::SfxToggleClick() {
  if (HaveAudio()) AudioManager::Audio->SfxToggleClick();
}

ORCHARD_REFLECT(MenuSound) {
  r.Method("MusicToggleClick", &MenuSound::MusicToggleClick);
  r.Method("SfxToggleClick", &MenuSound::SfxToggleClick);
}
