// The checkout box: slots in layers of four, and its arc to the customer.
#include "EstatesWorld.h"
#include "engine/anim/TweenAnimation.h"
#include "game/estates/Box.h"

namespace {

// Boxes are given their slots and sent flying, and the positions that result are compared with
// worked-out numbers. The slot test looks at the children made by SetCapacity, while the flight
// tests run GoTo as a coroutine and step the world through it, 60 frames for a flight of one
// second. Moving or destroying the holder on the way shows that the flight follows its target
// instead of a fixed point.
class Boxes : public EstatesWorld {
 protected:
  // The box starts without slots, so SetCapacity alone decides how many there are. Three different
  // offsets make swapped axes show up.
  Box& MakeBox() {
    Box& box = MakeStackObject("Box", 0).AddComponent<Box>();
    box.offsets = {0.3f, 0.2f, 0.4f};
    return box;
  }
};

TEST_F(Boxes, SlotsAreMadeInLayersOfFour) {
  struct Case {
    int amount;
    int slots;
  };
  // Amounts are rounded up to full layers, so 5 goods need 8 slots and 1 needs 4, while 0 makes
  // none.
  for (const Case c : {Case{4, 4}, Case{5, 8}, Case{0, 0}, Case{1, 4}}) {
    Box& box = MakeBox();
    box.SetCapacity(c.amount);
    ASSERT_EQ(box.Capacity(), c.slots) << c.amount;
    EXPECT_EQ(box.FreeSpaces(), c.slots) << "one empty entry per slot";
    for (int i = 0; i < c.slots; ++i) {
      engine::Transform* slot = box.InventorySlots()->Child(i);
      EXPECT_EQ(slot->gameObject().name(), "Space");
      // Integer division gives the layer: slots 0 to 3 lie at 0.2 and slots 4 to 7 at 0.4, so the
      // lowest layer is already one step up.
      EXPECT_FLOAT_EQ(slot->localPosition().y, 0.2f * static_cast<float>(i / 4 + 1))
          << c.amount << " slot " << i;
    }
  }
  Box& box = MakeBox();
  box.SetCapacity(4);
  // Within a layer z changes sign first, then x; packing goes by slot index, so this order decides
  // where a good lies.
  const glm::vec3 expected[] = {
      {0.3f, 0.2f, 0.4f}, {0.3f, 0.2f, -0.4f}, {-0.3f, 0.2f, 0.4f}, {-0.3f, 0.2f, -0.4f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box.InventorySlots()->Child(i)->localPosition(), expected[i]) << i;
  }
}

TEST_F(Boxes, TheBoxFliesInAnArcAndStaysWithItsHolder) {
  Box& box = MakeBox();
  box.moveDuration = 1;
  auto& jiggle = box.gameObject().AddComponent<engine::TweenAnimation>();
  // With autoplay off, a tween found playing later must have been started by the flight.
  jiggle.autoPlay = false;
  auto& fly = box.gameObject().AddComponent<engine::TweenAnimation>();
  fly.autoPlay = false;
  box.jiggleTween = &jiggle;
  box.flyTween = &fly;
  engine::SceneObject& holder = world.CreateObject("Holder");
  holder.transform().SetPosition({10, 0, 4});

  box.StartRoutine(box.GoTo(&holder.transform()), "GoTo");
  world.StepFrames(30);  // half of the flight
  const glm::vec3 p = box.transform().position();
  // Halfway from the origin to (10, 0, 4) is (5, 0, 2), and the arc adds its height to y.
  EXPECT_NEAR(p.x, 5, 1e-3);
  EXPECT_NEAR(p.y, 1, 1e-3) << "one unit above the midpoint";
  EXPECT_NEAR(p.z, 2, 1e-3);
  EXPECT_FALSE(fly.tween().IsPlaying());

  holder.transform().SetPosition({12, 0, 4});  // the holder walks on
  // 30 + 32 frames exceed the 60 of the flight, so the box has landed. It has to be at x = 12,
  // where the holder is now, not at the 10 it set out for.
  world.StepFrames(32);
  EXPECT_EQ(box.transform().parent(), &holder.transform());
  EXPECT_NEAR(glm::distance(box.transform().position(), glm::vec3(12, 0, 4)), 0, 1e-4);
  EXPECT_TRUE(fly.tween().IsPlaying());
  EXPECT_TRUE(jiggle.tween().IsPlaying());
}

TEST_F(Boxes, AFlightWhoseHolderIsGoneStopsWhereItIs) {
  Box& box = MakeBox();
  box.moveDuration = 1;
  engine::SceneObject& holder = world.CreateObject("Holder");
  holder.transform().SetPosition({10, 0, 0});
  box.StartRoutine(box.GoTo(&holder.transform()), "GoTo");
  world.StepFrames(10);
  world.Destroy(&holder);
  // Ten frames are already flown, so 60 more would have finished the flight if the holder were
  // still there.
  world.StepFrames(60);
  EXPECT_EQ(box.transform().parent(), nullptr);
  EXPECT_LT(box.transform().position().x, 10);
}

}  // namespace
