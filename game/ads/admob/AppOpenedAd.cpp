/*
 * Loads, shows and replaces app-open ads for a list of ad units. LoadAppOpenAd picks a unit by
 * index or by rotation and hands it to LoadUnit; the SDK's answer and LoadTimeout both lead to
 * UnitLoaded, which accepts whichever comes first. Each unit keeps its callbacks and reload flags,
 * so ReloadUnit can repeat its last load after a failure, a finished show or the expiry time.
 * Shows pass from ShowAppOpenAd to ShowUnit, whose handlers also hide and restore the banners.
 * Loads and shows both need AdManager::Main.
 */
#include "game/ads/admob/AppOpenedAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/admob/FullScreenFamily.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/services/BuildFlavour.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/core/Secret.h"

namespace TorvaskAssets::AdMob {

// The handler holds a Ref instead of `this`, so a state change that arrives after the component is
// gone stops at the null check.
void AppOpenedAd::Awake() {
  developmentBuild_ = services::IsDevelopmentBuild(world());
  engine::Ref<AppOpenedAd> self(this);
  appState_ = sdk::admob::MobileAds::Of(world()).OnAppStateChanged([self](sdk::admob::AppState s) {
    AppOpenedAd* a = self.get();
    // RestrictBackgroundAppOpen is read at each return, not at subscription, so a change made at
    // run time applies from the next return on.
    if (!a || s != sdk::admob::AppState::Foreground || a->RestrictBackgroundAppOpen) return;
    // The ads manager decides whose app-open ad a return shows; a scene without one leaves it
    // to this adapter.
    if (const Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance) {
      // When an ads manager exists its answer is final: AdManager is asked only in a scene without
      // one.
      if (!ads->CanShowAppOpen() || ads->Appopen_Type.Main_Ad != Drevanto::AD_TYPE::ADMOB) return;
    } else if (AdManager* m = AdManager::Main; !m || !m->CanShowAppOpenAd()) {
      return;
    }
    // -1 stands for the unit last chosen for a load, unless unit 0 can be shown. ShowUnit tests
    // each action before calling it, so empty ones are allowed.
    a->ShowAppOpenAd(-1, {}, {}, {}, {}, {});
  });
}

void AppOpenedAd::OnDestroy() {
  appState_.Reset();
}

// Wraps a step that may run later. The Ref is checked when the action is called, not when it is
// made, so a step whose component has gone by then does nothing. The component is passed in as a
// parameter, so steps need not capture `this`.
engine::Action AppOpenedAd::Deferred(std::function<void(AppOpenedAd&)> step) {
  engine::Ref<AppOpenedAd> self(this);
  return [self, step = std::move(step)] {
    if (AppOpenedAd* a = self.get()) step(*a);
  };
}

// Accepts an index outside the list, because ShowAppOpenAd writes its log line before ShowUnit
// checks the index.
std::string AppOpenedAd::IdOf(int i) const {
  // The account's ad units are configuration that logs never show in full.
  return sdk::Masked(InRange(i) ? _appOpenAdUnits[static_cast<std::size_t>(i)].AdUnitID
                                : std::string());
}

bool AppOpenedAd::Showable(int i) const {
  if (!InRange(i)) return false;
  const auto& ad = _appOpenAdUnits[static_cast<std::size_t>(i)]._ad;
  return ad && ad->CanShowAd();
}

// Chooses the unit for a load by rotation and moves the cursor on. The first loop takes the first
// unit from the cursor that is not excluded, the second finds the next such unit after it. With 3
// units, unit 1 excluded and the cursor at 1, it returns 2, sets _lastAdIndex to 2 and leaves the
// cursor at 0. An empty list, or one with every unit excluded, gives -1.
int AppOpenedAd::AdIDIndex() {
  const int n = static_cast<int>(_appOpenAdUnits.size());
  if (_adIDIndex < 0 || _adIDIndex >= n) _adIDIndex = 0;
  int chosen = -1;
  for (int k = 0; k < n && chosen < 0; ++k) {
    const int i = (_adIDIndex + k) % n;
    if (!_appOpenAdUnits[static_cast<std::size_t>(i)].ExcludeFromAutoplay) chosen = i;
  }
  if (chosen < 0) return -1;
  _lastAdIndex = chosen;
  // k runs up to n inclusive, so with a single eligible unit the search wraps round to the chosen
  // unit itself.
  for (int k = 1; k <= n; ++k) {
    const int j = (chosen + k) % n;
    if (!_appOpenAdUnits[static_cast<std::size_t>(j)].ExcludeFromAutoplay) {
      _adIDIndex = j;
      break;
    }
  }
  return chosen;
}

// Clears the retry count and the pending retry that loads by rotation share; ResetUnit does the
// same for a single unit. The count is zeroed at once, while the stop goes through
// BroadcastAdResult.
void AppOpenedAd::ResetReloadRequests() {
  _adRequestsSent = 0;
  if (AdManager* m = AdManager::Main) {
    m->BroadcastAdResult(Deferred([](auto& a) { a._adReloadRoutine.Stop(); }));
  }
}

void AppOpenedAd::LoadAppOpenAd(int adIndex, bool reload, engine::Action onAdRequested,
                                engine::Action onLoadSuccess, engine::Action onLoadFail,
                                engine::Action onAdOpen, engine::Action onAdClose,
                                engine::Action onViewSuccess, engine::Action onViewFail) {
  if (_appOpenAdUnits.empty()) {
    engine::Log::Error("App Open ads: no ad units to load");
    return;
  }
  Seven c{std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
          std::move(onAdOpen),      std::move(onAdClose),     std::move(onViewSuccess),
          std::move(onViewFail)};
  if (adIndex >= 0) {
    if (!InRange(adIndex)) {
      // This relies on the empty-list check above: size() is unsigned, so size() - 1 on an empty
      // list would wrap to a huge number.
      engine::Log::Error("App Open ads: a load by index needs an ad index from 0 to " +
                         std::to_string(_appOpenAdUnits.size() - 1) + "; got " +
                         std::to_string(adIndex));
      return;
    }
    engine::Log::Info("Loading App Open Ad at Index : " + std::to_string(adIndex) +
                      " with ID : " + IdOf(adIndex));
    // A load by index always retries the same unit when loading fails; the caller's reload flag
    // decides whether the unit loads again after a show has closed or failed.
    LoadUnit(adIndex, true, reload, c);
    return;
  }
  if (!InRange(_adIDIndex)) _adIDIndex = 0;
  engine::Log::Info("Loading App Open Ad at Index : " + std::to_string(_adIDIndex) +
                    " with ID : " + IdOf(_adIDIndex));
  _lastAdIndex = _adIDIndex;
  const int i = AdIDIndex();
  if (i < 0) {
    engine::Log::Error("App Open ads: every ad unit is excluded from autoplay");
    return;
  }
  // On this path the ad is always loaded again once it closes or fails.
  auto again = Deferred([c](auto& a) {
    // Starts again from the caller's own callbacks, not from the wrapped set built below;
    // otherwise each reload would add another layer of wrappers. AdIDIndex has already moved the
    // cursor, so the next eligible unit is loaded.
    a.LoadAppOpenAd(-1, true, c.onAdRequested, c.onLoadSuccess, c.onLoadFail, c.onAdOpen,
                    c.onAdClose, c.onViewSuccess, c.onViewFail);
  });
  // A failed load waits for RetryDelay(n) before the next one. n is the count before this failure:
  // 0 for the first, 1 for the second, and 0 again after a successful load has reset it.
  auto retry = Deferred([again](auto& a) {
    AdManager* m = AdManager::Main;
    if (!m) return;
    const int n = a._adRequestsSent++;
    a._adReloadRoutine =
        m->ReloadAd(RetryDelay(n), again, a.Deferred([](auto& b) { b.ResetReloadRequests(); }));
  });
  Seven unit{c.onAdRequested,
             Then(c.onLoadSuccess, Deferred([](auto& a) { a.ResetReloadRequests(); })),
             Then(c.onLoadFail, retry),
             c.onAdOpen,
             Then(c.onAdClose, again),
             c.onViewSuccess,
             Then(c.onViewFail, again)};
  // Both flags are false because the callbacks above already do the reloading; if they were set,
  // RetryUnit and AfterCompletion would start further loads of this unit.
  LoadUnit(i, false, false, unit);
}

// Starts one load of unit i and drops the ad it held. Flags and callbacks go into the unit first,
// so that UnitLoaded, the show handlers and ReloadUnit find those of the latest load.
void AppOpenedAd::LoadUnit(int i, bool retry, bool reload, const Seven& c) {
  AdManager* m = AdManager::Main;
  if (!m || !InRange(i)) return;
  AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  u._reloadOnLoadFail = retry;
  u._reloadAfterCompletion = reload;
  u._onAdRequested = c.onAdRequested;
  u._onLoadSuccess = c.onLoadSuccess;
  u._onLoadFail = c.onLoadFail;
  u._onAdOpen = c.onAdOpen;
  u._onAdClose = c.onAdClose;
  u._onViewSuccess = c.onViewSuccess;
  u._onViewFail = c.onViewFail;
  if (u._ad) u._ad->Destroy();
  u._ad.reset();
  const std::string id = developmentBuild_ ? TEST_AD_ID : u.AdUnitID;
  // Numbers the attempt so that answers can be told apart. If load 5 starts before load 4 has
  // answered, the answer to 4 no longer matches and UnitLoaded drops it.
  const int number = ++u._loadNumber;
  sdk::admob::AdRequest request = m->GenerateAdRequest(
      false, Then(c.onAdRequested, m->RaiseOf(m->AppOpenAdEvents.OnAdRequested)));
  // Has to be set before Load is called, since UnitLoaded drops an answer that finds _loading
  // false, even one that comes immediately.
  u._loading = true;
  engine::Ref<AppOpenedAd> self(this);
  StartRoutine(LoadTimeout(i, number), "AdMob app-open load time-out");
  sdk::admob::AppOpenAd::Load(world(), id, request,
                              [self, i, number](std::shared_ptr<sdk::admob::AppOpenAd> ad,
                                                std::optional<sdk::admob::LoadAdError> error) {
                                AppOpenedAd* a = self.get();
                                if (!a) {
                                  // With the component gone no unit can take the ad over, so it is
                                  // destroyed here.
                                  if (ad) ad->Destroy();
                                  return;
                                }
                                a->UnitLoaded(i, number, std::move(ad),
                                              error ? error->GetMessage() : std::string());
                              });
}

engine::Routine AppOpenedAd::LoadTimeout(int i, int number) {
  co_await engine::WaitForSeconds(FullScreenFamily::kLoadTimeoutSeconds);
  // The range is checked and the unit looked up only after the wait: the list may have changed
  // meanwhile, and a reference held across the wait could dangle.
  if (!InRange(i)) co_return;
  const AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  if (!u._loading || u._loadNumber != number) co_return;
  // A time-out is reported as an ordinary failed load and so takes the same retry path. It also
  // clears _loading, which causes a late answer to be dropped.
  UnitLoaded(i, number, nullptr,
             "no answer after " +
                 std::to_string(static_cast<int>(FullScreenFamily::kLoadTimeoutSeconds)) + " s");
}

// Finishes an attempt, whether the SDK or the time-out reports it; a null ad means failure. The
// attempt counts only while the unit is loading and the number is that of its latest load. An ad
// that is turned away is destroyed, because no unit will own it.
void AppOpenedAd::UnitLoaded(int i, int number, std::shared_ptr<sdk::admob::AppOpenAd> ad,
                             const std::string& error) {
  AdManager* m = AdManager::Main;
  if (!m || !InRange(i)) {
    if (ad) ad->Destroy();
    return;
  }
  AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  if (!u._loading || u._loadNumber != number) {
    // Answered after its time-out, or after a newer load of the unit.
    engine::Log::Warning("App Open ad of unit " + std::to_string(i) +
                         " answered after it was given up; dropped");
    if (ad) ad->Destroy();
    return;
  }
  // Cleared before any callback goes out, so the attempt is already closed when they run.
  u._loading = false;
  if (!ad) {
    engine::Log::Warning("Error Loading App Open Ad : " + error);
    if (u._reloadOnLoadFail) {
      RetryUnit(i);
    } else {
      ResetUnit(i);
    }
    m->BroadcastAdResult(Then(u._onLoadFail, m->RaiseOf(m->AppOpenAdEvents.OnAdLoadFail)));
    return;
  }
  const auto* info = ad->GetResponseInfo();
  engine::Log::Info("App Open Ad Loaded : " + (info ? info->GetResponseId() : std::string()));
  u._ad = std::move(ad);
  ResetUnit(i);
  m->BroadcastAdResult(Then(u._onLoadSuccess, m->RaiseOf(m->AppOpenAdEvents.OnAdLoadSuccess)));
  // Replaced after 4 hours even when never shown.
  m->BroadcastAdResult(Deferred([i](auto& b) {
    // The new handle is stored in a step handed over after ResetUnit's stop. If it were stored
    // directly, that stop could run later and cancel the expiry reload.
    AdManager* mm = AdManager::Main;
    if (!mm || !b.InRange(i)) return;
    b._appOpenAdUnits[static_cast<std::size_t>(i)]._adReloadRoutine =
        mm->ReloadAd(kExpirySeconds, b.Deferred([i](auto& c) { c.ReloadUnit(i); }),
                     b.Deferred([i](auto& c) { c.ResetUnit(i); }));
  }));
}

// Repeats the unit's last load from what the unit stored. The Seven holds copies, so LoadUnit can
// overwrite the unit's fields while it reads from them.
void AppOpenedAd::ReloadUnit(int i) {
  if (!InRange(i)) return;
  AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  LoadUnit(i, u._reloadOnLoadFail, u._reloadAfterCompletion,
           Seven{u._onAdRequested, u._onLoadSuccess, u._onLoadFail, u._onAdOpen, u._onAdClose,
                 u._onViewSuccess, u._onViewFail});
}

// Schedules another load of the same unit, with a count kept apart from the rotation's: a third
// failure in a row passes 2 to RetryDelay.
void AppOpenedAd::RetryUnit(int i) {
  AdManager* m = AdManager::Main;
  if (!m || !InRange(i)) return;
  AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  const int n = u._adRequestsSent++;
  u._adReloadRoutine = m->ReloadAd(RetryDelay(n), Deferred([i](auto& a) { a.ReloadUnit(i); }),
                                   Deferred([i](auto& a) { a.ResetUnit(i); }));
}

void AppOpenedAd::ResetUnit(int i) {
  if (!InRange(i)) return;
  _appOpenAdUnits[static_cast<std::size_t>(i)]._adRequestsSent = 0;
  if (AdManager* m = AdManager::Main) {
    m->BroadcastAdResult(Deferred([i](auto& a) {
      if (a.InRange(i)) a._appOpenAdUnits[static_cast<std::size_t>(i)]._adReloadRoutine.Stop();
    }));
  }
}

void AppOpenedAd::ShowBanners(bool show) {
  if (AdManager* m = AdManager::Main) m->ToggleBannerAd(-1, show);
  if (Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance) {
    ads->ToggleBanner(Drevanto::AD_TYPE::ADMOB, -1, show);
  }
}

void AppOpenedAd::ShowAppOpenAd(int adIndex, const engine::Action& onShow,
                                const engine::Action& onAdNotAvailable,
                                const engine::Action& onViewFail, const engine::Action& onAdOpen,
                                const engine::Action& onAdClose) {
  // Unit 0 wins even over an explicit index: a call for unit 2 shows unit 0 if that one can be
  // shown, and the handlers then work on unit 0.
  int index = adIndex < 0 ? _lastAdIndex : adIndex;
  if (Showable(0)) index = 0;  // unit 0 is preferred whenever it holds an ad
  engine::Log::Info("Showing App Open ad at index : " + std::to_string(index) +
                    " with ID : " + IdOf(index));
  ShowUnit(index, onShow, onAdNotAvailable, onViewFail, onAdOpen, onAdClose);
}

void AppOpenedAd::ShowUnit(int i, const engine::Action& onShow,
                           const engine::Action& onAdNotAvailable, const engine::Action& onViewFail,
                           const engine::Action& onAdOpen, const engine::Action& onAdClose) {
  AdManager* m = AdManager::Main;
  // Leaves before any handler is set or any banner hidden; of the callbacks only onAdNotAvailable
  // runs.
  if (!m || !Showable(i)) {
    engine::Log::Warning("App Open Ad Not Ready");
    if (onAdNotAvailable) onAdNotAvailable();
    return;
  }
  AppOpenAdUnit& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
  engine::Ref<AppOpenedAd> self(this);
  // This points into the manager, so the handlers below use it only after their Ref has shown that
  // the manager still exists.
  AdEvents* events = &m->AppOpenAdEvents;
  engine::Ref<AdManager> manager(m);
  sdk::admob::FullScreenAdBase& ad = *u._ad;
  ad.OnAdFullScreenContentFailed = [self, manager, events, i,
                                    onViewFail](const sdk::admob::AdError& error) {
    AppOpenedAd* a = self.get();
    AdManager* m = manager.get();
    if (!a || !m || !a->InRange(i)) return;
    engine::Log::Warning("App open ad failed to open full screen content with error : " +
                         error.GetMessage());
    auto& unit = a->_appOpenAdUnits[static_cast<std::size_t>(i)];
    m->BroadcastAdResult(Then(unit._onViewFail, m->RaiseOf(events->OnAdViewFail)));
    a->ShowBanners(true);
    if (onViewFail) onViewFail();
    // Comes last because a reload destroys this unit's ad and overwrites the callbacks used above.
    a->AfterCompletion(i);
  };
  ad.OnAdFullScreenContentOpened = [self, manager, events, i, onAdOpen] {
    AppOpenedAd* a = self.get();
    AdManager* m = manager.get();
    if (!a || !m || !a->InRange(i)) return;
    engine::Log::Info("App open ad opened.");
    auto& unit = a->_appOpenAdUnits[static_cast<std::size_t>(i)];
    m->BroadcastAdResult(Then(unit._onAdOpen, m->RaiseOf(events->OnAdOpen)));
    a->ShowBanners(false);
    if (onAdOpen) onAdOpen();
  };
  ad.OnAdFullScreenContentClosed = [self, manager, events, i, onAdClose] {
    AppOpenedAd* a = self.get();
    AdManager* m = manager.get();
    if (!a || !m || !a->InRange(i)) return;
    engine::Log::Info("App open ad closed.");
    auto& unit = a->_appOpenAdUnits[static_cast<std::size_t>(i)];
    m->BroadcastAdResult(Then(unit._onAdClose, m->RaiseOf(events->OnAdClose)));
    a->ShowBanners(true);
    if (onAdClose) onAdClose();
    a->AfterCompletion(i);
  };
  ad.OnAdImpressionRecorded = [self, manager, events, i] {
    AppOpenedAd* a = self.get();
    AdManager* m = manager.get();
    if (!a || !m || !a->InRange(i)) return;
    engine::Log::Info("App open ad recorded an impression.");
    auto& unit = a->_appOpenAdUnits[static_cast<std::size_t>(i)];
    m->BroadcastAdResult(Then(unit._onViewSuccess, m->RaiseOf(events->OnAdViewSuccess)));
  };
  // The ad stores this handler, so a shared pointer here would make the ad own itself and keep it
  // from being freed.
  std::weak_ptr<sdk::admob::FullScreenAdBase> weakAd = u._ad;
  ad.OnAdPaid = [weakAd](const sdk::admob::AdValue& value) {
    if (auto a = weakAd.lock()) SolarEngineManager::trackAdmobAdAppOpenImpression(value, *a);
  };
  engine::Log::Info("Showing App Open Ad");
  // The banners go before the ad is asked to show; the closed and failed handlers bring them back.
  ShowBanners(false);
  if (onShow) onShow();
  std::static_pointer_cast<sdk::admob::AppOpenAd>(u._ad)->Show();
}

// Acts for units loaded by index with reload set. Rotation loads leave the flag false and reload
// through their close and view-fail callbacks instead.
void AppOpenedAd::AfterCompletion(int i) {
  if (!InRange(i) || !_appOpenAdUnits[static_cast<std::size_t>(i)]._reloadAfterCompletion) return;
  if (AdManager* m = AdManager::Main) {
    m->BroadcastAdResult(Deferred([i](auto& a) { a.ReloadUnit(i); }));
  }
}

bool AppOpenedAd::IsAdAvailable(int adIndex) const {
  return Showable(adIndex < 0 ? _lastAdIndex : adIndex);
}

void AppOpenedAd::DestroyAppOpenAd(int adIndex, bool stopReloading) {
  // A negative adIndex means every unit. Without stopReloading, a retry or expiry reload that is
  // already scheduled stays in place and can fill the unit again.
  if (stopReloading) ResetReloadRequests();
  for (int i = 0; i < static_cast<int>(_appOpenAdUnits.size()); ++i) {
    if (adIndex >= 0 && i != adIndex) continue;
    auto& u = _appOpenAdUnits[static_cast<std::size_t>(i)];
    if (u._ad) u._ad->Destroy();
    u._ad.reset();
    // Makes UnitLoaded drop the answer to a load still in flight, whose number would otherwise
    // still match.
    u._loading = false;
    if (stopReloading) ResetUnit(i);
  }
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::AppOpenedAd;

ORCHARD_REFLECT(AppOpenedAd) {
  r.Field("_appOpenAdUnits", &AppOpenedAd::_appOpenAdUnits);
  r.Field("RestrictBackgroundAppOpen", &AppOpenedAd::RestrictBackgroundAppOpen);
  r.Method("LoadAppOpenAdAuto", &AppOpenedAd::LoadAppOpenAdAuto);
  r.Method("LoadAppOpenAdAtIndex", &AppOpenedAd::LoadAppOpenAdAtIndex);
}
