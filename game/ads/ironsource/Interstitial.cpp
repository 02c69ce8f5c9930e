/*
 * Shows interstitials through LevelPlay and reports each step twice: to the broadcast lists, then
 * to the one-shot callbacks given to Show. Both live in the InterstitialState of
 * IronSourceManager::Main, so without a manager no call has an effect beyond a warning or the
 * unavailable callback. Init subscribes and may start the first load, and a failed load schedules
 * the next. Show stores its callbacks before asking the SDK, and Closed or ShowFailed ends the
 * show and loads again if Show was told to.
 */
#include "game/ads/ironsource/Interstitial.h"

#include "engine/core/Log.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "sdk/ironsource/LevelPlay.h"

namespace TorvaskAssets::IronSource {

namespace {

IronSourceManager* Adapter(const char* what) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) {
    engine::Log::Warning(std::string("Interstitial.") + what + ": there is no IronSourceManager");
  }
  return m;
}

// Runs a one-shot callback and clears it first, so that what it starts may set a new one.
void RunOnce(engine::Action& callback) {
  engine::Action run = std::move(callback);
  // Set to null explicitly so that the result does not depend on the state a move leaves behind.
  callback = nullptr;
  if (run) run();
}

}  // namespace

// The query overload; the one taking a string handles the network's ready notification. A missing
// manager gives false without a warning.
bool Interstitial::Ready() {
  IronSourceManager* m = IronSourceManager::Main;
  return m && sdk::ironsource::LevelPlay::Of(m->world()).IsInterstitialReady();
}

// Call it once per manager, since each call adds another set of handlers and would repeat every
// broadcast. With load false it just subscribes, and the first Load is left to the caller.
void Interstitial::Init(bool load) {
  IronSourceManager* m = Adapter("Init");
  if (!m) return;
  auto& events = sdk::ironsource::LevelPlay::Of(m->world()).Interstitial;
  auto& subs = m->subscriptions;
  using sdk::ironsource::AdInfo;
  using sdk::ironsource::IronSourceError;
  subs.push_back(events.OnAdReadyEvent.Add([](const AdInfo& i) { Ready(i.ToString()); }));
  subs.push_back(
      events.OnAdLoadFailedEvent.Add([](const IronSourceError& e) { LoadFailed(e.ToString()); }));
  subs.push_back(events.OnAdOpenedEvent.Add([](const AdInfo& i) { Opened(i.ToString()); }));
  subs.push_back(events.OnAdClickedEvent.Add([](const AdInfo& i) { Clicked(i.ToString()); }));
  subs.push_back(
      events.OnAdShowSucceededEvent.Add([](const AdInfo& i) { ShowSucceeded(i.ToString()); }));
  subs.push_back(events.OnAdShowFailedEvent.Add(
      [](const IronSourceError& e, const AdInfo&) { ShowFailed(e.ToString()); }));
  subs.push_back(events.OnAdClosedEvent.Add([](const AdInfo& i) { Closed(i.ToString()); }));
  if (load) Load();
}

void Interstitial::Load() {
  IronSourceManager* m = Adapter("Load");
  if (!m) return;
  sdk::ironsource::LevelPlay::Of(m->world()).LoadInterstitial();
}

void Interstitial::Show(bool reload, const engine::Action& onUnavailable, engine::Action onOpen,
                        engine::Action onAdClose, engine::Action onClick, engine::Action onShow,
                        engine::Action onViewFail) {
  IronSourceManager* m = IronSourceManager::Main;
  // With no ad ready, onUnavailable runs inside this call and is not stored. The state of an
  // earlier show is left untouched.
  if (!m || !Ready()) {
    engine::Log::Warning("Interstitial Unavailable At This Moment");
    if (onUnavailable) onUnavailable();
    return;
  }
  InterstitialState& s = m->interstitial;
  // Overwrites whatever an earlier show left unused, such as a click callback that never ran.
  s._onOpen = std::move(onOpen);
  s._onClose = std::move(onAdClose);
  s._onClick = std::move(onClick);
  s._onShow = std::move(onShow);
  s._onFail = std::move(onViewFail);
  s._reloadAfterCompletion = reload;
  // Set before the SDK call, so the ad already counts as on screen while it opens. Opened sets it
  // again, and Closed and ShowFailed clear it.
  m->SetInterstitialState(true);
  sdk::ironsource::LevelPlay::Of(m->world()).ShowInterstitial();
}

// Each accessor gives a pointer into the manager's state, or null without a manager, so callers
// check it before adding or removing listeners.
#define ORCHARD_IS_EVENT(NAME)                      \
  engine::Event<>* Interstitial::NAME() {           \
    IronSourceManager* m = IronSourceManager::Main; \
    return m ? &m->interstitial.NAME : nullptr;     \
  }
ORCHARD_IS_EVENT(OnReady)
ORCHARD_IS_EVENT(OnLoadFail)
ORCHARD_IS_EVENT(OnOpen)
ORCHARD_IS_EVENT(OnClose)
ORCHARD_IS_EVENT(OnClick)
ORCHARD_IS_EVENT(OnShow)
ORCHARD_IS_EVENT(OnFail)
#undef ORCHARD_IS_EVENT

// ---- notifications ----

void Interstitial::Ready(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Interstitial Ready : " + info);
  InterstitialState& s = m->interstitial;
  s.OnReady.Invoke();
  // The next failure starts again from BackOffSeconds(1), and a retry still waiting is dropped
  // because an ad is already here.
  s._reloadRequests = 0;
  m->StopReloading(s._reloadRoutine);
}

void Interstitial::LoadFailed(const std::string& error) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  InterstitialState& s = m->interstitial;
  // Counted first, so the delay and the log line belong to this failure. There is no limit on
  // attempts: each failure schedules another load until Ready resets the count.
  s._reloadRequests += 1;
  const float delay = BackOffSeconds(s._reloadRequests);
  engine::Log::Warning("Interstitial Load Failed : " + error + "; retrying in " +
                       std::to_string(static_cast<int>(delay)) + " s");
  s.OnLoadFail.Invoke();
  // Stops the earlier routine before its handle is replaced, so two failures in a row leave one
  // pending load.
  m->StopReloading(s._reloadRoutine);
  s._reloadRoutine = m->ReloadAd(delay, [] { Load(); });
}

void Interstitial::Opened(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Interstitial Opened : " + info);
  m->SetInterstitialState(true);
  m->interstitial.OnOpen.Invoke();
  // If the network repeats the notification, the broadcast is raised again but the one-shot
  // callback is already gone.
  RunOnce(m->interstitial._onOpen);
}

void Interstitial::Clicked(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Interstitial Clicked : " + info);
  m->interstitial.OnClick.Invoke();
  RunOnce(m->interstitial._onClick);
}

void Interstitial::ShowSucceeded(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Interstitial Showed : " + info);
  m->interstitial.OnShow.Invoke();
  RunOnce(m->interstitial._onShow);
}

void Interstitial::ShowFailed(const std::string& error) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Warning("Interstitial Failed : " + error);
  InterstitialState& s = m->interstitial;
  // Cleared before any listener runs, so callbacks see no ad on screen and may start a new show.
  m->SetInterstitialState(false);
  s.OnFail.Invoke();
  // Moved out first because the next statement empties all five callbacks. Running it after that
  // lets a show started from it keep the callbacks it stores.
  engine::Action fail = std::move(s._onFail);
  // A failed show ends it: a late notification of the same show runs nothing.
  s._onOpen = s._onClose = s._onClick = s._onShow = s._onFail = nullptr;
  if (fail) fail();
  // The flag is read after the callback, so if that started a new show, the new show's choice
  // applies.
  if (s._reloadAfterCompletion) Load();
}

void Interstitial::Closed(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Interstitial Closed : " + info);
  InterstitialState& s = m->interstitial;
  m->SetInterstitialState(false);
  s.OnClose.Invoke();
  // Clears _onClose alone. The other callbacks stay until the next Show overwrites them or a
  // failed show empties them.
  RunOnce(s._onClose);
  if (s._reloadAfterCompletion) Load();
}

}  // namespace TorvaskAssets::IronSource
