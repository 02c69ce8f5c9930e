/*
 * Calls BeginInterstitialAds from Start, by when GameManager's Awake should have set the instance,
 * and warns if there is none.
 */
#include "game/shell/BreakStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/shell/GameManager.h"

void BreakStarter::Start() {
  if (!GameManager::Instance) {
    engine::Log::Warning("BreakStarter " + gameObject().Path() + ": no game manager to start");
    return;
  }
  GameManager::Instance->BeginInterstitialAds();
}

ORCHARD_REFLECT(BreakStarter) {}
