#pragma once
// Feedback around ad requests, for scene events (the AdMob adapter's "no ad", "instant load"
// and "instant load finished" events, the popups' buttons): a timed panel saying no rewarded ad
// is ready, a wait panel during instant loads, a short floating "Ads are loading.." notice, and
// a popup about the missing connection that closes itself when the connection returns and can
// open the phone's Wi-Fi or mobile-data settings. The component's object is the overlay root.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace TorvaskAssets::AdMob {

class AdsLoading : public engine::Component {
 public:
  static constexpr float NOTICE_SECONDS = 1.25f;  // the floating notice's life

  // ---- scene fields ----
  float _noRewardedDuration = 0;
  engine::Ref<engine::SceneObject> _noRewarded;  // the panel; also the notice's template
  engine::Ref<engine::SceneObject> _noInternet;
  engine::Ref<engine::SceneObject> _wait;

  // ---- state ----
  bool _isDisplayingLoading = false;
  bool _isDisplayingWait = false;
  engine::RoutineHandle noInternetRoutine;

  void DisplayLoading();
  void DisplayWait();
  void HideWait();
  void OnAdNotAvailable();
  void NotInternetClose();
  void OpenWifiSettingsScreen(bool isWifi);
  // Run by DisplayLoading's delayed call (public only for the method registry).
  void HideLoading();

 private:
  void ShowNotice();
  engine::Routine WaitForReconnection();
  bool InternetReachable() const;
  void LogEvent(const char* eventName);
};

}  // namespace TorvaskAssets::AdMob
