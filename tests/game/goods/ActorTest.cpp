/*
 * Checks how a carrier resizes, lays out and repairs its pile of goods, raises its arms, notices
 * facilities and picks a stall. MakeActor builds a stack object with an animator and a TestActor
 * and steps the world once, so the tests begin after the actor's first frame. Goods are then
 * placed into slots or deposited, and the item entries, the slot transforms and the pool's count
 * are compared, as these three must agree. Shrinking through AdjustCapacity and the consistency
 * check take effect while the world steps, so a step has to come before their results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GoodsWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/goods/Actor.h"

namespace {

// A carrier with its own animation controller, its entries open to tests, and a record of the
// facilities it was told about.
struct TestActor : Actor {
  using Inventory::items;
  // Stays null until MakeActor fills it in, which it does before the actor's first frame.
  engine::Animator* animator = nullptr;
  std::vector<std::string> contacts;
  engine::Animator* Anim() override { return animator; }
  // Records whether a facility was passed and then calls the base version, so the actor still
  // behaves as it normally would.
  void Reached(RealEstate* e) override {
    contacts.push_back(e ? "reached" : "reached none");
    Actor::Reached(e);
  }
  void Left(RealEstate* e) override {
    contacts.push_back(e ? "left" : "left none");
    Actor::Left(e);
  }
};

class ActorWorld : public GoodsWorld {
 protected:
  // The tag doubles as the object's name. The animator is assigned before the step so that it is
  // available from the first frame on.
  TestActor& MakeActor(const std::string& tag, int slots) {
    engine::SceneObject& object = MakeStackObject(tag, slots, tag);
    auto& animator = object.AddComponent<engine::Animator>();
    auto& actor = object.AddComponent<TestActor>();
    actor.animator = &animator;
    world.Step();  // the actor's first frame
    return actor;
  }
  static float SlotY(Actor& actor, int i) {
    return actor.InventorySlots()->Child(i)->localPosition().y;
  }
};

TEST_F(ActorWorld, GrowingAppendsNewSpacesAndKeepsTheItems) {
  TestActor& player = MakeActor("Player", 5);
  std::vector<Item*> held;
  for (int i = 0; i < 5; ++i)
    held.push_back(Place(player, i, ItemType::Apple_Fruit));

  // Growing takes effect within the call, so the checks follow without a step.
  player.AdjustCapacity(8);
  ASSERT_EQ(player.Capacity(), 8);
  ASSERT_EQ(player.items().size(), 8u);
  for (int i = 5; i < 8; ++i) {
    engine::Transform* slot = player.InventorySlots()->Child(i);
    EXPECT_EQ(slot->gameObject().name(), "New Space");
    // A new slot starts at the origin of the pile. Giving it a height is left to the layout
    // methods.
    EXPECT_EQ(slot->localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(player.items()[static_cast<std::size_t>(i)]);
  }
  // The entries must be the same items at the same places, not replacements of the same kind.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(player.items()[static_cast<std::size_t>(i)].get(), held[i]);
}

TEST_F(ActorWorld, ShrinkingPoolsTheTopItemsAtTheEndOfTheFrame) {
  TestActor& player = MakeActor("Player", 8);
  std::vector<Item*> held;
  for (int i = 0; i < 8; ++i)
    held.push_back(Place(player, i, ItemType::Apple_Jam));
  // The count is taken after eight items have left the pool, so the rise by three matches the
  // items in slots 5 to 7.
  const int pooled = manager->PoolCapacity();

  player.AdjustCapacity(5);
  EXPECT_EQ(player.Capacity(), 8) << "not before the end of the frame";
  world.Step();
  EXPECT_EQ(player.Capacity(), 5);
  EXPECT_EQ(player.items().size(), 5u);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 3);
  // Items are given up from the top of the pile, and going back to the pool makes them inactive.
  for (int i = 5; i < 8; ++i)
    EXPECT_FALSE(held[i]->gameObject().activeSelf()) << i;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(player.items()[static_cast<std::size_t>(i)].get(), held[i]);
}

TEST_F(ActorWorld, APooledStackGrowsAgainFromTheSlotsItGaveUp) {
  TestActor& customer = MakeActor("Customer", 1);
  customer.AdjustCapacity(4);
  std::vector<engine::Transform*> grown;
  // The three grown slots get a height and a scale that a new slot would not have. Any trace left
  // on reuse would then show up below.
  for (int i = 1; i < 4; ++i) {
    engine::Transform* slot = customer.InventorySlots()->Child(i);
    slot->SetLocalPosition({0, 0.5f * static_cast<float>(i), 0});  // laid out for its goods
    slot->SetLocalScale(glm::vec3(2.0f));
    grown.push_back(slot);
  }
  // The item lies above two empty slots, so cleaning has to look at every slot and not stop at the
  // first gap.
  Item* left = Place(customer, 3, ItemType::Apple_Jam);
  const int pooled = manager->PoolCapacity();

  // Takes effect at once, unlike shrinking through AdjustCapacity, which waits for the end of the
  // frame.
  customer.DeepCleanInventory();  // back into the pool at the end of a trip
  EXPECT_EQ(customer.Capacity(), 1);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 1) << "the good on a slot goes back to the pool";
  EXPECT_FALSE(left->gameObject().activeSelf());
  world.Step();
  // Going from one slot to three needs two more, and three are parked, so none has to be created.
  customer.AdjustCapacity(3);  // the next trip
  ASSERT_EQ(customer.Capacity(), 3);
  int spare = 0;  // parked under the customer itself, inactive
  for (int i = 0; i < customer.transform().ChildCount(); ++i) {
    const engine::SceneObject& child = customer.transform().Child(i)->gameObject();
    spare += child.name() == "New Space" && !child.activeSelf();
  }
  EXPECT_EQ(spare, 1) << "of the three given up, two came back and one waits";
  for (int i = 1; i < 3; ++i) {
    engine::Transform* slot = customer.InventorySlots()->Child(i);
    // Compares addresses to prove that the slots are the old objects again, while the lines after
    // it prove that they look new.
    EXPECT_NE(std::find(grown.begin(), grown.end(), slot), grown.end()) << i;
    EXPECT_TRUE(slot->gameObject().activeSelf()) << i;
    EXPECT_EQ(slot->localPosition(), glm::vec3(0.0f)) << "as a new slot: " << i;
    EXPECT_EQ(slot->localScale(), glm::vec3(1.0f)) << i;
    EXPECT_EQ(slot->gameObject().name(), "New Space");
  }
  EXPECT_EQ(customer.items().size(), 3u);
  EXPECT_EQ(customer.FreeSpaces(), 3);
}

TEST_F(ActorWorld, ChangesWithinOneFrameEndAtTheLastRequestedCapacity) {
  TestActor& customer = MakeActor("Customer", 8);
  // Starting from 8, the requests in one frame are 5, 10, 3 and 3, and the last one counts. A
  // shrink still waiting when a later request arrives must not be carried out with its old number.
  customer.AdjustCapacity(5);
  customer.AdjustCapacity(10);
  customer.AdjustCapacity(3);
  customer.AdjustCapacity(3);
  world.Step();
  EXPECT_EQ(customer.Capacity(), 3);
  customer.AdjustCapacity(1);
  // The opposite order: the shrink to 1 is still pending when growth to 6 is asked for, and it
  // must not cut the pile afterwards.
  customer.AdjustCapacity(6);
  world.Step();
  EXPECT_EQ(customer.Capacity(), 6);
  EXPECT_EQ(customer.items().size(), 6u);
}

TEST_F(ActorWorld, ThePlayersPileStacksAtTheHeightsOfItsGoods) {
  TestActor& player = MakeActor("Player", 5);
  Place(player, 0, ItemType::Apple_Fruit);
  Place(player, 1, ItemType::Apple_Jam);
  player.ReAdjustInventoryPositions();
  // The bottom slot stays at 0, and each slot above a good is raised by the height of that good:
  // slot 1 by the apple, slot 2 by the apple and the jam.
  EXPECT_FLOAT_EQ(SlotY(player, 1), 0.0f + KindHeight(ItemType::Apple_Fruit));
  EXPECT_FLOAT_EQ(SlotY(player, 2), SlotY(player, 1) + KindHeight(ItemType::Apple_Jam));
  // Slots begin one unit apart, so slot 3 still has its starting height.
  EXPECT_FLOAT_EQ(SlotY(player, 3), 3.0f) << "above the first empty entry nothing moves";
}

struct LayoutCase {
  const char* tag;
  // One height per slot from the bottom up, for a pile of four.
  std::vector<float> expected;  // slot heights after AdjustInventoryPositions(0.4)
};

class Layout : public ActorWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, FollowsTheActorsTag) {
  TestActor& actor = MakeActor(GetParam().tag, 4);
  // One apple at the bottom is enough to tell the rules apart, as only the customer's layout takes
  // its height into account.
  Place(actor, 0, ItemType::Apple_Fruit);
  actor.AdjustInventoryPositions(0.4f);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(SlotY(actor, i), GetParam().expected[i], 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Actor, Layout,
    ::testing::Values(LayoutCase{"Worker", {0, 0.4f, 0.8f, 1.2f}},
                      LayoutCase{"Customer", {0, 0.5f, 0.9f, 1.3f}},  // apple height, then 0.4
                      LayoutCase{"Player", {0, 1, 2, 3}}),            // untouched
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(ActorWorld, ArmsRiseWithTheFirstDepositAndTurnBackFromWhereTheyAre) {
  TestActor& worker = MakeActor("Worker", 3);
  worker.armsDuration = 0.5f;
  EXPECT_EQ(worker.armsState, ArmsState::Down);
  // Follows the order of a real hand-over: the item starts its flight to the free slot and is then
  // entered in the pile. The flight lasts 0.05 s, so both items have landed before they are taken
  // out again.
  auto handOver = [&] {
    Item* item = manager->Provide();
    item->Fetch(worker.FinalSlot(), 0.05f, engine::Curve::Linear(), TransitionType::Jump);
    worker.DepositItem(item);
  };

  handOver();
  EXPECT_EQ(worker.armsState, ArmsState::MovingUp);
  world.StepSeconds(0.1);
  // Keeping the handle lets the next check tell a routine that continues from one that was started
  // afresh.
  const engine::RoutineHandle rising = worker.armsRoutine;
  handOver();
  EXPECT_EQ(worker.armsRoutine, rising) << "a second deposit while rising changes nothing";
  world.StepSeconds(0.1);
  const float partway = worker.animator->GetLayerWeight(1);
  // The arms have been rising for 0.2 of 0.5 s, which gives a weight of 0.4. Had the second
  // deposit restarted them, it would be about half that.
  EXPECT_NEAR(partway, 0.4f, 0.05f);

  worker.RetrieveItem(true);
  EXPECT_EQ(worker.armsState, ArmsState::MovingUp) << "one ready item is left";
  worker.RetrieveItem(true);
  EXPECT_EQ(worker.armsState, ArmsState::MovingDown);
  // After one frame the weight should be a little under its last value. A jump to full or to zero
  // first would fail one of the two bounds.
  world.Step();
  EXPECT_LT(worker.animator->GetLayerWeight(1), partway) << "lowers from where it was";
  EXPECT_GT(worker.animator->GetLayerWeight(1), partway - 0.1f);
  // Lowering the arms all the way takes 0.5 s. Since they start from about 0.4, 0.3 s is enough.
  world.StepSeconds(0.3);
  EXPECT_EQ(worker.armsState, ArmsState::Down);
  EXPECT_EQ(worker.animator->GetLayerWeight(1), 0.0f);
}

TEST_F(ActorWorld, GfxIsSnappedBackToItsRestPose) {
  TestActor& customer = MakeActor("Customer", 1);
  engine::SceneObject& body = world.CreateObject("gfx", &customer.transform());
  customer.gfx = &body.transform();
  // Both the position and the rotation are disturbed, as the call has to restore the two of them.
  body.transform().SetLocalPosition({0.3f, 0, 0});
  body.transform().SetLocalRotation(engine::QuatFromEuler({0, 30, 0}));
  customer.AdjustGFx();
  EXPECT_EQ(body.transform().localPosition(), Actor::GFX_POS);
  // The quaternion's first argument is w, so this is no rotation.
  EXPECT_EQ(body.transform().localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(ActorWorld, TheConsistencyCheckDropsDuplicatesAndPoolsStrays) {
  TestActor& worker = MakeActor("Worker", 4);
  Item* a = Place(worker, 0, ItemType::Apple_Fruit);
  Item* b = Place(worker, 1, ItemType::Apple_Fruit);
  Item* c = Place(worker, 2, ItemType::Apple_Fruit);
  auto& elsewhere = MakeStack<TestStack>("Elsewhere", 1);
  // The worker's list still names this item although its object now hangs in another stack, so one
  // good is counted in two places.
  a->transform().SetParent(elsewhere.InventorySlots()->Child(0));  // now physically elsewhere
  int retrieveEvents = 0;
  worker.playerRetrieveEvent.AddListener([&] { ++retrieveEvents; });

  // Capture starts before the step, because the check runs and logs during it.
  engine::LogCapture log;
  world.Step();
  EXPECT_TRUE(log.Contains("Duplicate Item found and corrected"));
  // Dropping the entry moves the items above it down, and their objects move to the lower slots as
  // well.
  EXPECT_EQ(worker.items()[0].get(), b) << "the gap is closed";
  EXPECT_EQ(worker.items()[1].get(), c);
  EXPECT_EQ(b->transform().parent(), worker.InventorySlots()->Child(0));
  // A dropped duplicate counts as one item leaving the pile, so listeners hear of it once.
  EXPECT_EQ(retrieveEvents, 1);

  // The reverse case: an object hangs in a slot, but no entry names it. It goes back to the pool
  // and is not adopted into the pile.
  Item* stray = manager->Provide();
  stray->transform().SetParent(worker.InventorySlots()->Child(3));
  world.Step();
  EXPECT_TRUE(log.Contains("Stray items found & corrected : 1"));
  EXPECT_FALSE(stray->gameObject().activeSelf()) << "back in the pool";
}

TEST_F(ActorWorld, OnlyObjectsTaggedRealEstateAreReported) {
  TestActor& player = MakeActor("Player", 1);
  // Without the tag, the collider is ignored on contact and neither callback runs.
  engine::SceneObject& fence = world.CreateObject("Fence");
  auto& fenceCollider = fence.AddComponent<engine::BoxCollider>();
  player.OnTriggerEnter(fenceCollider);
  EXPECT_TRUE(player.contacts.empty());

  engine::SceneObject& shed = world.CreateObject("Shed");
  // The shed has the tag but no facility component. The callbacks still run, with null, so any
  // override of them has to accept a null facility.
  shed.SetTag("RealEstate");
  auto& shedCollider = shed.AddComponent<engine::BoxCollider>();
  player.OnTriggerEnter(shedCollider);
  player.OnTriggerExit(shedCollider);
  EXPECT_EQ(player.contacts, (std::vector<std::string>{"reached none", "left none"}));
}

// Stands in for facilities: BestAvailableEstate only needs a crowd and a position.
struct Stall : engine::Component {
  int crowd = 0;
  int Crowd() const { return crowd; }
};

// The two lists run in parallel, one entry per stall, and chosen is an index into both.
struct ChoiceCase {
  const char* name;
  std::vector<int> crowds;
  std::vector<float> distances;
  int chosen;
};

class Choice : public ActorWorld, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, PrefersTheLeastCrowdedThenTheNearest) {
  TestActor& customer = MakeActor("Customer", 1);
  std::vector<Stall*> stalls;
  for (std::size_t i = 0; i < GetParam().crowds.size(); ++i) {
    auto& stall = world.CreateObject("Stall" + std::to_string(i)).AddComponent<Stall>();
    stall.crowd = GetParam().crowds[i];
    stall.transform().SetPosition({GetParam().distances[i], 0, 0});
    stalls.push_back(&stall);
  }
  // Pointers are compared, so a stall with an equal crowd and distance but another index would not
  // pass.
  EXPECT_EQ(customer.BestAvailableEstate(stalls), stalls[GetParam().chosen]);
}

// In the first case the stall at distance 1 loses because of its crowd of 2, and of the two empty
// ones 4 beats 9. In the second, an empty stall wins even at distance 50. In the third everything
// is equal, and the earlier stall is kept.
INSTANTIATE_TEST_SUITE_P(
    Actor, Choice,
    ::testing::Values(ChoiceCase{"NearerOfTheEmptyOnes", {2, 0, 0}, {1, 9, 4}, 2},
                      ChoiceCase{"SingleLowestWithoutMeasuring", {1, 0, 3}, {1, 50, 2}, 1},
                      ChoiceCase{"FirstOnEqualDistances", {0, 0}, {3, 3}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
