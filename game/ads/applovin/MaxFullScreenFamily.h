#pragma once
// What the AppLovin interstitial, rewarded and app-open components share: an ordered list of ad
// units, registration for the SDK's events of the format at the first load (events are routed
// back to their unit by ad-unit id), automatic loads by rotation with a component-level retry,
// loads by index with an optional unit-level retry, and the revenue of each impression. The
// formats differ in their texts, their on-screen flag and a few steps (the hooks below).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/applovin/MaxAdUnit.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/applovin/AdInfo.h"
#include "sdk/applovin/MaxErrors.h"
#include "sdk/core/Listeners.h"

namespace TorvaskAssets::AppLovin {

class MaxFullScreenFamily : public engine::Component {
 public:
  std::vector<MaxAdUnit> _adUnits;

  // The unit `adIndex` (-1: the one loaded last) has an ad ready.
  bool IsAdAvailable(int adIndex) const;
  bool registered() const { return _initialized; }
  bool autoLoad() const { return _autoLoad; }
  int loadedAdIndex() const { return _loadedAdIndex; }
  int nextAutoIndex() const { return _adIDIndex; }
  int componentRetries() const { return _retryAttempt; }

  void OnDestroy() override;

 protected:
  virtual sdk::ads::AdFormat format() const = 0;
  // "Applovin - " or "" before every line, and the format's word ("Interstitial").
  virtual const char* prefix() const { return "Applovin - "; }
  virtual const char* kind() const = 0;
  virtual bool loadedAlwaysSetsIndex() const { return true; }
  virtual bool reportsAttribution() const { return true; }
  virtual void SetOnScreen(bool onScreen) { (void)onScreen; }
  virtual void AfterDisplayed(int i) { (void)i; }
  virtual void BeforeEnded() {}
  virtual void AfterEnded(bool failed) { (void)failed; }
  virtual void AutoLoadStarted(int unit) { (void)unit; }

  void Register();
  void LoadAuto();
  void Load(int adIndex, bool reload, engine::Action onSuccess, engine::Action onFail);
  // Loads unit i again with its stored flag and actions.
  void ReloadUnit(int i);
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(_adUnits.size()); }
  int Resolve(int adIndex) const { return adIndex < 0 ? _loadedAdIndex : adIndex; }
  bool UnitReady(int i) const;
  std::string Line(const std::string& what) const;
  std::string MaskedId(int i) const;
  // A warning naming an index outside the list; true when it is outside.
  bool Refuse(int i, const char* what) const;
  void ResetUnitRetries(int i);
  void ResetComponentRetries();

  bool _initialized = false;
  bool _autoLoad = false;
  int _adIDIndex = 0;
  int _loadedAdIndex = 0;
  int _retryAttempt = 0;
  engine::RoutineHandle _reloadRoutine;
  std::map<std::string, int> _adIndexes;

 private:
  int IndexOf(const std::string& adUnitId) const;
  void Loaded(int i);
  void LoadFailed(int i, const sdk::applovin::ErrorInfo& error);
  void DisplayFailed(int i, const sdk::applovin::ErrorInfo& error);
  void Displayed(int i);
  void Hidden(int i);
  void RevenuePaid(int i, const sdk::applovin::AdInfo& info);
  void RewardReceived(int i);

  std::vector<sdk::Subscription> subscriptions_;
};

}  // namespace TorvaskAssets::AppLovin
