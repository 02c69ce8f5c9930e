#pragma once
// The phone's screen as the ad networks' stand-ins use it: at most one full-screen ad at a time,
// of any network. A shown ad opens and records its impression and revenue in the next frame,
// counts down in frame-clock seconds (not while the app is paused) and closes when the player
// (or automation) closes it; interstitials and app-open ads may be closed only after the
// countdown, rewarded ones at any time but earn their reward only when closed after it.
// Headless, an ad whose behaviour says autoClose closes itself when its countdown ends.
// Every event reaches the network on the main thread, one frame after what caused it, never from
// inside the call that caused it. Journal: "ads".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdFormat.h"
#include "sdk/core/Listeners.h"
#include "sdk/core/Services.h"

namespace sdk::ads {

// What a network shows. `rewarded` follows the format.
struct FullScreenAd {
  std::string network;  // "AdMob", "AppLovin", "ironSource"
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  double countdownSeconds = 5;
  bool autoClose = true;
  double revenueUsd = 0;  // of its impression
  std::string rewardType = "coins";
  int rewardAmount = 10;
};

// The network's handlers; empty ones are skipped.
struct FullScreenEvents {
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void(double revenueUsd)> paid;
  std::function<void(const std::string& type, int amount)> rewardEarned;  // just before closed
  std::function<void()> closed;
  std::function<void(const std::string& error)> failedToShow;
};

class AdScreen : public engine::WorldSystem {
 public:
  explicit AdScreen(engine::World& world);
  ~AdScreen() override;
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  static AdScreen& Of(engine::World& world) { return world.GetOrEmplace<AdScreen>(); }

  // After the services' timers, before the game's update.
  int order() const override { return -150; }
  void PreUpdate() override;
  void ApplicationPause(bool paused) override;

  // Puts the ad on screen. It fails to show (failedToShow, next frame) when another ad is on
  // screen, when `failure` is given (the network's dice), or when automation armed a failure.
  void Show(FullScreenAd ad, FullScreenEvents events, std::optional<std::string> failure = {});

  struct OnScreen {
    FullScreenAd ad;
    double elapsed = 0;  // of the countdown
    bool opened = false;
    bool countdownDone() const { return elapsed + 1e-9 >= ad.countdownSeconds; }
    double remaining() const {
      return elapsed >= ad.countdownSeconds ? 0.0 : ad.countdownSeconds - elapsed;
    }
    bool closable() const { return IsRewarded(ad.format) || countdownDone(); }
  };
  // The ad on screen, if any.
  const OnScreen* current() const { return current_ ? &current_->state : nullptr; }
  bool busy() const { return current_ != nullptr; }

  // The close button. False with `why` when nothing is on screen or the countdown still runs
  // on an ad that cannot be skipped.
  bool Close(std::string& why);
  // Fails the ad on screen (failedToShow), or, with nothing on screen, the next ad shown.
  void Fail(std::string error);
  bool failureArmed() const { return armedFailure_.has_value(); }

  // The app moved to the background (true) or came back (false); network stand-ins relay it
  // as their own app-state notifications.
  Subscription OnAppStateChanged(std::function<void(bool paused)> listener) {
    return appState_.Add(std::move(listener));
  }
  bool appPaused() const { return paused_; }

 private:
  struct Showing {
    OnScreen state;
    FullScreenEvents events;
  };
  void Deliver(std::function<void()> task);
  void Finish(bool viaClose, const std::string& error);
  Record Entry(std::string op, const FullScreenAd& ad) const;

  Services& services_;
  std::shared_ptr<Journal> journal_;
  std::unique_ptr<Showing> current_;
  std::optional<std::string> armedFailure_;
  Listeners<bool> appState_;
  bool paused_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::ads
