// The actor manager's customer side: the pool made ahead for every registered stall, releases
// at a fixed pace up to stalls x customersPerStall, only once customers are allowed, and a
// place freed as soon as a customer has paid.
#include <gtest/gtest.h>

#include <vector>

#include "CustomerTown.h"
#include "game/estates/Box.h"

namespace {

using customertown::CustomerTown;

class ActorManagerTown : public CustomerTown {
 protected:
  // Pooled and released customers hang under the same parent, so the child count alone says how
  // many exist and the active flag says how many are out. The count includes a paid customer still
  // on its way home, which InTown() has already dropped.
  int Active() {
    int n = 0;
    engine::Transform* crowd = manager->customerParent.get();
    for (int i = 0; i < crowd->ChildCount(); ++i)
      n += crowd->Child(i)->gameObject().activeSelf();
    return n;
  }
  // Cast to int so that it compares with the signed expectations without a sign warning.
  int InTown() { return static_cast<int>(manager->liberatedCustomers.size()); }
};

// The cap is written out rather than computed, so the table does not repeat the product it tests:
// three stalls at 2 each give 6.
struct CapCase {
  const char* name;
  std::vector<const char*> stalls;  // the stalls left on
  int perStall;
  int cap;
  friend void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }
};

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ReleaseCap : public ActorManagerTown, public ::testing::WithParamInterface<CapCase> {};

TEST_P(ReleaseCap, StallsTimesCustomersPerStall) {
  const CapCase& k = GetParam();
  for (const char* id : {"#appleA", "#appleB", "#juice", "#jam"}) {
    // Compared as std::string because == on two const char* would compare addresses.
    const bool on = std::find_if(k.stalls.begin(), k.stalls.end(), [&](const char* s) {
                      return std::string(s) == id;
                    }) != k.stalls.end();
    world.Find(id)->SetActive(on);
  }
  manager->customersPerStall = k.perStall;
  manager->allowCustomers = true;
  // Far longer than needed: with releases half a second apart after the first second, the largest
  // cap here, 6, is reached after about 3.5 seconds. The rest of the time shows that the count
  // stops there.
  world.StepSeconds(20);  // empty stalls keep every customer in town
  EXPECT_EQ(manager->allowedCustomers, k.cap);
  EXPECT_EQ(InTown(), k.cap);
  EXPECT_EQ(Active(), k.cap);
  EXPECT_TRUE(manager->enslavedCustomers.empty()) << "the pool was made to the cap";
  // Equal to the cap, so no customer was made beyond those released.
  EXPECT_EQ(manager->customerParent->ChildCount(), k.cap);
}

INSTANTIATE_TEST_SUITE_P(
    Towns, ReleaseCap,
    ::testing::Values(CapCase{"OneStall", {"#appleA"}, 2, 2},
                      CapCase{"ThreeStallsTwoEach", {"#appleA", "#appleB", "#juice"}, 2, 6},
                      CapCase{"FourStallsOneEach", {"#appleA", "#appleB", "#juice", "#jam"}, 1, 4},
                      CapCase{"NoneAllowedPerStall", {"#appleA", "#appleB"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActorManagerTown, RegisteringStallsPoolsInactiveStaticCustomersAhead) {
  // Leaves three stalls at two customers each, hence a pool of 6. Turning the fourth back on
  // raises the target to 8, and the pool grows by the difference instead of being rebuilt.
  world.Find("#jam")->SetActive(false);
  world.Step();
  EXPECT_EQ(manager->enslavedCustomers.size(), 6u);
  for (const auto& c : manager->enslavedCustomers) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_TRUE(c->gameObject().isStatic());
    EXPECT_EQ(c->actorManager.get(), manager);
  }
  world.Find("#jam")->SetActive(true);
  world.Step();
  EXPECT_EQ(manager->enslavedCustomers.size(), 8u) << "only the missing two are added";
}

TEST_F(ActorManagerTown, AWholeTownRegisteringAtOncePoolsItsCustomersOverAFewFrames) {
  manager->customersPerStall = 5;  // four stalls: twenty customers, more than a frame makes
  // Ties the frame counts below to the constant, so changing it stops the build here instead of
  // failing the loop with puzzling numbers.
  static_assert(ActorManager::kCustomersMadePerFrame == 8);
  // Twenty customers at eight a frame arrive as 8, 8 and 4. The repeated 20 is a fourth frame that
  // must add nothing.
  for (const std::size_t pooled : {8u, 16u, 20u, 20u}) {
    world.Step();
    EXPECT_EQ(manager->enslavedCustomers.size(), pooled);
  }
  EXPECT_EQ(manager->OwedCustomers(), 0);
  EXPECT_EQ(manager->customerParent->ChildCount(), 20) << "no customer made twice";
  for (const auto& c : manager->enslavedCustomers) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_TRUE(c->gameObject().isStatic());
  }
}

TEST_F(ActorManagerTown, AReleaseBeforeThePoolIsWholeTakesAnOwedCustomer) {
  manager->customersPerStall = 5;
  world.Step();  // eight made, twelve owed
  ASSERT_EQ(manager->OwedCustomers(), 12);
  // Empties the list but leaves the eight objects under customerParent, so they still count as
  // children in the final total.
  manager->enslavedCustomers.clear();  // as if eight had been released already
  // With nothing pooled, the release has to make a customer on the spot, and that one must come
  // off the debt of 12. Otherwise the town would end with 21 instead of 8 + 1 + 11 = 20.
  manager->LiberateCustomer();
  EXPECT_EQ(manager->OwedCustomers(), 11) << "the one made for the release was owed";
  // The remaining eleven need two frames, eight and then three; the third frame would show any
  // surplus.
  world.StepFrames(3);
  EXPECT_EQ(manager->customerParent->ChildCount(), 20);
}

TEST_F(ActorManagerTown, NothingIsReleasedUntilCustomersAreAllowed) {
  world.StepSeconds(5);
  EXPECT_EQ(InTown(), 0);
  EXPECT_TRUE(manager->landEntrances.empty()) << "the entrances are built by the first release";

  // The five seconds already stepped have used up the initial wait, so a single frame is enough
  // for the first release.
  manager->allowCustomers = true;
  world.Step();
  EXPECT_EQ(InTown(), 1);
  EXPECT_FALSE(manager->landEntrances.empty());
}

TEST_F(ActorManagerTown, ReleasesOneCustomerPerDelayAfterTheFirstSecond) {
  manager->allowCustomers = true;
  // Sampled between releases rather than on them, so rounding in the frame time cannot tip a
  // result. The counts put one release in each gap: by 1.2, by 1.7 and by 2.2 seconds.
  const double at[] = {0.9, 1.2, 1.7, 2.2};
  const int expected[] = {0, 1, 2, 3};
  double now = 0;
  for (int i = 0; i < 4; ++i) {
    // StepSeconds takes a span, not a point in time, so the time already stepped is subtracted:
    // 1.2 - 0.9 is 0.3 seconds.
    world.StepSeconds(at[i] - now);
    now = at[i];
    EXPECT_EQ(InTown(), expected[i]) << "at " << now << " s";
  }
  const Customer* first = manager->liberatedCustomers.front().get();
  EXPECT_EQ(first->customerState, CustomerState::Shopping);
  EXPECT_FALSE(first->gameObject().isStatic());
}

TEST_F(ActorManagerTown, APaidCustomerFreesItsPlaceBeforeItIsPooled) {
  // One stall is left, which makes the cap 2.
  for (const char* id : {"#appleB", "#juice", "#jam"})
    world.Find(id)->SetActive(false);
  manager->allowCustomers = true;
  world.StepSeconds(5);
  ASSERT_EQ(InTown(), 2);
  Customer* leaving = manager->liberatedCustomers.front().get();
  // TaskComplete moves the customer on one stage per call, so reaching the end from the stall
  // takes two calls.
  leaving->TaskComplete();  // the stall gives up: off to the counter
  ASSERT_EQ(leaving->customerState, CustomerState::CheckingOut);
  leaving->TaskComplete();  // the counter is done with it
  EXPECT_EQ(InTown(), 1);

  // Slightly more than the half second between releases, so one replacement has time to appear and
  // a second does not.
  world.StepSeconds(0.6);
  EXPECT_EQ(InTown(), 2) << "a new customer took the place";
  EXPECT_TRUE(leaving->gameObject().activeSelf()) << "still flying home";
  // Two were made for the cap and both were out. The leaving one is not yet back in the pool, so
  // the replacement had to be a third.
  EXPECT_EQ(manager->customerParent->ChildCount(), 3) << "the empty pool brought one more";
  ASSERT_TRUE(StepUntil([&] { return !leaving->gameObject().activeSelf(); }, 3));
  EXPECT_EQ(manager->enslavedCustomers.back().get(), leaving);
}

TEST_F(ActorManagerTown, ShoppingListsAreDrawnFromTheBudgetRange) {
  for (const char* id : {"#juice", "#jam"})
    world.Find(id)->SetActive(false);
  // At 8 an apple, a budget of 16 or 17 buys two and falls short of the 24 for a third, so the
  // drawn list is fixed although the budget is drawn from a range.
  manager->minBudget = 16;
  manager->maxBudget = 17;
  world.Step();
  const auto list = manager->RequestTasks();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, 2) << "16 buys two apples";
  EXPECT_EQ(list[0].second.size(), 2u);
  EXPECT_EQ(manager->RequestCheckout(), counter);
}

// The whole loop with a hired cashier: released, served at the stall, packed and paid at the
// counter, handed the box, flown home and pooled without it.
TEST_F(ActorManagerTown, AReleasedCustomerShopsPaysAndReturnsToThePool) {
  for (const char* id : {"#appleB", "#juice", "#jam"})
    world.Find(id)->SetActive(false);
  world.Get<engine::Prefs>()->SetInt("town1Cashier", 1);
  counter->AwakenTheCashier();
  engine::SceneObject& templates = world.CreateObject("Templates");
  templates.SetActive(false);
  engine::SceneObject& box = world.CreateObject("Box", &templates.transform());
  world.CreateObject("Inventory", &box.transform());
  counter->boxTemplate = &box.AddComponent<Box>();
  appleA->initialAmount = 2;
  manager->customersPerStall = 1;
  manager->allowCustomers = true;
  // Just past the first release at about one second.
  world.StepSeconds(1.1);
  ASSERT_EQ(InTown(), 1);
  Customer* c = manager->liberatedCustomers.front().get();

  // The message gathers the customer's state, the queue and the counter, because a timeout alone
  // would not say at which stage the loop got stuck.
  ASSERT_TRUE(StepUntil([&] { return c->AllDone(); }, 20))
      << "state " << static_cast<int>(c->customerState) << " queued " << counter->customers.size()
      << " serving " << (counter->currentCustomer.get() == c) << " cashier " << counter->cashier
      << " items " << c->Capacity() - c->FreeSpaces() << " pos " << c->transform().position().z;
  // Two apples were stocked and one was sold, so one is left and three places are free.
  EXPECT_EQ(appleA->FreeSpaces(), 3) << "one apple bought";
  EXPECT_NE(c->GetComponentInChildren<Box>(), nullptr) << "it carries its box";
  ASSERT_TRUE(StepUntil([&] { return !c->gameObject().activeSelf(); }, 5));
  EXPECT_EQ(manager->enslavedCustomers.back().get(), c);
  EXPECT_EQ(c->Capacity(), 1);
  // The payment may be split between extraCash and the places taken on the counter, so the two are
  // summed and the test does not depend on the split.
  EXPECT_EQ(counter->extraCash + (counter->Capacity() - counter->FreeSpaces()), 8)
      << "an apple pays 8 cash";
}

}  // namespace
