/*
 * Runs the ad break as a loop: Update counts `_timeTillNextAd` down, ReadySetInterstitial plays
 * the countdown, its last step calls DisplayInterstitial, and the ad's end clears
 * `_timerDisplayed` and restarts the clock. The settings, shop and splash entry points call
 * DisplayInterstitial too, so their ads also restart the period. Callbacks that can run later hold
 * a Ref and test it, since the manager may be gone by then.
 */
#include "game/shell/GameManager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/keys/Keys.h"
#include "game/services/FirebaseManager.h"
#include "game/shell/UIHandler.h"

using Drevanto::AdsManager;

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
  Instance = this;
  _timeTillNextAd = _initialAdTime;
  // The marker goes from 0 to 1 and no further, so it tells a first launch from later ones and
  // does not count them. Without Prefs it is left alone.
  if (world().Get<engine::Prefs>() && keys::RunCount().Get(world()) == 0) {
    keys::RunCount().Set(world(), 1);
  }
}

void GameManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  countdown_.Kill();
}

int GameManager::RunCount() const {
  return keys::RunCount().Get(world());
}

// The engine keeps no cache of unreferenced assets, so what can go back is the heap's free memory.
void GameManager::OnLowMemory() {
  engine::Log::Warning("GameManager: the system is low on memory; returning free memory");
#if defined(__GLIBC__)
  // Asks glibc to give free heap pages back to the system; with another C library only the warning
  // is written.
  malloc_trim(0);
#endif
}

// The break's timer: frozen while a menu is open and until the tutorial switches it on.
void GameManager::Update() {
  if ((UIHandler::Instance && UIHandler::Instance->IsUIActive()) || !_beginInterstitialAds) return;
  _timeTillNextAd -= time().deltaTime();
  // With a period of 60 s the countdown starts after 57 s. While `_timerDisplayed` is set the
  // clock keeps falling, but no second countdown can start.
  if (_timerDisplayed || _timeTillNextAd > COUNTDOWN_LEAD) return;
  // Asked only once the countdown is due: each ask goes through every network's adapter.
  AdsManager* ads = AdsManager::Instance;
  // If no ad can be shown, the clock runs on below zero and the question is put again on the next
  // frame, so the break comes as soon as one is available.
  if (ads && ads->CanShow_Ads() && ads->Check_Any_Interstitial_Available()) {
    ReadySetInterstitial();
    _timerDisplayed = true;
  }
}

void GameManager::BeginInterstitialAds() {
  _beginInterstitialAds = true;
}

void GameManager::ResetAdTimer() {
  // Moves the clock only; a countdown already running goes on to its ad.
  _timeTillNextAd = _finalAdTime;
}

// 3.5 s: the panel grows in 0.25 s, counts 3, 2, 1 a second apart, asks for the ad with
// "BRACE YOURSELVES" and shrinks away while the ad shows.
void GameManager::ReadySetInterstitial() {
  const engine::Ref<GameManager> self(this);
  // Capturing the bare pointer is enough because the texts are string literals, which live as long
  // as the program.
  auto say = [self](const char* text) -> engine::Action {
    return [self, text] {
      if (self) self->SetText(text);
    };
  };
  auto scale = [this](float to) {
    return _adsPanel ? engine::DOScale(*_adsPanel, to, 0.25f) : engine::Tween();
  };
  countdown_.Kill();
  countdown_ = engine::Tweens::Of(world()).NewSequence();
  // The start is shown at once, not at the sequence's first render a frame later.
  if (_adsPanel) _adsPanel->gameObject().SetActive(true);
  _onTimerDisplay.Invoke();
  SetText("AD INCOMING IN 4");
  if (_adsPanel) {
    countdown_.Append(scale(1));
  } else {
    // Without a panel a pause of equal length takes the tween's place, so the texts and the ad
    // keep their timing.
    countdown_.AppendInterval(0.25f);
  }
  for (const char* text : {"AD INCOMING IN 3", "AD INCOMING IN 2", "AD INCOMING IN 1"}) {
    // The text comes before its second of waiting: the three appear at 0.25, 1.25 and 2.25 s, and
    // the ad is asked for at 3.25 s.
    countdown_.AppendCallback(say(text));
    countdown_.AppendInterval(1.0f);
  }
  countdown_.AppendCallback([self] {
    if (!self) return;
    self->SetText("BRACE YOURSELVES");
    self->DisplayInterstitial();
  });
  if (_adsPanel) {
    countdown_.Append(scale(0));
  } else {
    countdown_.AppendInterval(0.25f);
  }
  countdown_.OnComplete([self] {
    if (!self) return;
    if (self->_adsPanel) self->_adsPanel->gameObject().SetActive(false);
    self->_onTimerComplete.Invoke();
  });
  countdown_.SetLink(*this);
}

void GameManager::SetText(const char* text) {
  if (_adsText) _adsText->SetText(text);
}

// Whatever asked for it, the ad's end (closed or failed) starts the long period.
void GameManager::DisplayInterstitial() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    engine::Log::Warning("GameManager: no ads manager; no interstitial");
    return;
  }
  const engine::Ref<GameManager> self(this);
  // One action serves both endings, so a failed ad waits the full `_finalAdTime` like a closed
  // one.
  engine::Action nextInterstitialAction = [self] {
    if (!self) return;
    self->_timerDisplayed = false;
    self->_timeTillNextAd = self->_finalAdTime;
  };
  ads->ShowInterstitial(-1, true, {}, nextInterstitialAction, nextInterstitialAction);
}

void GameManager::SplashInterstitial() {
  if (_splashDisplayed) return;
  // Set before the ad is asked for, so a splash that fails is not tried again.
  _splashDisplayed = true;
  DisplayInterstitial();
}

void GameManager::SettingsClose() {
  // Shows an ad on every second close: the first only sets the flag, the second shows the ad and
  // clears it, the third sets it again.
  if (_settingsInterstitial) {
    DisplayInterstitial();
    _settingsInterstitial = false;
  } else {
    _settingsInterstitial = true;
  }
}

void GameManager::RewardedCash() {
  LogEvent("get_100_cash_click");
  AdsManager* ads = AdsManager::Instance;
  if (!ads) {
    engine::Log::Warning("GameManager: no ads manager; no rewarded ad");
    return;
  }
  const engine::Ref<GameManager> self(this);
  ads->ShowRewarded(
      -1, true,
      [self] {
        if (self) self->LogEvent("get_100_cash_showed");
      },
      {},
      [self] {
        if (self) self->LogEvent("get_100_cash_failed");
      },
      [self] {
        if (!self) return;
        // Set even when there is no FinanceMinister to take the credit; CashShopClose reads it to
        // spare the player an interstitial.
        self->_rewardedWatched = true;
        if (FinanceMinister::Main) FinanceMinister::Main->Credit(REWARDED_CASH);
        self->LogEvent("get_100_cash_received");
      });
}

void GameManager::CashShopClose() {
  LogEvent("store_back");
  // A watched rewarded ad spares one close: the next one shows no interstitial and clears the
  // flag, the one after shows it again.
  if (!_rewardedWatched) {
    DisplayInterstitial();
  } else {
    _rewardedWatched = false;
  }
}

void GameManager::LogEvent(const char* eventName) const {
  // Uses the overload without a sender, and without a sink the event is dropped silently.
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) sink->LogEvent(eventName);
}

ORCHARD_REFLECT(GameManager) {
  r.Field("_adsPanel", &GameManager::_adsPanel);
  r.Field("_adsText", &GameManager::_adsText);
  r.Field("_initialAdTime", &GameManager::_initialAdTime);
  r.Field("_finalAdTime", &GameManager::_finalAdTime);
  r.Field("_onTimerDisplay", &GameManager::_onTimerDisplay);
  r.Field("_onTimerComplete", &GameManager::_onTimerComplete);
  r.Method("BeginInterstitialAds", &GameManager::BeginInterstitialAds);
  r.Method("DisplayInterstitial", &GameManager::DisplayInterstitial);
  r.Method("ResetAdTimer", &GameManager::ResetAdTimer);
  r.Method("SplashInterstitial", &GameManager::SplashInterstitial);
  r.Method("SettingsClose", &GameManager::SettingsClose);
  r.Method("RewardedCash", &GameManager::RewardedCash);
  r.Method("CashShopClose", &GameManager::CashShopClose);
}
