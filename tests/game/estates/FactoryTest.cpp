// Factories: waiting for raw goods and room, gathering, the intake one item at a time, the work
// time, products landing on the shelf one by one, and the pool kept whole.
#include <algorithm>
#include <cmath>

#include "FactoryWorld.h"
#include "engine/core/Log.h"
#include "game/estates/Warehouse.h"
#include "tests/support/CaseName.h"

namespace {

// Drives a factory frame by frame through its cycle: wait for raw goods and shelf room, gather,
// fly the raw items in, work, release the products. JuiceFactory comes first in a test, because it
// creates the hopper, shelf and factory that the other helpers use; stocks and durations are then
// adjusted before the first Step, which starts them. The tests watch the phases through the
// animator's "isWorking" flag, the items in flight and the strings from Kinds, which show one
// character per slot, lowest slot first, with a dot for an empty one.
class Factories : public FactoryWorld {};

TEST_F(Factories, ShortOfRawGoodsTheHopperAsksEveryDelayAndTheRegistryKeepsOneRequest) {
  // Two apples make one juice; the hopper has four slots and one apple, the shelf four empty
  // slots.
  JuiceFactory(2, 1, 4, 1, 4);
  world.Step();
  world.StepSeconds(3);
  EXPECT_EQ(Kinds(*hopper), "A...") << "no cycle with one apple of two";
  EXPECT_EQ(Kinds(*shelf), "....");
  // Three seconds hold about six polls of 0.5 s, so a single entry shows that repeated asking does
  // not pile up. The assertion also guards the index below.
  ASSERT_EQ(registry->refills.size(), 1u);
  EXPECT_EQ(registry->refills[0].Estate(), hopper);

  // A worker taking the task consumes the request; the next poll makes it again.
  registry->refills.clear();
  ASSERT_TRUE(StepUntil([&] { return Requested(*hopper); }, 1));
  // Timing starts at a poll that was just seen, so the next wait spans one whole delay and not the
  // rest of one.
  const double first = world.time().time();
  registry->refills.clear();
  ASSERT_TRUE(StepUntil([&] { return Requested(*hopper); }, 1));
  // Polls are seen at frame boundaries only, hence a tolerance of one and a half frames around 0.5
  // s.
  EXPECT_NEAR(world.time().time() - first, kDelay, 1.5 * kFrame);
}

TEST_F(Factories, EachPollReSortsTheRequestsEmptiestFirst) {
  JuiceFactory(2, 1, 4, 1, 4);  // the hopper at 25 percent
  Warehouse& stall = MakeEstate<Warehouse>("Stall", 4);
  world.Step();
  ASSERT_EQ(registry->refills.size(), 2u);
  EXPECT_EQ(registry->refills[0].Estate(), &stall) << "the empty stall first";
  // The order must now flip: the stall goes from 0 to 75 percent while the hopper stays at 25.
  // Filling alone does not sort, so the test waits for the factory's next poll.
  Fill(stall, 3, ItemType::Apple_Fruit);  // 75 percent, without a request of its own
  world.StepSeconds(kDelay + 2 * kFrame);
  ASSERT_EQ(registry->refills.size(), 2u) << "still one request per facility";
  EXPECT_EQ(registry->refills[0].Estate(), hopper);
  EXPECT_EQ(registry->refills[1].Estate(), &stall);
}

TEST_F(Factories, EveryShortHopperAsksEvenAfterTheFirstShortOne) {
  JuiceFactory(2, 1, 4, 1, 4);
  // No jam against a need of one, so both hoppers are short. A check that stopped at the apples
  // would leave this one without a request.
  Supplier& jams = AddHopper("JamHopper", ItemType::Apple_Jam, 1, 4, 0);
  world.Step();
  // Drops the requests made at the start, so those found below come from a later poll.
  registry->refills.clear();
  world.StepSeconds(kDelay + 2 * kFrame);
  EXPECT_TRUE(Requested(*hopper));
  EXPECT_TRUE(Requested(jams));
}

TEST_F(Factories, TheSupplyContainerHoldsTheFirstMaterialsItemsThenTheSeconds) {
  // With no apples at the start, no cycle can begin before both hoppers are filled by hand below.
  JuiceFactory(2, 1, 4, 0, 4);
  Supplier& jams = AddHopper("JamHopper", ItemType::Apple_Jam, 1, 4, 0);
  world.Step();
  // Two apples and one jam give three entries, sized before anything has been gathered.
  EXPECT_EQ(factory->supplyQuantity, 3);
  ASSERT_EQ(factory->supplyContainer.size(), 3u);
  Fill(*hopper, 3, ItemType::Apple_Fruit);
  Fill(jams, 2, ItemType::Apple_Jam);
  // Noted before the gathering, because the items leave their slots with it and could not be
  // looked up by slot later.
  const std::vector<Item*> expected = {InSlot(*hopper, 0), InSlot(*hopper, 1), InSlot(jams, 0)};
  registry->refills.clear();
  ASSERT_TRUE(StepUntil([&] { return factory->supplyCount == 3; }, 1));
  EXPECT_EQ(Container(), expected);
  EXPECT_EQ(Kinds(*hopper), "..A.") << "the lowest apples; the gap stays";
  EXPECT_EQ(Kinds(jams), ".M..");
  EXPECT_TRUE(Requested(*hopper) && Requested(jams)) << "asked at every gathering";

  // One flight at a time, in container order; each item is back in the pool before the next
  // one leaves.
  std::vector<int> order;
  while (!Working()) {
    int flying = 0;
    for (int i = 0; i < 3; ++i) {
      if (!expected[i]->IsBeingFetched()) continue;
      ++flying;
      // A flight seen in several frames in a row adds its index once, so the list ends as the
      // order of departures.
      if (order.empty() || order.back() != i) order.push_back(i);
      for (int j = 0; j < i; ++j) {
        EXPECT_TRUE(Pooled(*expected[j])) << j << " before " << i;
      }
    }
    EXPECT_LE(flying, 1);
    world.Step();
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (Item* item : expected) {
    EXPECT_TRUE(Pooled(*item));
  }
  EXPECT_EQ(Container(), expected) << "the entries keep naming the last cycle's items";
}

TEST_F(Factories, ProductsLandOnTheShelfOneByOneAndTheShelfWobblesAtEachLanding) {
  JuiceFactory(1, 3, 4, 1, 4);
  int wobbles = 0;
  // The shelf has no jiggle animation, so a wobble invokes this event and can be counted.
  shelf->realEstateEvent.AddListener([&wobbles] { ++wobbles; });
  world.Step();
  ASSERT_TRUE(StepUntil([&] { return Working(); }, 2));
  ASSERT_TRUE(StepUntil([&] { return !Working(); }, 2));
  std::vector<Item*> seen;
  int landed = 0;
  while (landed < 3) {
    for (int i = 0; i < 4; ++i) {
      Item* item = InSlot(*shelf, i);
      // A product counts as landed when it first shows up as a child of a slot. Nothing leaves the
      // shelf in this test, so pointers are enough to tell products apart.
      if (item && std::find(seen.begin(), seen.end(), item) == seen.end()) {
        seen.push_back(item);
        ++landed;
      }
    }
    const std::string kinds = Kinds(*shelf);
    const int onShelf = static_cast<int>(std::count(kinds.begin(), kinds.end(), 'J'));
    EXPECT_EQ(wobbles, landed) << "one wobble per landing, in the frame it lands";
    // Kinds may already count a product that is on its way to its slot. After the first landing,
    // two on the shelf against one landed is therefore allowed, but three is not.
    EXPECT_LE(onShelf - landed, 1) << "the next product leaves only once the last has landed";
    EXPECT_LE(InFlight(), 1);
    // Ends the loop with a failure if a product does not arrive.
    ASSERT_LT(world.time().time(), 20.0);
    world.Step();
  }
  EXPECT_EQ(Kinds(*shelf), "JJJ.");
  EXPECT_EQ(wobbles, 3);
  EXPECT_EQ(factory->goodsCounter, 3);
}

TEST_F(Factories, AProductStartsFromTheOutputPoint) {
  JuiceFactory(1, 1, 4, 1, 4);
  world.Step();
  ASSERT_TRUE(StepUntil([&] { return Working(); }, 2));
  ASSERT_TRUE(StepUntil([&] { return !Working(); }, 2));
  // StepUntil returns without a further step once its condition holds, so the product is caught
  // before it has moved away from the output point.
  Item* product = Flying();
  ASSERT_NE(product, nullptr) << "released in the frame the work ends";
  EXPECT_EQ(product->type(), ItemType::Apple_Juice);
  const glm::vec3 d = product->transform().position() - output->position();
  EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1e-4f);
}

// The parameter is the work time in seconds, used in place of kWork.
class WorkTime : public FactoryWorld, public ::testing::WithParamInterface<float> {};

TEST_P(WorkTime, IsWorkingIsTrueExactlyDuringTheWork) {
  JuiceFactory(2, 1, 4, 4, 4);
  // Set before the first Step, so that the first cycle already works for this long.
  factory->productionDuration = GetParam();
  world.Step();  // the first cycle starts with the factory
  while (!Working()) {
    EXPECT_EQ(Kinds(*shelf), "....") << "not working while raw items fly in";
    world.Step();
    ASSERT_LT(world.time().time(), 5.0);
  }
  const double on = world.time().time();
  EXPECT_EQ(InFlight(), 0) << "every raw item taken in";
  for (Item* item : Container()) {
    EXPECT_TRUE(Pooled(*item));
  }
  while (Working()) {
    EXPECT_EQ(InFlight(), 0) << "no product while working";
    world.Step();
  }
  const double off = world.time().time();
  EXPECT_GE(off - on, GetParam() - 1e-6);
  // The end of the work is noticed at a frame, so it may come up to one frame late but not early:
  // 0.25 s may last 0.25 s plus one frame. The 1e-6 absorbs rounding.
  EXPECT_LE(off - on, GetParam() + kFrame + 1e-6);
  EXPECT_EQ(InFlight(), 1) << "the product leaves as the work ends";
}

INSTANTIATE_TEST_SUITE_P(Durations, WorkTime, ::testing::Values(0.25f, 1.0f, 2.5f),
                         engine::testing::NumberParam{"seconds"});

// The batch rule: a cycle starts only when the shelf has room for every product it makes.
struct RoomCase {
  const char* name;
  // The free slots are shelfSlots minus onShelf, and a cycle needs at least `makes` of them: 3 - 2
  // = 1 is too few for two products, 3 - 1 = 2 is enough.
  int shelfSlots, onShelf, makes;
  bool starts;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.name;
}

class ShelfRoom : public FactoryWorld, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(ShelfRoom, ACycleStartsOnlyWithRoomForTheWholeBatch) {
  const RoomCase c = GetParam();
  // Three apples at two per cycle allow one cycle and leave one apple, so the hopper's content
  // tells whether a cycle started.
  JuiceFactory(2, c.makes, 4, 3, c.shelfSlots);
  shelf->initialAmount = c.onShelf;
  world.Step();
  registry->refills.clear();
  world.StepSeconds(3 * kDelay);
  EXPECT_EQ(Kinds(*hopper), c.starts ? "..A." : "AAA.");
  // Checked for blocked cycles only: once a cycle has started, the hopper is down to one apple of
  // two and may rightly ask.
  if (!c.starts) {
    EXPECT_TRUE(registry->refills.empty()) << "the hoppers are not asked while there is no room";
  }
}

// The cases lie on both sides of the limit: room equal to the batch starts a cycle, one slot less
// does not.
INSTANTIATE_TEST_SUITE_P(
    Batches, ShelfRoom,
    ::testing::Values(RoomCase{"one free slot for two products", 3, 2, 2, false},
                      RoomCase{"two free slots for two products", 3, 1, 2, true},
                      RoomCase{"a full shelf", 2, 2, 1, false},
                      RoomCase{"one free slot for one product", 4, 3, 1, true},
                      RoomCase{"four free slots for three products", 4, 0, 3, true}),
    engine::testing::NameField{});

TEST_F(Factories, ACycleWaitingForRoomStartsOnceTheShelfHasIt) {
  JuiceFactory(2, 2, 4, 3, 3);
  shelf->initialAmount = 2;
  world.Step();
  world.StepSeconds(2);
  ASSERT_EQ(Kinds(*hopper), "AAA.");
  // The lowest juice goes, leaving slots 0 and 2 free, which is just enough for the batch of two.
  manager->Forsake(shelf->RetrieveItem(false));  // a worker picks one juice
  ASSERT_EQ(Kinds(*shelf), ".J.");
  // 0.5 + 0.3 + 1.0 + 0.6 = 2.4 s: one poll, the intake, the work and the release, with one spare
  // fetch and one spare release as margin.
  world.StepSeconds(kDelay + 3 * kFetch + kWork + 3 * kRelease);
  EXPECT_EQ(Kinds(*hopper), "..A.");
  EXPECT_EQ(Kinds(*shelf), "JJJ") << "the products filled the free slots";
}

TEST_F(Factories, ProductsThatFindTheShelfFilledFromElsewhereAreNotMade) {
  JuiceFactory(2, 2, 4, 4, 3);
  engine::LogCapture log;
  world.Step();
  ASSERT_TRUE(StepUntil([&] { return Working(); }, 2));
  // The room check has already passed by now. The jams take slots 0 and 1, so the first juice gets
  // slot 2 and the second finds none, which is the "1 of 2" in the warning.
  Fill(*shelf, 2, ItemType::Apple_Jam);  // something else takes two of the three slots
  world.StepSeconds(kWork + 4 * kRelease);
  EXPECT_EQ(Kinds(*shelf), "MMJ");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Factory JuiceFactory: the shelf JuiceShelf was filled from elsewhere; "
                           "1 of 2 products were not made"));
  // Kinds shows one character per slot and could hide a second item in the same slot, so the
  // children are counted too.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shelf->InventorySlots()->Child(i)->ChildCount(), 1) << "slot " << i;
  }
  EXPECT_EQ(InFlight(), 0) << "nothing keeps flying";
  // With both stacks emptied and nothing in flight, the pool must hold every item made.
  Drain(*shelf);
  Drain(*hopper);
  EXPECT_EQ(PooledCount(), static_cast<int>(AllItems().size()));
}

// Recipes run for many cycles with a hopper kept full and a shelf emptied at once: every item
// is either in a stack, in flight or in the pool, and the pool never needs a fresh one.
struct RecipeCase {
  const char* name;
  // Zero jams means a recipe without a second hopper.
  int apples, jams, makes;
};

void PrintTo(const RecipeCase& c, std::ostream* os) {
  *os << c.name;
}

class PoolAcrossCycles : public FactoryWorld, public ::testing::WithParamInterface<RecipeCase> {};

TEST_P(PoolAcrossCycles, NoItemIsLostOrMadeAnew) {
  const RecipeCase c = GetParam();
  JuiceFactory(c.apples, c.makes, 4, 4, 4);
  Supplier* jams = c.jams ? &AddHopper("JamHopper", ItemType::Apple_Jam, c.jams, 4, 4) : nullptr;
  engine::LogCapture log;
  world.Step();
  int products = 0;
  std::size_t warmed = 0;
  while (products < 30 * c.makes) {
    // Runs in each frame before the step, so the factory is not held up by a short hopper; the
    // loop below does the same for shelf room.
    Feed(*hopper, ItemType::Apple_Fruit);
    if (jams) Feed(*jams, ItemType::Apple_Jam);
    while (Item* juice = shelf->RetrieveItem(false)) {
      ++products;
      manager->Forsake(juice);
    }
    // Sampled once, after at least three batches, when the pool should have reached its working
    // size. With two products per cycle that is at 6 of 60, and the count must not grow during the
    // rest.
    if (products >= 3 * c.makes && !warmed) warmed = AllItems().size();
    world.Step();
    ASSERT_LT(world.time().time(), 300.0);
  }
  EXPECT_EQ(AllItems().size(), warmed) << "the pool served every cycle";
  Settle(10);  // unfed, the factory runs out of raw goods or of room and idles
  Drain(*shelf);
  Drain(*hopper);
  if (jams) Drain(*jams);
  EXPECT_EQ(InFlight(), 0);
  EXPECT_EQ(PooledCount(), static_cast<int>(AllItems().size())) << "every item back in the pool";
  EXPECT_FALSE(log.Contains("already in the pool")) << "no item was handed back twice";
}

INSTANTIATE_TEST_SUITE_P(Recipes, PoolAcrossCycles,
                         ::testing::Values(RecipeCase{"two apples make one juice", 2, 0, 1},
                                           RecipeCase{"one apple makes three juices", 1, 0, 3},
                                           RecipeCase{"three apples and a jam make two", 3, 1, 2}),
                         engine::testing::NameField{});

// Production stopped by the factory's object going inactive: raw items already out of their
// hopper go back to the pool, "isWorking" goes off, and the factory resumes when it comes back.
class StoppedMidCycle;

struct StopCase {
  const char* name;
  bool (*reached)(StoppedMidCycle& w);
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StoppedMidCycle : public FactoryWorld, public ::testing::WithParamInterface<StopCase> {
 public:
  // The phase checks are static members because Flying and Working are protected in FactoryWorld;
  // the item's type tells a raw item on its way in from a product on its way out.
  static bool Intake(StoppedMidCycle& w) {
    return w.Flying() && w.Flying()->type() == ItemType::Apple_Fruit;
  }
  static bool Work(StoppedMidCycle& w) { return w.Working(); }
  static bool Output(StoppedMidCycle& w) {
    return w.Flying() && w.Flying()->type() == ItemType::Apple_Juice;
  }
};

TEST_P(StoppedMidCycle, ReturnsItsRawItemsAndResumesWhenActiveAgain) {
  // A full hopper of four at three apples per cycle, so one cycle leaves a single apple.
  JuiceFactory(3, 2, 4, 4, 4);
  world.Step();
  world.Step();
  ASSERT_TRUE(StepUntil([&] { return GetParam().reached(*this); }, 5));
  factory->gameObject().SetActive(false);
  EXPECT_FALSE(Working());
  world.StepSeconds(1);
  EXPECT_EQ(InFlight(), 0);
  // Landed items only, which is complete here because nothing is in flight any more.
  const int inStacks = Ready(*hopper) + Ready(*shelf);
  EXPECT_EQ(PooledCount() + inStacks, static_cast<int>(AllItems().size()))
      << "every item is in a stack or in the pool";
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(hopper->InventorySlots()->Child(i)->ChildCount(), 1) << "hopper slot " << i;
  }

  // The three phases leave different stocks behind. Topping up to four apples and emptying the
  // shelf gives each the same starting point, so the juices counted at the end are new ones.
  Fill(*hopper, 4 - Ready(*hopper), ItemType::Apple_Fruit);
  Drain(*shelf);
  factory->gameObject().SetActive(true);
  // 0.5 + 0.3 + 1.0 + 0.4 + 0.1 = 2.3 s covers one full cycle. The one apple left over cannot
  // start a second, so exactly two juices are expected.
  world.StepSeconds(kDelay + 3 * kFetch + kWork + 2 * kRelease + 0.1);
  EXPECT_EQ(Kinds(*shelf), "JJ..");
}

INSTANTIATE_TEST_SUITE_P(Phases, StoppedMidCycle,
                         ::testing::Values(StopCase{"during the intake", &StoppedMidCycle::Intake},
                                           StopCase{"during the work", &StoppedMidCycle::Work},
                                           StopCase{"during the output", &StoppedMidCycle::Output}),
                         engine::testing::NameField{});

}  // namespace
