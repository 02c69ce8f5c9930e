/*
 * Chooses between two routines at start, depending on whether an agreement is stored. With one,
 * LoadingAgree waits and loads the scene; without one, LoadingCross waits, shows the privacy panel
 * and ends. From there a button has to call loadingFuntions, which starts the routine that
 * finishes the load. Each path to the game scene ends in LoadScene, which checks the index.
 */
#include "game/shell/loading/Loading.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "engine/store/Prefs.h"

// An empty reference is skipped, so either panel may be left unassigned.
void Loading::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool Loading::Agreed() const {
  const auto* prefs = world().Get<engine::Prefs>();
  // With no store the answer counts as not given, so the panel is shown.
  if (!prefs) return false;
  const std::string answer = prefs->GetString(PRIVACY_POLICY_KEY);
  if (answer == AGREE) return true;
  // An empty answer means not asked yet and passes silently; only other unexpected text is
  // reported.
  if (!answer.empty()) {
    engine::Log::Warning(std::string("Loading: the stored ") + PRIVACY_POLICY_KEY + " answer '" +
                         answer + "' is not '" + AGREE + "'; asking again");
  }
  return false;
}

void Loading::Start() {
  SetActive(Loading_Panel, false);
  SetActive(PrivacyPolicy_Panel, false);
  if (Agreed()) {
    StartRoutine(LoadingAgree(), "LoadingAgree");
  } else {
    StartRoutine(LoadingCross(), "LoadingCross");
  }
}

void Loading::loadingFuntions(std::string paramf) {
  if (paramf == CROSS) {
    StartRoutine(NotAgreeScene(), "NotAgreeScene");
  } else if (paramf == AGREE) {
    // Stored at the press, before the delay, so a kill during it keeps the answer.
    if (auto* prefs = world().Get<engine::Prefs>()) prefs->SetString(PRIVACY_POLICY_KEY, AGREE);
    StartRoutine(LoadingAgree(), "LoadingAgree");
  }
}

engine::Routine Loading::LoadingAgree() {
  SetActive(Loading_Panel, true);
  co_await engine::WaitForSeconds(LoadingDelayTime);
  LoadScene();
}

engine::Routine Loading::LoadingCross() {
  SetActive(Loading_Panel, true);
  co_await engine::WaitForSeconds(LoadingDelayTime);
  // The loading panel stays active behind this one, and nothing loads until a button is pressed.
  SetActive(PrivacyPolicy_Panel, true);
}

engine::Routine Loading::NotAgreeScene() {
  SetActive(PrivacyPolicy_Panel, false);
  SetActive(Loading_Panel, true);
  // A LoadingDelayTime of 2.6 gives a wait of 2.6 / 1.3 = 2 seconds.
  co_await engine::WaitForSeconds(LoadingDelayTime / DECLINE_DELAY_DIVISOR);
  LoadScene();
}

void Loading::LoadScene() {
  auto* scenes = world().Get<engine::Scenes>();
  // With two scenes, indexes 0 and 1 pass and 2 is refused. After a refusal the loading panel
  // simply stays up.
  if (!scenes || SceneToLoad < 0 || SceneToLoad >= scenes->sceneCount()) {
    engine::Log::Error("Loading '" + gameObject().Path() + "': no scene with build index " +
                       std::to_string(SceneToLoad));
    return;
  }
  scenes->Load(SceneToLoad);
}

ORCHARD_REFLECT(Loading) {
  r.Field("Loading_Panel", &Loading::Loading_Panel);
  r.Field("PrivacyPolicy_Panel", &Loading::PrivacyPolicy_Panel);
  r.Field("LoadingDelayTime", &Loading::LoadingDelayTime);
  r.Field("SceneToLoad", &Loading::SceneToLoad);
  r.Method("loadingFuntions", &Loading::loadingFuntions);
}
