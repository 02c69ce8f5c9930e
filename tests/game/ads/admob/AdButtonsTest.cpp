// The ad buttons: clickable exactly while the adapter can serve, loads at the moment the scene
// chose, and a click that shows the ad and forwards the reward to the scene.
#include "game/ads/admob/AdButtons.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "sdk/ads/AdScreen.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Builds ad buttons in a stepped world and follows them from becoming clickable to the events a
// scene listens for. Each test installs the settings, makes the adapter, then adds a button
// through MakeButton and steps the world until loads, ads and callbacks have had time to run.
// Results are read from the button's interactable flag, the notes left by listeners and the
// journal of load calls.
const char* kQuiet =
    R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
       "ads": {"defaults": {"loadSeconds": 0.2, "countdownSeconds": 1, "autoClose": false}})";

class AdButtonsTest : public AdMobWorld {
 protected:
  // The object is created dormant so that the loading type and index are set before FinishBuilding
  // is called. The engine button is added first and remembered in button_ for the tests to click.
  // An adIndex left out becomes -1.
  template <class B>
  B& MakeButton(LoadingTypes loading, int adIndex = -1) {
    engine::SceneObject& o = world_.CreateDormant("AdButton");
    button_ = &o.AddComponent<engine::Button>();
    B& b = o.AddComponent<B>();
    b._loadingType = loading;
    b._adIndex = adIndex;
    world_.FinishBuilding(o);
    return b;
  }
  Units Both() {
    Units u;
    u.interstitial = {Unit("unit-i")};
    u.rewarded = {Unit("unit-r")};
    return u;
  }
  engine::Button* button_ = nullptr;
};

TEST_F(AdButtonsTest, InteractableOnTheFirstFrameTheAdapterCanServe) {
  Install(kQuiet, false, /*reachable=*/false);
  MakeAdapter(Both());
  auto& b = MakeButton<InterstitialAdButton>(LoadingTypes::Custom);
  world_.StepSeconds(2);
  EXPECT_FALSE(button_->interactable);
  SetReachable(true);
  // The flag is checked before each step, so a button that turns on ahead of the adapter fails.
  // The 600-frame bound ends the wait if the adapter never gets ready, and the assertion after the
  // loop reports it.
  for (int f = 0; f < 600 && !manager_->CanShowAd(); ++f) {
    EXPECT_FALSE(button_->interactable);
    world_.Step();
  }
  ASSERT_TRUE(manager_->CanShowAd());
  world_.Step();
  EXPECT_TRUE(button_->interactable) << "one frame after the adapter can serve";
  EXPECT_TRUE(b.canShowAd());
  EXPECT_EQ(Journal("admob").Count("load"), 0u) << "Custom never loads by itself";
}

TEST_F(AdButtonsTest, RewardedButtonLoadsAtCreationAndGrantsOnAClickWatchedToTheEnd) {
  Install(kQuiet);
  MakeAdapter(Both());
  auto& b = MakeButton<RewardedAdButton>(LoadingTypes::AtCreation);
  b._onRewardGranted.AddListener(Note("reward"));
  b._onAdClose.AddListener(Note("close"));
  world_.StepSeconds(2);
  EXPECT_EQ(Journal("admob").Count("load"), 1u) << "the queued load ran once the adapter was up";
  ASSERT_TRUE(button_->Click());
  // Steps past the one-second countdown; autoClose is off, so the test closes the ad itself.
  world_.StepSeconds(1.5);
  std::string why;
  ASSERT_TRUE(sdk::ads::AdScreen::Of(world_).Close(why)) << why;
  world_.StepFrames(3);
  EXPECT_EQ(notes_, (std::vector<std::string>{"reward", "close"}));
}

TEST_F(AdButtonsTest, InstantButtonWithTheDefaultIndexCannotServe) {
  Install(kQuiet);
  MakeAdapter(Both());
  auto& b = MakeButton<InterstitialAdButton>(LoadingTypes::Instant);
  b._onAdOpen.AddListener(Note("open"));
  ASSERT_TRUE(StepUntilReady());
  world_.Step();
  ASSERT_TRUE(button_->Click());
  // One second is well over the 0.2 seconds a load takes, so an ad that was going to open would
  // have done so by now.
  world_.StepSeconds(1);
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(Journal("admob").Count("load"), 0u);
  // Index 0 is the single interstitial unit from Both, and the same button then works without
  // being rebuilt.
  b.SetIndex(0);
  ASSERT_TRUE(button_->Click());
  world_.StepSeconds(1);
  EXPECT_EQ(notes_, (std::vector<std::string>{"open"}));
}

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing
