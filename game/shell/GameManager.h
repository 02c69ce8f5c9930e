#pragma once
// The game scene's shell: the timed interstitial break (a countdown panel, "AD INCOMING IN 4"
// down to "BRACE YOURSELVES", then an interstitial), the rewarded 100 cash, the interstitials
// after the settings panel, the cash shop and the workers panel close, a one-shot splash
// interstitial, the first-launch marker "runCount" and the low-memory handler. Every ad goes
// through the ads manager.
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

class GameManager : public engine::Component {
 public:
  // The shared instance, set at creation.
  static GameManager* Instance;

  static constexpr const char* RUN_COUNT_KEY = "runCount";
  static constexpr float COUNTDOWN_LEAD = 3.0f;  // the countdown starts this long before the ad
  static constexpr int REWARDED_CASH = 100;

  // ---- scene fields ----
  engine::Ref<engine::Transform> _adsPanel;  // the countdown panel; its scale is animated
  engine::Ref<engine::Text> _adsText;
  float _initialAdTime = 0;  // seconds from scene start to the first break
  float _finalAdTime = 0;    // seconds between later breaks
  engine::Event<> _onTimerDisplay;
  engine::Event<> _onTimerComplete;

  // ---- state ----
  float _timeTillNextAd = 0;
  bool _timerDisplayed = false;  // a countdown ran and its interstitial has not ended yet
  bool _beginInterstitialAds = false;
  bool _splashDisplayed = false;
  bool _settingsInterstitial = false;
  bool _rewardedWatched = false;  // the rewarded cash was granted since the shop last closed

  int RunCount() const;

  void BeginInterstitialAds();
  void DisplayInterstitial();
  void ResetAdTimer();
  void SplashInterstitial();
  void SettingsClose();
  void RewardedCash();
  void CashShopClose();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnLowMemory() override;

 private:
  void ReadySetInterstitial();
  void SetText(const char* text);
  void LogEvent(const char* eventName) const;

  engine::Sequence countdown_;
};
