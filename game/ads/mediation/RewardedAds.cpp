#include "game/ads/mediation/RewardedAds.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace Drevanto {

namespace {
void Run(const engine::Action& action) {
  if (action) action();
}
}  // namespace

// There is no network to load from yet, so the index and the reload request change nothing.
void RequestRewarded(engine::World& world, const RewardedCallbacks& callbacks, int adIndex,
                     bool reload) {
  (void)adIndex;
  (void)reload;
  const engine::Device* device = world.Get<engine::Device>();
  if (!device || !device->IsDevelopmentBuild()) {
    engine::Log::Warning("rewarded ad: no ad network in this build; the view fails");
    Run(callbacks.onViewFail);
    return;
  }
  engine::Log::Info("rewarded ad: no ad network; development build, reward granted at once");
  Run(callbacks.onViewSuccess);
  Run(callbacks.onRewardGranted);
  Run(callbacks.onAdClose);
}

}  // namespace Drevanto
