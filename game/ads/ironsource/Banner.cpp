/*
 * Forwards banner calls to LevelPlay and turns its notifications into log lines and event lists.
 * The class holds no state: each call looks up IronSourceManager::Main and does nothing without
 * it. Init subscribes and starts the first load; LoadFailed then schedules Load again with growing
 * request counts until Loaded sets _loaded, which ends the retries.
 */
#include "game/ads/ironsource/Banner.h"

#include "engine/core/Log.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "sdk/ironsource/LevelPlay.h"

namespace TorvaskAssets::IronSource {

namespace {

// Used by the calls a scene makes, which warn when the manager is missing. The notification
// handlers and event accessors read Main directly and stay quiet.
IronSourceManager* Adapter(const char* what) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) engine::Log::Warning(std::string("Banner.") + what + ": there is no IronSourceManager");
  return m;
}

}  // namespace

// Meant to run once per manager: each call appends another full set of handlers, and with two sets
// one failed load would count as two requests.
void Banner::Init() {
  IronSourceManager* m = Adapter("Init");
  if (!m) return;
  auto& events = sdk::ironsource::LevelPlay::Of(m->world()).Banner;
  auto& subs = m->subscriptions;
  using sdk::ironsource::AdInfo;
  using sdk::ironsource::IronSourceError;
  // Takes the accessor function rather than the event itself, so the list is looked up when the
  // notification fires. If the manager is gone by then, the line is logged and nothing is raised.
  auto raise = [](engine::Event<>* (*list)(), const char* line) {
    return [list, line](const AdInfo& i) {
      engine::Log::Info(line + i.ToString());
      if (engine::Event<>* e = list()) e->Invoke();
    };
  };
  subs.push_back(events.OnAdLoadedEvent.Add([](const AdInfo& i) { Loaded(i.ToString()); }));
  subs.push_back(
      events.OnAdLoadFailedEvent.Add([](const IronSourceError& e) { LoadFailed(e.ToString()); }));
  subs.push_back(events.OnAdClickedEvent.Add(raise(&OnClick, "Banner Clicked : ")));
  subs.push_back(
      events.OnAdScreenPresentedEvent.Add(raise(&OnScreenOpen, "Banner Screen Opened : ")));
  subs.push_back(
      events.OnAdScreenDismissedEvent.Add(raise(&OnScreenClose, "Banner Screen Closed : ")));
  subs.push_back(events.OnAdLeftApplicationEvent.Add(raise(&OnLeaveApp, "Banner App Left : ")));
  // Comes after the subscriptions, so the first result finds its handlers.
  Load();
}

void Banner::Load() {
  IronSourceManager* m = Adapter("Load");
  if (!m) return;
  auto& sdk = sdk::ironsource::LevelPlay::Of(m->world());
  sdk::ironsource::BannerSize size;  // the standard banner, made adaptive to the screen width
  size.adaptive = true;
  // The size is measured anew for each load, width first because the adaptive height is computed
  // from it.
  size.containerWidth = sdk.DeviceScreenWidth();
  size.containerHeight = sdk.MaximalAdaptiveHeight(size.containerWidth);
  // The cast keeps the number, so the manager's position values have to match those of
  // sdk::ads::BannerPosition.
  sdk.LoadBanner(size, static_cast<sdk::ads::BannerPosition>(m->BannerPosition()));
}

void Banner::Hide() {
  if (IronSourceManager* m = Adapter("Hide")) {
    sdk::ironsource::LevelPlay::Of(m->world()).HideBanner();
  }
}

void Banner::Show() {
  if (IronSourceManager* m = Adapter("Show")) {
    sdk::ironsource::LevelPlay::Of(m->world()).DisplayBanner();
  }
}

void Banner::Destroy() {
  if (IronSourceManager* m = Adapter("Destroy")) {
    sdk::ironsource::LevelPlay::Of(m->world()).DestroyBanner();
  }
}

// The returned pointer leads into the manager's own state, so it must not be kept longer than the
// manager; it is null when there is none.
#define ORCHARD_BN_EVENT(NAME)                      \
  engine::Event<>* Banner::NAME() {                 \
    IronSourceManager* m = IronSourceManager::Main; \
    return m ? &m->banner.NAME : nullptr;           \
  }
ORCHARD_BN_EVENT(OnLoad)
ORCHARD_BN_EVENT(OnLoadFail)
ORCHARD_BN_EVENT(OnClick)
ORCHARD_BN_EVENT(OnScreenOpen)
ORCHARD_BN_EVENT(OnScreenClose)
ORCHARD_BN_EVENT(OnLeaveApp)
#undef ORCHARD_BN_EVENT

void Banner::Loaded(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Banner Loaded : " + info);
  BannerState& s = m->banner;
  s.OnLoad.Invoke();
  s._loaded = true;
  s._reloadRequests = 0;
  // Drops a retry still waiting, which would otherwise load again over the banner just received.
  m->StopReloading(s._reloadRoutine);
}

void Banner::LoadFailed(const std::string& error) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  BannerState& s = m->banner;
  engine::Log::Warning("Banner Load Failed : " + error);
  s.OnLoadFail.Invoke();
  if (s._loaded) return;  // a banner that loaded once keeps its place; nothing is retried
  // Counted before the delay is computed, so the first failure asks for BackOffSeconds(1).
  s._reloadRequests += 1;
  m->StopReloading(s._reloadRoutine);
  s._reloadRoutine = m->ReloadAd(BackOffSeconds(s._reloadRequests), [] { Load(); });
}

}  // namespace TorvaskAssets::IronSource
