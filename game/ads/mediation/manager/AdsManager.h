#pragma once
// The one object through which the game asks for ads. Each format (interstitial, rewarded,
// app-open) has a main and a fallback network from the scene: the main one is asked first, the
// fallback second, and a view that fails on the main network is tried once on the fallback.
// Every step is an analytics event. It also coordinates app-open ads between the networks that
// offer them and holds the loading scene until analytics is ready (within a bound of its own).
// Lives across scene loads; the first one created is the shared instance.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/mediation/manager/AdAdapters.h"
#include "game/ads/mediation/manager/AdTypes.h"

namespace Drevanto {

// The four callbacks of a rewarded request, for callers that build them one by one.
struct RewardedCallbacks {
  Action onViewSuccess;    // the ad is on screen
  Action onAdClose;        // the user closed it
  Action onViewFail;       // the network failed to show it
  Action onRewardGranted;  // the user earned the reward
};

class AdsManager : public engine::Component {
 public:
  static AdsManager* Instance;

  // Longest wait of WaitForAdLoading for analytics, in real seconds: the loading scene goes on
  // after it even when the analytics sink never becomes ready.
  static constexpr double kAdLoadingWaitLimitSeconds = 10.0;

  // ---- scene fields ----
  AD_Type Appopen_Type;  // only ADMOB and APPLOVIN offer app-open ads
  AD_Type Interstitial_Type;
  AD_Type RVD_Type;
  float EventTimerVal = 3.0f;  // length of the unique-click window, seconds of frame time

  // ---- state ----
  int AdNotAvailable = 0;  // consecutive online rewarded requests that found nothing loaded
  float EventTimer = 0;
  bool IsEventTimerDeactive = false;  // a unique-click window is running
  engine::RoutineHandle AppOpenAdNotAvailable_Routine;

  void ShowInterstitial(int adIndex, bool reload, const Action& onAdOpen, const Action& onAdClose,
                        const Action& onViewFail);
  void ShowRewarded(int adIndex, bool reload, const Action& onViewSuccess, const Action& onAdClose,
                    const Action& onViewFail, const Action& onRewardGranted);
  bool CanShow_Ads() const;
  bool Check_Any_Interstitial_Available() const;
  bool Check_Rewarded_Available() const;
  // No interstitial, rewarded or rewarded interstitial of any network is on screen.
  bool CanShowAppOpen() const;
  // The argument is not used: a network without an app-open ad starts the fallback retry.
  void Show_AppOpen(const Action& onAppOpenAdNotAvailabl);
  // Shows or hides the banners of the network other than `adType` (none for IRONSOURCE).
  void ToggleBanner(AD_TYPE adType, int adIndex, bool show);
  // The rewarded-click counters: offline, online, and unique online clicks per window.
  void RVD_OnlineOffline_Events();
  // For the scene loader to co_await: analytics ready (at most kAdLoadingWaitLimitSeconds),
  // then one more second when the internet is not reachable.
  engine::Routine WaitForAdLoading();

  // What a network holds loaded (its current unit); also read by the automation's state.
  bool IsInterstitialAvailable(AD_TYPE adType) const;
  bool IsRewardedAvailable(AD_TYPE adType) const;
  bool IsAppOpenAvailable(AD_TYPE adType) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ValidateAppOpenNetworks();
  void RestrictBackgroundAppOpenForFallback();
  engine::Routine LoadAppOpen(AD_TYPE adType, int adIndex, bool reload);

  bool CheckCanShowAd(AD_TYPE adType) const;

  void Show_Interstitial(AD_TYPE adType, int adIndex, bool reload, const Action& onAdOpen,
                         const Action& onAdClose, const Action& onViewFail,
                         const std::string& FirebaseKey);
  void Show_Rewarded(AD_TYPE adType, int adIndex, bool reload, const Action& onViewSuccess,
                     const Action& onAdClose, const Action& onViewFail,
                     const Action& onRewardGranted, const std::string& FirebaseKey);
  // Calls `callback` (when present), then logs FirebaseKey + suffix (when the key is set).
  Action Wrap(const Action& callback, const std::string& FirebaseKey, const char* suffix);

  void Show_AppOpen(AD_TYPE adType);
  void AppOpenAdNotAvailable();
  engine::Routine AppOpenRetry();

  void StartEventTimer();
  engine::Routine EventTimerRoutine();

  void LogEvent(std::string_view eventName, bool withSender) const;
  AdAdapters& Adapters() const;
};

}  // namespace Drevanto
