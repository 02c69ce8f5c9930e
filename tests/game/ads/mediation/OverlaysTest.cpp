// The overlays around ad requests: the no-rewarded panel shown once per duration, the wait
// panel, the floating notice when online, the no-internet popup that closes itself on
// reconnection, the settings shortcuts off Android, and the no-ads badge's single animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/mediation/overlays/AdLoading.h"
#include "game/ads/mediation/overlays/AdsLoading.h"
#include "game/ads/mediation/overlays/InititalInterstitialLoad.h"
#include "tests/game/ads/mediation/MediationWorld.h"

namespace {

using TorvaskAssets::AdMob::AdsLoading;

// One sixteenth of a second is exact in binary, so frame times add up without rounding error and
// 16 frames make exactly one second.
constexpr double kFrame = 0.0625;

// The overlay as a scene builds it: an inactive root under a canvas, with the no-rewarded panel
// (and its label), the wait panel and the no-internet popup as its inactive children.
class Overlays : public adfakes::MediationWorld {
 protected:
  void SetUp() override {
    MediationWorld::SetUp();
    canvas = &world_.CreateObject("Canvas");
    // The name matters: Notices and the notice test tell this root from the floating notices by
    // it.
    engine::SceneObject& root = world_.CreateObject("AdsLoading", &canvas->transform());
    root.SetActive(false);
    // Each child is switched off on its own as well, so activating the root does not reveal a
    // panel that was not asked for.
    auto child = [&](const char* name) -> engine::SceneObject& {
      engine::SceneObject& o = world_.CreateObject(name, &root.transform());
      o.SetActive(false);
      return o;
    };
    noRewarded = &child("NoRewarded");
    world_.CreateObject("Label", &noRewarded->transform()).AddComponent<engine::Text>();
    wait = &child("Wait");
    noInternet = &child("NoInternet");
    loading = &root.AddComponent<AdsLoading>();
    // In seconds; the timings in the first test are built around this value.
    loading->_noRewardedDuration = 2;
    loading->_noRewarded = noRewarded;
    loading->_wait = wait;
    loading->_noInternet = noInternet;
  }
  void Step(int frames = 1) { world_.StepFrames(frames, kFrame); }
  // Rounds to the nearest whole frame: 0.9375 s becomes 15 frames and 0.125 s becomes 2.
  void StepSeconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }
  bool RootActive() const { return loading->gameObject().activeSelf(); }
  void SetReachable(bool reachable) {
    device_->OverrideReachability(reachable
                                      ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
  }
  // Counts the canvas children that are neither the overlay root nor already destroyed. Anything
  // else a test puts under the canvas would be counted too.
  int Notices() const {
    int count = 0;
    for (int i = 0; i < canvas->transform().ChildCount(); ++i) {
      engine::SceneObject& o = canvas->transform().Child(i)->gameObject();
      count += o.name() != "AdsLoading" && !o.destroyed();
    }
    return count;
  }

  engine::SceneObject *canvas = nullptr, *noRewarded = nullptr, *wait = nullptr,
                      *noInternet = nullptr;
  AdsLoading* loading = nullptr;
};

TEST_F(Overlays, ASecondDisplayWithinTheDurationShowsOnceAndHidesAtTheFirstCallsTime) {
  loading->DisplayLoading();
  EXPECT_TRUE(RootActive());
  EXPECT_TRUE(noRewarded->activeSelf());
  StepSeconds(1);
  loading->DisplayLoading();
  // Now 1.9375 s after the first call, just inside the 2 s duration. Had the second call restarted
  // the time, the panel would stay until 3 s and the checks after the next step would fail.
  StepSeconds(0.9375);
  EXPECT_TRUE(noRewarded->activeSelf());
  StepSeconds(0.125);  // 2.0625 s after the first call
  EXPECT_FALSE(noRewarded->activeSelf());
  EXPECT_FALSE(RootActive());
  EXPECT_FALSE(loading->_isDisplayingLoading);
  // The flag was cleared when the panel hid, so the call after this pause counts as a new one.
  StepSeconds(2);
  loading->DisplayLoading();
  EXPECT_TRUE(noRewarded->activeSelf()) << "a later call shows it again";
}

TEST_F(Overlays, HidingTheWaitPanelHidesTheRootAndWithItTheOtherPanel) {
  loading->DisplayLoading();
  loading->DisplayWait();
  EXPECT_TRUE(wait->activeSelf());
  loading->HideWait();
  EXPECT_FALSE(wait->activeSelf());
  EXPECT_FALSE(RootActive()) << "the no-rewarded panel goes with its root";
  // HideWait touches neither the no-rewarded panel's flag nor its timer; the panel is out of sight
  // only because its parent is inactive.
  EXPECT_TRUE(loading->_isDisplayingLoading) << "while its flag stays set";
  loading->HideWait();  // also when not shown
  EXPECT_FALSE(loading->_isDisplayingWait);
}

TEST_F(Overlays, OnlineEachRequestMakesANoticeThatGoesAfterOneAndAQuarterSeconds) {
  SetReachable(true);
  // Three calls in the same frame must give three notices: they are neither merged nor limited to
  // one at a time.
  loading->OnAdNotAvailable();
  loading->OnAdNotAvailable();
  loading->OnAdNotAvailable();
  Step();
  EXPECT_EQ(Notices(), 3);
  for (int i = 0; i < canvas->transform().ChildCount(); ++i) {
    engine::SceneObject& o = canvas->transform().Child(i)->gameObject();
    if (o.name() == "AdsLoading") continue;
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.GetComponentInChildren<engine::Text>(true)->text, "Ads are loading..");
  }
  EXPECT_FALSE(noInternet->activeSelf());
  // With the first frame this is 1.1875 s, just short of 1.25 s; the next 0.25 s reaches 1.4375 s,
  // when all three must be gone.
  StepSeconds(1.125);
  EXPECT_EQ(Notices(), 3);
  StepSeconds(0.25);
  EXPECT_EQ(Notices(), 0);
}

TEST_F(Overlays, OfflineThePopupLogsItsVisitAndClosesItselfOnReconnection) {
  SetReachable(false);
  // Taken after the setup, so events logged before the request do not count in the comparison
  // below.
  const std::size_t mark = Events().size();
  loading->OnAdNotAvailable();
  EXPECT_TRUE(noInternet->activeSelf());
  EXPECT_TRUE(RootActive());
  StepSeconds(5);
  EXPECT_TRUE(noInternet->activeSelf());
  SetReachable(true);
  // The wait notices the connection while frames run, so the popup cannot close before the world
  // has stepped.
  Step(2);
  EXPECT_FALSE(noInternet->activeSelf());
  EXPECT_EQ(EventsSince(mark),
            (std::vector<std::string>{"no_internet_visit", "internet_connected"}));
  // The offline path shows the popup instead of a floating notice, and reconnecting adds none
  // either.
  EXPECT_EQ(Notices(), 0);
}

TEST_F(Overlays, ASecondOfflineRequestRestartsTheOneWaitAndTheCloseButtonLeavesItRunning) {
  SetReachable(false);
  loading->OnAdNotAvailable();
  loading->NotInternetClose();
  EXPECT_FALSE(noInternet->activeSelf());
  // Logs a second visit, but must replace the wait of the first request. Two waits alive together
  // would each log `internet_connected`, giving 2 where 1 is expected.
  loading->OnAdNotAvailable();
  SetReachable(true);
  Step(2);
  EXPECT_EQ(CountOf("no_internet_visit"), 2);
  EXPECT_EQ(CountOf("internet_connected"), 1) << "one wait at a time";
}

TEST_F(Overlays, TheSettingsShortcutsOnlyWarnOffAndroid) {
  loading->OpenWifiSettingsScreen(true);
  loading->OpenWifiSettingsScreen(false);
  EXPECT_EQ(log_.Count("Wi-Fi settings can only be opened on Android devices."), 2u);
  // Off Android the click events are not logged either, so both counts stay at zero.
  EXPECT_EQ(CountOf("wifi_click") + CountOf("data_click"), 0);
}

TEST_F(Overlays, TheBadgeIgnoresCallsDuringItsOwnAnimation) {
  engine::SceneObject& badge = world_.CreateObject("NoAds", &canvas->transform());
  // The animation starts from zero scale on an inactive badge, and must leave it in that same
  // state when it ends.
  badge.transform().SetLocalScale(glm::vec3(0));
  badge.SetActive(false);
  auto& noAds = world_.CreateObject("Badge").AddComponent<AdLoading>();
  noAds._noAds = &badge.transform();
  noAds.NoAdsAvailable();
  EXPECT_TRUE(badge.activeSelf());
  EXPECT_TRUE(noAds._inSequence);
  StepSeconds(0.25);
  EXPECT_EQ(badge.transform().localScale(), glm::vec3(1));
  StepSeconds(0.5);
  // Comes 0.75 s into the animation. Had it restarted the sequence, the badge would still be
  // animating at 1.5625 s.
  noAds.NoAdsAvailable();  // ignored
  StepSeconds(0.8125);     // 1.5625 s
  EXPECT_FALSE(noAds._inSequence);
  EXPECT_FALSE(badge.activeSelf());
  EXPECT_EQ(badge.transform().localScale(), glm::vec3(0));
  // Another second shows that the ignored call was not queued to run after the first animation
  // either.
  StepSeconds(1);
  EXPECT_FALSE(badge.activeSelf()) << "the ignored call started nothing";
  noAds.NoAdsAvailable();
  EXPECT_TRUE(noAds._inSequence);
}

TEST_F(Overlays, TheInitialInterstitialHookReadsTheFirstLaunchMarker) {
  auto& prefs = world_.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  auto& hook = world_.CreateObject("Hook").AddComponent<InititalInterstitialLoad>();
  EXPECT_EQ(hook.RunCount(), 0);
  prefs.SetInt("runCount", 1);
  // The value is read from Prefs on each call rather than cached, so a change made after the hook
  // exists is seen. A missing key reads as 0.
  EXPECT_EQ(hook.RunCount(), 1);
  // Nothing is checked afterwards; the test only requires the call to return normally.
  hook.LoadInitialInterstitial();
}

}  // namespace
