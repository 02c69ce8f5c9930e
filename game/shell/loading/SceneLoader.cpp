/*
 * Draws an empty bar, then runs one routine that waits for the ads manager, starts a held-back
 * background load and polls it once a frame. The routine and ShowProgress share operation_, which
 * stays null until the load starts. The new scene is let in when the load is ready and the privacy
 * panel is off screen.
 */
#include "game/shell/loading/SceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/ads/mediation/manager/AdsManager.h"

void SceneLoader::Start() {
  ShowProgress();
  StartRoutine(LoadGameScene(), "SceneLoader");
}

void SceneLoader::ShowProgress() const {
  if (!_progressBar) return;
  float progress = operation_ ? operation_->progress() : 0.0f;
  // Scaled so that the bar is full at the hold point: 0.45 / 0.9 fills half, and a progress of 1.0
  // is clamped back to 1.
  _progressBar->SetFillAmount(std::clamp(progress / LOADED_PROGRESS, 0.0f, 1.0f));
}

engine::Routine SceneLoader::LoadGameScene() {
  co_await engine::WaitForSeconds(START_DELAY);
  // Looked up after START_DELAY, so a manager that registers during that time is still found.
  if (Drevanto::AdsManager::Instance) {
    co_await Drevanto::AdsManager::Instance->WaitForAdLoading();
  } else {
    engine::Log::Warning("SceneLoader: no ads manager to wait for; loading the game scene now");
  }
  auto* scenes = world().Get<engine::Scenes>();
  if (!scenes) {
    engine::Log::Error("SceneLoader '" + gameObject().Path() + "': no scene list to load from");
    co_return;
  }
  operation_ = scenes->LoadAsync(GAME_SCENE_INDEX);
  // Has to be set before the first wait, or a quick load could replace the scene while the privacy
  // panel is open.
  operation_->allowSceneActivation = false;
  for (;;) {
    ShowProgress();
    if (operation_->isDone()) {
      operation_->allowSceneActivation = true;
      co_return;
    }
    // Read anew each frame, so closing the panel releases the load. An unassigned panel does not
    // hold it back.
    bool privacyShown = _privacyPolicy && _privacyPolicy->activeInHierarchy();
    if (!privacyShown && operation_->progress() >= LOADED_PROGRESS) {
      operation_->allowSceneActivation = true;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

ORCHARD_REFLECT(SceneLoader) {
  r.Field("_privacyPolicy", &SceneLoader::_privacyPolicy);
  r.Field("_progressBar", &SceneLoader::_progressBar);
}
