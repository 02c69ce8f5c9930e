// The worker's job loop: the decision each state takes, what the facilities' reports lead to,
// waiting for a running transaction, the super worker's clock and its way home, and a worker
// keeping a stall stocked from a tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorkerTown.h"

namespace {

using workertown::Level;
using workertown::WorkerTown;

const char* StateName(WorkerState s) {
  return engine::EnumNames<WorkerState>::names[static_cast<int>(s)];
}

// ---- the first decision ---------------------------------------------------------------------

struct DecisionCase {
  const char* name;
  int tree0Stock, tree1Stock;  // tree0 is the nearer one
  bool juiceJob;               // the only request is the juice stall's (no juice is made)
  int load;
  ItemType loadKind;
  WorkerState state;
  const char* target;  // id, or "" for none
  int held;
  ItemType kindAfter;
  bool jobStillRequested;  // the stall is on the refill list again
  friend void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }
};

class FirstDecision : public WorkerTown, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(FirstDecision, TakesTheJobItCanServe) {
  const DecisionCase& k = GetParam();
  tree0->initialAmount = k.tree0Stock;
  tree1->initialAmount = k.tree1Stock;
  (k.juiceJob ? appleStall : juiceStall)->gameObject().SetActive(false);
  Begin();
  RealEstate* stall = k.juiceJob ? static_cast<RealEstate*>(juiceStall) : appleStall;
  ASSERT_TRUE(Requested(stall));
  Worker& worker = MakeWorker({0, 0, -2}, Level(4), k.load, k.loadKind);
  const int pooled = ItemManager::instance->PoolCapacity();

  worker.Init(WorkerInfo(manager, -1));

  EXPECT_EQ(worker.workerState, k.state) << StateName(worker.workerState);
  RealEstate* expected =
      *k.target ? world.Find(std::string("#") + k.target)->GetComponent<RealEstate>() : nullptr;
  EXPECT_EQ(worker.targetRealEstate.get(), expected);
  if (expected) EXPECT_EQ(expected->Crowd(), 1) << "the worker joined its target's crowd";
  EXPECT_EQ(Held(worker), k.held);
  EXPECT_EQ(worker.currentItemType, k.kindAfter);
  EXPECT_EQ(ItemManager::instance->PoolCapacity() - pooled, k.load - k.held)
      << "a dropped load goes back to the pool";
  EXPECT_EQ(Requested(stall), k.jobStillRequested);
  EXPECT_EQ(tree0->Crowd() + tree1->Crowd() + appleStall->Crowd() + juiceStall->Crowd(),
            expected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Worker, FirstDecision,
    ::testing::Values(
        DecisionCase{"EmptyHandedGathersFromATreeWithStockBeforeANearerEmptyOne", 0, 3, false, 0,
                     ItemType::Apple_Fruit, WorkerState::Gather, "tree1", 0, ItemType::Apple_Fruit,
                     false},
        DecisionCase{"ALoadOfAnotherKindIsDroppedBeforeGathering", 3, 0, false, 2,
                     ItemType::Apple_Juice, WorkerState::Gather, "tree0", 0, ItemType::Apple_Fruit,
                     false},
        DecisionCase{"ALoadOfTheKindGoesStraightToTheStall", 3, 3, false, 2, ItemType::Apple_Fruit,
                     WorkerState::Deliver, "appleStall", 2, ItemType::Apple_Fruit, false},
        DecisionCase{"AJobWhoseProvidersAreAllEmptyIsReturned", 0, 0, false, 0,
                     ItemType::Apple_Fruit, WorkerState::Idle, "", 0, ItemType::Apple_Fruit, true},
        DecisionCase{"AJobWithoutAProviderIsReturned", 3, 3, true, 0, ItemType::Apple_Fruit,
                     WorkerState::Idle, "", 0, ItemType::Apple_Fruit, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerTown, AReturnedJobIsAskedForAgainUntilAProviderHasStock) {
  juiceStall->gameObject().SetActive(false);
  Begin();
  Worker& worker = MakeWorker({0, 0, -2}, Level(4));
  worker.Init(WorkerInfo(manager, -1));
  world.StepSeconds(2);  // four more asks
  EXPECT_EQ(worker.workerState, WorkerState::Idle);
  EXPECT_TRUE(Requested(appleStall)) << "given back after every ask";
  EXPECT_EQ(tree0->Crowd() + tree1->Crowd(), 0) << "no empty tree was chosen";

  Stock(*tree1, 2, ItemType::Apple_Fruit);
  world.StepSeconds(0.55);
  EXPECT_EQ(worker.workerState, WorkerState::Gather);
  EXPECT_EQ(worker.targetRealEstate.get(), tree1);
  EXPECT_FALSE(Requested(appleStall));
}

// While it waits for work the worker holds a part load; a job of that kind that comes up then
// is a delivery, not a trip to the tree.
TEST_F(WorkerTown, AJobOfTheKindCarriedThatComesUpWhileWaitingIsDeliveredAtOnce) {
  tree0->initialAmount = 4;
  appleStall->initialAmount = 4;  // full: no request
  juiceStall->gameObject().SetActive(false);
  Begin();
  ASSERT_TRUE(registry->refills.empty());
  Worker& worker = MakeWorker({0, 0, -2}, Level(4), 1);
  worker.Init(WorkerInfo(manager, -1));
  ASSERT_EQ(worker.workerState, WorkerState::Idle);

  ItemManager::instance->Forsake(appleStall->RetrieveItem(true));
  appleStall->RequestRefill();
  world.StepSeconds(0.55);
  EXPECT_EQ(worker.workerState, WorkerState::Deliver);
  EXPECT_EQ(worker.targetRealEstate.get(), appleStall);
  EXPECT_EQ(Held(worker), 1);
  EXPECT_EQ(tree0->Crowd(), 0);
}

// ---- what the facilities report -------------------------------------------------------------

struct ReportCase {
  const char* name;
  int tree0Stock, tree1Stock, stallStock;
  int capacity, load;
  WorkerState state;  // reached once the facility reported
  const char* target;
  int held;
  int stallAfter;
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class FacilityReport : public WorkerTown, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(FacilityReport, MovesTheWorkerOn) {
  const ReportCase& k = GetParam();
  tree0->initialAmount = k.tree0Stock;
  tree1->initialAmount = k.tree1Stock;
  appleStall->initialAmount = k.stallStock;
  juiceStall->gameObject().SetActive(false);
  Begin();
  Worker& worker = MakeWorker({0, 0, -2}, Level(k.capacity), k.load);
  worker.Init(WorkerInfo(manager, -1));
  RealEstate* target = world.Find(std::string("#") + k.target)->GetComponent<RealEstate>();

  ASSERT_TRUE(StepUntil(
      [&] {
        return worker.workerState == k.state && worker.targetRealEstate.get() == target &&
               Held(worker) == k.held &&
               CountOf(*appleStall, ItemType::Apple_Fruit) ==
                   (k.stallAfter < 0 ? k.stallStock : k.stallAfter);
      },
      8))
      << StateName(worker.workerState) << " held " << Held(worker) << " stall "
      << CountOf(*appleStall, ItemType::Apple_Fruit);
}

INSTANTIATE_TEST_SUITE_P(
    Worker, FacilityReport,
    ::testing::Values(
        // A full stack at the tree (TaskComplete) sends the worker to the stall.
        ReportCase{"FullAtTheTreeDelivers", 4, 0, 0, 2, 0, WorkerState::Deliver, "appleStall", 2,
                   -1},
        // A tree that runs dry (DemandProduct) while another has stock: gather there.
        ReportCase{"ADryTreeSendsItToTheOneWithStock", 1, 2, 0, 3, 0, WorkerState::Gather, "tree1",
                   1, -1},
        // A tree that runs dry with no stock anywhere: deliver the part load.
        ReportCase{"ADryTreeWithoutStockElsewhereDeliversThePartLoad", 1, 0, 0, 3, 0,
                   WorkerState::Deliver, "appleStall", 1, -1},
        // Everything given at the stall (TaskComplete): Idle, the stall stocked.
        ReportCase{"EverythingGivenGoesIdle", 0, 0, 0, 4, 2, WorkerState::Idle, "appleStall", 0, 2},
        // A stall that fills up (DropTask): Idle with the rest still carried.
        ReportCase{"AFullStallDropsTheTaskKeepingTheRest", 0, 0, 3, 4, 2, WorkerState::Idle,
                   "appleStall", 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A facility whose transaction with the worker is still running until the test ends it.
struct SlowLink : RealEstate {
  bool running = true;
  int links = 0;
  bool InspectLink(Actor&) override { return running; }
  void InitiateLink(Actor&) override { ++links; }
};

TEST_F(WorkerTown, ASecondVisitWaitsUntilTheFirstTransactionThereHasEnded) {
  appleStall->gameObject().SetActive(false);
  juiceStall->gameObject().SetActive(false);
  Begin();
  engine::SceneObject& spot = world.CreateObject("Slow");
  spot.transform().SetPosition({0, 0, -2});
  auto& slow = spot.AddComponent<SlowLink>();
  slow.SetItemType(ItemType::Apple_Fruit);
  registry->NeedRefill(Refillable(&slow));
  Worker& worker = MakeWorker({0, 0, -2}, Level(4), 2);
  worker.Init(WorkerInfo(manager, -1));
  ASSERT_EQ(worker.workerState, WorkerState::Deliver);
  ASSERT_EQ(worker.targetRealEstate.get(), &slow);

  world.StepSeconds(0.5);
  EXPECT_EQ(slow.links, 0) << "still waiting for the running transaction";
  EXPECT_EQ(slow.Crowd(), 0) << "not yet on its way";
  slow.running = false;
  world.StepFrames(2);  // the wait ends, and linking always takes a frame of its own
  EXPECT_EQ(slow.links, 1);
  EXPECT_EQ(slow.Crowd(), 1);
}

// A worker with no room reports back in its first transfer step, before the tree has recorded
// the transfer; the conclusion still removes it a frame later.
TEST_F(WorkerTown, AReportInTheFirstTransferStepLeavesNoTransactionBehind) {
  tree0->initialAmount = 4;
  juiceStall->gameObject().SetActive(false);
  Begin();
  Worker& worker = MakeWorker({-5, 0, 1}, Level(0));
  worker.Init(WorkerInfo(manager, -1));
  world.Step();  // standing at the tree already, the worker links a frame later
  ASSERT_EQ(worker.workerState, WorkerState::Deliver) << "full at once: off to the stall";
  EXPECT_EQ(tree0->transactions.size(), 1u) << "recorded after the report";
  world.Step();
  EXPECT_EQ(tree0->transactions.size(), 0u);
  EXPECT_EQ(tree0->Crowd(), 0);
  EXPECT_EQ(appleStall->Crowd(), 1);
}

// A worker at a tree whose only apple is still growing (in flight): the tree has stock but
// nothing ready, so every link reports "nothing to give" in its first step and the worker picks
// the same tree again. Each decision must wait a frame, or the reports would call back into new
// links without end (found as a stack overflow in the game scene).
TEST_F(WorkerTown, ATreeWithOnlyGrowingApplesNeverChainsLinksWithinAFrame) {
  juiceStall->gameObject().SetActive(false);
  Begin();
  engine::Transform* slot = nullptr;
  ASSERT_TRUE(tree0->CanTake(slot));
  Item* apple = ItemManager::instance->Provide();
  apple->Process(ItemType::Apple_Fruit);
  apple->Fetch(slot, 1.0f, engine::Curve::Linear(), TransitionType::Pop);
  tree0->DepositItem(apple);
  tree1->gameObject().SetActive(false);
  Worker& worker = MakeWorker({-5, 0, 1}, Level(2));
  worker.Init(WorkerInfo(manager, -1));
  world.StepSeconds(0.5);
  EXPECT_LE(tree0->transactions.size(), 1u) << "at most the one link of this frame";
  world.StepSeconds(2);
  EXPECT_EQ(CountOf(worker, ItemType::Apple_Fruit) + CountOf(*appleStall, ItemType::Apple_Fruit), 1)
      << "the apple, once grown, was picked and carried on";
}

// ---- the super worker -----------------------------------------------------------------------

TEST_F(WorkerTown, TheSuperWorkerFinishesItsJobThenResignsAndGoesHome) {
  tree0->initialAmount = 4;
  tree1->initialAmount = 4;
  juiceStall->gameObject().SetActive(false);
  manager->superWorkerDuration = 2;
  Begin();
  manager->SuperWorker();
  ASSERT_EQ(Staff().size(), 1u);
  Worker& super = *Staff().front();
  const engine::Ref<Worker> gone(&super);
  EXPECT_EQ(super.totalDuration, 2);
  EXPECT_EQ(super.Capacity(), 3) << "trained with the super worker's stats";
  std::vector<float> reports;
  super.superWorkerDuration.AddListener([&](float share) { reports.push_back(share); });

  ASSERT_TRUE(StepUntil([&] { return super.workDuration == 0; }, 3));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 0.0f) << "the last countdown frame reports 0";
  EXPECT_LT(reports.front(), 1.0f);
  EXPECT_GT(reports.front(), 0.99f);
  for (std::size_t i = 1; i < reports.size(); ++i)
    ASSERT_LT(reports[i], reports[i - 1]);
  const WorkerState atZero = super.workerState;
  EXPECT_TRUE(atZero == WorkerState::Gather || atZero == WorkerState::Deliver)
      << "at work when time runs out: " << StateName(atZero);
  const int stocked = CountOf(*appleStall, ItemType::Apple_Fruit);

  const std::size_t reported = reports.size();
  ASSERT_TRUE(StepUntil([&] { return super.AllDone(); }, 5));
  EXPECT_GT(CountOf(*appleStall, ItemType::Apple_Fruit), stocked) << "its job was finished";
  EXPECT_EQ(reports.size(), reported) << "no reports after 0";
  EXPECT_EQ(Held(super), 0) << "what it still carried went back to the pool";

  engine::SceneObject& dummy = *world.Find("#dummy");
  EXPECT_FALSE(dummy.activeSelf());
  ASSERT_TRUE(StepUntil([&] { return !gone; }, 5)) << "walked home and was removed";
  EXPECT_TRUE(dummy.activeSelf());
  EXPECT_TRUE(world.Find("#podium")->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(Staff().empty());
}

// With nothing to do when its time runs out, the super worker goes home at its next ask.
TEST_F(WorkerTown, AnIdleSuperWorkerResignsAtItsNextAsk) {
  juiceStall->gameObject().SetActive(false);
  appleStall->initialAmount = 4;
  manager->superWorkerDuration = 1;
  Begin();
  manager->SuperWorker();
  engine::Ref<Worker> super = Staff().front();
  ASSERT_EQ(super->workerState, WorkerState::Idle);
  world.StepSeconds(0.9);
  EXPECT_TRUE(super) << "still waiting for work";
  // Home is where it stands: it resigns and is removed at the ask after 1 s.
  ASSERT_TRUE(StepUntil([&] { return !super; }, 0.7));
}

// ---- a worker at work -----------------------------------------------------------------------

TEST_F(WorkerTown, AHiredWorkerKeepsAStallStockedFromATree) {
  tree0->startupTime = 0;
  tree0->productionPerSecond = 2;
  tree1->gameObject().SetActive(false);
  juiceStall->gameObject().SetActive(false);
  Begin();
  manager->HireWorker({});
  ASSERT_EQ(Staff().size(), 1u);
  Worker& worker = *Staff().front();

  ASSERT_TRUE(StepUntil([&] { return CountOf(*appleStall, ItemType::Apple_Fruit) == 4; }, 30))
      << "stall " << CountOf(*appleStall, ItemType::Apple_Fruit) << ", worker "
      << StateName(worker.workerState);

  // Customers take three; the stall asks again and is filled again.
  for (int i = 0; i < 3; ++i)
    ItemManager::instance->Forsake(appleStall->RetrieveItem(true));
  appleStall->RequestRefill();
  ASSERT_TRUE(StepUntil([&] { return CountOf(*appleStall, ItemType::Apple_Fruit) == 4; }, 30));
  world.StepSeconds(1);
  EXPECT_EQ(tree0->Crowd() + appleStall->Crowd(), worker.workerState == WorkerState::Idle ? 0 : 1)
      << "a worker is in one crowd at most";
}

// Switching a worker off stops its job routine; switched on again it starts over, leaving the
// crowd it had joined and giving its job back, and goes back to work.
TEST_F(WorkerTown, AWorkerSwitchedOffAndOnAgainGoesBackToWork) {
  tree0->initialAmount = 4;
  juiceStall->gameObject().SetActive(false);
  Begin();
  Worker& worker = MakeWorker({0, 0, -6}, Level(2));
  worker.Init(WorkerInfo(manager, -1));
  world.StepSeconds(0.3);
  ASSERT_EQ(worker.workerState, WorkerState::Gather);
  ASSERT_EQ(tree0->Crowd(), 1);
  worker.gameObject().SetActive(false);
  world.StepSeconds(1);
  worker.gameObject().SetActive(true);
  world.Step();
  EXPECT_EQ(worker.workerState, WorkerState::Gather) << "the job was given back and taken again";
  EXPECT_EQ(tree0->Crowd(), 1) << "its first choice was left";
  EXPECT_TRUE(StepUntil([&] { return CountOf(*appleStall, ItemType::Apple_Fruit) == 2; }, 15));
}

}  // namespace
