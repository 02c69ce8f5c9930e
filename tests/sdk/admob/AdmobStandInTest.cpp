// The mobile-ads and consent stand-ins on their own: answers after their delays, an ad shown at
// most once, the paid value in micros, banners as strips, consent that stays obtained.
#include <gtest/gtest.h>

#include <optional>

#include "sdk/admob/BannerView.h"
#include "sdk/admob/Consent.h"
#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/ads/ConsentPrompt.h"
#include "tests/sdk/StandInWorld.h"

namespace sdk::admob {
namespace {

class AdmobStandInTest : public sdk::testing::StandInWorld {
 protected:
  std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& unit) {
    std::shared_ptr<InterstitialAd> loaded;
    InterstitialAd::Load(world_, unit, {}, [&](std::shared_ptr<InterstitialAd> ad, auto error) {
      loaded = ad;
      error_ = error;
    });
    world_.StepSeconds(1);
    return loaded;
  }
  std::optional<LoadAdError> error_;
};

TEST_F(AdmobStandInTest, AnAdIsShownAtMostOnceAndPaysItsValueInMicros) {
  // An eCPM of 2.5 USD is for a thousand impressions, so one is worth 0.0025 USD, which is 2500
  // micros.
  Install(R"({"admob": {"ads": {"defaults": {"ecpmUsd": 2.5, "countdownSeconds": 0}}}})", true);
  auto ad = LoadInterstitial("unit-0123456789");
  ASSERT_TRUE(ad);
  std::vector<std::int64_t> paid;
  std::vector<std::string> failed;
  ad->OnAdPaid = [&](const AdValue& v) { paid.push_back(v.Value); };
  ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failed.push_back(e.Message); };
  ad->Show();
  // The ad is spent as soon as Show is called, before any frame has run.
  EXPECT_FALSE(ad->CanShowAd());
  // The second Show must end in the failure handler and must not pay again, which is why the paid
  // list below has one entry.
  ad->Show();
  world_.StepFrames(3);
  EXPECT_EQ(paid, (std::vector<std::int64_t>{2500}));
  EXPECT_EQ(failed, (std::vector<std::string>{"The ad has been shown already."}));
  EXPECT_EQ(ad->GetResponseInfo()->GetLoadedAdapterResponseInfo()->AdSourceName, "AdMob Network");
}

TEST_F(AdmobStandInTest, NoFillAndAnEmptyUnitAreLoadErrors) {
  Install(R"({"admob": {"ads": {"interstitial": {"fillRate": 0, "noFillError": "Nothing."}}}})");
  EXPECT_FALSE(LoadInterstitial("unit-0123456789"));
  ASSERT_TRUE(error_);
  EXPECT_EQ(error_->Message, "Nothing.");
  // The error from the previous load is still stored, so the message check below proves that this
  // load replaced it.
  EXPECT_FALSE(LoadInterstitial(""));
  EXPECT_EQ(error_->Message, "The ad unit id is empty.");
}

TEST_F(AdmobStandInTest, ABannerIsAStripThatFollowsItsViewAndGoesWithIt) {
  Install();
  auto view =
      std::make_unique<BannerView>(world_, "unit-0123456789", AdSize::Banner(), AdPosition::Top);
  // Hiding comes before LoadAd, so the view has to remember it and apply it to the strip created
  // later.
  view->Hide();
  bool loaded = false;
  view->OnBannerAdLoaded = [&] { loaded = true; };
  view->LoadAd({});
  world_.StepSeconds(1);
  ASSERT_TRUE(loaded);
  // A reference to the live list, so the checks after Show and SetPosition see the changes without
  // fetching it again.
  auto& strips = sdk::ads::BannerStrips::Of(world_).strips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_FALSE(strips[0].visible) << "hidden before it loaded, it stays hidden";
  view->Show();
  view->SetPosition(AdPosition::BottomRight);
  EXPECT_TRUE(strips[0].visible);
  EXPECT_EQ(strips[0].position, sdk::ads::BannerPosition::BottomRight);
  // Destroying the view must take its strip off the screen at once, with no step in between.
  view.reset();
  EXPECT_TRUE(sdk::ads::BannerStrips::Of(world_).strips().empty());
}

TEST_F(AdmobStandInTest, ConsentGivenOnTheFormStaysObtained) {
  // Headless, the form is answered from the configuration. The answer is "decline" on purpose:
  // Obtained means that the user has answered, not that they agreed.
  Install(R"({"admob": {"consent": {"status": "Required", "answer": "decline"}}})", true);
  auto& consent = ConsentInformation::Of(world_);
  consent.Update({}, [](auto) {});
  world_.StepSeconds(1);
  ASSERT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
  std::shared_ptr<ConsentForm> form;
  consent.LoadForm([&](std::shared_ptr<ConsentForm> f, auto) { form = f; });
  world_.StepSeconds(1);
  ASSERT_TRUE(form);
  // The outer optional tells whether the callback ran, the inner one whether it carried an error.
  // A clean dismissal is therefore set outside and empty inside.
  std::optional<std::optional<FormError>> dismissed;
  form->Show([&](std::optional<FormError> e) { dismissed = e; });
  world_.StepFrames(3);
  ASSERT_TRUE(dismissed);
  EXPECT_FALSE(*dismissed);
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
  // The configuration still says Required, so a second update must not overwrite the answer
  // already given.
  consent.Update({}, [](auto) {});
  world_.StepSeconds(1);
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
  std::optional<FormError> again;
  // A form is good for one showing; the refusal arrives inside Show, so no step is needed before
  // the check.
  form->Show([&](std::optional<FormError> e) { again = e; });
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Message, "The form was shown already.");
}

TEST_F(AdmobStandInTest, InitialisationReportsTheConfiguredAdaptersInOrder) {
  Install(R"({"admob": {"initialize": {"seconds": 0.5, "adapters": [{"name": "A"},
             {"name": "B", "ready": false}]}}})");
  std::vector<std::pair<std::string, AdapterState>> seen;
  MobileAds::Of(world_).Initialize([&](const InitializationStatus& s) {
    for (const auto& [name, status] : s.getAdapterStatusMap()) {
      seen.emplace_back(name, status.InitializationState);
    }
  });
  // The delay is 0.5 s: at 0.4 s there is no answer yet, and at 0.6 s both adapters are reported
  // in configured order.
  world_.StepSeconds(0.4);
  EXPECT_TRUE(seen.empty());
  world_.StepSeconds(0.2);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, AdapterState>>{
                      {"A", AdapterState::Ready}, {"B", AdapterState::NotReady}}));
  EXPECT_TRUE(MobileAds::Of(world_).initialized());
}

}  // namespace
}  // namespace sdk::admob
