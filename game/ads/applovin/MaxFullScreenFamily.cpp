/*
 * Carries full-screen ads through load, show and end for the units in _adUnits. Load subscribes on
 * first use, stores its flag and actions on the unit and asks the SDK; the SDK's events return
 * through the handlers made in Register, which turn an ad-unit id into an index and call Loaded,
 * LoadFailed, Displayed, Hidden and the rest. A failed load can schedule a retry of its unit, a
 * step of the automatic rotation, or both, as routines on ApplovinManager::Main. When a view ends,
 * the unit may reload and the rotation may move on.
 */
#include "game/ads/applovin/MaxFullScreenFamily.h"

#include "engine/core/Log.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/applovin/MaxSdk.h"
#include "sdk/core/Secret.h"

namespace TorvaskAssets::AppLovin {

using sdk::applovin::AdInfo;
using sdk::applovin::ErrorInfo;
using sdk::applovin::MaxSdk;

namespace {
void Run(const engine::Action& action) {
  if (action) action();
}
}  // namespace

// Retry routines run on ApplovinManager::Main and are not stopped here. Their lambdas resolve the
// component through a Ref first and do nothing when it is null.
void MaxFullScreenFamily::OnDestroy() {
  subscriptions_.clear();
}

std::string MaxFullScreenFamily::Line(const std::string& what) const {
  return std::string(prefix()) + what;
}

// Log lines get the masked id rather than the full one.
std::string MaxFullScreenFamily::MaskedId(int i) const {
  return InRange(i) ? sdk::Masked(_adUnits[static_cast<std::size_t>(i)].AdUnitID) : "(none)";
}

bool MaxFullScreenFamily::Refuse(int i, const char* what) const {
  if (InRange(i)) return false;
  engine::Log::Warning(Line(std::string(kind()) + " " + what + ": no ad unit at index " +
                            std::to_string(i) + " (" + std::to_string(_adUnits.size()) +
                            " units)"));
  return true;
}

// An index outside the list counts as not ready and logs nothing, unlike Refuse, so it suits plain
// queries.
bool MaxFullScreenFamily::UnitReady(int i) const {
  if (!InRange(i)) return false;
  return MaxSdk::Of(world()).IsReady(format(), _adUnits[static_cast<std::size_t>(i)].AdUnitID);
}

// Before any load _loadedAdIndex is 0, so -1 asks about unit 0; with an empty list that index is
// out of range and the answer is false.
bool MaxFullScreenFamily::IsAdAvailable(int adIndex) const {
  return UnitReady(Resolve(adIndex));
}

int MaxFullScreenFamily::IndexOf(const std::string& adUnitId) const {
  auto it = _adIndexes.find(adUnitId);
  return it == _adIndexes.end() ? -1 : it->second;
}

// Runs its body once. The id map is built from _adUnits as they are at that moment, so a unit
// added or an id changed later gets no events.
void MaxFullScreenFamily::Register() {
  if (_initialized) return;
  auto& events = MaxSdk::Of(world()).Events(format());
  engine::Ref<MaxFullScreenFamily> self(this);
  // Each handler finds its unit by id; an id of another component is not ours.
  auto route = [self](auto step) {
    return [self, step](const std::string& id, const auto&... args) {
      MaxFullScreenFamily* c = self.get();
      if (!c) return;
      const int i = c->IndexOf(id);
      if (i >= 0) step(*c, i, args...);
    };
  };
  subscriptions_.push_back(events.OnAdLoadedEvent.Add(
      route([](MaxFullScreenFamily& c, int i, const AdInfo&) { c.Loaded(i); })));
  subscriptions_.push_back(events.OnAdLoadFailedEvent.Add(
      route([](MaxFullScreenFamily& c, int i, const ErrorInfo& e) { c.LoadFailed(i, e); })));
  subscriptions_.push_back(
      events.OnAdDisplayFailedEvent.Add(route([](MaxFullScreenFamily& c, int i, const ErrorInfo& e,
                                                 const AdInfo&) { c.DisplayFailed(i, e); })));
  subscriptions_.push_back(events.OnAdDisplayedEvent.Add(
      route([](MaxFullScreenFamily& c, int i, const AdInfo&) { c.Displayed(i); })));
  subscriptions_.push_back(events.OnAdHiddenEvent.Add(
      route([](MaxFullScreenFamily& c, int i, const AdInfo&) { c.Hidden(i); })));
  subscriptions_.push_back(events.OnAdRevenuePaidEvent.Add(
      route([](MaxFullScreenFamily& c, int i, const AdInfo& info) { c.RevenuePaid(i, info); })));
  if (format() == sdk::ads::AdFormat::Rewarded) {
    subscriptions_.push_back(events.OnAdReceivedRewardEvent.Add(
        route([](MaxFullScreenFamily& c, int i, const sdk::applovin::Reward&, const AdInfo&) {
          c.RewardReceived(i);
        })));
  }
  for (std::size_t i = 0; i < _adUnits.size(); ++i) {
    const std::string& id = _adUnits[i].AdUnitID;
    // emplace keeps the first entry. With ids A, B, A the map holds A at 0 and B at 1, and index 2
    // is reported: events for its loads update unit 0.
    if (!_adIndexes.emplace(id, static_cast<int>(i)).second) {
      engine::Log::Warning(Line(std::string(kind()) + " ad unit at index " + std::to_string(i) +
                                " repeats the id of unit " + std::to_string(_adIndexes[id]) +
                                "; its events reach that unit"));
    }
  }
  _initialized = true;
}

// Loads the next unit of the rotation with unit-level retry off and no actions, since a failure is
// followed up by the component's own retry in LoadFailed.
void MaxFullScreenFamily::LoadAuto() {
  // This check also keeps the modulo below from dividing by zero.
  if (_adUnits.empty()) {
    engine::Log::Warning(Line(std::string(kind()) + " automatic load: no ad units"));
    return;
  }
  const int unit = _adIDIndex;
  _autoLoad = true;
  // The index moves on before the outcome is known, so a retry after a failure tries the next
  // unit. With three units, index 2 loads unit 2 and leaves 0 as the next.
  _adIDIndex = (_adIDIndex + 1) % static_cast<int>(_adUnits.size());
  Load(unit, false, nullptr, nullptr);
  AutoLoadStarted(unit);
}

void MaxFullScreenFamily::Load(int adIndex, bool reload, engine::Action onSuccess,
                               engine::Action onFail) {
  // Comes before the index check, so even a refused load registers the events.
  Register();
  if (Refuse(adIndex, "load")) return;
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(adIndex)];
  const std::string at = std::to_string(adIndex) + " with ID : " + MaskedId(adIndex);
  // A ready unit is not requested again. It becomes the last loaded one, while the flag and
  // actions passed in are not stored and onSuccess is not run.
  if (UnitReady(adIndex)) {
    engine::Log::Info(Line(std::string(kind()) + " ad at index : " + at + " already loaded"));
    _loadedAdIndex = adIndex;
    return;
  }
  engine::Log::Info(Line("Loading " + std::string(kind()) + " ad at index : " + at));
  unit._reloadOnLoadFail = reload;
  unit._onLoadSuccess = std::move(onSuccess);
  unit._onLoadFail = std::move(onFail);
  MaxSdk::Of(world()).Load(format(), unit.AdUnitID);
}

void MaxFullScreenFamily::ReloadUnit(int i) {
  if (!InRange(i)) return;
  const MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  // Load takes the actions by value, so they are copied out of the unit before Load moves them
  // back into it.
  Load(i, unit._reloadOnLoadFail, unit._onLoadSuccess, unit._onLoadFail);
}

void MaxFullScreenFamily::ResetUnitRetries(int i) {
  if (!InRange(i)) return;
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  unit._retryAttempt = 0;
  // Without a manager just the count is reset.
  if (ApplovinManager* m = ApplovinManager::Main) m->StopReloading(unit._reloadRoutine);
}

void MaxFullScreenFamily::ResetComponentRetries() {
  _retryAttempt = 0;
  if (ApplovinManager* m = ApplovinManager::Main) m->StopReloading(_reloadRoutine);
}

// ---- the SDK's events ----

void MaxFullScreenFamily::Loaded(int i) {
  engine::Log::Info(Line(std::string(kind()) + " ad loaded at index : " + std::to_string(i)));
  ResetUnitRetries(i);
  Run(_adUnits[static_cast<std::size_t>(i)]._onLoadSuccess);
  // A format whose loadedAlwaysSetsIndex hook returns false moves the index here just while
  // automatic loading is on; Load still moves it for a unit that is already ready.
  if (loadedAlwaysSetsIndex() || _autoLoad) _loadedAdIndex = i;
  if (_autoLoad) ResetComponentRetries();
}

void MaxFullScreenFamily::LoadFailed(int i, const ErrorInfo& error) {
  const std::string code = sdk::applovin::NameOf(error.Code);
  engine::Log::Warning(Line(std::string(kind()) + " ad failed to load at index : " +
                            std::to_string(i) + " with error code: " + code));
  // Both retries need the manager. Without it the unit's _onLoadFail still runs, but nothing is
  // scheduled.
  ApplovinManager* m = ApplovinManager::Main;
  engine::Ref<MaxFullScreenFamily> self(this);
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  if (unit._reloadOnLoadFail && m) {
    // The delay is taken before the count goes up: the first failure waits 2 s, the second 4 s,
    // the sixth 64 s, and later ones stay at 64 s.
    const float delay = RetryDelaySeconds(unit._retryAttempt);
    unit._retryAttempt += 1;
    // Stopping the earlier routine before its handle is overwritten keeps one pending retry per
    // unit.
    m->StopReloading(unit._reloadRoutine);
    unit._reloadRoutine = m->ReloadAd(
        delay,
        [self, i] {
          if (MaxFullScreenFamily* c = self.get()) c->ReloadUnit(i);
        },
        [self, i] {
          if (MaxFullScreenFamily* c = self.get()) {
            c->_adUnits[static_cast<std::size_t>(i)]._retryAttempt = 0;
          }
        });
  }
  Run(unit._onLoadFail);
  if (!_autoLoad || !m) return;
  // The component's count is separate from the unit's, so it keeps growing while the rotation
  // fails on different units, until an automatic-mode load succeeds.
  const float delay = RetryDelaySeconds(_retryAttempt);
  _retryAttempt += 1;
  m->StopReloading(_reloadRoutine);
  _reloadRoutine = m->ReloadAd(
      delay,
      [self] {
        if (MaxFullScreenFamily* c = self.get()) c->LoadAuto();
      },
      [self] {
        if (MaxFullScreenFamily* c = self.get()) c->_retryAttempt = 0;
      });
  engine::Log::Info(Line("Load failed: " + code + "\nRetrying in " +
                         std::to_string(static_cast<int>(delay)) + "s..."));
}

void MaxFullScreenFamily::DisplayFailed(int i, const ErrorInfo& error) {
  BeforeEnded();
  engine::Log::Info(Line(std::string(kind()) +
                         " ad failed to display at index : " + std::to_string(i) +
                         " with error code: " + sdk::applovin::NameOf(error.Code)));
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  if (unit._reloadOnComplete) ReloadUnit(i);
  // The action is copied and the reward cleared before anything runs, so a show started by the
  // failure action keeps the reward it sets.
  engine::Action fail = unit._onViewFail;
  unit._onRewardGranted = nullptr;  // a failed view earns nothing, even if a reward comes late
  Run(fail);
  SetOnScreen(false);
  if (_autoLoad) LoadAuto();
  AfterEnded(true);
}

void MaxFullScreenFamily::Displayed(int i) {
  engine::Log::Info(Line(std::string(kind()) + " ad displayed at index : " + std::to_string(i)));
  Run(_adUnits[static_cast<std::size_t>(i)]._onViewSuccess);
  AfterDisplayed(i);
}

void MaxFullScreenFamily::Hidden(int i) {
  BeforeEnded();
  engine::Log::Info(Line(std::string(kind()) + " ad closed at index : " + std::to_string(i)));
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  if (unit._reloadOnComplete) ReloadUnit(i);
  // _onRewardGranted is left in place, so a reward event that arrives after the close still runs
  // it.
  Run(unit._onClosed);
  SetOnScreen(false);
  if (_autoLoad) LoadAuto();
  AfterEnded(false);
}

void MaxFullScreenFamily::RevenuePaid(int i, const AdInfo& info) {
  engine::Log::Info(Line(std::string(kind()) + " ad paid at index : " + std::to_string(i)));
  SendRevenueEvent(world(), info);
  if (reportsAttribution()) SolarEngineManager::trackMaxImpression(info);
}

void MaxFullScreenFamily::RewardReceived(int i) {
  engine::Log::Info(
      Line(std::string(kind()) + " ad received reward at index : " + std::to_string(i)));
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  // Taken out before it runs: a repeated event finds nothing, and a show started by the reward can
  // store a new action.
  engine::Action reward = std::move(unit._onRewardGranted);
  unit._onRewardGranted = nullptr;  // one show grants at most once
  Run(reward);
}

}  // namespace TorvaskAssets::AppLovin
