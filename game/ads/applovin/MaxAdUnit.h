#pragma once
// An AppLovin MAX ad unit of a full-screen format component: the scene's ad-unit id, and what it
// keeps at run time (the callbacks of its latest load and show, whether it is retried on a
// failed load and loaded again after its ad ends, its retries and the pending one).
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace TorvaskAssets::AppLovin {

struct MaxAdUnit {
  std::string AdUnitID;

  engine::Action _onLoadSuccess, _onLoadFail;
  engine::Action _onViewSuccess, _onViewFail, _onClosed, _onRewardGranted;
  bool _reloadOnLoadFail = false;
  bool _reloadOnComplete = false;
  int _retryAttempt = 0;
  engine::RoutineHandle _reloadRoutine;

  template <class V>
  void Visit(V&& v) {
    v("AdUnitID", AdUnitID);
  }
};
using InterstitialAdUnit = MaxAdUnit;
using RewardedAdUnit = MaxAdUnit;
using AppOpenAdUnit = MaxAdUnit;

// The retry spacing: 2^min(n + 1, 6) seconds after n retries since the last success.
inline float RetryDelaySeconds(int retriesSoFar) {
  const int exponent = retriesSoFar + 1 > 6 ? 6 : (retriesSoFar < 0 ? 1 : retriesSoFar + 1);
  return static_cast<float>(1 << exponent);
}

}  // namespace TorvaskAssets::AppLovin
