// The game scene's ads, headless with every network filling: the interstitial break from its
// start to the ad and back to the long period, the rewarded 100 cash once per completed view,
// and an interstitial that fails on the main network shown by the fallback network, with the
// fallback's events in analytics.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/GameRun.h"

namespace {

class Ads : public scenario::GameRun {
 protected:
  void SetUp() override {
    Boot("");
    Run("wait 5");  // the loading scene, consent, both networks initialised and loaded
  }
  engine::Json AdsState() { return Run("state")["ads"]; }
  // The balance in the store (the initial amount while nothing is stored).
  int StoredCash() {
    const engine::Json stored = Run("prefs cash")["value"];
    return stored.is_null() ? Run("state")["cash"].get<int>() : stored.get<int>();
  }
  // The names of the analytics events sent so far, in order.
  std::vector<std::string> Sent() {
    std::vector<std::string> names;
    std::ifstream in(data_ / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto record = engine::Json::parse(line, nullptr, false);
      if (record.value("op", "") == "logEvent" && record.value("sent", false)) {
        names.push_back(record["name"]);
      }
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(Ads, TheBreakCountsDownShowsAnInterstitialAndStartsTheLongPeriod) {
  engine::Json ads = AdsState();
  ASSERT_TRUE(ads["break"]["on"].get<bool>());
  EXPECT_EQ(ads["interstitial"]["main"], "ADMOB");
  EXPECT_EQ(ads["interstitial"]["fallback"], "APPLOVIN");
  EXPECT_TRUE(ads["interstitial"]["loaded"]["main"].get<bool>());
  EXPECT_TRUE(ads["interstitial"]["loaded"]["fallback"].get<bool>());
  const float left = ads["break"]["timeTillNextAd"].get<float>();
  Run("wait " + std::to_string(left - 3.0f + 0.1f));  // into the countdown
  ads = AdsState();
  EXPECT_TRUE(ads["break"]["countdown"].get<bool>());
  EXPECT_TRUE(ads["interstitial"]["onScreen"].is_null()) << "the ad follows the countdown";
  Run("wait 3.3");
  EXPECT_EQ(AdsState()["interstitial"]["onScreen"], "AdMob");
  Run("wait 8");  // its countdown; headless, it closes itself
  ads = AdsState();
  EXPECT_TRUE(ads["interstitial"]["onScreen"].is_null());
  EXPECT_FALSE(ads["break"]["countdown"].get<bool>());
  EXPECT_GT(ads["break"]["timeTillNextAd"].get<float>(), 80.0f);
  EXPECT_TRUE(Has(Sent(), "interstitial_call"));
}

TEST_F(Ads, TheRewardedCashAddsExactlyAHundredOncePerCompletedView) {
  const int before = StoredCash();
  Run("click #cashAdButton");
  Run("wait 0.5");
  EXPECT_EQ(AdsState()["rewarded"]["onScreen"], "AdMob");
  Run("wait 20");  // its countdown, the reward, the close
  EXPECT_EQ(StoredCash(), before + 100);
  Run("click #cashAdButton");
  Run("wait 0.5");
  Run("ad close");  // skipped before its countdown: no reward
  Run("wait 2");
  EXPECT_EQ(StoredCash(), before + 100);
  Run("wait 3");  // the next rewarded ad is loaded again
  Run("click #cashAdButton");
  Run("wait 20");
  EXPECT_EQ(StoredCash(), before + 200);
  const auto sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "get_100_cash_received"), 2);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "get_100_cash_click"), 3);
}

TEST_F(Ads, AnInterstitialThatFailsOnTheMainNetworkIsShownByTheFallback) {
  Run("ad fail the main network could not show it");  // the next show fails
  Run("call #gameManager GameManager SplashInterstitial");
  Run("wait 0.5");
  EXPECT_EQ(AdsState()["interstitial"]["onScreen"], "AppLovin");
  Run("wait 10");
  const auto sent = Sent();
  EXPECT_TRUE(Has(sent, "viewfail_fallback"));
  EXPECT_TRUE(Has(sent, "viewfail_fallback_showed"));
  EXPECT_TRUE(Has(sent, "viewfail_fallback_close"));
  EXPECT_FALSE(Has(sent, "fallback_interstitial")) << "the main network had one loaded";
}

}  // namespace
