// The ad screen every network shows its full-screen ads on: one at a time, events a frame later,
// the countdown on the frame clock, closing and skipping, failures, and the app's pause.
#include "sdk/ads/AdScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/sdk/StandInWorld.h"

namespace sdk::ads {
namespace {

// Tests the single screen on which full-screen ads are shown. Show and Close change the screen's
// state at once, but the handlers run in a later step, so tests check busy() directly and step
// before reading events. Recording() turns each event into a line of text in one shared list,
// which lets a test compare content and order together. Time passes only through the world's
// steps, so countdown limits can be approached exactly from both sides.
class AdScreenTest : public sdk::testing::StandInWorld {
 protected:
  FullScreenAd Ad(AdFormat format, double countdown = 2, bool autoClose = false) {
    FullScreenAd ad;
    ad.network = "TestNet";
    ad.format = format;
    ad.unitId = "unit-0123456789";
    ad.countdownSeconds = countdown;
    ad.autoClose = autoClose;
    ad.revenueUsd = 0.0025;
    return ad;
  }
  // Handlers that write what happened, in order.
  FullScreenEvents Recording() {
    // The handlers capture the fixture, so they may run in any later step of the same test. Each
    // call returns a fresh set that writes to the same list.
    FullScreenEvents e;
    e.opened = [this] { seen_.push_back("opened"); };
    e.impression = [this] { seen_.push_back("impression"); };
    // std::to_string writes six decimals, so 0.0025 becomes "0.002500" and its first six
    // characters are "0.0025".
    e.paid = [this](double usd) { seen_.push_back("paid " + std::to_string(usd).substr(0, 6)); };
    e.rewardEarned = [this](const std::string& type, int n) {
      seen_.push_back("reward " + type + " " + std::to_string(n));
    };
    e.closed = [this] { seen_.push_back("closed"); };
    e.failedToShow = [this](const std::string& why) { seen_.push_back("failed: " + why); };
    return e;
  }
  AdScreen& Screen() { return AdScreen::Of(world_); }

  std::vector<std::string> seen_;
  // Captures from the fixture's construction, so messages logged during Install are included as
  // well.
  engine::LogCapture log_;
};

TEST_F(AdScreenTest, OpensImpressesAndPaysInTheNextFrameNeverInsideShow) {
  Install();
  Screen().Show(Ad(AdFormat::Interstitial), Recording());
  EXPECT_TRUE(Screen().busy());
  EXPECT_TRUE(seen_.empty()) << "no event may reach the network from inside Show";
  world_.Step();
  EXPECT_EQ(seen_, (std::vector<std::string>{"opened", "impression", "paid 0.0025"}));
  EXPECT_EQ(Journal("ads").Count("impression"), 1u);
}

TEST_F(AdScreenTest, InterstitialClosesOnlyAfterItsCountdown) {
  Install();
  Screen().Show(Ad(AdFormat::Interstitial, 2), Recording());
  // One second into a countdown of two, closing is refused with a reason; after another 1.1 s it
  // is allowed.
  world_.StepSeconds(1);
  std::string why;
  EXPECT_FALSE(Screen().Close(why));
  EXPECT_NE(why.find("can be closed in"), std::string::npos) << why;
  world_.StepSeconds(1.1);
  EXPECT_TRUE(Screen().Close(why)) << why;
  EXPECT_FALSE(Screen().busy());
  // The screen is free as soon as Close returns, but the closed event needs this step to arrive.
  world_.Step();
  EXPECT_EQ(seen_.back(), "closed");
}

// The countdown is three seconds in every case; watchedSeconds is how long the ad runs before it
// is closed.
struct RewardCase {
  const char* name;
  AdFormat format;
  double watchedSeconds;
  bool rewarded;
};

// AdScreenTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AdScreenRewardTest : public AdScreenTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdScreenRewardTest, RewardOnlyWhenClosedAfterTheCountdown) {
  Install();
  const RewardCase& c = GetParam();
  Screen().Show(Ad(c.format, 3), Recording());
  world_.StepSeconds(c.watchedSeconds);
  std::string why;
  // Unlike an interstitial, a rewarded ad can be closed during its countdown; the price is the
  // reward, not a refusal.
  ASSERT_TRUE(Screen().Close(why)) << "a rewarded ad may be skipped: " << why;
  world_.Step();
  // The helper sets no reward, so "coins" and 10 are the defaults of the ad itself.
  const bool rewarded = std::find(seen_.begin(), seen_.end(), "reward coins 10") != seen_.end();
  EXPECT_EQ(rewarded, c.rewarded);
  EXPECT_EQ(seen_.back(), "closed") << "the reward comes before the close";
}

// Each format is tried on both sides of the three-second limit: 1.0 and 2.9 earn nothing, 3.1 and
// 3.5 earn the reward.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdScreenRewardTest,
    ::testing::Values(
        RewardCase{"RewardedSkipped", AdFormat::Rewarded, 1.0, false},
        RewardCase{"RewardedWatched", AdFormat::Rewarded, 3.1, true},
        RewardCase{"RewardedInterstitialSkipped", AdFormat::RewardedInterstitial, 2.9, false},
        RewardCase{"RewardedInterstitialWatched", AdFormat::RewardedInterstitial, 3.5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdScreenTest, ASecondAdFailsToShowAndLeavesTheFirstAlone) {
  Install();
  // The first ad has no handlers, so whatever is recorded comes from the second, and empty
  // handlers must be tolerated.
  Screen().Show(Ad(AdFormat::Interstitial), {});
  Screen().Show(Ad(AdFormat::Rewarded), Recording());
  world_.Step();
  // The refused ad gets its failure and nothing else: no open, no impression and no payment.
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("failed: another ad is on screen"), std::string::npos) << seen_[0];
  ASSERT_TRUE(Screen().current());
  EXPECT_EQ(Screen().current()->ad.format, AdFormat::Interstitial);
}

TEST_F(AdScreenTest, HeadlessAutoCloseEndsTheAdWithItsReward) {
  Install("{}", /*headless=*/true);
  Screen().Show(Ad(AdFormat::Rewarded, 1.5, /*autoClose=*/true), Recording());
  // At 1.4 s the 1.5 s countdown is still running; 0.3 s later the ad has closed itself, and the
  // reward comes before the close.
  world_.StepSeconds(1.4);
  EXPECT_TRUE(Screen().busy());
  world_.StepSeconds(0.3);
  EXPECT_FALSE(Screen().busy());
  world_.Step();
  EXPECT_EQ(seen_, (std::vector<std::string>{"opened", "impression", "paid 0.0025",
                                             "reward coins 10", "closed"}));
}

TEST_F(AdScreenTest, WindowedRunsNeverCloseAnAdByThemselves) {
  Install("{}", /*headless=*/false);
  // The same autoClose flag has no effect in a windowed world: four seconds past the countdown the
  // ad still waits for someone to close it.
  Screen().Show(Ad(AdFormat::Interstitial, 1, /*autoClose=*/true), {});
  world_.StepSeconds(5);
  EXPECT_TRUE(Screen().busy());
}

TEST_F(AdScreenTest, CountdownRunsAtTimeScaleZeroButWaitsWhileTheAppIsPaused) {
  Install("{}", true);
  world_.time().SetTimeScale(0);
  Screen().Show(Ad(AdFormat::Interstitial, 2, true), Recording());
  world_.StepSeconds(1);  // frame-clock seconds pass at time scale 0
  world_.SetApplicationPaused(true);
  // Ten seconds' worth of frames while paused; if they counted, the one second still left would be
  // long over.
  world_.StepFrames(600);
  EXPECT_TRUE(Screen().busy()) << "the countdown must wait while the app is paused";
  EXPECT_TRUE(log_.Contains("its countdown waits"));
  world_.SetApplicationPaused(false);
  // Seventy frames are about 1.17 s, enough for the remaining second and the automatic close.
  world_.StepFrames(70);
  EXPECT_FALSE(Screen().busy());
}

TEST_F(AdScreenTest, AppStateReachesListenersInTheNextFrame) {
  Install();
  std::vector<bool> states;
  // The returned subscription is kept in a local so that it lasts through the step that delivers
  // the states.
  auto subscription = Screen().OnAppStateChanged([&](bool paused) { states.push_back(paused); });
  world_.SetApplicationPaused(true);
  world_.SetApplicationPaused(false);
  EXPECT_TRUE(states.empty());
  world_.Step();
  // Both changes are queued and delivered in order; pausing and resuming within one frame do not
  // cancel out.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(AdScreenTest, FailEndsTheAdOnScreenOrArmsTheNextShow) {
  Install();
  Screen().Show(Ad(AdFormat::Interstitial), Recording());
  world_.Step();
  // With an ad on screen, Fail ends that ad. It frees the screen at once, and the event follows in
  // the next step.
  Screen().Fail("automation");
  EXPECT_FALSE(Screen().busy());
  world_.Step();
  EXPECT_EQ(seen_.back(), "failed: automation");
  seen_.clear();
  // With nothing on screen the reason is kept for the next Show, which then never occupies the
  // screen. It is used up by that one ad, so the flag is clear at the end.
  Screen().Fail("next one");
  EXPECT_TRUE(Screen().failureArmed());
  Screen().Show(Ad(AdFormat::Rewarded), Recording());
  EXPECT_FALSE(Screen().busy());
  world_.Step();
  EXPECT_EQ(seen_, (std::vector<std::string>{"failed: next one"}));
  EXPECT_FALSE(Screen().failureArmed());
}

TEST_F(AdScreenTest, AdClosedBeforeItOpenedRaisesNoOpenOfItsOwn) {
  Install();
  // A countdown of zero lets the ad be closed before any frame has run, while its opening events
  // are still due.
  FullScreenAd ad = Ad(AdFormat::Rewarded, 0);
  Screen().Show(ad, Recording());
  std::string why;
  ASSERT_TRUE(Screen().Close(why)) << why;
  world_.Step();
  // The opening must be dropped, not delivered late, or the network would hear of an ad opening
  // that is already gone.
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "opened"), 0);
  EXPECT_EQ(seen_.back(), "closed");
}

TEST_F(AdScreenTest, UnitIdsAreJournalledMasked) {
  Install();
  Screen().Show(Ad(AdFormat::Interstitial), {});
  const auto shows = Journal("ads").Entries("show");
  ASSERT_EQ(shows.size(), 1u);
  // The digits of the unit id must not appear in the journal; the exact form of the mask is left
  // open.
  EXPECT_EQ(shows[0]["unit"].get<std::string>().find("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace sdk::ads
