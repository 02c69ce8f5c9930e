// The MAX stand-in on its own: loads refused before initialisation, a filled unit shown once
// with its events in order and its revenue, repeated reward events when configured, banners at
// their position and colour, and ad units masked in the journal.
#include "sdk/applovin/MaxSdk.h"

#include <gtest/gtest.h>

#include "sdk/ads/BannerStrips.h"
#include "tests/sdk/StandInWorld.h"

namespace sdk::applovin {
namespace {

using sdk::ads::AdFormat;

// Runs the SDK inside a stepped world and records its rewarded-ad events as short strings in
// seen_, so a whole run can be compared as one ordered list. Start installs the configuration,
// subscribes the recorders and hands back the SDK; StepUntilInitialised has to follow before a
// load that is meant to be accepted. Events come out as the world steps, so the tests step before
// they look at the list. The banner test reads the strips instead, because the recorders listen to
// the rewarded format alone.
class MaxSdkTest : public sdk::testing::StandInWorld {
 protected:
  MaxSdk& Start(const std::string& section) {
    // The section is spliced in after a comma, so it must be one or more JSON members without
    // outer braces; an empty string would leave a trailing comma. The final braces close
    // "appLovin" and the document.
    Install(R"({"appLovin": {"initialize": {"seconds": 0}, )" + section + "}}", /*headless=*/true);
    MaxSdk& sdk = MaxSdk::Of(world_);
    auto& e = sdk.Events(AdFormat::Rewarded);
    subs_.push_back(e.OnAdLoadedEvent.Add(
        [this](const std::string&, const AdInfo&) { seen_.push_back("loaded"); }));
    subs_.push_back(e.OnAdLoadFailedEvent.Add([this](const std::string&, const ErrorInfo& x) {
      seen_.push_back(std::string("loadFailed ") + NameOf(x.Code));
    }));
    subs_.push_back(e.OnAdDisplayedEvent.Add(
        [this](const std::string&, const AdInfo&) { seen_.push_back("displayed"); }));
    subs_.push_back(
        e.OnAdDisplayFailedEvent.Add([this](const std::string&, const ErrorInfo& x, const AdInfo&) {
          seen_.push_back(std::string("displayFailed ") + NameOf(x.Code));
        }));
    subs_.push_back(e.OnAdRevenuePaidEvent.Add([this](const std::string&, const AdInfo& info) {
      seen_.push_back("paid " + info.AdFormat + " " + info.NetworkName);
      revenue_ = info.Revenue;
    }));
    subs_.push_back(e.OnAdReceivedRewardEvent.Add(
        [this](const std::string&, const Reward&, const AdInfo&) { seen_.push_back("reward"); }));
    subs_.push_back(e.OnAdHiddenEvent.Add(
        [this](const std::string&, const AdInfo&) { seen_.push_back("hidden"); }));
    return sdk;
  }
  // Relies on the zero initialisation delay set in Start, which lets a single step finish it. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void StepUntilInitialised(MaxSdk& sdk) {
    sdk.InitializeSdk();
    world_.Step();
    ASSERT_TRUE(sdk.IsInitialized());
  }

  std::vector<std::string> seen_;
  double revenue_ = 0;
  // Declared last and so destroyed first, before seen_ and revenue_, which the handlers write to.
  std::vector<Subscription> subs_;
};

// The masking check searches the journal for this name's run of digits, so the two must be changed
// together.
constexpr const char* kUnit = "rewardedUnit-0123456789";

TEST_F(MaxSdkTest, ALoadBeforeInitialisationFails) {
  MaxSdk& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0}})");
  sdk.Load(AdFormat::Rewarded, kUnit);
  world_.Step();
  EXPECT_EQ(seen_, (std::vector<std::string>{"loadFailed SdkNotInitialized"}));
  EXPECT_FALSE(sdk.IsReady(AdFormat::Rewarded, kUnit));
}

TEST_F(MaxSdkTest, AFilledUnitShowsOnceWithItsEventsInOrder) {
  MaxSdk& sdk = Start(
      R"("rewardEvents": 2, "ads": {"defaults": {"loadSeconds": 0, "countdownSeconds": 1, "ecpmUsd": 8}})");
  StepUntilInitialised(sdk);
  sdk.Load(AdFormat::Rewarded, kUnit);
  world_.Step();
  ASSERT_TRUE(sdk.IsReady(AdFormat::Rewarded, kUnit));
  sdk.Show(AdFormat::Rewarded, kUnit);
  EXPECT_FALSE(sdk.IsReady(AdFormat::Rewarded, kUnit)) << "an ad is shown once";
  // One and a half seconds cover the one-second countdown, so the list runs through to "hidden".
  // The two "reward" entries come from rewardEvents being 2.
  world_.StepSeconds(1.5);
  EXPECT_EQ(seen_, (std::vector<std::string>{"loaded", "displayed", "paid REWARDED AppLovin",
                                             "reward", "reward", "hidden"}));
  // An eCPM is the price of a thousand impressions, so one impression at 8 USD pays 8 / 1000 =
  // 0.008.
  EXPECT_DOUBLE_EQ(revenue_, 0.008);
  // No load was made since the first show, so this one fails, and the failure is appended to the
  // same list.
  sdk.Show(AdFormat::Rewarded, kUnit);
  world_.Step();
  EXPECT_EQ(seen_.back(), "displayFailed FullscreenAdNotReady");
  for (const auto& e : Journal("applovin").Entries()) {
    EXPECT_EQ(e.dump().find("0123456789"), std::string::npos) << "units are masked: " << e.dump();
  }
}

TEST_F(MaxSdkTest, NoFillFailsTheLoadWithItsCode) {
  MaxSdk& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0.5, "fillRate": 0}})");
  StepUntilInitialised(sdk);
  sdk.Load(AdFormat::Rewarded, kUnit);
  // The latency is 0.5 s: at 0.4 s nothing may have arrived, and at 0.4 + 0.2 = 0.6 s the failure
  // must have. A fill rate of 0 makes the outcome certain.
  world_.StepSeconds(0.4);
  EXPECT_TRUE(seen_.empty()) << "the load answers after its latency";
  world_.StepSeconds(0.2);
  EXPECT_EQ(seen_, (std::vector<std::string>{"loadFailed NoFill"}));
}

TEST_F(MaxSdkTest, ABannerTakesItsPositionAndColourAndShowsWhenAsked) {
  MaxSdk& sdk = Start(R"("ads": {"defaults": {"loadSeconds": 0}})");
  StepUntilInitialised(sdk);
  sdk.CreateBanner("bannerUnit-0123456789", sdk::ads::BannerPosition::Top);
  // The colour is set before the world steps, and the strip must already carry it when it is first
  // looked at. The strip exists but stays invisible until ShowBanner; showing and destroying are
  // then checked without a further step.
  sdk.SetBannerBackgroundColor("bannerUnit-0123456789", {1, 0, 0, 1});
  world_.Step();
  const auto& strips = sdk::ads::BannerStrips::Of(world_).strips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].network, "AppLovin");
  EXPECT_EQ(strips[0].position, sdk::ads::BannerPosition::Top);
  EXPECT_EQ(strips[0].colour, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(strips[0].visible);
  sdk.ShowBanner("bannerUnit-0123456789");
  EXPECT_TRUE(sdk::ads::BannerStrips::Of(world_).strips()[0].visible);
  sdk.DestroyBanner("bannerUnit-0123456789");
  EXPECT_TRUE(sdk::ads::BannerStrips::Of(world_).strips().empty());
}

}  // namespace
}  // namespace sdk::applovin
