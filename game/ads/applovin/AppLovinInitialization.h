#pragma once
// Starts the MAX SDK for ApplovinManager (the SDK takes its key from its own settings) and,
// once it reports that it is initialised, raises the scene's events one after another, each
// after its own delay. A development build opens the mediation debugger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ads/admob/AdMobInitialization.h"
#include "sdk/core/Listeners.h"

namespace TorvaskAssets::AppLovin {

// The same delayed scene event as the AdMob adapter's start-up raises.
using OnInitializedEvent = AdMob::OnInitializedEvent;

class AppLovinInitialization : public engine::Component {
 public:
  std::vector<OnInitializedEvent> _onInitializedEvents;

  void Init(const engine::Action& callback);
  void OnDestroy() override { initialized_.Reset(); }

 private:
  void Initialized(const engine::Action& callback);
  engine::Routine RaiseInitializedEvents();

  sdk::Subscription initialized_;
};

}  // namespace TorvaskAssets::AppLovin
