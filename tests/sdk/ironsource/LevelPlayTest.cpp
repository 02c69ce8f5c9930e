// The LevelPlay stand-in on its own: initialisation with and without a key, rewarded videos kept
// available by the SDK, an interstitial show with nothing ready, impression data of a paid
// impression, the adaptive banner's container and the masked key.
#include "sdk/ironsource/LevelPlay.h"

#include <gtest/gtest.h>

#include "sdk/ads/BannerStrips.h"
#include "tests/sdk/StandInWorld.h"

namespace sdk::ironsource {
namespace {

class LevelPlayTest : public sdk::testing::StandInWorld {
 protected:
  LevelPlay& Start(const std::string& section) {
    // The section is joined on after a comma, so it must hold at least one JSON member and no
    // outer braces.
    Install(R"({"ironSource": {"initialize": {"seconds": 0}, )" + section + "}}",
            /*headless=*/true);
    LevelPlay& sdk = LevelPlay::Of(world_);
    auto& rv = sdk.RewardedVideo;
    subs_.push_back(
        rv.OnAdAvailableEvent.Add([this](const AdInfo&) { seen_.push_back("available"); }));
    subs_.push_back(rv.OnAdUnavailableEvent.Add([this] { seen_.push_back("unavailable"); }));
    subs_.push_back(rv.OnAdOpenedEvent.Add([this](const AdInfo&) { seen_.push_back("opened"); }));
    subs_.push_back(rv.OnAdRewardedEvent.Add([this](const Placement& p, const AdInfo&) {
      seen_.push_back("rewarded " + p.rewardName);
    }));
    subs_.push_back(rv.OnAdClosedEvent.Add([this](const AdInfo&) { seen_.push_back("closed"); }));
    subs_.push_back(
        sdk.Interstitial.OnAdShowFailedEvent.Add([this](const IronSourceError& e, const AdInfo&) {
          seen_.push_back("showFailed " + std::to_string(e.code));
        }));
    subs_.push_back(sdk.OnImpressionDataReady.Add([this](const ImpressionData& d) {
      seen_.push_back("impression " + d.adUnit);
      impression_ = d;
    }));
    return sdk;
  }

  std::vector<std::string> seen_;
  ImpressionData impression_;
  std::vector<Subscription> subs_;
};

TEST_F(LevelPlayTest, WithoutAnAppKeyInitialisationNeverCompletes) {
  LevelPlay& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0}})");
  sdk.Init("", {AdUnit::RewardedVideo});
  // The configured delay is zero, so two seconds leave ample time for a completion that must not
  // come.
  world_.StepSeconds(2);
  EXPECT_FALSE(sdk.initialized());
  EXPECT_TRUE(seen_.empty());
}

TEST_F(LevelPlayTest, RewardedVideosStayAvailableByThemselvesAndPayOnce) {
  LevelPlay& sdk =
      Start(R"("ads": {"defaults": {"loadSeconds": 0.5, "countdownSeconds": 1, "ecpmUsd": 4}})");
  sdk.Init("level-play-key-0123456789", {AdUnit::RewardedVideo, AdUnit::Interstitial});
  // The test calls no load: after Init, 0.7 s is enough for the SDK's own 0.5 s load to finish.
  world_.StepSeconds(0.7);
  ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
  sdk.ShowRewardedVideo();
  // The first 1.2 s take the ad past its one-second countdown; the next 0.6 s leave room for
  // another 0.5 s load. That is why the list ends in a second "available" that nobody asked for.
  world_.StepSeconds(1.2);
  world_.StepSeconds(0.6);
  EXPECT_EQ(seen_, (std::vector<std::string>{"available", "unavailable", "opened",
                                             "impression rewarded_video", "rewarded coins",
                                             "closed", "available"}));
  ASSERT_TRUE(impression_.revenue.has_value());
  // The eCPM is per thousand impressions: 4 / 1000 = 0.004.
  EXPECT_DOUBLE_EQ(*impression_.revenue, 0.004);
  EXPECT_EQ(Journal("ironsource").Entries("init")[0].dump().find("0123456789"), std::string::npos);
}

TEST_F(LevelPlayTest, AnInterstitialShowWithNothingReadyFails) {
  LevelPlay& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0}})");
  sdk.Init("key-0123456789", {AdUnit::Interstitial});
  world_.Step();
  // Unlike rewarded videos, an interstitial is not loaded by initialisation alone, so even a load
  // time of zero leaves nothing to show.
  sdk.ShowInterstitial();
  world_.Step();
  EXPECT_EQ(seen_, (std::vector<std::string>{"showFailed " + std::to_string(kErrorNotReady)}));
}

TEST_F(LevelPlayTest, AnAdaptiveBannerFillsItsContainerAtItsPosition) {
  LevelPlay& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0}})");
  sdk.Init("key-0123456789", {AdUnit::Banner});
  world_.Step();
  BannerSize size;
  size.adaptive = true;
  // The container takes the full screen width and the greatest adaptive height for that width; the
  // strip must come out at exactly that size, 411 by 68.5.
  size.containerWidth = sdk.DeviceScreenWidth();
  size.containerHeight = sdk.MaximalAdaptiveHeight(size.containerWidth);
  sdk.LoadBanner(size, sdk::ads::BannerPosition::Top);
  world_.Step();
  const auto& strips = sdk::ads::BannerStrips::Of(world_).strips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].sizeDp, glm::vec2(411, 68.5f));
  EXPECT_EQ(strips[0].position, sdk::ads::BannerPosition::Top);
  // Impression data is the only banner event recorded here, and a single entry shows that one load
  // gave one impression.
  EXPECT_EQ(seen_, (std::vector<std::string>{"impression banner"}));
}

}  // namespace
}  // namespace sdk::ironsource
