// The stand-and-wait spot: a ring fills while the player stays, and the event fires once per stay.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/population/SlaveTrader.h"

namespace {

// The waits below are multiples of this, so with a value of 1 the expected fill equals the seconds
// stood: half the delay gives 0.5.
constexpr float kDelay = 1.0f;

class SpotFixture : public ::testing::Test {
 protected:
  SpotFixture() {
    engine::SceneObject& spot = world_.CreateObject("Spot");
    auto& trigger = spot.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 2};
    trader_ = &spot.AddComponent<SlaveTrader>();
    engine::SceneObject& ring = world_.CreateObject("Ring", &spot.transform());
    // The ring starts switched off, so RingShown can turn true only if the trader switches it on.
    ring.SetActive(false);
    trader_->circle = &ring.AddComponent<engine::Image>();
    trader_->delay = kDelay;
    trader_->onPlayerEnter.AddListener([this] { ++raised_; });
    // One frame passes before a visitor exists, so the spot is fully wired and running when the
    // first one enters.
    world_.Step();
  }
  engine::SceneObject& Visitor(const char* tag) {
    engine::SceneObject& o = world_.CreateObject(tag);
    o.SetTag(tag);
    // At x = 10 a visitor of radius 0.3 is well clear of the trigger, which reaches only 1 unit
    // from the origin.
    o.transform().SetPosition(kAway);
    o.AddComponent<engine::SphereCollider>().radius = 0.3f;
    return o;
  }
  bool RingShown() const { return trader_->circle->gameObject().activeSelf(); }
  float Fill() const { return trader_->circle->fillAmount; }

  static constexpr glm::vec3 kAway{10, 0, 0};
  engine::World world_;
  SlaveTrader* trader_ = nullptr;
  int raised_ = 0;
};

TEST_F(SpotFixture, StayingTheFullDelayRaisesTheEventOnceAndHidesTheRing) {
  engine::SceneObject& player = Visitor("Player");
  player.transform().SetPosition({0, 0, 0});
  world_.StepSeconds(kDelay / 2);
  EXPECT_TRUE(RingShown());
  EXPECT_NEAR(Fill(), 0.5f, 0.05f);
  EXPECT_EQ(raised_, 0);
  world_.StepSeconds(kDelay);
  EXPECT_EQ(raised_, 1);
  EXPECT_FALSE(RingShown());
  world_.StepSeconds(3 * kDelay);
  EXPECT_EQ(raised_, 1);  // once per stay

  player.transform().SetPosition(kAway);
  // The frame outside is what ends the stay; moving out and back without a step would look like
  // one unbroken stay.
  world_.Step();
  player.transform().SetPosition({0, 0, 0});
  world_.StepSeconds(2 * kDelay);
  EXPECT_EQ(raised_, 2);
}

TEST_F(SpotFixture, LeavingEarlyRaisesNothingAndReenteringStartsTheRingAgain) {
  engine::SceneObject& player = Visitor("Player");
  player.transform().SetPosition({0, 0, 0});
  world_.StepSeconds(kDelay * 0.8);
  player.transform().SetPosition(kAway);
  world_.Step();
  EXPECT_FALSE(RingShown());
  EXPECT_EQ(raised_, 0);

  player.transform().SetPosition({0, 0, 0});
  world_.StepFrames(2);
  EXPECT_TRUE(RingShown());
  EXPECT_LT(Fill(), 0.1f);
  // Had the first 0.8 been kept, this would total 1.6 delays and raise the event; a fresh count
  // reaches it only in the next wait.
  world_.StepSeconds(kDelay * 0.8);
  EXPECT_EQ(raised_, 0);
  world_.StepSeconds(kDelay * 0.4);
  EXPECT_EQ(raised_, 1);
}

TEST_F(SpotFixture, OnlyThePlayerCounts) {
  for (const char* tag : {"Worker", "Customer", "Untagged"}) {
    Visitor(tag).transform().SetPosition({0, 0, 0});
  }
  world_.StepSeconds(3 * kDelay);
  EXPECT_FALSE(RingShown());
  EXPECT_EQ(raised_, 0);
}

}  // namespace
