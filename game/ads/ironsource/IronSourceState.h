#pragma once
// What the Interstitial, Rewarded and Banner facilities keep between calls: retry counts and
// routines, the one-shot callbacks of the current show and the broadcast event lists. One set
// per adapter, held by IronSourceManager.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace TorvaskAssets::IronSource {

struct InterstitialState {
  int _reloadRequests = 0;
  engine::RoutineHandle _reloadRoutine;
  bool _reloadAfterCompletion = false;
  engine::Action _onOpen, _onClose, _onClick, _onShow, _onFail;
  engine::Event<> OnReady, OnLoadFail, OnOpen, OnClose, OnClick, OnShow, OnFail;
};

struct RewardedState {
  engine::Action _onOpen, _onClose, _onFail, _onReward, _onClick;
  engine::Event<> OnOpen, OnClose, OnAvailable, OnUnavailable, OnFail, OnReward, OnClick;
};

struct BannerState {
  bool _loaded = false;
  int _reloadRequests = 0;
  engine::RoutineHandle _reloadRoutine;
  engine::Event<> OnLoad, OnLoadFail, OnClick, OnScreenOpen, OnScreenClose, OnLeaveApp;
};

// The back-off of failed loads: 2^min(n, 6) seconds for the n-th failure in a row.
inline float BackOffSeconds(int failures) {
  const int exponent = failures < 1 ? 1 : (failures > 6 ? 6 : failures);
  return static_cast<float>(1 << exponent);
}

}  // namespace TorvaskAssets::IronSource
