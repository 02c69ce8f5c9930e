#include "game/ads/mediation/overlays/InititalInterstitialLoad.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/keys/Keys.h"

int InititalInterstitialLoad::RunCount() const {
  return keys::RunCount().Get(world());
}

ORCHARD_REFLECT(InititalInterstitialLoad) {
  r.Method("LoadInitialInterstitial", &InititalInterstitialLoad::LoadInitialInterstitial);
}
