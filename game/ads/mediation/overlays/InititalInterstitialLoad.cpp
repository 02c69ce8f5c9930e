/*
 * Reads the "runCount" marker from Prefs, giving 0 when the world has no store, and registers the
 * empty hook under its name.
 */
#include "game/ads/mediation/overlays/InititalInterstitialLoad.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

int InititalInterstitialLoad::RunCount() const {
  const auto* prefs = world().Get<engine::Prefs>();
  return prefs ? prefs->GetInt("runCount") : 0;
}

ORCHARD_REFLECT(InititalInterstitialLoad) {
  r.Method("LoadInitialInterstitial", &InititalInterstitialLoad::LoadInitialInterstitial);
}
