#pragma once
// The hooks of one ad format that scenes can bind to: raised next to the per-request callbacks,
// always after them in the same delivery. Written only by the adapter.
#include "engine/core/Event.h"

namespace TorvaskAssets::AdMob {

struct AdEvents {
  engine::Event<> OnAdRequested;
  engine::Event<> OnAdLoadSuccess;
  engine::Event<> OnAdLoadFail;
  engine::Event<> OnAdCalled;
  engine::Event<> OnAdOpen;
  engine::Event<> OnAdClose;
  engine::Event<> OnAdViewSuccess;
  engine::Event<> OnAdViewFail;
  engine::Event<> OnRewardGranted;
};

// `first` then `second`, either of which may be none.
inline engine::Action Then(engine::Action first, engine::Action second) {
  if (!first) return second;
  if (!second) return first;
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

// The retry spacing: 2, 4, 8, 16, 32, then 64 seconds for every later retry.
inline float RetryDelay(int retriesMade) {
  const int exponent = retriesMade + 1 < 6 ? retriesMade + 1 : 6;
  return static_cast<float>(1 << (exponent < 1 ? 1 : exponent));
}

}  // namespace TorvaskAssets::AdMob
