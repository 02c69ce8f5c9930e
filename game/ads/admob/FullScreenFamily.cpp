/*
 * Holds the shared loading, showing and retrying of interstitial, rewarded and rewarded
 * interstitial ads; a FamilyTraits record supplies what differs. Load and Instant reach LoadUnit,
 * and UnitLoaded takes the answer or the time-out. Show and ShowInstant reach ShowUnit, which
 * attaches the handlers and marks the format as active on AdManager. Loads by rotation share one
 * retry count and one set of callbacks in the component, while loads by index keep theirs in the
 * unit. Requests go through AdManager::Main, without which no ad is loaded or shown.
 */
#include "game/ads/admob/FullScreenFamily.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/ads/admob/AdManager.h"
#include "game/services/BuildFlavour.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/core/Secret.h"

namespace TorvaskAssets::AdMob {
namespace {

using sdk::ads::AdFormat;

// The values are matched by position, so they must keep the member order of FamilyTraits. The
// pointers to members name this format's events and active flag on AdManager, which lets the
// shared code reach them with m->* and no switch on the format.
const FamilyTraits kInterstitial{AdFormat::Interstitial,
                                 "Interstitial",
                                 InterstitiallAd::TEST_AD_ID,
                                 &AdManager::InterstitialAdEvents,
                                 &AdManager::InterstitialAdActive,
                                 true,
                                 false,
                                 &SolarEngineManager::trackAdmobAdInterstitialImpression};
const FamilyTraits kRewarded{AdFormat::Rewarded,
                             "Rewarded",
                             RewardeddAd::TEST_AD_ID,
                             &AdManager::RewardedAdEvents,
                             &AdManager::RewardedAdActive,
                             false,
                             true,
                             &SolarEngineManager::trackAdmobAdRewardedImpression};
// Rewarded interstitials report no revenue.
const FamilyTraits kRewardedInterstitial{AdFormat::RewardedInterstitial,
                                         "Rewarded Interstitial",
                                         InterstitialRewardedAd::TEST_AD_ID,
                                         &AdManager::RewardedInterstitialAdEvents,
                                         &AdManager::RewardedInterstitialAdActive,
                                         false,
                                         true,
                                         nullptr};

// Both the response information and the loaded adapter may be missing; without an adapter the text
// is the response id alone.
std::string ResponseText(const sdk::admob::FullScreenAdBase& ad) {
  const sdk::admob::ResponseInfo* info = ad.GetResponseInfo();
  if (!info) return "(no response information)";
  const auto& loaded = info->GetLoadedAdapterResponseInfo();
  return info->GetResponseId() + (loaded ? " from " + loaded->AdSourceName : "");
}

}  // namespace

// The three classes differ here only in the traits they hand to the shared base.
InterstitiallAd::InterstitiallAd() : FullScreenFamily(kInterstitial) {}
RewardeddAd::RewardeddAd() : FullScreenFamily(kRewarded) {}
InterstitialRewardedAd::InterstitialRewardedAd() : FullScreenFamily(kRewardedInterstitial) {}

void FullScreenFamily::Awake() {
  developmentBuild_ = services::IsDevelopmentBuild(world());
  // Nothing is switched off at this point. Load refuses an empty list itself, and CheckIndex fails
  // for every index when there are no units.
  if (_adUnits.empty()) {
    engine::Log::Error(std::string(traits_.kind) + " ads: the scene gives no ad units; " +
                       "every request of this format is refused");
  }
}

AdManager* FullScreenFamily::Manager() const {
  return AdManager::Main;
}

// Null exactly when there is no manager, so callers that have already checked Manager() can use
// the result directly.
AdEvents* FullScreenFamily::Events() const {
  AdManager* m = Manager();
  return m ? &(m->*traits_.events) : nullptr;
}

// Makes a step that checks the component's Ref when it is called, so retries and broadcast results
// that come after its end are ignored.
engine::Action FullScreenFamily::Deferred(std::function<void(FullScreenFamily&)> step) {
  engine::Ref<FullScreenFamily> self(this);
  return [self, step = std::move(step)] {
    if (FullScreenFamily* f = self.get()) step(*f);
  };
}

std::string FullScreenFamily::IdOf(int i) const {
  // The account's ad units are configuration that logs never show in full.
  return sdk::Masked(InRange(i) ? _adUnits[static_cast<std::size_t>(i)].AdUnitID : std::string());
}

std::string FullScreenFamily::Line(const char* step, int i) const {
  return std::string(step) + std::to_string(i) + " with ID : " + IdOf(i);
}

// With an empty list the cast to int makes the message read "from 0 to -1", where the unsigned
// size() - 1 would wrap to a huge number.
bool FullScreenFamily::CheckIndex(int i, const char* what) const {
  if (InRange(i)) return true;
  engine::Log::Error(std::string(traits_.kind) + " ads: " + what + " needs an ad index from 0 to " +
                     std::to_string(static_cast<int>(_adUnits.size()) - 1) + "; got " +
                     std::to_string(i));
  return false;
}

bool FullScreenFamily::Showable(int index) const {
  if (!InRange(index)) return false;
  const auto& ad = _adUnits[static_cast<std::size_t>(index)]._ad;
  return ad && ad->CanShowAd();
}

// Picks the unit for a load by rotation, records it in _lastAdIndex for shows without an index and
// sets the cursor to the next eligible unit. With 4 units, unit 3 excluded and the cursor at 3,
// the first loop wraps to 0, which is returned, and the cursor becomes 1. When no unit is eligible
// it returns -1 and _lastAdIndex keeps its value.
int FullScreenFamily::AdIDIndex() {
  const int n = static_cast<int>(_adUnits.size());
  if (_adIDIndex < 0 || _adIDIndex >= n) _adIDIndex = 0;
  int chosen = -1;
  for (int k = 0; k < n && chosen < 0; ++k) {
    const int i = (_adIDIndex + k) % n;
    if (!_adUnits[static_cast<std::size_t>(i)].ExcludeFromAutoplay) chosen = i;
  }
  if (chosen < 0) return -1;
  _lastAdIndex = chosen;
  // The inclusive bound brings a lone eligible unit back to itself after a full round.
  for (int k = 1; k <= n; ++k) {
    const int j = (chosen + k) % n;
    if (!_adUnits[static_cast<std::size_t>(j)].ExcludeFromAutoplay) {
      _adIDIndex = j;
      break;
    }
  }
  return chosen;
}

// A load by index retries on that unit; a negative index loads by rotation and retries on the next
// unit. If the unit to be loaded already has an ad that can be shown, the method returns without a
// request and none of the three callbacks runs.
void FullScreenFamily::Load(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                            engine::Action onLoadFail) {
  const std::string kind = traits_.kind;
  if (_adUnits.empty()) {
    engine::Log::Error(kind + " ads: no ad units to load");
    return;
  }
  const std::string loadStep = "Loading " + kind + " Ad at Index : ";
  const std::string loadedStep = kind + " Ad already loaded at Index : ";
  if (adIndex >= 0) {
    if (!CheckIndex(adIndex, "a load by index")) return;
    engine::Log::Info(Line(loadStep.c_str(), adIndex));
    const bool excluded = _adUnits[static_cast<std::size_t>(adIndex)].ExcludeFromAutoplay;
    if (Showable(adIndex)) {
      engine::Log::Info(Line(loadedStep.c_str(), adIndex));
      // An excluded unit can be loaded by index, but that does not make it the target of a show
      // with a negative index.
      if (!excluded) _lastAdIndex = adIndex;
      return;
    }
    if (!excluded) _lastAdIndex = adIndex;
    LoadUnit(adIndex, true, std::move(onAdRequested), std::move(onLoadSuccess),
             std::move(onLoadFail));
    return;
  }
  if (_adIDIndex < 0 || _adIDIndex >= static_cast<int>(_adUnits.size())) _adIDIndex = 0;
  engine::Log::Info(Line(loadStep.c_str(), _adIDIndex));
  // The cursor stays where it is in this case, so repeated calls do not load further units while
  // this ad is waiting to be shown.
  if (Showable(_adIDIndex)) {
    engine::Log::Info(Line(loadedStep.c_str(), _adIDIndex));
    if (!_adUnits[static_cast<std::size_t>(_adIDIndex)].ExcludeFromAutoplay) {
      _lastAdIndex = _adIDIndex;
    }
    return;
  }
  // Kept without the wrappers added below, so that Reload can pass them to Load again and have
  // them wrapped just once. They are stored after the check for a ready ad, so a call that loads
  // nothing leaves the earlier ones in place.
  _onAdRequested = onAdRequested;
  _onLoadSuccess = onLoadSuccess;
  _onLoadFail = onLoadFail;
  const int i = AdIDIndex();
  if (i < 0) {
    engine::Log::Error(kind + " ads: every ad unit is excluded from autoplay; " +
                       "a load by rotation needs one that is not");
    return;
  }
  // The unit's own retry is off because the failure callback already runs Retry; with both, one
  // failure would start two loads.
  LoadUnit(i, false, std::move(onAdRequested),
           Then(std::move(onLoadSuccess), Deferred([](auto& f) { f.ResetReloadRequests(); })),
           Then(std::move(onLoadFail), Deferred([](auto& f) { f.Retry(); })));
}

// Repeats the last load by rotation. Load takes the actions by value, so it can assign these
// members again without disturbing its own arguments.
void FullScreenFamily::Reload() {
  Load(-1, _onAdRequested, _onLoadSuccess, _onLoadFail);
}

// Schedules the next load by rotation. The count is read before it rises, so the first failure
// uses RetryDelay(0) and the third RetryDelay(2). The cursor has moved on by then, so the delayed
// load starts from another unit if more than one is eligible.
void FullScreenFamily::Retry() {
  AdManager* m = Manager();
  if (!m) return;
  const int n = _adRequestsSent++;
  _adReloadRoutine = m->ReloadAd(RetryDelay(n), Deferred([](auto& f) { f.Reload(); }),
                                 Deferred([](auto& f) { f.ResetReloadRequests(); }));
}

// Zeroes the rotation's count at once and hands the stop of its pending retry to
// BroadcastAdResult. The units' own counts are not touched.
void FullScreenFamily::ResetReloadRequests() {
  _adRequestsSent = 0;
  if (AdManager* m = Manager()) {
    m->BroadcastAdResult(Deferred([](auto& f) { f._adReloadRoutine.Stop(); }));
  }
}

void FullScreenFamily::DestroyUnitAd(FullScreenAdUnit& unit) {
  if (unit._ad) unit._ad->Destroy();
  unit._ad.reset();
}

// Discards the unit's ad and requests a new one. The actions come by value, which lets ReloadUnit
// pass in the unit's own fields although they are overwritten here.
void FullScreenFamily::LoadUnit(int i, bool reload, engine::Action onAdRequested,
                                engine::Action onLoadSuccess, engine::Action onLoadFail) {
  AdManager* m = Manager();
  if (!m || !InRange(i)) return;
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  DestroyUnitAd(u);
  const std::string id = developmentBuild_ ? traits_.testAdId : u.AdUnitID;
  u._onAdRequested = onAdRequested;
  // Kept until the answer: the unit's own reloads use them.
  u._onLoadSuccess = std::move(onLoadSuccess);
  u._onLoadFail = std::move(onLoadFail);
  // Kept apart from _reloadOnLoadFail, which takes this value over only if the load fails.
  u._loadRetries = reload;
  // With _loading this identifies the one answer the unit will accept. If load 2 times out and
  // load 3 follows, a late answer to 2 is dropped, as its number no longer matches. Both are set
  // before the SDK is called, so that even an immediate answer is accepted.
  const int number = ++u._loadNumber;
  u._loading = true;
  sdk::admob::AdRequest request = m->GenerateAdRequest(
      false, Then(std::move(onAdRequested), m->RaiseOf(Events()->OnAdRequested)));
  engine::Ref<FullScreenFamily> self(this);
  auto done = [self, i, number](std::shared_ptr<sdk::admob::FullScreenAdBase> ad,
                                std::optional<sdk::admob::LoadAdError> error) {
    FullScreenFamily* f = self.get();
    if (!f) {
      // No component is left to hold the ad, so it is released straight away.
      if (ad) ad->Destroy();
      return;
    }
    f->UnitLoaded(i, number, std::move(ad), error ? error->GetMessage() : std::string());
  };
  StartRoutine(LoadTimeout(i, number), "AdMob load time-out");
  // ShowUnit casts the stored ad back by the same traits_.format, so the two switches have to
  // agree on the class for each format.
  switch (traits_.format) {
    case AdFormat::Rewarded:
      sdk::admob::RewardedAd::Load(world(), id, request, done);
      break;
    case AdFormat::RewardedInterstitial:
      sdk::admob::RewardedInterstitialAd::Load(world(), id, request, done);
      break;
    default:
      sdk::admob::InterstitialAd::Load(world(), id, request, done);
      break;
  }
}

engine::Routine FullScreenFamily::LoadTimeout(int i, int number) {
  co_await engine::WaitForSeconds(kLoadTimeoutSeconds);
  // Checked after the wait, as the list may have become shorter in the meantime; the unit
  // reference is also taken only now, so it cannot dangle across the wait.
  if (!InRange(i)) co_return;
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  if (!u._loading || u._loadNumber != number) co_return;
  UnitLoaded(i, number, nullptr,
             "no answer after " + std::to_string(static_cast<int>(kLoadTimeoutSeconds)) + " s");
}

// Ends an attempt, with a null ad for a failure or a time-out. Only the latest load of a unit that
// is still loading counts. The unit's retry state is settled first, and then its callback and the
// format's event go out through the manager.
void FullScreenFamily::UnitLoaded(int i, int number,
                                  std::shared_ptr<sdk::admob::FullScreenAdBase> ad,
                                  const std::string& error) {
  AdManager* m = Manager();
  if (!InRange(i) || !m) return;
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  const std::string kind = traits_.kind;
  if (!u._loading || u._loadNumber != number) {
    // Answered after its time-out, or after a newer load of the unit.
    engine::Log::Warning(kind + " ad of unit " + std::to_string(i) +
                         " answered after it was given up; dropped");
    if (ad) ad->Destroy();
    return;
  }
  u._loading = false;
  AdEvents* events = Events();
  if (!ad) {
    engine::Log::Warning("Error Loading " + kind + " Ad : " + error);
    // ReloadUnit reads _reloadOnLoadFail as the retry choice of the next load. Copying this load's
    // choice keeps a load by index retrying: true here gives RetryUnit, then ReloadUnit, then
    // LoadUnit with reload true again.
    u._reloadOnLoadFail = u._loadRetries;
    if (u._reloadOnLoadFail) {
      RetryUnit(i);
    } else {
      ResetUnit(i);
    }
    m->BroadcastAdResult(Then(u._onLoadFail, m->RaiseOf(events->OnAdLoadFail)));
    return;
  }
  if (traits_.loadedWithResponse) {
    engine::Log::Info(kind + " Ad Loaded : " + ResponseText(*ad));
  } else {
    engine::Log::Info(kind + " ad Loaded.");
  }
  u._ad = std::move(ad);
  ResetUnit(i);
  m->BroadcastAdResult(Then(u._onLoadSuccess, m->RaiseOf(events->OnAdLoadSuccess)));
}

// Loads the unit again with its stored callbacks, after a failed load or a finished show. Whether
// a failure of that load is retried depends on _reloadOnLoadFail, which UnitLoaded and ShowUnit
// set.
void FullScreenFamily::ReloadUnit(int i) {
  if (!InRange(i)) return;
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  LoadUnit(i, u._reloadOnLoadFail, u._onAdRequested, u._onLoadSuccess, u._onLoadFail);
}

// Waits and then loads the same unit, counting failures per unit, so one unit's failures do not
// lengthen the delays of another.
void FullScreenFamily::RetryUnit(int i) {
  AdManager* m = Manager();
  if (!m || !InRange(i)) return;
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  const int n = u._adRequestsSent++;
  u._adReloadRoutine = m->ReloadAd(RetryDelay(n), Deferred([i](auto& f) { f.ReloadUnit(i); }),
                                   Deferred([i](auto& f) { f.ResetUnit(i); }));
}

// Called when a load succeeds, when a failure is not to be retried and when a destroy stops the
// reloading. The range is checked again inside the step, since that may run after the list has
// changed.
void FullScreenFamily::ResetUnit(int i) {
  if (!InRange(i)) return;
  _adUnits[static_cast<std::size_t>(i)]._adRequestsSent = 0;
  if (AdManager* m = Manager()) {
    m->BroadcastAdResult(Deferred([i](auto& f) {
      if (f.InRange(i)) f._adUnits[static_cast<std::size_t>(i)]._adReloadRoutine.Stop();
    }));
  }
}

void FullScreenFamily::Show(int adIndex, bool reload, engine::Action onAdOpen,
                            engine::Action onAdClose, engine::Action onViewSuccess,
                            engine::Action onViewFail, engine::Action onRewardGranted) {
  const std::string showStep = "Showing " + std::string(traits_.kind) + " ad at index : ";
  Callbacks c{std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
              std::move(onViewFail), std::move(onRewardGranted)};
  if (adIndex < 0) {
    engine::Log::Info(Line(showStep.c_str(), _lastAdIndex));
    // Here the reload goes by rotation: the close and failure callbacks run Reload, and ShowUnit
    // gets reload false so that AfterCompletion does not load as well. With two units, loading
    // unit 0 moves the cursor to 1, so closing the ad of unit 0 loads unit 1.
    if (reload) {
      c.onAdClose = Then(std::move(c.onAdClose), Deferred([](auto& f) { f.Reload(); }));
      c.onViewFail = Then(std::move(c.onViewFail), Deferred([](auto& f) { f.Reload(); }));
    }
    ShowUnit(_lastAdIndex, false, false, c);
    return;
  }
  if (!CheckIndex(adIndex, "a show by index")) return;
  engine::Log::Info(Line(showStep.c_str(), adIndex));
  // A show by index reloads the same unit. For formats whose traits set forcedReload, the load
  // after the show is also retried if it fails.
  ShowUnit(adIndex, reload, traits_.forcedReload && reload, c);
}

// Attaches this show's handlers to the unit's ad and shows it. If the ad is not ready it logs a
// warning and returns, and none of the callbacks runs.
void FullScreenFamily::ShowUnit(int i, bool reload, bool forceReload, const Callbacks& c) {
  AdManager* m = Manager();
  const std::string kind = traits_.kind;
  if (!InRange(i) || !m) {
    engine::Log::Warning(kind + " Ad Not Ready");
    return;
  }
  FullScreenAdUnit& u = _adUnits[static_cast<std::size_t>(i)];
  // Both flags are written before the check for a ready ad, so they take effect even when nothing
  // can be shown. Without forceReload, the retry choice left by earlier loads stands.
  if (forceReload) u._reloadOnLoadFail = true;
  u._reloadAfterCompletion = reload;
  if (!Showable(i)) {
    engine::Log::Warning(kind + " Ad Not Ready");
    return;
  }
  // Not null, since the manager was checked above. It points into the manager, so the handlers use
  // it only once their Ref has shown that the manager still exists.
  AdEvents* events = Events();
  engine::Ref<AdManager> manager(m);
  bool AdManager::*flag = traits_.activeFlag;
  sdk::admob::FullScreenAdBase& ad = *u._ad;
  ad.OnAdFullScreenContentOpened = [manager, flag, kind, events, open = c.onAdOpen] {
    AdManager* m = manager.get();
    if (!m) return;
    engine::Log::Info(kind + " ad opened.");
    m->BroadcastAdResult(Then(open, m->RaiseOf(events->OnAdOpen)));
    m->*flag = true;
  };
  // Only the manager is needed to report the close and clear the active flag, so both happen even
  // if this component has gone. The captured `this` is used solely behind the test of self.
  ad.OnAdFullScreenContentClosed = [this, manager, flag, kind, events, i, close = c.onAdClose,
                                    self = engine::Ref<FullScreenFamily>(this)] {
    AdManager* m = manager.get();
    if (!m) return;
    engine::Log::Info(kind + " ad closed.");
    m->BroadcastAdResult(Then(close, m->RaiseOf(events->OnAdClose)));
    m->*flag = false;
    if (self) AfterCompletion(i);
  };
  ad.OnAdFullScreenContentFailed =
      [this, manager, flag, kind, events, i, fail = c.onViewFail,
       self = engine::Ref<FullScreenFamily>(this)](const sdk::admob::AdError& error) {
        AdManager* m = manager.get();
        if (!m) return;
        engine::Log::Warning(kind + " ad Failed to Show. " + error.GetMessage());
        m->BroadcastAdResult(Then(fail, m->RaiseOf(events->OnAdViewFail)));
        // A show that failed has to clear the flag too, because it was set before the ad was asked
        // to show.
        m->*flag = false;
        if (self) AfterCompletion(i);
      };
  ad.OnAdImpressionRecorded = [manager, kind, events, success = c.onViewSuccess] {
    AdManager* m = manager.get();
    if (!m) return;
    engine::Log::Info(kind + " ad recorded an impression.");
    m->BroadcastAdResult(Then(success, m->RaiseOf(events->OnAdViewSuccess)));
  };
  if (traits_.revenue) {
    // The ad keeps this handler, so a shared pointer would form a cycle and the ad would never be
    // freed. The tracker is copied to a local, so the handler does not need the component.
    std::weak_ptr<sdk::admob::FullScreenAdBase> weakAd = u._ad;
    auto revenue = traits_.revenue;
    ad.OnAdPaid = [weakAd, revenue](const sdk::admob::AdValue& value) {
      if (auto a = weakAd.lock()) revenue(value, *a);
    };
  }
  engine::Log::Info("Showing " + kind + " Ad");
  // Set before Show and not only when the ad reports that it has opened, so the format already
  // counts as active in between. The closed and failed handlers clear it.
  m->*flag = true;
  auto onReward = [manager, events, reward = c.onRewardGranted](const sdk::admob::Reward& r) {
    AdManager* m = manager.get();
    if (!m) return;
    // The cast drops any fraction in the log, so 2.5 prints as 2. The reward callback receives
    // neither type nor amount.
    engine::Log::Info("Reward " + r.Type +
                      " Granted : " + std::to_string(static_cast<int>(r.Amount)));
    m->BroadcastAdResult(Then(reward, m->RaiseOf(events->OnRewardGranted)));
  };
  // The casts hold because LoadUnit created the ad under the same format. The two rewarded formats
  // also pass the reward handler; the default case has no reward to grant.
  switch (traits_.format) {
    case AdFormat::Rewarded:
      std::static_pointer_cast<sdk::admob::RewardedAd>(u._ad)->Show(onReward);
      break;
    case AdFormat::RewardedInterstitial:
      std::static_pointer_cast<sdk::admob::RewardedInterstitialAd>(u._ad)->Show(onReward);
      break;
    default:
      std::static_pointer_cast<sdk::admob::InterstitialAd>(u._ad)->Show();
      break;
  }
}

// Runs after a close or a failed show and reloads the same unit if the show by index asked for it.
// Shows with a negative index leave the flag false and reload through their callbacks.
void FullScreenFamily::AfterCompletion(int i) {
  if (!InRange(i) || !_adUnits[static_cast<std::size_t>(i)]._reloadAfterCompletion) return;
  if (AdManager* m = Manager()) {
    m->BroadcastAdResult(Deferred([i](auto& f) { f.ReloadUnit(i); }));
  }
}

// Shows the unit's ad as soon as possible: at once if one is ready, otherwise when the load
// succeeds. With an ad ready, neither onAdRequested nor onLoadSuccess runs. A failed load is not
// retried, so the caller gets one onLoadFail and an ad cannot appear long after the request.
void FullScreenFamily::Instant(int adIndex, engine::Action onAdRequested,
                               engine::Action onLoadSuccess, engine::Action onLoadFail,
                               engine::Action onAdOpen, engine::Action onAdClose,
                               engine::Action onViewSuccess, engine::Action onViewFail,
                               engine::Action onRewardGranted) {
  if (!CheckIndex(adIndex, "an instant ad")) {
    // The caller's wait (a loading overlay) ends: no ad comes.
    if (AdManager* m = Manager()) m->BroadcastAdResult(std::move(onLoadFail));
    return;
  }
  const std::string kind = traits_.kind;
  Callbacks c{std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
              std::move(onViewFail), std::move(onRewardGranted)};
  if (Showable(adIndex)) {
    engine::Log::Info(Line((kind + " Ad already loaded at Index : ").c_str(), adIndex));
    ShowInstant(adIndex, c);
    return;
  }
  engine::Log::Info(Line(("Loading Instant " + kind + " Ad at Index : ").c_str(), adIndex));
  // The show step becomes part of the unit's stored success callback. It is not replayed after the
  // show, because ShowInstant passes reload false and AfterCompletion then does nothing.
  auto show = Deferred([adIndex, c](auto& f) { f.ShowInstant(adIndex, c); });
  LoadUnit(adIndex, false, std::move(onAdRequested), Then(std::move(onLoadSuccess), show),
           std::move(onLoadFail));
}

void FullScreenFamily::ShowInstant(int i, const Callbacks& c) {
  engine::Log::Info(
      Line(("Showing Instant " + std::string(traits_.kind) + " ad at index : ").c_str(), i));
  ShowUnit(i, false, false, c);
}

bool FullScreenFamily::IsAdAvailable(int adIndex) const {
  return Showable(adIndex < 0 ? _lastAdIndex : adIndex);
}

// A negative index covers every unit. Without stopReloading, scheduled retries stay in place and
// may load a unit again; with it, the rotation's retry is cancelled even if one unit is named.
void FullScreenFamily::Destroy(int adIndex, bool stopReloading) {
  if (stopReloading) ResetReloadRequests();
  for (int i = 0; i < static_cast<int>(_adUnits.size()); ++i) {
    if (adIndex >= 0 && i != adIndex) continue;
    DestroyUnitAd(_adUnits[static_cast<std::size_t>(i)]);
    // The number of a load in flight would still match, so it is this flag that makes UnitLoaded
    // turn its answer away.
    _adUnits[static_cast<std::size_t>(i)]._loading = false;
    if (stopReloading) ResetUnit(i);
  }
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::FullScreenFamily;
using TorvaskAssets::AdMob::InterstitiallAd;
using TorvaskAssets::AdMob::InterstitialRewardedAd;
using TorvaskAssets::AdMob::RewardeddAd;

// Each of the three classes registers the same inherited _adUnits member under a name of its own,
// so renaming the member in the code does not change the registered names.
ORCHARD_REFLECT(InterstitiallAd) {
  r.Field("_interstitialAdUnits", &FullScreenFamily::_adUnits);
  r.Method("LoadInterstitialAdAuto", &InterstitiallAd::LoadInterstitialAdAuto);
  r.Method("LoadInterstitialAdAtIndex", &InterstitiallAd::LoadInterstitialAdAtIndex);
}

ORCHARD_REFLECT(RewardeddAd) {
  r.Field("_rewardedAdUnits", &FullScreenFamily::_adUnits);
  r.Method("LoadRewardedAdAuto", &RewardeddAd::LoadRewardedAdAuto);
  r.Method("LoadRewardedAdAtIndex", &RewardeddAd::LoadRewardedAdAtIndex);
}

ORCHARD_REFLECT(InterstitialRewardedAd) {
  r.Field("_rewardedInterstitialAdUnits", &FullScreenFamily::_adUnits);
  r.Method("LoadRewardedInterstitialAdAuto",
           &InterstitialRewardedAd::LoadRewardedInterstitialAdAuto);
  r.Method("LoadRewardedInterstitialAdAtIndex",
           &InterstitialRewardedAd::LoadRewardedInterstitialAdAtIndex);
}
