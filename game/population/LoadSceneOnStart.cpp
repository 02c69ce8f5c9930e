/*
 * Requests the scene named by sceneIndex from Start, either directly or through a routine when
 * delay is positive; both ways end in LoadNow.
 */
#include "game/population/LoadSceneOnStart.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/Scenes.h"

ORCHARD_REFLECT(LoadSceneOnStart) {
  r.Field("sceneIndex", &LoadSceneOnStart::sceneIndex);
  r.Field("delay", &LoadSceneOnStart::delay);
}

void LoadSceneOnStart::Start() {
  if (delay > 0) {
    StartRoutine(LoadAfterDelay(), "LoadSceneOnStart");
  } else {
    LoadNow();
  }
}

engine::Routine LoadSceneOnStart::LoadAfterDelay() {
  co_await engine::WaitForSeconds(delay);
  LoadNow();
}

void LoadSceneOnStart::LoadNow() {
  auto* scenes = world().Get<engine::Scenes>();
  // The index is checked at load time, after any delay. Valid values run from 0 to sceneCount() -
  // 1; others are logged and nothing loads.
  if (!scenes || sceneIndex < 0 || sceneIndex >= scenes->sceneCount()) {
    engine::Log::Error("LoadSceneOnStart '" + gameObject().Path() +
                       "': no scene with build index " + std::to_string(sceneIndex));
    return;
  }
  scenes->Load(sceneIndex);
}
