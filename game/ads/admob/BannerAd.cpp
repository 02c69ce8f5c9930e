/*
 * Loads AdMob banners into one view per ad unit and shows, hides, moves or destroys those views.
 * LoadBannerAd and CollapsibleBannerAd both end in LoadUnit, which replaces the unit's view,
 * attaches its handlers and then asks for the ad. The handlers pass results on through AdManager
 * and decide about retries: by rotation on the next unit, by index on the same one, and none for a
 * collapsible banner. LoadTimeout turns a missing answer into a failed load by calling the view's
 * own failure handler. Loading does nothing without AdManager::Main.
 */
#include "game/ads/admob/BannerAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/admob/FullScreenFamily.h"
#include "game/services/BuildFlavour.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/core/Secret.h"

namespace TorvaskAssets::AdMob {

using sdk::admob::AdSize;

void BannerAd::Awake() {
  developmentBuild_ = services::IsDevelopmentBuild(world());
}

// Ties a step to the component's life: the Ref is tested when the action runs, so a retry or
// result that outlives the component does nothing.
engine::Action BannerAd::Deferred(std::function<void(BannerAd&)> step) {
  engine::Ref<BannerAd> self(this);
  return [self, step = std::move(step)] {
    if (BannerAd* b = self.get()) step(*b);
  };
}

std::string BannerAd::IdOf(int i) const {
  // The account's ad units are configuration that logs never show in full.
  return sdk::Masked(InRange(i) ? _bannerAdUnits[static_cast<std::size_t>(i)].AdUnitID
                                : std::string());
}

// Tests for a view, which LoadUnit creates before it asks for the ad, so true does not mean that
// an answer has come. Unlike the other ad formats here, a negative index has no special meaning
// and gives false.
bool BannerAd::IsAdAvailable(int adIndex) const {
  return InRange(adIndex) && _bannerAdUnits[static_cast<std::size_t>(adIndex)]._bannerView;
}

// Returns the first unit from the cursor that is not excluded and moves the cursor to the next
// such unit after it. With units 0 and 1 both eligible and the cursor at 1, it returns 1 and
// leaves the cursor at 0. It returns -1 when every unit is excluded or there are none.
int BannerAd::AdIDIndex() {
  const int n = static_cast<int>(_bannerAdUnits.size());
  if (_adIDIndex < 0 || _adIDIndex >= n) _adIDIndex = 0;
  int chosen = -1;
  for (int k = 0; k < n && chosen < 0; ++k) {
    const int i = (_adIDIndex + k) % n;
    if (!_bannerAdUnits[static_cast<std::size_t>(i)].ExcludeFromAutoplay) chosen = i;
  }
  if (chosen < 0) return -1;
  // Going up to n inclusive lets a lone eligible unit find itself again, so the rotation keeps
  // returning to it.
  for (int k = 1; k <= n; ++k) {
    const int j = (chosen + k) % n;
    if (!_bannerAdUnits[static_cast<std::size_t>(j)].ExcludeFromAutoplay) {
      _adIDIndex = j;
      break;
    }
  }
  return chosen;
}

// Belongs to the rotation's shared count and retry handle; the units' own ones are cleared by
// ResetUnit.
void BannerAd::ResetReloadRequests() {
  _adRequestsSent = 0;
  if (AdManager* m = AdManager::Main) {
    m->BroadcastAdResult(Deferred([](auto& b) { b._adReloadRoutine.Stop(); }));
  }
}

void BannerAd::LoadBannerAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                            engine::Action onLoadFail, engine::Action onViewSuccess) {
  if (_bannerAdUnits.empty()) {
    engine::Log::Error("Banner ads: no ad units to load");
    return;
  }
  Four c{std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
         std::move(onViewSuccess)};
  if (adIndex >= 0) {
    if (!InRange(adIndex)) {
      engine::Log::Error("Banner ads: ad index " + std::to_string(adIndex) + " is outside the " +
                         std::to_string(_bannerAdUnits.size()) + " ad units");
      return;
    }
    engine::Log::Info("Loading Banner Ad at Index : " + std::to_string(adIndex) +
                      " with ID : " + IdOf(adIndex));
    // The unit retries itself through RetryUnit here, so the callbacks go in as they are, without
    // the wrapping that the rotation needs.
    LoadUnit(adIndex, true, false, c);
    return;
  }
  if (!InRange(_adIDIndex)) _adIDIndex = 0;
  engine::Log::Info("Loading Banner Ad at Index : " + std::to_string(_adIDIndex) +
                    " with ID : " + IdOf(_adIDIndex));
  const int i = AdIDIndex();
  if (i < 0) {
    engine::Log::Error("Banner ads: every ad unit is excluded from autoplay");
    return;
  }
  // Holds the caller's callbacks, not the wrapped ones, so repeated failures do not pile wrapper
  // on wrapper. As AdIDIndex has already advanced the cursor, the delayed load tries the next
  // eligible unit: after unit 0 of two fails, unit 1 is next.
  auto retry = Deferred([c](auto& b) {
    AdManager* m = AdManager::Main;
    if (!m) return;
    const int n = b._adRequestsSent++;
    b._adReloadRoutine = m->ReloadAd(RetryDelay(n), b.Deferred([c](auto& d) {
      d.LoadBannerAd(-1, c.onAdRequested, c.onLoadSuccess, c.onLoadFail, c.onViewSuccess);
    }),
                                     b.Deferred([](auto& d) { d.ResetReloadRequests(); }));
  });
  // reload is false so that a failure is answered by the retry callback alone and not by RetryUnit
  // as well.
  LoadUnit(i, false, false,
           Four{c.onAdRequested,
                Then(c.onLoadSuccess, Deferred([](auto& b) { b.ResetReloadRequests(); })),
                Then(c.onLoadFail, retry), c.onViewSuccess});
}

void BannerAd::CollapsibleBannerAd(int adIndex, engine::Action onAdRequested,
                                   engine::Action onLoadSuccess, engine::Action onLoadFail,
                                   engine::Action onViewSuccess) {
  if (!InRange(adIndex)) {
    // This method has no separate check for an empty list. The cast to int makes the upper bound
    // print as -1 in that case, where an unsigned size() - 1 would wrap.
    engine::Log::Error("Banner ads: a collapsible banner needs an ad index from 0 to " +
                       std::to_string(static_cast<int>(_bannerAdUnits.size()) - 1) + "; got " +
                       std::to_string(adIndex));
    return;
  }
  engine::Log::Info("Loading Banner Ad at Index : " + std::to_string(adIndex) +
                    " with ID : " + IdOf(adIndex));
  LoadUnit(adIndex, false, true,
           Four{std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
                std::move(onViewSuccess)});
}

// Replaces the unit's view with a new one and starts its load. The handlers are attached before
// LoadAd, so an answer that comes at once still finds them. They capture the callbacks by value,
// since c may be gone by the time the ad answers.
void BannerAd::LoadUnit(int i, bool reload, bool collapsible, const Four& c) {
  AdManager* m = AdManager::Main;
  if (!m || !InRange(i)) return;
  BannerAdUnit& u = _bannerAdUnits[static_cast<std::size_t>(i)];
  if (u._bannerView) u._bannerView->Destroy();
  u._bannerView.reset();
  // The plain banner size is the default, so any type other than Adaptive and Rectangle gets it.
  AdSize size = AdSize::Banner();
  if (u._bannerType == BannerType::Adaptive) {
    size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
  } else if (u._bannerType == BannerType::Rectangle) {
    size = AdSize::MediumRectangle();
  }
  const std::string id = developmentBuild_ ? TEST_AD_ID : u.AdUnitID;
  u._bannerView = std::make_unique<sdk::admob::BannerView>(world(), id, size, u._adPosition);
  sdk::admob::BannerView& view = *u._bannerView;
  engine::Ref<BannerAd> self(this);
  engine::Ref<AdManager> manager(m);
  AdEvents* events = &m->BannerAdEvents;
  view.OnBannerAdLoaded = [self, manager, events, i, success = c.onLoadSuccess] {
    BannerAd* b = self.get();
    AdManager* m = manager.get();
    if (!b || !m) return;
    engine::Log::Info("Banner ad Loaded.");
    // A success ends the run of failures: the next failure starts again from RetryDelay(0), and a
    // retry still waiting is stopped.
    b->ResetUnit(i);
    m->BroadcastAdResult(Then(success, m->RaiseOf(events->OnAdLoadSuccess)));
  };
  view.OnBannerAdLoadFailed = [self, manager, events, i, reload, collapsible,
                               c](const sdk::admob::LoadAdError& error) {
    BannerAd* b = self.get();
    AdManager* m = manager.get();
    if (!b || !m) return;
    engine::Log::Warning("Banner ad Failed to Load. " + error.GetMessage());
    // A failed collapsible load leaves the unit's retry count and handle untouched. For the
    // others, RetryUnit gets the same callbacks again, so a later attempt reports to the same
    // caller.
    if (!collapsible) {
      if (reload) {
        b->RetryUnit(i, c);
      } else {
        b->ResetUnit(i);
      }
    }
    m->BroadcastAdResult(Then(c.onLoadFail, m->RaiseOf(events->OnAdLoadFail)));
  };
  view.OnAdImpressionRecorded = [manager, events, success = c.onViewSuccess] {
    AdManager* m = manager.get();
    if (!m) return;
    engine::Log::Info("Banner ad recorded an impression.");
    m->BroadcastAdResult(Then(success, m->RaiseOf(events->OnAdViewSuccess)));
  };
  view.OnAdPaid = [self, i](const sdk::admob::AdValue& value) {
    BannerAd* b = self.get();
    if (!b || !b->InRange(i)) return;
    // The view is looked up by index when the payment arrives, because the unit may have lost its
    // view since this handler was attached.
    if (auto& v = b->_bannerAdUnits[static_cast<std::size_t>(i)]._bannerView) {
      SolarEngineManager::trackAdmobAdBannerImpression(value, *v);
    }
  };
  // The number lets LoadTimeout recognise its own load: if the unit is loaded again within the
  // waiting time, the older timer finds a higher number and stops.
  const int number = ++u._loadNumber;
  StartRoutine(LoadTimeout(i, number), "AdMob banner load time-out");
  view.LoadAd(
      m->GenerateAdRequest(collapsible, Then(c.onAdRequested, m->RaiseOf(events->OnAdRequested))));
}

engine::Routine BannerAd::LoadTimeout(int i, int number) {
  co_await engine::WaitForSeconds(FullScreenFamily::kLoadTimeoutSeconds);
  if (!InRange(i)) co_return;
  BannerAdUnit& u = _bannerAdUnits[static_cast<std::size_t>(i)];
  if (u._loadNumber != number || !u._bannerView || u._bannerView->answered()) co_return;
  // Given up: the view goes (so a late answer finds it destroyed) after its failure ran.
  std::unique_ptr<sdk::admob::BannerView> view = std::move(u._bannerView);
  const std::string why = "no answer after " +
                          std::to_string(static_cast<int>(FullScreenFamily::kLoadTimeoutSeconds)) +
                          " s";
  if (view->OnBannerAdLoadFailed) view->OnBannerAdLoadFailed({0, why});
  view->Destroy();
}

// Takes the callbacks by value because the delayed step needs its own copy. The count rises with
// each failure, so the first retry uses RetryDelay(0) and the second RetryDelay(1).
void BannerAd::RetryUnit(int i, Four c) {
  AdManager* m = AdManager::Main;
  if (!m || !InRange(i)) return;
  BannerAdUnit& u = _bannerAdUnits[static_cast<std::size_t>(i)];
  const int n = u._adRequestsSent++;
  u._adReloadRoutine =
      m->ReloadAd(RetryDelay(n), Deferred([i, c](auto& b) { b.LoadUnit(i, true, false, c); }),
                  Deferred([i](auto& b) { b.ResetUnit(i); }));
}

void BannerAd::ResetUnit(int i) {
  if (!InRange(i)) return;
  _bannerAdUnits[static_cast<std::size_t>(i)]._adRequestsSent = 0;
  if (AdManager* m = AdManager::Main) {
    m->BroadcastAdResult(Deferred([i](auto& b) {
      if (b.InRange(i)) b._bannerAdUnits[static_cast<std::size_t>(i)]._adReloadRoutine.Stop();
    }));
  }
}

// A negative index covers every unit. The choice is not stored, so it affects the views that exist
// now and not one that a later load creates.
void BannerAd::ToggleBannerAd(int adIndex, bool show) {
  for (int i = 0; i < static_cast<int>(_bannerAdUnits.size()); ++i) {
    if (adIndex >= 0 && i != adIndex) continue;
    auto& view = _bannerAdUnits[static_cast<std::size_t>(i)]._bannerView;
    if (!view) continue;
    if (show) {
      view->Show();
    } else {
      view->Hide();
    }
  }
}

void BannerAd::SetBannerAdPosition(int adIndex, sdk::admob::AdPosition adPosition) {
  if (!InRange(adIndex)) {
    engine::Log::Error("Banner ads: moving a banner needs an ad index from 0 to " +
                       std::to_string(static_cast<int>(_bannerAdUnits.size()) - 1) + "; got " +
                       std::to_string(adIndex));
    return;
  }
  // Moves the current view only. The unit's _adPosition stays as it was, so the next load places
  // its new view there again.
  if (auto& view = _bannerAdUnits[static_cast<std::size_t>(adIndex)]._bannerView) {
    view->SetPosition(adPosition);
  }
}

// A negative index covers every unit. With stopReloading, the rotation's shared retry is cancelled
// even when a single unit is named.
void BannerAd::DestroyBannerAd(int adIndex, bool stopReloading) {
  if (stopReloading) ResetReloadRequests();
  for (int i = 0; i < static_cast<int>(_bannerAdUnits.size()); ++i) {
    if (adIndex >= 0 && i != adIndex) continue;
    auto& u = _bannerAdUnits[static_cast<std::size_t>(i)];
    if (!u._bannerView) continue;  // a unit without a view is skipped entirely
    u._bannerView->Destroy();
    u._bannerView.reset();
    if (stopReloading) ResetUnit(i);
  }
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::BannerAd;

ORCHARD_REFLECT(BannerAd) {
  r.Field("_bannerAdUnits", &BannerAd::_bannerAdUnits);
  r.Method("LoadBannerAdAuto", &BannerAd::LoadBannerAdAuto);
  r.Method("LoadBannerAdAtIndex", &BannerAd::LoadBannerAdAtIndex);
  r.Method("LoadCollapsibleBannerAd", &BannerAd::LoadCollapsibleBannerAd);
}
