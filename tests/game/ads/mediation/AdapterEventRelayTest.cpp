// The relay from the adapters' events to the game scene's overlays: a network's "no ad
// available" reaches the overlay and the badge, AdMob's instant load the wait panel, and
// nothing reaches them once the relay is disabled. Also the ports without adapters in the run.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/mediation/adapters/AdapterEventRelay.h"
#include "game/ads/mediation/adapters/AdapterPorts.h"
#include "game/ads/mediation/manager/AdAdapters.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

// Builds the two overlay ends and the AdMob source around one relay. The tests invoke the
// manager's events directly and read the overlays' state, so no ad network takes part.
class Relay : public services::testing::ServicesWorld {
 protected:
  void SetUp() override {
    Install(R"({"connectivity": {"internet": "yes"}})");
    admob = &Make<TorvaskAssets::AdMob::AdManager>("AdMob");
    engine::SceneObject& root = world_.CreateObject("AdsLoading");
    wait = &world_.CreateObject("Wait", &root.transform());
    // Wait and the badge both start inactive, so a later activeSelf() of true can come only from
    // an event passed on. activeSelf() reads the object's own flag, so the inactive root above
    // Wait does not hide the change.
    wait->SetActive(false);
    root.SetActive(false);
    loading = &root.AddComponent<TorvaskAssets::AdMob::AdsLoading>();
    loading->_wait = wait;
    badge = &world_.CreateObject("Badge");
    badge->transform().SetLocalScale(glm::vec3(0));
    badge->SetActive(false);
    noAds = &world_.CreateObject("NoAdsBadge").AddComponent<AdLoading>();
    noAds->_noAds = &badge->transform();
    relay = &Make<AdapterEventRelay>("Relay");
    // The relay's targets are wired before the first step, because that is when it starts
    // listening.
    relay->_adsLoading = loading;
    relay->_noAdsBadge = noAds;
    world_.Step();  // the relay listens from its first frame
  }

  TorvaskAssets::AdMob::AdManager* admob = nullptr;
  TorvaskAssets::AdMob::AdsLoading* loading = nullptr;
  engine::SceneObject *wait = nullptr, *badge = nullptr;
  AdLoading* noAds = nullptr;
  AdapterEventRelay* relay = nullptr;
};

TEST_F(Relay, AdMobsEventsReachTheOverlaysUntilTheRelayIsDisabled) {
  admob->_onInstantAdLoading.Invoke();
  EXPECT_TRUE(wait->activeSelf());
  admob->_onInstantAdFinished.Invoke();
  EXPECT_FALSE(wait->activeSelf());
  admob->_onAdNotAvailable.Invoke();
  EXPECT_TRUE(noAds->_inSequence);
  EXPECT_TRUE(badge->activeSelf());
  // Gives the badge's first sequence time to end. Without this wait _inSequence would still be
  // true from the earlier event, and the check after disabling could not tell an old sequence from
  // a new one.
  world_.StepSeconds(2);
  relay->SetEnabled(false);
  admob->_onAdNotAvailable.Invoke();
  EXPECT_FALSE(noAds->_inSequence) << "a disabled relay passes nothing on";
  relay->SetEnabled(true);
  admob->_onAdNotAvailable.Invoke();
  EXPECT_TRUE(noAds->_inSequence) << "enabled again, it listens again";
}

TEST_F(Relay, AnAdapterGoneFirstLeavesTheRelaySafeToDisable) {
  // The adapter goes while the relay is still subscribed to its events, so disabling has to cope
  // with a source that no longer exists. Reaching SUCCEED without a crash is the whole check.
  world_.Destroy(&admob->gameObject());
  world_.Step();
  relay->SetEnabled(false);
  SUCCEED();
}

TEST(AdapterPorts, WithoutAdaptersInTheRunNoNetworkCanShowAnything) {
  engine::World world;
  Drevanto::InstallAdapterPorts(world);
  auto& adapters = Drevanto::AdAdapters::Of(world);
  ASSERT_TRUE(adapters.admob() && adapters.applovin() && adapters.ironsource());
  EXPECT_FALSE(adapters.admob()->CanShowAd());
  EXPECT_FALSE(adapters.admob()->IsInterstitialAvailable(-1));
  EXPECT_TRUE(adapters.admob()->CanShowAppOpenAd()) << "nothing of it on screen";
  EXPECT_FALSE(adapters.applovin()->Initialized());
  EXPECT_FALSE(adapters.applovin()->IsRewardedAvailable(-1));
  EXPECT_FALSE(adapters.ironsource()->CanShowAd());
  EXPECT_FALSE(adapters.ironsource()->InterstitialReady());
  // One flag serves both networks: each call below fills a single callback slot that would set it,
  // and leaves the others empty.
  bool called = false;
  adapters.admob()->DisplayInterstitialAd(-1, true, {}, {}, {}, [&] { called = true; });
  adapters.ironsource()->RewardedShow({}, [&] { called = true; }, {}, {}, {}, {});
  EXPECT_FALSE(called);
}

}  // namespace
