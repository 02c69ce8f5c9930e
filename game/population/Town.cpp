/*
 * Fetches the town's key from its lands on Awake and passes on the entrances of those lands, with
 * a fallback in both places for a missing link.
 */
#include "game/population/Town.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/estates/RealEstateManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Lands.h"

// The workers panel's field joins when the panel does.
ORCHARD_REFLECT(Town) {
  r.Base<Township>();
  r.Field("lands", &Town::lands);
  r.Field("realEstateManager", &Town::realEstateManager);
  r.Field("actorManager", &Town::actorManager);
}

void Town::Awake() {
  if (!lands) {
    engine::Log::Error("Town '" + gameObject().Path() + "' has no lands; its town key is empty");
    return;
  }
  townKey = lands->ProvideKey(gameObject());
}

const std::vector<engine::Ref<engine::Transform>>& Town::LandEntrances() const {
  // Static, so the returned reference outlives the call; every town without lands shares this
  // empty list.
  static const std::vector<engine::Ref<engine::Transform>> kNone;
  return lands ? lands->LandEntrances() : kNone;
}
