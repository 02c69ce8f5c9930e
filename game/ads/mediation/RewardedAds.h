#pragma once
// How game code asks for a rewarded advertisement. Until the ads manager and its networks exist
// this is the one entry point: a development build plays no ad and grants the reward at once,
// any other build reports the view as failed. The callbacks are those of the ads manager's
// ShowRewarded, so callers keep them when the manager takes over.
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Drevanto {

struct RewardedCallbacks {
  engine::Action onViewSuccess;    // the ad was shown
  engine::Action onAdClose;        // the ad was closed
  engine::Action onViewFail;       // no ad could be shown
  engine::Action onRewardGranted;  // the player earned the reward
};

// Asks for a rewarded ad; `adIndex` -1 is any network's, `reload` loads the next one after the
// view. Empty callbacks are skipped. Without an ad network the outcome is decided at once:
// development build (engine::Device): view success, reward granted, close, in that order;
// otherwise (or without a Device): view failure.
void RequestRewarded(engine::World& world, const RewardedCallbacks& callbacks, int adIndex = -1,
                     bool reload = true);

}  // namespace Drevanto
