/*
 * Subscribes to the SDK's initialised event and then starts the SDK; the report runs the caller's
 * callback first and then a routine that raises the scene events in list order.
 */
#include "game/ads/applovin/AppLovinInitialization.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/device/Device.h"
#include "sdk/applovin/MaxSdk.h"

namespace TorvaskAssets::AppLovin {

void AppLovinInitialization::Init(const engine::Action& callback) {
  auto& sdk = sdk::applovin::MaxSdk::Of(world());
  engine::Ref<AppLovinInitialization> self(this);
  // Subscribed before InitializeSdk, so a report made during that call is still heard. The Ref
  // makes a report that outlives the component do nothing.
  initialized_ = sdk.OnSdkInitializedEvent.Add([self, callback] {
    if (AppLovinInitialization* init = self.get()) init->Initialized(callback);
  });
  sdk.InitializeSdk();
}

void AppLovinInitialization::Initialized(const engine::Action& callback) {
  const auto* device = world().Get<engine::Device>();
  if (device && device->IsDevelopmentBuild()) {
    sdk::applovin::MaxSdk::Of(world()).ShowMediationDebugger();
  }
  engine::Log::Info("MAX SDK Initialized");
  if (callback) callback();
  StartRoutine(RaiseInitializedEvents(), "AppLovinInitialization.Events");
}

engine::Routine AppLovinInitialization::RaiseInitializedEvents() {
  // The delays add up: 1 and 2 seconds raise their events about 1 and 3 seconds after the start.
  for (std::size_t i = 0; i < _onInitializedEvents.size(); ++i) {
    const float delay = _onInitializedEvents[i].Delay;
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(delay >= 0) || !std::isfinite(delay)) {
      engine::Log::Warning("AppLovinInitialization: _onInitializedEvents[" + std::to_string(i) +
                           "].Delay " + std::to_string(delay) +
                           " is not a duration; raised at once");
    } else {
      co_await engine::WaitForSeconds(delay);
    }
    // Checked again because the list may have shrunk during the wait.
    if (i < _onInitializedEvents.size()) _onInitializedEvents[i].Action.Invoke();
  }
}

ORCHARD_REFLECT(AppLovinInitialization) {
  r.Field("_onInitializedEvents", &AppLovinInitialization::_onInitializedEvents);
}

}  // namespace TorvaskAssets::AppLovin
