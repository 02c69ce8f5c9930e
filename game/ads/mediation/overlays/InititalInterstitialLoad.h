#pragma once
// A hook for an interstitial at first launch, which this game leaves empty; it reads the same
// first-launch marker as the game manager.
#include "engine/core/Component.h"

class InititalInterstitialLoad : public engine::Component {
 public:
  // "runCount": 1 once the game scene has been opened.
  int RunCount() const;

  void LoadInitialInterstitial() {}
};
