/*
 * Gives each world its own set of adapter ports, created at the first request, and supplies
 * printable names for the networks.
 */
#include "game/ads/mediation/manager/AdAdapters.h"

#include "engine/core/World.h"
#include "game/ads/mediation/manager/AdTypes.h"

namespace Drevanto {

AdAdapters::AdAdapters(engine::World&) {}

AdAdapters& AdAdapters::Of(engine::World& world) {
  return world.GetOrEmplace<AdAdapters>();
}

const char* NameOf(AD_TYPE type) {
  switch (type) {
    case AD_TYPE::ADMOB:
      return "ADMOB";
    case AD_TYPE::APPLOVIN:
      return "APPLOVIN";
    case AD_TYPE::IRONSOURCE:
      return "IRONSOURCE";
  }
  // Reached by a value outside the three cases, such as one cast from an integer.
  return "UNKNOWN";
}

}  // namespace Drevanto
