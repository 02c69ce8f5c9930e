/*
 * Tests the flight of an item to a target, from Fetch to landing. Each test starts a flight, steps
 * the world by a chosen time, and looks at position, scale, parent or balance before and after the
 * landing. On landing the item becomes a child of the target, plays its pop, and runs its callback
 * or the payment and pooling asked for by Kill. The fixture puts item and target at the same
 * height, 4 units apart, so progress and arc can be read straight from the coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GoodsWorld.h"
#include "engine/core/Log.h"

namespace {

class ItemFlight : public GoodsWorld {
 protected:
  ItemFlight() {
    target = &world.CreateObject("Target").transform();
    // With the item at x = 0 and both at height 1, x / 4 is the share of the path covered and y -
    // 1 is the lift of the arc.
    target->SetPosition({4, 1, 0});
    item = manager->Provide();
    item->Process(ItemType::Apple_Fruit);
    item->transform().SetPosition({0, 1, 0});
  }
  engine::Transform* target = nullptr;
  Item* item = nullptr;
};

struct JumpCase {
  const char* name;
  bool withCallback;
  // Height of the arc above the straight path. It depends on the overload of Fetch: 2 without a
  // callback, 1 with one.
  float peak;
};

class JumpPeak : public ItemFlight, public ::testing::WithParamInterface<JumpCase> {};

// Samples the position before each step and keeps the highest point, so the first frame of the
// flight is included.
TEST_P(JumpPeak, PeaksAboveTheStraightPathHalfwayThrough) {
  const float duration = 1.0f;
  int landings = 0;
  if (GetParam().withCallback) {
    item->Fetch(target, duration, engine::Curve::Linear(), TransitionType::Jump,
                [&] { ++landings; });
  } else {
    item->Fetch(target, duration, engine::Curve::Linear(), TransitionType::Jump);
  }
  float highest = 0, whenHighest = 0;
  // The frame limit ends the loop if the item never lands; the position check at the end then
  // fails instead of the test hanging.
  for (int frame = 0; item->IsBeingFetched() && frame < 200; ++frame) {
    // The straight path runs at height 1, so anything above it is the arc.
    float lift = item->transform().position().y - 1.0f;
    if (lift > highest) {
      highest = lift;
      whenHighest = item->transform().position().x / 4.0f;
    }
    world.Step();
  }
  EXPECT_NEAR(highest, GetParam().peak, 1e-3f);
  EXPECT_NEAR(whenHighest, 0.5f, 0.02f) << "the top of the arc is at the middle of the path";
  EXPECT_EQ(landings, GetParam().withCallback ? 1 : 0);
  // Exact equality holds because landing puts the item at the target's origin rather than at the
  // last point of the curve.
  EXPECT_EQ(item->transform().position(), target->position());
}

INSTANTIATE_TEST_SUITE_P(Item, JumpPeak,
                         ::testing::Values(JumpCase{"WithoutCallback", false, 2.0f},
                                           JumpCase{"WithCallback", true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemFlight, PopGrowsFromNothingAtTheTargetAndKeepsScaleChangesAllowed) {
  // Turned off first, so the later check proves that the Pop flight itself switches it on.
  item->AllowScaleChange(false);
  item->Fetch(target, 1.0f, engine::Curve::Linear(), TransitionType::Pop);
  EXPECT_EQ(item->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(item->transform().position(), target->position()) << "starts at the target";
  EXPECT_TRUE(item->allowScaleChange);
  world.StepSeconds(0.5);
  // Half of a linear 1 second flight gives scale 0.5; the tolerance covers the length of a frame.
  EXPECT_NEAR(item->transform().localScale().x, 0.5f, 0.03f);
  world.StepSeconds(0.6);
  EXPECT_FALSE(item->IsBeingFetched());
  // The flight ends at 1.0 and the landing pop lasts 0.2, so at 0.5 + 0.6 + 0.3 = 1.4 seconds the
  // scale has settled.
  world.StepSeconds(0.3);  // past the landing pop
  EXPECT_EQ(item->transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(item->allowScaleChange) << "for good, after the flight too";
}

TEST_F(ItemFlight, FromAboveStartsTwoUnitsOverTheTarget) {
  item->Fetch(target, 1.0f, engine::Curve::Linear(), TransitionType::FromAbove);
  EXPECT_EQ(item->transform().position(), target->position() + glm::vec3(0, 2, 0));
  // Half the time leaves half of the 2 units, so the item is 1 unit over the target.
  world.StepSeconds(0.5);
  EXPECT_NEAR(item->transform().position().y, target->position().y + 1.0f, 0.05f);
}

TEST_F(ItemFlight, LandsAsAChildOfTheTargetWhereverTheTargetWent) {
  // A quarter turn at the start makes the reset of the rotation at landing visible.
  item->transform().SetLocalRotation(engine::QuatFromEuler({0, 90, 0}));
  item->Fetch(target, 0.5f, engine::Curve::EaseInOut(), TransitionType::AToB);
  EXPECT_TRUE(item->IsBeingFetched());
  EXPECT_EQ(item->transform().parent(), &manager->transform()) << "flies under the registry";
  world.StepSeconds(0.25);
  // Moved halfway through the flight. The item must land where the target is now, so the flight
  // cannot rely on the target position it had at launch.
  target->SetPosition({10, 3, 2});  // a walking actor
  // 0.25 + 0.3 = 0.55 seconds is just past the 0.5 second flight, early enough that the 0.2 second
  // pop is still playing.
  world.StepSeconds(0.3);
  EXPECT_FALSE(item->IsBeingFetched());
  EXPECT_EQ(item->transform().parent(), target);
  EXPECT_EQ(item->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(item->transform().localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(item->popTween->tween().IsPlaying()) << "the landing pop plays";
}

TEST_F(ItemFlight, AnOvershootingCurveIsClampedAndAZeroTimeLandsAtOnce) {
  // The curve reaches 1.5 at half time, which unclamped would put the item at x = 6, beyond the
  // target at 4.
  engine::Curve overshoot({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  item->Fetch(target, 1.0f, overshoot, TransitionType::AToB);
  float furthest = 0;
  while (item->IsBeingFetched()) {
    furthest = std::max(furthest, item->transform().position().x);
    world.Step();
  }
  EXPECT_LE(furthest, 4.0f + 1e-4f);

  Item* other = manager->Provide();
  // With zero duration the landing happens inside Fetch: no step comes between this call and the
  // checks.
  other->Fetch(target, 0.0f, engine::Curve::Linear(), TransitionType::Jump);
  EXPECT_FALSE(other->IsBeingFetched());
  EXPECT_EQ(other->transform().parent(), target);
}

TEST_F(ItemFlight, ASecondFetchAbortsTheFirstAndStartsFromWhereTheItemIs) {
  engine::Transform* elsewhere = &world.CreateObject("Elsewhere").transform();
  elsewhere->SetPosition({0, 1, 8});
  item->Fetch(target, 1.0f, engine::Curve::Linear(), TransitionType::AToB);
  world.StepSeconds(0.5);
  const glm::vec3 midway = item->transform().position();
  item->Fetch(elsewhere, 1.0f, engine::Curve::Linear(), TransitionType::AToB);
  // The second flight starts at the item's present position, with no jump back to the first start
  // or on to the first target.
  EXPECT_EQ(item->transform().position(), midway);
  world.StepSeconds(1.1);
  EXPECT_EQ(item->transform().parent(), elsewhere);
  // The first flight would have ended well before this point. The extra second shows that it does
  // not pull the item over to the first target later.
  world.StepSeconds(1.0);
  EXPECT_EQ(item->transform().parent(), elsewhere) << "the first flight never lands";
}

TEST_F(ItemFlight, ALandingActionMaySendTheItemOnAgain) {
  engine::Transform* next = &world.CreateObject("Next").transform();
  next->SetPosition({4, 1, 6});
  // The callback runs during the landing and starts a new flight on the same item. Landing code
  // that cleared the flight state after the callback would cancel that second flight.
  item->Fetch(target, 0.1f, engine::Curve::Linear(), TransitionType::AToB, [&] {
    item->Fetch(next, 0.5f, engine::Curve::Linear(), TransitionType::AToB, [] {});
  });
  world.StepSeconds(0.2);
  EXPECT_TRUE(item->IsBeingFetched()) << "the second flight is under way";
  // Both flights take 0.1 + 0.5 = 0.6 seconds, and 0.7 have now passed.
  world.StepSeconds(0.5);
  EXPECT_FALSE(item->IsBeingFetched());
  EXPECT_EQ(item->transform().parent(), next);
}

TEST_F(ItemFlight, KillCreditsOneCashAtLandingAndPoolsTheItem) {
  finance->OverWrite(10);
  Item* cash = manager->Provide();
  cash->Process(ItemType::Cash);
  cash->Fetch(target, 0.5f, engine::Curve::Linear(), TransitionType::AToB);
  // Called in mid flight, Kill takes effect at the landing: until then the item keeps flying,
  // unpaid and outside the pool.
  cash->Kill(true);
  const int pooled = manager->PoolCapacity();
  world.StepSeconds(0.25);
  EXPECT_EQ(finance->Cash(), 10) << "not at launch";
  world.StepSeconds(0.5);
  EXPECT_EQ(finance->Cash(), 11);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 1);
  EXPECT_FALSE(cash->gameObject().activeSelf());

  // The pool hands back the item that was just paid for, so this also shows that the earlier
  // request to pay does not carry over to its next use.
  Item* thrown = manager->Provide();
  thrown->Fetch(target, 0.2f, engine::Curve::Linear(), TransitionType::AToB);
  thrown->Kill(false);
  world.StepSeconds(0.5);
  EXPECT_EQ(finance->Cash(), 11) << "a dustbin pays nothing";
}

TEST_F(ItemFlight, FetchRepairsAnItemThatIsStillInThePool) {
  // Returning the item makes it inactive and static and takes its model away. Fetch must undo all
  // three, and it logs a line for each.
  manager->Forsake(item);
  ASSERT_FALSE(item->itemObj);
  engine::LogCapture log;
  item->Fetch(target, 0.2f, engine::Curve::Linear(), TransitionType::AToB);
  EXPECT_TRUE(log.Contains("Item activated"));
  EXPECT_TRUE(log.Contains("Item dynamified"));
  EXPECT_TRUE(log.Contains("Item graphicated"));
  EXPECT_TRUE(item->gameObject().activeInHierarchy());
  EXPECT_FALSE(item->gameObject().isStatic());
  EXPECT_TRUE(item->itemObj);
}

TEST_F(ItemFlight, TheScaleGuardHoldsTheScaleOnlyWhenChangesAreNotAllowed) {
  // Changes are allowed by default, so a scale of 2 survives a step; once they are disallowed, the
  // next step sets it back to 1.
  item->transform().SetLocalScale(glm::vec3(2.0f));
  world.Step();
  EXPECT_EQ(item->transform().localScale(), glm::vec3(2.0f));
  item->AllowScaleChange(false);
  world.Step();
  EXPECT_EQ(item->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
