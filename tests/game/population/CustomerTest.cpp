// A customer walks its shopping list stall by stall, grows its stack across entries, waits with
// the demand bubble at an empty stall, then heads for the counter.
#include <gtest/gtest.h>

#include <vector>

#include "CustomerTown.h"
#include "engine/core/Log.h"

namespace {

using customertown::CustomerTown;

class CustomerTrip : public CustomerTown {
 protected:
  void SetUp() override {
    CustomerTown::SetUp();
    // Amounts must be set between loading and the first step, because the stalls fill when they
    // start. Four matches the four inventory slots of a stall, so each begins full and
    // FreeSpaces() afterwards equals the number of goods taken from it.
    for (Warehouse* stall : {appleA, appleB, juice, jam})
      stall->initialAmount = 4;
    world.Step();
  }
  // The state and target switch as soon as the list is finished, while the customer may still be
  // at the last stall. The contact list is what proves that it has arrived.
  bool AtCounter(Customer& c) {
    return c.customerState == CustomerState::CheckingOut && c.targetRealEstate.get() == counter &&
           std::find(c.estatesInContact.begin(), c.estatesInContact.end(), counter) !=
               c.estatesInContact.end();
  }
};

TEST_F(CustomerTrip, WalksEachEntryToItsStallAndThenQueuesAtTheCounter) {
  Customer& c = Spawn();
  c.ShopFor({Entry(2, {appleA}), Entry(1, {jam})});
  EXPECT_EQ(c.targetRealEstate.get(), appleA);
  EXPECT_EQ(appleA->Crowd(), 1);

  // The target moves to the second stall once the first entry is complete, so both apples must
  // already be on the stack at this point.
  ASSERT_TRUE(StepUntil([&] { return c.targetRealEstate.get() == jam; }));
  EXPECT_EQ(CountOf(c, ItemType::Apple_Fruit), 2);
  EXPECT_EQ(appleA->Crowd(), 0) << "concluding the link leaves the crowd";
  EXPECT_EQ(jam->Crowd(), 1);

  ASSERT_TRUE(StepUntil([&] { return AtCounter(c); }));
  // Contact with the counter is enough for AtCounter, so half a second more of game time lets
  // goods and queue settle before they are counted.
  world.StepSeconds(0.5);
  EXPECT_EQ(CountOf(c, ItemType::Apple_Jam), 1);
  EXPECT_EQ(CountOf(c, ItemType::Apple_Fruit), 2);
  EXPECT_EQ(appleA->FreeSpaces(), 2);
  EXPECT_EQ(jam->FreeSpaces(), 1);
  EXPECT_EQ(counter->customers.size(), 1u) << "queued at the counter";
}

TEST_F(CustomerTrip, AnEmptyListGoesStraightToTheCounterWithTheWarning) {
  Customer& c = Spawn();
  // The capture has to exist before ShopFor, which logs the warning and changes state within the
  // call itself, without a step.
  engine::LogCapture log;
  c.ShopFor({});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Hehe Gotchu ;)"));
  EXPECT_EQ(c.customerState, CustomerState::CheckingOut);
  EXPECT_EQ(c.targetRealEstate.get(), counter);
  EXPECT_TRUE(StepUntil([&] { return AtCounter(c); }));
}

TEST_F(CustomerTrip, AStallAlreadyTouchedIsLinkedAtOnceWithoutWalking) {
  // Spawn steps the world once after placing the customer, so the overlap with the stall's trigger
  // is already in estatesInContact when the list arrives.
  Customer& c = Spawn(appleB->transform().position());
  ASSERT_EQ(c.estatesInContact.size(), 1u);
  c.ShopFor({Entry(1, {appleB})});
  // No step lies between ShopFor and this check. One free slot out of four therefore means the
  // apple left the stall inside the call.
  EXPECT_EQ(appleB->FreeSpaces(), 1) << "the stall served on the same frame";
  world.StepFrames(5);
  EXPECT_EQ(c.customerState, CustomerState::CheckingOut);
}

// Contact counts only for the targeted stall: the customer starts inside the trigger of appleB but
// wants jam, so appleB must stay full both early on and at the end of shopping.
TEST_F(CustomerTrip, TouchingAnotherStallOnTheWayNeverLinks) {
  Customer& c = Spawn(appleB->transform().position());
  c.ShopFor({Entry(1, {jam})});
  world.StepFrames(3);
  EXPECT_EQ(appleB->FreeSpaces(), 0) << "the stall in contact kept its stock";
  ASSERT_TRUE(StepUntil([&] { return c.customerState == CustomerState::CheckingOut; }));
  EXPECT_EQ(CountOf(c, ItemType::Apple_Jam), 1);
  EXPECT_EQ(appleB->FreeSpaces(), 0);
}

// ---- capacity across entries -----------------------------------------------------------------

struct GrowthCase {
  const char* name;
  std::vector<int> counts;  // entries in order: apples, juices, jams
  int capacity;             // at the end of the trip
  std::vector<int> got;     // goods taken per entry
  // GoogleTest finds this through argument-dependent lookup and prints the case name on failure
  // instead of the raw bytes of the struct.
  friend void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }
};

class CapacityGrowth : public CustomerTrip, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(CapacityGrowth, AcrossEntries) {
  const GrowthCase& g = GetParam();
  // Both arrays are indexed by entry position, so they must stay in the same order and a case can
  // have at most three counts.
  Warehouse* stalls[] = {appleA, juice, jam};
  const ItemType kinds[] = {ItemType::Apple_Fruit, ItemType::Apple_Juice, ItemType::Apple_Jam};
  std::vector<Customer::Task> list;
  for (std::size_t i = 0; i < g.counts.size(); ++i)
    list.push_back(Entry(g.counts[i], {stalls[i]}));

  Customer& c = Spawn();
  c.ShopFor(list);
  // Up to three stalls and the counter are visited, so the limit is double the default ten
  // seconds.
  ASSERT_TRUE(StepUntil([&] { return AtCounter(c); }, 20));
  world.StepSeconds(0.5);
  EXPECT_EQ(c.Capacity(), g.capacity);
  for (std::size_t i = 0; i < g.got.size(); ++i) {
    EXPECT_EQ(CountOf(c, kinds[i]), g.got[i]) << "entry " << i;
  }
}

// The expected sizes follow one pattern: while the capacity is 1 an entry sets it to its own
// count, and after that an entry adds its count. OneTwoTwo goes 1, then 2, then 2 + 2 = 4; the
// apple fills one of the two slots, leaving room for one juice, and both jams fit. OneThenOne
// stays at 1, so the apple leaves no room for juice.
INSTANTIATE_TEST_SUITE_P(
    Entries, CapacityGrowth,
    ::testing::Values(
        // The first entry fits the pooled one-slot stack, so the next sets the size: one juice.
        GrowthCase{"OneThenTwo", {1, 2}, 2, {1, 1}}, GrowthCase{"OneThenOne", {1, 1}, 1, {1, 0}},
        GrowthCase{"TwoThenThree", {2, 3}, 5, {2, 3}}, GrowthCase{"ThreeOnly", {3}, 3, {3}},
        GrowthCase{"TwoTwoOne", {2, 2, 1}, 5, {2, 2, 1}},
        GrowthCase{"OneTwoTwo", {1, 2, 2}, 4, {1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- which stall, and the bubble --------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  int stockA, stockB;  // apples on stall A (near the start) and stall B (far)
  int crowdA, crowdB;
  char chosen;
  friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

// Built on the unstocked town, because each case sets its own stock before the first step.
class StallChoice : public CustomerTown, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StallChoice, StockedFirstThenLeastCrowdedThenNearest) {
  const ChoiceCase& k = GetParam();
  appleA->initialAmount = k.stockA;
  appleB->initialAmount = k.stockB;
  world.Step();
  appleA->SetCrowd(k.crowdA);
  appleB->SetCrowd(k.crowdB);
  // From here stall A is about 6 units away and stall B about 12.5, which settles the cases with
  // equal crowds.
  Customer& c = Spawn({-5, 0, -2});
  // B is listed first, so a result of A cannot come from list order.
  c.ShopFor({Entry(1, {appleB, appleA})});
  Warehouse* expected = k.chosen == 'A' ? appleA : appleB;
  EXPECT_EQ(c.targetRealEstate.get(), expected);
  // Choosing a stall joins its crowd at once. In OnlyStockedCounts, B wins despite its crowd of 3
  // because A is empty, and its crowd becomes 4.
  EXPECT_EQ(expected->Crowd(), (k.chosen == 'A' ? k.crowdA : k.crowdB) + 1);
}

INSTANTIATE_TEST_SUITE_P(Candidates, StallChoice,
                         ::testing::Values(ChoiceCase{"OnlyStockedCounts", 0, 2, 0, 3, 'B'},
                                           ChoiceCase{"LeastCrowdedAmongStocked", 2, 2, 1, 0, 'B'},
                                           ChoiceCase{"NearestOnEqualCrowds", 2, 2, 0, 0, 'A'},
                                           ChoiceCase{"AllEmptyLeastCrowded", 0, 0, 1, 0, 'B'},
                                           ChoiceCase{"AllEmptyNearest", 0, 0, 0, 0, 'A'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the plain town, where no initial amount is set, so the juice stall is empty when the
// customer gets there.
TEST_F(CustomerTown, AnEmptyStallShowsTheBubbleUntilItIsRestocked) {
  world.Step();
  Customer& c = Spawn();
  engine::SceneObject* bubble = c.demandObj.get();
  c.ShopFor({Entry(2, {juice})});
  ASSERT_TRUE(StepUntil([&] { return c.requireProduct; }));
  EXPECT_TRUE(bubble->activeSelf());
  // The sprite name comes from the item data of the wanted type, not from the stall.
  EXPECT_EQ(c.demandRend->sprite, "Juice");

  world.StepSeconds(2);
  EXPECT_EQ(c.targetRealEstate.get(), juice) << "it waits; it does not look elsewhere";
  EXPECT_TRUE(c.requireProduct);

  // One juice for an entry of two: the bubble must go away although the entry is still open.
  Stock(*juice, 1, ItemType::Apple_Juice);
  ASSERT_TRUE(StepUntil([&] { return !c.requireProduct; }, 1));
  EXPECT_FALSE(bubble->activeSelf());
  EXPECT_EQ(c.customerState, CustomerState::Shopping) << "one more juice to go";

  Stock(*juice, 1, ItemType::Apple_Juice);
  EXPECT_TRUE(StepUntil([&] { return c.customerState == CustomerState::CheckingOut; }, 1));
  EXPECT_EQ(CountOf(c, ItemType::Apple_Juice), 2);
}

// ---- leaving -------------------------------------------------------------------------------

TEST_F(CustomerTrip, PaidCustomerFliesToAnEntranceAndIsPooledThere) {
  Customer& c = Spawn();
  // Measured after Spawn has taken the customer out of the pool, so its return shows as exactly
  // one more.
  const std::size_t pooled = manager->enslavedCustomers.size();
  // Spawn bypasses the manager's list of active customers, so the customer is added by hand to let
  // the test see it removed on payment.
  manager->liberatedCustomers.emplace_back(&c);
  c.ShopFor({Entry(1, {appleA})});
  ASSERT_TRUE(StepUntil([&] { return AtCounter(c); }));

  c.TaskComplete();  // what the counter does once the box has reached the customer
  EXPECT_TRUE(c.AllDone());
  EXPECT_TRUE(manager->liberatedCustomers.empty()) << "it stops counting once it has paid";
  EXPECT_FALSE(c.pathAgent->enabled());

  // Less than half of the 0.25 second take-off, so the customer is caught while still climbing.
  world.StepSeconds(0.1);
  EXPECT_GT(c.transform().position().y, 0.1f) << "taking off";
  ASSERT_TRUE(StepUntil([&] { return !c.gameObject().activeSelf(); }, 2));
  ASSERT_EQ(manager->enslavedCustomers.size(), pooled + 1);
  EXPECT_EQ(manager->enslavedCustomers.back().get(), &c);
  // This is the position of the door in the town data. Capacity is back to one slot as well, so
  // the next trip starts like a first one.
  EXPECT_EQ(c.transform().localPosition(), glm::vec3(0, 0, -8));
  EXPECT_EQ(c.Capacity(), 1);
}

TEST_F(CustomerTrip, LateReportsWhileLeavingAreWarnedAndIgnored) {
  Customer& c = Spawn();
  c.ShopFor({});
  c.TaskComplete();
  ASSERT_TRUE(c.AllDone());
  // Created after the first, legitimate TaskComplete, so it records just the two late reports.
  engine::LogCapture log;
  c.TaskComplete();
  c.Reached(appleA);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "This wasn't supposed to happen :("));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "I thought I was leaving"));
  EXPECT_TRUE(c.AllDone());
  // A stall reported while leaving must not be added to the contact list.
  EXPECT_TRUE(c.estatesInContact.empty());
}

}  // namespace
