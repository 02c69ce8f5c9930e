// The town's registry: ownership per town key, the facilities' reports, refill requests
// emptiest first, worker tasks, and shopping lists drawn from a budget.
#include <array>
#include <map>

#include "EstatesWorld.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Warehouse.h"
#include "tests/support/AllocationCount.h"

namespace {

class Registry : public EstatesWorld {
 protected:
  // The kind and the stock are set before the step, because the stall's first frame reads them. By
  // the time this returns, a stall below capacity has already put its own request in the
  // registry's list, while one stocked to capacity has not.
  Warehouse& Stall(ItemType kind, int slots, int stock) {
    Warehouse& stall = MakeEstate<Warehouse>("Stall", slots);
    stall.storageType = kind;
    stall.initialAmount = stock;
    world.Step();
    return stall;
  }
  // Reads the list as it is stored and does not sort it, so a test can tell a stale order from a
  // refreshed one.
  std::vector<RealEstate*> Order() const {
    std::vector<RealEstate*> order;
    for (const Refillable& r : registry->refills)
      order.push_back(r.Estate());
    return order;
  }
};

// ---- refills ----------------------------------------------------------------------------------

TEST_F(Registry, RequestsAreKeptOnePerFacilityEmptiestFirst) {
  // The fill ratios are 2/4, 1/4 and 3/4. They are created out of order on purpose, since a list
  // kept in order of arrival would otherwise pass as well.
  Warehouse& half = Stall(ItemType::Apple_Fruit, 4, 2);
  Warehouse& quarter = Stall(ItemType::Apple_Fruit, 4, 1);
  Warehouse& most = Stall(ItemType::Apple_Fruit, 4, 3);
  EXPECT_EQ(Order(), (std::vector<RealEstate*>{&quarter, &half, &most}));
  // A negative result puts the left side first: 0.25 against 0.5 gives -1, and 0.75 against 0.5
  // gives 1.
  EXPECT_EQ(Refillable(&quarter).CompareTo(Refillable(&half)), -1);
  EXPECT_EQ(Refillable(&most).CompareTo(Refillable(&half)), 1);

  // One apple plus three makes 4 of 4, so the request now belongs to a facility that needs
  // nothing.
  Fill(quarter, 3, ItemType::Apple_Fruit);  // full now: its listed request stays
  half.RetrieveItem(true);
  half.RetrieveItem(true);
  EXPECT_EQ(Order(), (std::vector<RealEstate*>{&quarter, &half, &most})) << "not re-sorted yet";
  // The ratios are now 0/4, 3/4 and 4/4, which gives the order half, most, quarter. Sorting
  // happens when a request comes in, not when stock changes, so a change of stock alone leaves the
  // list stale.
  most.RequestRefill();
  EXPECT_EQ(Order(), (std::vector<RealEstate*>{&half, &most, &quarter}))
      << "a duplicate request adds nothing but re-sorts";
}

TEST_F(Registry, RequestsFromFullFacilitiesAreIgnored) {
  // Stocked to 4 of 4, the stall is turned away both in its first frame and when it asks outright.
  Warehouse& full = Stall(ItemType::Apple_Fruit, 4, 4);
  EXPECT_TRUE(registry->refills.empty());
  full.RequestRefill();
  EXPECT_TRUE(registry->refills.empty());
}

TEST_F(Registry, ATaskNamesTheEmptiestFacilityAndTheProvidersOfItsKind) {
  // The juice shelf is created between the two trees, so the result shows both that providers are
  // filtered by kind and that the remaining ones keep their order.
  auto& tree1 = MakeEstate<Manufacturer>("Tree1", 4);
  auto& juiceShelf = MakeEstate<Stockroom>("JuiceShelf", 4);
  auto& tree2 = MakeEstate<Manufacturer>("Tree2", 4);
  world.Step();
  juiceShelf.SetType(ItemType::Apple_Juice);
  Warehouse& apples = Stall(ItemType::Apple_Fruit, 4, 1);
  Warehouse& jam = Stall(ItemType::Apple_Jam, 4, 2);

  // Apples at 1/4 come before jam at 2/4. The call removes the request it hands out, which is why
  // the same call below moves on to the jam stall.
  auto [target, pickUps] = registry->DestinationToRefill();
  EXPECT_EQ(target.get(), &apples);
  ASSERT_EQ(pickUps.size(), 2u);
  EXPECT_EQ(pickUps[0].get(), &tree1) << "in the order they reported";
  EXPECT_EQ(pickUps[1].get(), &tree2);

  // A request is consumed even when no provider exists for its kind, so a caller must cope with a
  // target that has an empty list of pick-ups.
  auto [jamTarget, jamPickUps] = registry->DestinationToRefill();
  EXPECT_EQ(jamTarget.get(), &jam);
  EXPECT_TRUE(jamPickUps.empty()) << "nothing makes jam";
  EXPECT_TRUE(registry->refills.empty()) << "both requests were consumed";
  // With no requests left, the target comes back empty instead of repeating an earlier one.
  EXPECT_FALSE(registry->DestinationToRefill().first);
}

TEST_F(Registry, AnExtraDestinationIsTheEmptiestRequestOfTheCarriedKind) {
  // Juice at 0/4 is the emptiest of all but the wrong kind. It must be passed over and keep its
  // place in the list, while the apple stall at 1/4 wins over the one at 2/4 and is taken out.
  Warehouse& juice = Stall(ItemType::Apple_Juice, 4, 0);
  Warehouse& applesHalf = Stall(ItemType::Apple_Fruit, 4, 2);
  Warehouse& applesQuarter = Stall(ItemType::Apple_Fruit, 4, 1);
  engine::Ref<RealEstate> extra;
  ASSERT_TRUE(registry->ExtraDestinationAvailable(ItemType::Apple_Fruit, extra));
  EXPECT_EQ(extra.get(), &applesQuarter);
  EXPECT_EQ(Order(), (std::vector<RealEstate*>{&juice, &applesHalf}));
  // The reference still holds the apple stall from the first call. A failed search has to clear
  // it, or the caller could walk to a stale destination.
  EXPECT_FALSE(registry->ExtraDestinationAvailable(ItemType::Apple_Jam, extra));
  EXPECT_FALSE(extra);
}

// ---- reports ----------------------------------------------------------------------------------

TEST_F(Registry, ReportsFillTheDatabaseAndTheStallsByKind) {
  // Both stalls are full, so the counts below come from their reports and not from refill
  // requests.
  Warehouse& apples = Stall(ItemType::Apple_Fruit, 4, 4);
  Stall(ItemType::Apple_Juice, 4, 4);
  auto& tree = MakeEstate<Manufacturer>("Tree", 4);
  world.Step();
  EXPECT_EQ(registry->estatesDatabase.size(), 3u);
  // The tree is in the database but is not counted as a stall, hence three entries and two stalls.
  EXPECT_EQ(registry->AvailableStalls(), 2);
  // Entries are keyed by facility. The repeated report must not add the stall to its kind's list a
  // second time either, because the length of that list weights the random draws.
  registry->Notify(apples, EstateInfo(ItemType::Apple_Fruit, false, false));
  EXPECT_EQ(registry->estatesDatabase.size(), 3u) << "a second report replaces the first";
  ASSERT_NE(registry->CustomerEstatesOf(ItemType::Apple_Fruit), nullptr);
  EXPECT_EQ(registry->CustomerEstatesOf(ItemType::Apple_Fruit)->size(), 1u);
  // A kind that no stall sells gives a null pointer, not an empty list, so callers have to check
  // before using it.
  EXPECT_EQ(registry->CustomerEstatesOf(ItemType::Apple_Jam), nullptr);
  EXPECT_TRUE(registry->InfoOf(tree)->staffOnly);
}

// ---- shopping lists ---------------------------------------------------------------------------

TEST_F(Registry, ABudgetBuysGoodsUntilTheCheapestIsOutOfReach) {
  // An apple costs 8, and it is bought as long as at least 8 is left. A budget of 23 gives 23, 15,
  // 7 and stops at two apples; a budget of 7 never starts.
  Warehouse& stall = Stall(ItemType::Apple_Fruit, 4, 4);
  struct Case {
    int budget;
    int apples;  // 0: an empty list
  };
  for (const Case c : {Case{8, 1}, Case{16, 2}, Case{7, 0}, Case{23, 2}}) {
    auto goals = registry->RandomCustomerGoals(c.budget);
    if (c.apples == 0) {
      EXPECT_TRUE(goals.empty()) << c.budget;
      continue;
    }
    // Repeated draws of one kind are folded into a single goal with a count, together with the
    // stalls that sell it.
    ASSERT_EQ(goals.size(), 1u) << c.budget;
    EXPECT_EQ(goals[0].first, c.apples) << c.budget;
    ASSERT_EQ(goals[0].second.size(), 1u);
    EXPECT_EQ(goals[0].second[0].get(), &stall);
  }
}

TEST_F(Registry, KindsAreDrawnByHowManyStallsSellThem) {
  // One apple stall against three juice stalls should make juice 3 of 4 draws, if every stall
  // carries the same weight.
  Stall(ItemType::Apple_Fruit, 4, 4);
  for (int i = 0; i < 3; ++i)
    Stall(ItemType::Apple_Juice, 4, 4);
  std::map<ItemType, int> drawn;
  for (int i = 0; i < 4000; ++i) {
    // After an apple 2 is left, which is below the cheapest price of 8, so no second draw can blur
    // the count.
    auto goals = registry->RandomCustomerGoals(10);  // one draw: 10 buys one good of either
    ASSERT_EQ(goals.size(), 1u);
    ASSERT_EQ(goals[0].first, 1);
    const ItemType kind = goals[0].second[0]->ItemType();
    ++drawn[kind];
    // The goal lists all the stalls of the drawn kind, not just one of them, so the customer can
    // still choose where to go.
    EXPECT_EQ(goals[0].second.size(), kind == ItemType::Apple_Juice ? 3u : 1u);
  }
  // The standard deviation of the share over 4000 draws is about 0.007, so a tolerance of 0.03
  // leaves more than four of them on either side.
  EXPECT_NEAR(drawn[ItemType::Apple_Juice] / 4000.0, 0.75, 0.03);
}

TEST_F(Registry, TheLastDrawMayOverspendTheBudget) {
  Stall(ItemType::Apple_Fruit, 4, 4);
  Stall(ItemType::Apple_Jam, 4, 4);
  std::map<ItemType, int> drawn;
  for (int i = 0; i < 200; ++i) {
    // A budget of 9 covers the cheapest price, so one draw is made, and it is made among all kinds
    // without regard to what is left. Jam at 15 therefore overspends by 6.
    auto goals = registry->RandomCustomerGoals(9);
    ASSERT_EQ(goals.size(), 1u);
    ASSERT_EQ(goals[0].first, 1);
    ++drawn[goals[0].second[0]->ItemType()];
  }
  EXPECT_GT(drawn[ItemType::Apple_Fruit], 0);
  EXPECT_GT(drawn[ItemType::Apple_Jam], 0) << "jam at 15 from a budget of 9";
  // At exactly 8 the choice is no longer random. If it were, jam would turn up in about half of
  // these 50 runs, as both kinds have one stall.
  for (int i = 0; i < 50; ++i) {
    auto goals = registry->RandomCustomerGoals(8);
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].second[0]->ItemType(), ItemType::Apple_Fruit)
        << "a budget of exactly the cheapest price buys the cheapest good";
  }
}

TEST_F(Registry, ListsGroupKindsInTheOrderTheyWereFirstDrawn) {
  Stall(ItemType::Apple_Fruit, 4, 4);
  Stall(ItemType::Apple_Juice, 4, 4);
  for (int i = 0; i < 50; ++i) {
    auto goals = registry->RandomCustomerGoals(60);
    int spent = 0;
    std::vector<ItemType> kinds;
    for (const auto& [count, stalls] : goals) {
      kinds.push_back(stalls[0]->ItemType());
      // The numeric value of the kind serves as its price.
      spent += count * static_cast<int>(kinds.back());
    }
    EXPECT_LE(kinds.size(), 2u);
    if (kinds.size() == 2) EXPECT_NE(kinds[0], kinds[1]);
    // Drawing goes on while at least 8 is left, so less than 8 can remain and more than 52 must
    // have been spent. The upper bound allows for a last draw that goes over the budget.
    EXPECT_GT(spent, 60 - 8) << "stops only when the cheapest is out of reach";
    EXPECT_LT(spent, 60 + 10);
  }
}

TEST_F(Registry, ACustomersOwnListGetsTheSameDrawsAndKeepsItsStorage) {
  Stall(ItemType::Apple_Fruit, 4, 4);
  Stall(ItemType::Apple_Juice, 4, 4);
  Stall(ItemType::Apple_Juice, 4, 4);
  Stall(ItemType::Apple_Jam, 4, 4);
  // The budgets run from one that buys nothing to one that buys many goods, so the list shrinks
  // and grows again and its entries have to move to the spare list and back.
  const std::array budgets{60, 8, 7, 33, 100};
  std::vector<RealEstateManager::CustomerGoal> list, spare;
  for (int i = 0; i < 100; ++i) {
    const int budget = budgets[static_cast<std::size_t>(i) % budgets.size()];
    // The generator is seeded alike before both calls. The two forms agree only if they take the
    // same number of random values in the same order.
    world.random().Seed(static_cast<std::uint64_t>(i));
    const auto expected = registry->RandomCustomerGoals(budget);
    world.random().Seed(static_cast<std::uint64_t>(i));
    registry->RandomCustomerGoals(budget, list, spare);
    ASSERT_EQ(list.size(), expected.size()) << "budget " << budget;
    for (std::size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k].first, expected[k].first);
      EXPECT_EQ(list[k].second, expected[k].second);
    }
  }
  // Three kinds are on sale, so the two lists together need at most three entries. More would mean
  // that entries pile up from trip to trip.
  EXPECT_LE(list.size() + spare.size(), 3u) << "one entry per kind at most, none dropped";

  // The hundred rounds above have already grown the storage, so what is counted here is the steady
  // state, where not a single allocation is allowed.
  const long before = orchard::testing::Allocations();
  for (int i = 0; i < 500; ++i)
    registry->RandomCustomerGoals(budgets[static_cast<std::size_t>(i) % budgets.size()], list,
                                  spare);
  EXPECT_EQ(orchard::testing::Allocations() - before, 0) << "entries and stall lists reused";
}

// ---- ownership --------------------------------------------------------------------------------

class Ownership : public EstatesWorld {
 protected:
  // The reference returned is to the entry inside the registry's list, not to the local copy, so
  // later changes through it reach the registry. Tests that add several properties read them back
  // by index.
  Property& Add(const std::string& key, bool acquired) {
    Property p;
    p.property = &world.CreateObject(key);
    p.comissionaire = &world.CreateObject(key + "Buy");
    p.key = key;
    p.acquired = acquired;
    registry->realEstates.push_back(p);
    return registry->realEstates.back();
  }
  // A registry that has not started yet, for properties added before its first frame.
  void Restart() {
    // The old registry is switched off and the fixture's pointer moves to the new one. The town is
    // assigned before any step, because the stored keys begin with it.
    registry->gameObject().SetActive(false);
    registry = &world.CreateObject("Registry2").AddComponent<RealEstateManager>();
    registry->town = town;
  }
  engine::Prefs& prefs() { return *world.Get<engine::Prefs>(); }
};

TEST_F(Ownership, FacilitiesAreShownAsOwnedByTownKeyOrFromTheStart) {
  Restart();
  // The stored key is the town's key followed by the property's, here town1 and stall.
  prefs().SetInt("town1stall", 1);
  prefs().SetInt("stall2", 1);  // another town's key form: not this town's
  Add("stall", false);
  // This one has no stored entry at all and is owned through its flag alone.
  Add("tree", true);
  Add("stall2", false);
  // The property is set up like one waiting to pop in, at scale zero. Being owned already, it must
  // appear at full size at once, or it would stay invisible with nothing to play the animation.
  auto& appear = registry->realEstates[0].property->AddComponent<engine::TweenAnimation>();
  appear.autoPlay = false;
  registry->realEstates[0].property->transform().SetLocalScale(glm::vec3(0.0f));
  world.Step();
  world.Step();
  const bool shown[] = {true, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    const Property& p = registry->realEstates[i];
    EXPECT_EQ(p.property->activeSelf(), shown[i]) << p.key;
    EXPECT_EQ(p.comissionaire->activeSelf(), !shown[i]) << p.key;
  }
  const Property& stall = registry->realEstates[0];
  EXPECT_EQ(stall.property->GetComponent<engine::TweenAnimation>(), nullptr)
      << "the appearance animation is removed";
  EXPECT_EQ(stall.property->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(Ownership, APurchaseIsStoredUnderTheTownKeyAndShowsTheFacility) {
  Restart();
  Property& p = Add("juiceStall0", false);
  // The two objects are held directly, so the checks after the purchase look at the same objects
  // as before it.
  engine::SceneObject* facility = p.property.get();
  engine::SceneObject* purchasePoint = p.comissionaire.get();
  auto& pop = facility->AddComponent<engine::TweenAnimation>();
  pop.id = "pop";
  // Automatic play is off, so if the tween is playing at the end, the purchase must have started
  // it.
  pop.autoPlay = false;
  // The first frame hides the unowned facility. The purchase has to come after it to show a real
  // change.
  world.Step();
  ASSERT_FALSE(facility->activeSelf());
  EXPECT_EQ(registry->GetKey(purchasePoint), "town1juiceStall0");
  registry->AcquireRealEstate(purchasePoint);
  EXPECT_EQ(prefs().GetInt("town1juiceStall0"), 1);
  EXPECT_TRUE(facility->activeSelf());
  EXPECT_FALSE(purchasePoint->activeSelf());
  EXPECT_TRUE(pop.tween().IsPlaying());
}

// A stall of juice whose property has a point: on sale only once something makes juice.
TEST_F(Ownership, AStallWhoseGoodsNobodyMakesStaysLockedUntilASourceRegisters) {
  Restart();
  Add("juiceStall0", false);
  Add("appleStall0", false);
  const Property& p = registry->realEstates[0];
  const Property& other = registry->realEstates[1];
  p.property->SetActive(false);  // not owned: the registry keeps it hidden anyway
  other.property->SetActive(false);
  // The stall is inactive when the registry decides whether to offer it, so its kind has to be
  // readable without its having reported.
  p.property->AddComponent<Warehouse>().storageType = ItemType::Apple_Juice;
  other.property->AddComponent<Warehouse>().storageType = ItemType::Apple_Fruit;
  auto& tree = MakeEstate<Manufacturer>("Tree", 2);  // apples only
  world.Step();
  world.Step();
  EXPECT_FALSE(p.comissionaire->activeSelf()) << "no juice anywhere in town";
  EXPECT_TRUE(other.comissionaire->activeSelf()) << "the tree makes apples";
  EXPECT_TRUE(tree.gameObject().activeSelf());

  auto& shelf = MakeEstate<Stockroom>("JuiceShelf", 4);
  world.Step();
  // No step follows before the checks, so the registry must put the waiting stall on sale within
  // this very report.
  shelf.SetType(ItemType::Apple_Juice);  // a juice factory's output registers
  EXPECT_TRUE(p.comissionaire->activeSelf());
  EXPECT_FALSE(p.property->activeSelf()) << "on sale, not owned";
}

TEST_F(Ownership, APurchasePointOfNoPropertyOrOfTwoIsAConfigurationError) {
  Restart();
  Property& p = Add("stall", false);
  engine::SceneObject* shared = p.comissionaire.get();
  // The copy is taken before the list grows, and it keeps the same purchase point. Two properties
  // now answer to one point, so neither key can be chosen.
  Property twin = p;
  twin.key = "twin";
  twin.property = &world.CreateObject("twin");
  registry->realEstates.push_back(twin);
  engine::SceneObject& stranger = world.CreateObject("stranger");
  world.Step();
  engine::LogCapture log;
  EXPECT_EQ(registry->GetKey(&stranger), "");
  EXPECT_EQ(registry->GetKey(shared), "");
  registry->AcquireRealEstate(shared);
  // Three lookups fail: one for the stranger, one for the shared point, and one inside the
  // purchase, which then stores nothing under either key.
  EXPECT_EQ(log.Count("expected exactly one"), 3u);
  EXPECT_FALSE(prefs().HasKey("town1stall"));
  EXPECT_FALSE(prefs().HasKey("town1twin"));
}

}  // namespace
