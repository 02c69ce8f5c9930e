/*
 * Holds the current full-screen ad in current_ and moves it through its life: Show fills the slot,
 * a queued task opens the ad, PreUpdate adds to its elapsed time, and Finish empties the slot for
 * both Close and Fail. State and the entries for show, close and fail change inside the call,
 * while the network's handlers wait in a task queued through Deliver. A network can therefore find
 * the screen free before its closed handler has run.
 */
#include "sdk/ads/AdScreen.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "sdk/core/Secret.h"

namespace sdk::ads {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

std::string Describe(const FullScreenAd& ad) {
  return "the " + std::string(NameOf(ad.format)) + " ad of " + ad.network;
}

}  // namespace

AdScreen::AdScreen(engine::World& world)
    : services_(Services::Of(world)), journal_(services_.SharedJournal("ads")) {}

AdScreen::~AdScreen() = default;

Record AdScreen::Entry(std::string op, const FullScreenAd& ad) const {
  // Ad-unit ids of a real account are configuration that logs never show in full.
  return {{"op", std::move(op)},
          {"network", ad.network},
          {"format", NameOf(ad.format)},
          {"unit", Masked(ad.unitId)}};
}

// The task holds a weak reference to alive_ and is dropped once the screen is gone, which matters
// because several tasks capture `this`. Handlers queued by a screen that is then destroyed do not
// run.
void AdScreen::Deliver(std::function<void()> task) {
  std::weak_ptr<bool> alive = alive_;
  services_.After(0, [alive, task = std::move(task)] {
    if (!alive.expired()) task();
  });
}

void AdScreen::Show(FullScreenAd ad, FullScreenEvents events, std::optional<std::string> failure) {
  if (!failure && current_) {
    // MaxSdk::ShowOnScreen tests whether the error starts with "another ad" to choose its error
    // code, so keep that start if the wording changes.
    failure = "another ad is on screen (" + Describe(current_->state.ad) + ")";
  }
  // Checked last, so a show that fails for another reason leaves the armed failure waiting for a
  // later one. The exchange empties it, making it good for one show.
  if (!failure && armedFailure_) failure = std::exchange(armedFailure_, std::nullopt);
  if (failure) {
    Record entry = Entry("show", ad);
    entry["shown"] = false;
    entry["error"] = *failure;
    journal_->Record(std::move(entry));
    engine::Log::Warning("Ads: " + Describe(ad) + " failed to show: " + *failure);
    // A refused show leaves current_ alone: an ad already on screen keeps its countdown and its
    // handlers.
    if (events.failedToShow) {
      Deliver([fail = std::move(events.failedToShow), error = *failure] { fail(error); });
    }
    return;
  }
  Record entry = Entry("show", ad);
  entry["shown"] = true;
  entry["countdownSeconds"] = ad.countdownSeconds;
  journal_->Record(std::move(entry));
  // Moves `ad` away, so the journal entry above has to be built first.
  current_ = std::make_unique<Showing>(Showing{OnScreen{std::move(ad)}, std::move(events)});
  Showing* showing = current_.get();
  Deliver([this, showing] {
    // Closed or failed before it could open: its own events went with it.
    if (current_.get() != showing) return;
    showing->state.opened = true;
    const FullScreenAd& a = showing->state.ad;
    Record impression = Entry("impression", a);
    impression["revenueUsd"] = a.revenueUsd;
    journal_->Record(std::move(impression));
    // Copies: a handler may close the ad and so free these events.
    FullScreenEvents events = showing->events;
    if (events.opened) events.opened();
    if (events.impression) events.impression();
    if (events.paid) events.paid(a.revenueUsd);
  });
}

void AdScreen::PreUpdate() {
  if (!current_ || !current_->state.opened || paused_) return;
  // Unscaled time keeps the countdown running while the game's time scale is 0.
  current_->state.elapsed += services_.world().time().unscaledDeltaTime();
  const OnScreen& s = current_->state;
  // With the countdown done Close cannot refuse, so `why` is ignored. Close frees the ad, so `s`
  // must not be used after it.
  if (services_.headless() && s.ad.autoClose && s.countdownDone()) {
    std::string why;
    Close(why);
  }
}

bool AdScreen::Close(std::string& why) {
  if (!current_) {
    why = "no ad is on screen";
    return false;
  }
  const OnScreen& s = current_->state;
  // With a 5 s countdown and 3.2 s elapsed, an interstitial is refused with "1.8 s" left, while a
  // rewarded ad goes on to Finish and earns nothing.
  if (!s.closable()) {
    why = Describe(s.ad) + " can be closed in " + Seconds(s.remaining()) + " s";
    return false;
  }
  Finish(true, {});
  return true;
}

void AdScreen::Fail(std::string error) {
  if (!current_) {
    journal_->Record({{"op", "armFailure"}, {"error", error}});
    // Arming again before the next show replaces the earlier error.
    armedFailure_ = std::move(error);
    return;
  }
  Finish(false, error);
}

void AdScreen::Finish(bool viaClose, const std::string& error) {
  // Taking the ad out first makes busy() false at once, and `ended` keeps the ad that `s` refers
  // to alive until this method returns.
  std::unique_ptr<Showing> ended = std::move(current_);
  const OnScreen& s = ended->state;
  const bool earned = viaClose && IsRewarded(s.ad.format) && s.countdownDone();
  Record entry = Entry(viaClose ? "close" : "fail", s.ad);
  entry["seconds"] = s.elapsed;
  if (viaClose) {
    entry["rewardEarned"] = earned;
  } else {
    entry["error"] = error;
    engine::Log::Warning("Ads: " + Describe(s.ad) + " failed on screen: " + error);
  }
  journal_->Record(std::move(entry));
  // `ended` is freed on return, before the queued task runs, so the task takes the handlers and
  // its own copy of the ad.
  FullScreenEvents events = std::move(ended->events);
  const FullScreenAd ad = s.ad;
  Deliver([events = std::move(events), ad, earned, viaClose, error] {
    if (!viaClose) {
      if (events.failedToShow) events.failedToShow(error);
      return;
    }
    if (earned && events.rewardEarned) events.rewardEarned(ad.rewardType, ad.rewardAmount);
    if (events.closed) events.closed();
  });
}

void AdScreen::ApplicationPause(bool paused) {
  // A repeated notification is dropped here, so listeners hear changes only. The flag below stops
  // or resumes the countdown at once, ahead of the queued notice.
  if (paused == paused_) return;
  paused_ = paused;
  journal_->Record({{"op", "appState"}, {"paused", paused}});
  if (current_) {
    engine::Log::Info("Ads: the app " +
                      std::string(paused ? "went to the background" : "came back") + " while " +
                      Describe(current_->state.ad) + " is on screen; its countdown " +
                      (paused ? "waits" : "goes on"));
  }
  Deliver([this, paused] { appState_.Raise(paused); });
}

}  // namespace sdk::ads
