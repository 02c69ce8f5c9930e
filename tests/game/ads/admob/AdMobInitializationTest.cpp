// The consent flow and initialisation: every path concludes, the form pauses the game while it
// is up, adapters are reported, and the initialisation events come after their delays.
#include "game/ads/admob/AdMobInitialization.h"

#include <gtest/gtest.h>

#include "sdk/ads/ConsentPrompt.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Runs the AdMob adapter from consent to initialised on a stepped clock and checks what is logged,
// shown and fired on the way. One parameterised test feeds the ConsentCase rows through the same
// body, splicing `consent` into the services config; the other tests take up the pause, the event
// delays and a lost connection. Install comes first, since it puts the device, the services and
// the connectivity detector into the world that MakeAdapter builds in; stepping `world_` then
// moves the flow on.
struct ConsentCase {
  const char* name;
  const char* consent;  // the "consent" object
  bool formShown;
  const char* line;  // expected in the log
  engine::LogLevel level;
};

class AdMobInitializationTest : public AdMobWorld {};

// WithParamInterface rather than TestWithParam, since AdMobWorld already derives from
// ::testing::Test and a second Test base would be ambiguous.
class ConsentPathTest : public AdMobWorld, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentPathTest, EveryPathConcludesAndTheSdkInitialises) {
  const ConsentCase& c = GetParam();
  // A non-empty argument replaces Install's default fields, so the immediate initialisation has to
  // be given again here.
  Install(std::string(R"("initialize": {"seconds": 0}, "consent": )") + c.consent);
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  world_.StepSeconds(5);
  EXPECT_TRUE(m.gdprConcluded());
  EXPECT_TRUE(m.initialized());
  EXPECT_EQ(Journal("consent").Count("showForm"), c.formShown ? 1u : 0u);
  EXPECT_TRUE(log_.Contains(c.level, c.line)) << c.line;
  EXPECT_TRUE(log_.Contains("Initializing Admob..."));
  // Rows that show the form stop the game, so a scale of 1 here proves the pause was undone, also
  // after a dismissal error.
  EXPECT_EQ(world_.time().timeScale(), 1.0f);
}

// Declining ends in the same line as accepting: what counts is that the form was answered. The
// three error rows still expect a concluded, initialised adapter; they differ in the warning that
// carries the error's text.
INSTANTIATE_TEST_SUITE_P(
    Paths, ConsentPathTest,
    ::testing::Values(
        ConsentCase{"NotRequired", R"({"status": "NotRequired"})", false,
                    "GDPR Consent Status : NotRequired", engine::LogLevel::Info},
        ConsentCase{"Obtained", R"({"status": "Obtained"})", false,
                    "GDPR Consent Status : Obtained", engine::LogLevel::Info},
        ConsentCase{"RequiredWithoutForm", R"({"status": "Required", "formAvailable": false})",
                    false, "Consent Form Not Available", engine::LogLevel::Warning},
        ConsentCase{"RequiredAccepted", R"({"status": "Required", "answerAfterSeconds": 0.5})",
                    true, "Consent Gathered Successfully!", engine::LogLevel::Info},
        ConsentCase{"RequiredDeclined",
                    R"({"status": "Required", "answer": "decline", "answerAfterSeconds": 0.5})",
                    true, "Consent Gathered Successfully!", engine::LogLevel::Info},
        ConsentCase{"UpdateError", R"({"updateError": "Consent server unreachable."})", false,
                    "Consent server unreachable.", engine::LogLevel::Warning},
        ConsentCase{"FormLoadError", R"({"status": "Required", "loadFormError": "Form broken."})",
                    false, "Form broken.", engine::LogLevel::Warning},
        ConsentCase{"DismissError",
                    R"({"status": "Required", "dismissError": "Dismissed with an error."})", true,
                    "Dismissed with an error.", engine::LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMobInitializationTest, TheGameIsPausedWhileTheConsentFormIsUp) {
  // The answer "none" leaves the form up until the test answers it through ConsentPrompt.
  Install(R"("initialize": {"seconds": 0}, "consent": {"status": "Required", "answer": "none"})");
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  world_.StepSeconds(3);
  ASSERT_TRUE(sdk::ads::ConsentPrompt::Of(world_).showing());
  EXPECT_EQ(world_.time().timeScale(), 0.0f);
  EXPECT_FALSE(m.gdprConcluded());
  world_.StepFrames(600);
  EXPECT_FALSE(m.initialized()) << "nothing goes on behind the form";
  std::string why;
  ASSERT_TRUE(sdk::ads::ConsentPrompt::Of(world_).Answer(true, why)) << why;
  world_.StepFrames(5);
  EXPECT_EQ(world_.time().timeScale(), 1.0f);
  EXPECT_TRUE(m.gdprConcluded());
  world_.StepFrames(5);
  EXPECT_TRUE(m.initialized());
}

TEST_F(AdMobInitializationTest, AdaptersAreReportedAndInitialisationEventsComeAfterTheirDelays) {
  Install(R"("consent": {"status": "NotRequired"},
             "initialize": {"seconds": 0, "adapters": [{"name": "GADMobileAds"},
                                                       {"name": "MetaAudience", "ready": false}]})");
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  init_->_onInitializedEvents.resize(2);
  // Delays add up: the second event waits 2.0 s after the first, so it is due 1.5 + 2.0 = 3.5 s
  // after initialisation, not 2.0 s.
  init_->_onInitializedEvents[0].Delay = 1.5f;
  init_->_onInitializedEvents[0].Action.AddListener(Note("first"));
  init_->_onInitializedEvents[1].Delay = 2.0f;
  init_->_onInitializedEvents[1].Action.AddListener(Note("second"));
  // Negative until initialised; the 600-frame bound makes an adapter that never gets there fail at
  // the assertion below rather than loop for ever.
  double initialisedAt = -1;
  for (int f = 0; f < 600 && initialisedAt < 0; ++f) {
    world_.Step();
    if (m.initialized()) initialisedAt = world_.time().time();
  }
  ASSERT_GE(initialisedAt, 0);
  world_.StepSeconds(4);
  // Fatal on a mismatch, because noteTimes_ is indexed below and could be too short.
  ASSERT_EQ(notes_, (std::vector<std::string>{"first", "second"}));
  EXPECT_NEAR(noteTimes_[0] - initialisedAt, 1.5, 0.05);
  EXPECT_NEAR(noteTimes_[1] - initialisedAt, 3.5, 0.05);
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Info, "Adapter : GADMobileAds Initialized Successfully"));
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Warning, "Adapter : MetaAudience Failed to Initialize"));
  EXPECT_TRUE(log_.Contains("AdMob Initialized Successfully!"));
}

TEST_F(AdMobInitializationTest, TheConsentFormAppearsOnceEvenAcrossReconnections) {
  Install(
      R"("initialize": {"seconds": 0}, "consent": {"status": "Required", "answerAfterSeconds": 0.2})");
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  SetReachable(false);
  world_.StepSeconds(1);
  SetReachable(true);
  world_.StepSeconds(8);
  EXPECT_TRUE(m.CanShowAd());
  // Counted over the whole run, so a second form after the reconnection would make it 2.
  EXPECT_EQ(Journal("consent").Count("showForm"), 1u);
}

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing
