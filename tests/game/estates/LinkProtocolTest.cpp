// The link protocol every stock facility shares: one transfer per actor, conclusions that come
// before the link is recorded, the crowd count, the starting stock, the wobble and the repair
// of items that are referenced but not there.
#include "EstatesWorld.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "game/estates/EstateInspect.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/Warehouse.h"

namespace {

// Checks what stock facilities share, using trees, stalls and test actors. A test builds a
// facility, sets its stock, steps once to start it, then links actors and reads three things: the
// slots through Kinds, the recorded links through InspectLink, and the actor's trace of what it
// was told. Link runs the first transfer step at once and records the link afterwards, so several
// tests look at the state both before and after the next Step.
class LinkProtocol : public EstatesWorld {
 protected:
  Manufacturer& Tree(int slots, int apples) {
    Manufacturer& tree = MakeEstate<Manufacturer>("Tree", slots);
    // Set before the Step below, which starts the tree and places the apples.
    tree.initialAmount = apples;
    tree.productionPerSecond = 0.001f;  // no growth while a test runs
    tree.startupTime = 1000;
    world.Step();
    return tree;
  }
};

TEST_F(LinkProtocol, ASecondContactDoesNotStartASecondTransfer) {
  Manufacturer& tree = Tree(6, 6);
  TestActor& player = MakeActor("Player", 10);
  player.fetchPerSecond = 2;
  player.Link(tree);
  player.Link(tree);  // two overlapping colliders touch the tree
  // Items fill the lowest slots first, so the position of the first dot equals the number carried.
  EXPECT_EQ(Kinds(player).find('.'), 1u) << "the first step runs at once";
  // At two per second the steps fall at 0 and 0.5 s, with the next at 1.0 s. One transfer has
  // taken two apples by now; two would have taken four.
  world.StepSeconds(0.75);
  EXPECT_EQ(Kinds(tree), "..AAAA") << "one apple per 1/fetchPerSecond, not two";
  EXPECT_TRUE(tree.InspectLink(player));
}

TEST_F(LinkProtocol, AWorkerConcludingInTheFirstStepLeavesNoEntry) {
  Manufacturer& tree = Tree(6, 6);
  TestActor& worker = MakeActor("Worker", 2);
  // Both slots are taken, so the first step has nothing to hand over and reports completion.
  Fill(worker, 2, ItemType::Apple_Fruit);
  worker.Link(tree);  // full at once: TaskComplete concludes before the link is recorded
  EXPECT_EQ(worker.trace, "C");
  EXPECT_TRUE(tree.InspectLink(worker)) << "recorded after the first step";
  world.Step();
  EXPECT_FALSE(tree.InspectLink(worker));
  EXPECT_EQ(tree.transactions.size(), 0u);
  // Enough time for a transfer that was still alive to add another "C" to the trace.
  world.StepSeconds(1);
  EXPECT_EQ(worker.trace, "C") << "the transfer ended with the worker's conclusion";
}

TEST_F(LinkProtocol, ConcludingStopsTheTransferAndForgetsTheActor) {
  Manufacturer& tree = Tree(6, 6);
  TestActor& player = MakeActor("Player", 10);
  player.fetchPerSecond = 10;
  player.Link(tree);
  // Concludes in the same frame as the link, after its immediate first step. At ten per second,
  // the second that follows would otherwise empty the tree.
  player.Conclude();
  EXPECT_FALSE(tree.InspectLink(player));
  world.StepSeconds(1);
  EXPECT_EQ(Kinds(tree), ".AAAAA") << "only the first step ran";
}

TEST_F(LinkProtocol, CrowdReturnsAfterCustomersConcludeAndIgnoresThePlayer) {
  auto& stall = MakeEstate<Warehouse>("Stall", 4);
  // Four apples are just enough: one for the player's first step and one for each of the three
  // customers.
  stall.initialAmount = 4;
  // A crowd that does not come from these customers and must be left when they have gone: 2 + 3 =
  // 5, then back to 2.
  stall.SetCrowd(2);
  world.Step();
  std::vector<TestActor*> customers;
  for (int i = 0; i < 3; ++i) {
    TestActor& c = MakeActor("Customer", 1);
    stall.Approach();  // the customer chose this stall
    c.Link(stall);
    customers.push_back(&c);
  }
  EXPECT_EQ(stall.Crowd(), 5);
  TestActor& player = MakeActor("Player", 4);
  player.Link(stall);
  // The player did not approach, so its conclusion must not lower the count.
  player.Conclude();
  world.StepSeconds(1);  // every basket of one slot is full after its first item
  for (TestActor* c : customers)
    EXPECT_EQ(c->trace, "FC");
  EXPECT_EQ(stall.Crowd(), 2);
}

TEST_F(LinkProtocol, InitialAmountIsLoweredToTheCapacity) {
  auto& stall = MakeEstate<Warehouse>("Stall", 8);
  stall.initialAmount = 12;
  world.Step();
  EXPECT_EQ(stall.initialAmount, 8);
  EXPECT_EQ(Kinds(stall), "AAAAAAAA");
  EXPECT_EQ(Ready(stall), 8) << "placed, not flown";
  EXPECT_EQ(stall.ItemType(), ItemType::Apple_Fruit);
}

TEST_F(LinkProtocol, WobbleRestartsJiggleOrKeepsTheConfiguredEvent) {
  auto& plain = MakeEstate<Warehouse>("Plain", 3);
  plain.initialAmount = 3;
  int configured = 0;
  plain.realEstateEvent.AddListener([&configured] { ++configured; });
  auto& wobbly = MakeEstate<Warehouse>("Wobbly", 3);
  wobbly.initialAmount = 3;
  wobbly.realEstateEvent.AddListener([&configured] { ++configured; });
  auto& jiggle = wobbly.gameObject().AddComponent<engine::TweenAnimation>();
  jiggle.id = "jiggle";
  // Without automatic play, a running tween below can only come from the wobble.
  jiggle.autoPlay = false;
  world.Step();

  plain.RetrieveItem(true);
  EXPECT_EQ(configured, 1);
  wobbly.RetrieveItem(true);
  EXPECT_EQ(configured, 1) << "replaced by the jiggle";
  EXPECT_TRUE(jiggle.tween().IsPlaying());
}

TEST_F(LinkProtocol, AnItemThatIsNotInItsSlotIsDroppedWithoutClosingTheGap) {
  auto& stall = MakeEstate<Warehouse>("Stall", 3);
  stall.initialAmount = 3;
  world.Step();
  engine::LogCapture log;
  engine::Transform* middle = stall.InventorySlots()->Child(1);
  // The stall still refers to the item although the slot is empty; the next Step finds the
  // mismatch and drops the reference.
  middle->Child(0)->SetParent(nullptr);  // the item went somewhere else
  world.Step();
  EXPECT_TRUE(log.Contains("Duplicate Item found and corrected"));
  // The apple in slot 2 stays there and does not move down to slot 1.
  EXPECT_EQ(Kinds(stall), "A.A");
}

TEST_F(LinkProtocol, DestinationsAreDrawnFromTheArea) {
  auto& stall = MakeEstate<Warehouse>("Stall", 1);
  stall.transform().SetPosition({10, 0, 20});
  auto& area = stall.gameObject().AddComponent<engine::BoxCollider>();
  area.isTrigger = true;
  area.center = {1, 0.5f, 0};
  area.size = {4, 1, 2};
  stall.area = &area;
  // The collider's centre added to the stall's position: 10 + 1, 0 + 0.5 and 20 + 0.
  EXPECT_EQ(stall.GetLocation(), glm::vec3(11, 0.5f, 20));
  bool spread = false;
  for (int i = 0; i < 50; ++i) {
    // Half the size on either side of the centre gives x from 9 to 13 and z from 19 to 21, while y
    // stays at the centre's height.
    const glm::vec3 p = stall.GetDestination();
    EXPECT_GE(p.x, 9);
    EXPECT_LE(p.x, 13);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_GE(p.z, 19);
    EXPECT_LE(p.z, 21);
    // Needs one draw more than 1 from the centre in x, so returning the centre each time would
    // fail.
    spread = spread || std::abs(p.x - 11) > 1;
  }
  EXPECT_TRUE(spread);
}

}  // namespace

namespace {

TEST_F(LinkProtocol, InspectionShowsTheCrowdAndKindOfFacilitiesOnly) {
  auto& stall = MakeEstate<Warehouse>("Stall", 2);
  stall.storageType = ItemType::Apple_Jam;
  world.Step();
  stall.Approach();
  engine::Json out = engine::Json::object();
  InspectEstate(stall, out);
  EXPECT_EQ(out, engine::Json::parse(R"({"crowd": 1, "kind": "Apple_Jam"})"));
  engine::Json other = engine::Json::object();
  // An actor is not a facility, so the object passed in stays empty.
  InspectEstate(MakeActor("Player", 1), other);
  EXPECT_TRUE(other.empty());
}

}  // namespace
