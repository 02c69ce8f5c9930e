/*
 * Shows rewarded videos and turns the SDK's notifications into log lines, broadcast events and the
 * callbacks of the current show. Init subscribes the handlers, Show stores the callbacks in the
 * manager's RewardedState and starts the video, and the handlers later take them out again. In the
 * handlers that have both, the broadcast goes first and the show's own callback after it. The
 * rewarded flag is raised by Show and Opened and lowered by Closed and ShowFailed, which is what
 * holds app-open ads back meanwhile.
 */
#include "game/ads/ironsource/Rewarded.h"

#include "engine/core/Log.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "sdk/ironsource/LevelPlay.h"

namespace TorvaskAssets::IronSource {

namespace {

// Empties the slot before running the callback, so a callback that calls Show can store a new one
// there without it being wiped afterwards. The explicit null is needed because a moved-from
// callable is not guaranteed to be empty.
void RunOnce(engine::Action& callback) {
  engine::Action run = std::move(callback);
  callback = nullptr;
  if (run) run();
}

}  // namespace

bool Rewarded::Ready() {
  IronSourceManager* m = IronSourceManager::Main;
  return m && sdk::ironsource::LevelPlay::Of(m->world()).IsRewardedVideoAvailable();
}

// To be called once per manager: a second call would add a second set of handlers, and each
// notification would then be broadcast twice. The subscriptions go into the manager's list, which
// its OnDestroy clears.
void Rewarded::Init() {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) {
    engine::Log::Warning("Rewarded.Init: there is no IronSourceManager");
    return;
  }
  auto& events = sdk::ironsource::LevelPlay::Of(m->world()).RewardedVideo;
  auto& subs = m->subscriptions;
  using sdk::ironsource::AdInfo;
  using sdk::ironsource::IronSourceError;
  using sdk::ironsource::Placement;
  subs.push_back(events.OnAdAvailableEvent.Add([](const AdInfo& i) { Available(i.ToString()); }));
  subs.push_back(events.OnAdUnavailableEvent.Add([] { Unavailable(); }));
  subs.push_back(events.OnAdOpenedEvent.Add([](const AdInfo& i) { Opened(i.ToString()); }));
  subs.push_back(events.OnAdClosedEvent.Add([](const AdInfo& i) { Closed(i.ToString()); }));
  subs.push_back(events.OnAdRewardedEvent.Add([](const Placement& p, const AdInfo& i) {
    RewardReceived(p.ToString() + ", " + i.ToString());
  }));
  subs.push_back(events.OnAdShowFailedEvent.Add(
      [](const IronSourceError& e, const AdInfo&) { ShowFailed(e.ToString()); }));
  subs.push_back(events.OnAdClickedEvent.Add(
      [](const Placement& p, const AdInfo& i) { Clicked(p.ToString() + ", " + i.ToString()); }));
}

// When no video is ready, the manager's general event fires first and then onUnavailable;
// onViewFail is not used on this path. Without a manager only onUnavailable runs. The callbacks
// stored by an earlier show are left alone in both cases.
void Rewarded::Show(engine::Action onRewardGranted, const engine::Action& onUnavailable,
                    engine::Action onOpen, engine::Action onAdClose, engine::Action onClick,
                    engine::Action onViewFail) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m || !Ready()) {
    engine::Log::Warning("Rewarded Unavailable At This Moment");
    if (m) m->NoAdAvailable();
    if (onUnavailable) onUnavailable();
    return;
  }
  RewardedState& s = m->rewarded;
  // Stored before ShowRewardedVideo, so a notification that arrives during that call finds them.
  // Empty arguments overwrite too, which keeps callbacks left from an earlier show out of this
  // one.
  s._onReward = std::move(onRewardGranted);
  s._onOpen = std::move(onOpen);
  s._onClose = std::move(onAdClose);
  s._onClick = std::move(onClick);
  s._onFail = std::move(onViewFail);
  // Raised at the request rather than at Opened, so no app-open ad is let in while the video is
  // starting.
  m->SetRewardedState(true);
  sdk::ironsource::LevelPlay::Of(m->world()).ShowRewardedVideo();
}

// Each accessor points into the manager's own state, so the pointer must not be kept beyond the
// manager's life.
#define ORCHARD_RV_EVENT(NAME)                      \
  engine::Event<>* Rewarded::NAME() {               \
    IronSourceManager* m = IronSourceManager::Main; \
    return m ? &m->rewarded.NAME : nullptr;         \
  }
ORCHARD_RV_EVENT(OnOpen)
ORCHARD_RV_EVENT(OnClose)
ORCHARD_RV_EVENT(OnAvailable)
ORCHARD_RV_EVENT(OnUnavailable)
ORCHARD_RV_EVENT(OnFail)
ORCHARD_RV_EVENT(OnReward)
ORCHARD_RV_EVENT(OnClick)
#undef ORCHARD_RV_EVENT

// ---- notifications ----

void Rewarded::Available(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Available : " + info);
  m->rewarded.OnAvailable.Invoke();
}

void Rewarded::Unavailable() {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Unavailable");
  m->rewarded.OnUnavailable.Invoke();
}

void Rewarded::Opened(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Opened : " + info);
  m->SetRewardedState(true);
  m->rewarded.OnOpen.Invoke();
  RunOnce(m->rewarded._onOpen);
}

void Rewarded::Closed(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Closed : " + info);
  // Lowered before listeners and callback run, so those that ask CanShowAppOpenAd no longer find
  // this video in the way.
  m->SetRewardedState(false);
  m->rewarded.OnClose.Invoke();
  // Only the close callback is used up here. The reward callback stays stored, so a reward
  // reported after the close is still granted.
  RunOnce(m->rewarded._onClose);
}

void Rewarded::RewardReceived(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Rewarded : " + info);
  m->rewarded.OnReward.Invoke();
  RunOnce(m->rewarded._onReward);  // a repeated notification finds it cleared
}

void Rewarded::ShowFailed(const std::string& error) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Warning("Rewarded Failed : " + error);
  RewardedState& s = m->rewarded;
  m->SetRewardedState(false);
  s.OnFail.Invoke();
  // The failure callback is taken out first, then all five slots are cleared so that nothing of
  // the failed show can run later. It runs last, which lets it call Show again without losing the
  // new callbacks.
  engine::Action fail = std::move(s._onFail);
  s._onOpen = s._onClose = s._onFail = s._onReward = s._onClick = nullptr;
  if (fail) fail();
}

void Rewarded::Clicked(const std::string& info) {
  IronSourceManager* m = IronSourceManager::Main;
  if (!m) return;
  engine::Log::Info("Rewarded Clicked : " + info);
  m->rewarded.OnClick.Invoke();
  // The broadcast repeats with each click, but the show's callback runs for the first one only.
  RunOnce(m->rewarded._onClick);
}

}  // namespace TorvaskAssets::IronSource
