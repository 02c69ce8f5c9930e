// The checkout: the queue, packing and paying order, the surplus beyond a full pile, pausing
// without a collector, the player's collection and the first-cash flag.
#include <string>
#include <vector>

#include "EstatesWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/Box.h"
#include "game/estates/Counter.h"
#include "tests/support/AllocationCount.h"

namespace {

// The fixture builds a counter together with the balance, the store and the actors around it, and
// the tests step the world through whole checkouts. A customer links to the counter and queues;
// once a cashier or the player can collect, its goods go into a box and cash goes to the pile, or
// into extraCash when the pile is full. The player linking to the same counter draws that cash
// into the balance. The helpers observe this from outside, through taken slots, cash still waiting
// and the letter "C" in a customer's trace, and the tests share the prices seen here: fruit 8,
// juice 10, jam 15.
class Counters : public EstatesWorld {
 protected:
  Counters() {
    finance = &world.CreateObject("Finance").AddComponent<FinanceMinister>();
    prefs = world.Get<engine::Prefs>();
  }

  // Wires all the counter's fields before the step at the end, because its start-up fills the pile
  // from initialAmount and begins watching the queue. The number of slots sets how much cash fits
  // before a surplus is owed.
  Counter& MakeCounter(int slots, int initial, bool hireCashier) {
    Counter& counter = MakeEstate<Counter>("Counter", slots);
    counter.initialAmount = initial;
    counter.customerCheckDelay = 0.25f;
    counter.anim = &counter.gameObject().AddComponent<engine::Animator>();
    engine::SceneObject& templates = world.CreateObject("BoxTemplates");
    // The inactive parent keeps the template out of ordinary searches, so a Box found by
    // FindObjectOfType is one made for a checkout.
    templates.SetActive(false);
    engine::SceneObject& boxObject = world.CreateObject("Box", &templates.transform());
    world.CreateObject("Inventory", &boxObject.transform());
    counter.boxTemplate = &boxObject.AddComponent<Box>();
    engine::SceneObject& boxParent = world.CreateObject("BoxParent", &counter.transform());
    boxParent.transform().SetPosition({0, 1, 0});
    counter.boxParent = &boxParent.transform();
    counter.cashierObj = &world.CreateObject("Cashier", &counter.transform());
    counter.notCashierObj = &world.CreateObject("NoCashier", &counter.transform());
    if (hireCashier) {
      // The flag must be in the store before the cashier is woken, since waking only reads it.
      prefs->SetInt("town1Cashier", 1);
      counter.AwakenTheCashier();
    }
    world.Step();  // Start: the pile and the queue watcher
    return counter;
  }

  // A customer holding `goods`, listed from the bottom of its basket.
  TestActor& MakeCustomer(const std::vector<ItemType>& goods) {
    // The basket has exactly one slot per good, so it starts full.
    TestActor& customer = MakeActor("Customer", static_cast<int>(goods.size()));
    customer.transform().SetPosition({4, 0, 0});
    for (ItemType kind : goods)
      Fill(customer, 1, kind);
    return customer;
  }

  TestActor& MakePlayer() {
    TestActor& player = MakeActor("Player", 1);
    player.pocket = &world.CreateObject("Pocket", &player.transform()).transform();
    return player;
  }

  // Counts taken slots, which change as soon as an item is sent or taken.
  static int OnPile(Counter& counter) { return counter.Capacity() - counter.FreeSpaces(); }

  // Cash items sold but not yet sent: live, waiting at the item registry.
  int WaitingCash() {
    int waiting = 0;
    engine::Transform& registry = manager->transform();
    for (int i = 0; i < registry.ChildCount(); ++i) {
      Item* item = registry.Child(i)->gameObject().GetComponent<Item>();
      // An inactive child is a pooled item and one being fetched is already on its way, so neither
      // counts as waiting.
      if (item && item->gameObject().activeSelf() && !item->IsBeingFetched()) ++waiting;
    }
    return waiting;
  }

  // Steps until the customer has been told its checkout is done; false after `frames`.
  bool StepUntilServed(TestActor& customer, int frames = 2000) {
    // The frame limit turns a checkout that never ends into a false answer instead of an endless
    // loop.
    for (int i = 0; i < frames && customer.trace.find('C') == std::string::npos; ++i)
      world.Step();
    return customer.trace.find('C') != std::string::npos;
  }

  FinanceMinister* finance = nullptr;
  engine::Prefs* prefs = nullptr;
};

TEST_F(Counters, GoodsArePackedFromTheTopThenPaidGoodByGoodOneCashItemPerFrame) {
  engine::LogCapture log;
  // 40 slots leave room for all 31 cash items, so no surplus disturbs the count.
  Counter& counter = MakeCounter(40, 0, true);
  TestActor& customer =
      MakeCustomer({ItemType::Apple_Fruit, ItemType::Apple_Fruit, ItemType::Apple_Jam});
  customer.Link(counter);

  std::vector<int> waitingAfterEachDeposit;
  int lastOnPile = 0;
  int depositFrames = 0;
  int framesWithoutDeposit = 0;
  bool landedBeforeBoxLeft = false;
  Box* box = nullptr;
  glm::vec3 boxStart(0.0f);
  for (int frame = 0; frame < 2000 && customer.trace.empty(); ++frame) {
    world.Step();
    // Remembers where the box stood in the first frame it was seen, so that its departure can be
    // noticed later.
    if (!box && (box = world.FindObjectOfType<Box>())) boxStart = box->transform().position();
    const int onPile = OnPile(counter);
    if (onPile > lastOnPile) {
      EXPECT_EQ(onPile, lastOnPile + 1) << "one cash item a frame";
      EXPECT_EQ(customer.Capacity() - customer.FreeSpaces(), 0) << "paying starts after packing";
      // Once the first deposit is made no frame may pass without one, not even between two goods.
      if (depositFrames > 0) EXPECT_EQ(framesWithoutDeposit, 0) << "deposit " << onPile;
      ++depositFrames;
      framesWithoutDeposit = 0;
      waitingAfterEachDeposit.push_back(WaitingCash());
    } else if (depositFrames > 0 && depositFrames < 31) {
      // Gaps are counted only up to the 31st deposit, since the idle frames after it belong to the
      // box's flight.
      ++framesWithoutDeposit;
    }
    lastOnPile = onPile;
    if (box && !landedBeforeBoxLeft && box->transform().position() != boxStart) {
      landedBeforeBoxLeft = Ready(*box) == 3;
    }
  }
  ASSERT_EQ(customer.trace, "C");
  ASSERT_NE(box, nullptr);
  // The basket holds fruit, fruit, jam from the bottom, so taking from the top puts the jam into
  // the first slot.
  EXPECT_EQ(Kinds(*box), "MAA.") << "packed top first into the lowest free slots";
  EXPECT_EQ(OnPile(counter), 31);
  EXPECT_EQ(counter.extraCash, 0);
  std::vector<int> expected;
  // The cash for a good appears all at once and the first item leaves in the same frame. The jam's
  // 15 are therefore seen as 14, 13 and so on down to 0, and each fruit's 8 as 7 down to 0.
  for (int n : {15, 8, 8}) {
    for (int left = n - 1; left >= 0; --left)
      expected.push_back(left);
  }
  EXPECT_EQ(waitingAfterEachDeposit, expected) << "15, then 8, then 8 cash items";
  EXPECT_TRUE(landedBeforeBoxLeft) << "the box waits for the last packed good";
  EXPECT_EQ(box->transform().parent(), customer.BoxHolder());
  EXPECT_EQ(log.Count("Alas! Here we are"), 1u) << "the customer concludes while being served";
  EXPECT_FALSE(counter.CustomerAvailable());
  EXPECT_FALSE(counter.anim->GetBool("isWorking"));
}

TEST_F(Counters, CustomersAreServedOneAtATimeInArrivalOrder) {
  Counter& counter = MakeCounter(40, 0, true);
  TestActor& first = MakeCustomer({ItemType::Apple_Fruit});
  TestActor& second = MakeCustomer({ItemType::Apple_Juice});
  first.Link(counter);
  second.Link(counter);
  // Both customers are still queued, as no frame has run since they linked.
  EXPECT_TRUE(counter.CustomerAvailable());
  ASSERT_TRUE(StepUntilServed(first));
  EXPECT_EQ(second.trace, "") << "the second waits for the first";
  EXPECT_EQ(second.Capacity() - second.FreeSpaces(), 1) << "and still holds its goods";
  ASSERT_TRUE(StepUntilServed(second));
  // 8 for the fruit and 10 for the juice.
  EXPECT_EQ(OnPile(counter), 18);
}

TEST_F(Counters, CashBeyondAFullPileIsOwedAndPaidOutBeforeThePile) {
  struct Case {
    int slots, initial;
    ItemType good;
    int onPile, extra;
  };
  // With 18 of 20 slots taken, a fruit's 8 items fill two and leave 6 owed. A jam's 15 fit into 40
  // empty slots with nothing owed. On a pile that is full from the start, all 10 of a juice are
  // owed.
  for (const Case c :
       {Case{20, 18, ItemType::Apple_Fruit, 20, 6}, Case{40, 0, ItemType::Apple_Jam, 15, 0},
        Case{10, 10, ItemType::Apple_Juice, 10, 10}}) {
    // Names the failing case by both numbers: 20 slots with 18 on the pile appear as 2018.
    SCOPED_TRACE(c.slots * 100 + c.initial);
    Counter& counter = MakeCounter(c.slots, c.initial, true);
    TestActor& customer = MakeCustomer({c.good});
    customer.Link(counter);
    ASSERT_TRUE(StepUntilServed(customer));
    world.StepSeconds(1);  // the last surplus items land and vanish
    EXPECT_EQ(OnPile(counter), c.onPile);
    ASSERT_EQ(counter.extraCash, c.extra);
    EXPECT_EQ(WaitingCash(), 0) << "surplus items go back to the pool";

    // Taken anew for each case, because the balance keeps growing from one case to the next.
    const int cashBefore = finance->Cash();
    TestActor& player = MakePlayer();
    player.Link(counter);  // the first item goes at once
    // Starts at 1 because linking has already taken an item, and each check comes before the next
    // step.
    for (int collected = 1; collected < c.extra + c.onPile; ++collected) {
      // The debt is drawn first. With 6 owed and 20 on the pile, the seventh item is the first
      // from the pile and leaves 19 there.
      const int fromPile = collected > c.extra ? collected - c.extra : 0;
      EXPECT_EQ(OnPile(counter), c.onPile - fromPile) << "collected " << collected;
      EXPECT_EQ(counter.extraCash, c.extra > collected ? c.extra - collected : 0);
      world.Step();
    }
    world.StepSeconds(1);
    EXPECT_EQ(OnPile(counter), 0);
    EXPECT_EQ(finance->Cash() - cashBefore, c.extra + c.onPile) << "one unit per cash item";
    player.Conclude();
    // The counter is removed and a frame run, so the next case works with its own counter alone.
    world.Destroy(&counter.gameObject());
    world.Step();
  }
}

TEST_F(Counters, CheckoutWaitsForACollectorAndPausesWhereThePlayerLeaves) {
  // Without a cashier the player is the only possible collector, so the checkout runs exactly
  // while the player is linked.
  Counter& counter = MakeCounter(40, 0, false);
  const int cashBefore = finance->Cash();
  TestActor& customer = MakeCustomer({ItemType::Apple_Juice, ItemType::Apple_Jam});
  customer.Link(counter);
  world.StepSeconds(10);
  EXPECT_EQ(world.FindObjectOfType<Box>(), nullptr) << "no box without a collector";
  EXPECT_EQ(Ready(customer), 2);
  // The customer has left the queue and become the current one, yet its goods stay in the basket
  // until somebody can collect.
  EXPECT_EQ(counter.currentCustomer.get(), &customer);
  EXPECT_TRUE(counter.CustomerAvailable());

  TestActor& player = MakePlayer();
  player.Link(counter);
  // Waits until cash for a good exists but has not all been sent, the state in which leaving must
  // pause the payment.
  for (int i = 0; i < 600 && WaitingCash() == 0; ++i)
    world.Step();
  ASSERT_GT(WaitingCash(), 0) << "paying has begun";
  world.StepFrames(3);
  player.Conclude();
  // One frame lets the departure take effect before the waiting cash is counted for comparison.
  world.Step();
  const int waiting = WaitingCash();
  ASSERT_GT(waiting, 0);
  world.StepSeconds(5);
  EXPECT_EQ(WaitingCash(), waiting) << "paused mid-payment";
  EXPECT_FALSE(counter.anim->GetBool("isWorking"));
  EXPECT_EQ(customer.trace, "");

  player.Link(counter);
  ASSERT_TRUE(StepUntilServed(customer));
  world.StepSeconds(1);
  // The juice brings 10 and the jam 15. While attending, the player also draws from the pile, so
  // neither the pile nor the balance alone shows the total; their sum does.
  EXPECT_EQ(OnPile(counter) + (finance->Cash() - cashBefore), 25)
      << "every unit reached pile or pocket";
}

TEST_F(Counters, ThePlayerEmptiesThePileOneItemPerFrameAndCashArrivesOnLanding) {
  // Five items on the pile and no customer, so whatever moves here is the player's collecting.
  Counter& counter = MakeCounter(10, 5, false);
  const int cashBefore = finance->Cash();
  TestActor& player = MakePlayer();
  EXPECT_FALSE(counter.FirstCash());
  player.Link(counter);
  EXPECT_EQ(OnPile(counter), 4) << "the first item goes with the link";
  EXPECT_TRUE(counter.anim->GetBool("isWorking"));
  EXPECT_EQ(finance->Cash(), cashBefore) << "no cash before the item lands";
  EXPECT_TRUE(counter.FirstCash());
  // The flag lives in the store and is set by the first collection, before any cash has landed.
  EXPECT_EQ(prefs->GetInt("firstCash"), 1);
  for (int left = 3; left >= 0; --left) {
    world.Step();
    EXPECT_EQ(OnPile(counter), left);
  }
  world.StepSeconds(1);
  // Only landed items count as cash, so the balance is compared after the last flight rather than
  // after the last item has left.
  EXPECT_EQ(finance->Cash() - cashBefore, 5);
  EXPECT_FALSE(counter.anim->GetBool("isWorking")) << "stops once the pile is empty";
  // An empty pile ends the work but not the link: the player stays registered until it concludes.
  EXPECT_TRUE(counter.player);
  player.Conclude();
  EXPECT_FALSE(counter.player);

  counter.SetFirstCash(false);
  // The fallback of -1 shows that clearing the flag stores a 0 instead of removing the key.
  EXPECT_EQ(prefs->GetInt("firstCash", -1), 0);
}

TEST_F(Counters, DoubleRegistrationsAreRefusedAndWorkersIgnored) {
  engine::LogCapture log;
  Counter& counter = MakeCounter(40, 0, false);
  TestActor& served = MakeCustomer({ItemType::Apple_Fruit});
  TestActor& queued = MakeCustomer({ItemType::Apple_Fruit});
  TestActor& worker = MakeActor("Worker", 1);
  served.Link(counter);
  // A second is longer than the check delay of 0.25 s, so the first customer becomes the current
  // one before the other arrives.
  world.StepSeconds(1);  // dequeued, waiting for a collector
  queued.Link(counter);
  ASSERT_EQ(counter.currentCustomer.get(), &served);

  // The counter is called directly to repeat a link. The current customer is no longer in the
  // queue, so it has to be recognised apart from the waiting ones, and each kind gets its own
  // warning.
  counter.InitiateLink(served);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Customer is being attended to"));
  counter.InitiateLink(queued);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Customer already registered"));
  EXPECT_EQ(counter.customers.size(), 1u);

  // A worker must neither enter the queue nor count as a collector, whether it comes or goes.
  worker.Link(counter);
  worker.Conclude();
  EXPECT_EQ(counter.customers.size(), 1u);
  EXPECT_EQ(counter.Crowd(), 0) << "the counter's crowd never changes";
  EXPECT_FALSE(counter.CollectorAvailable());
}

TEST_F(Counters, TheCashierIsHiredByTheTownsKey) {
  struct Case {
    const char* key;
    int value;
    bool hired;
  };
  // The key is the town's name followed by "Cashier". Another town's key or one without a town
  // hires nobody, and neither does the right key holding 0.
  for (const Case c : {Case{"town1Cashier", 1, true}, Case{"town1Cashier", 0, false},
                       Case{"town2Cashier", 1, false}, Case{"Cashier", 1, false}}) {
    SCOPED_TRACE(c.key);
    // Clears the key left by the previous row, which would otherwise hire the cashier again.
    prefs->DeleteAll();
    // Made without hiring, because the helper would store the right key itself.
    Counter& counter = MakeCounter(4, 0, false);
    prefs->SetInt(c.key, c.value);
    counter.AwakenTheCashier();
    EXPECT_EQ(counter.cashier, c.hired);
    EXPECT_EQ(counter.CollectorAvailable(), c.hired);
    EXPECT_EQ(counter.cashierObj->activeSelf(), c.hired);
    // The two objects exclude each other: exactly one is shown at a time.
    EXPECT_EQ(counter.notCashierObj->activeSelf(), !c.hired);
    world.Destroy(&counter.gameObject());
    world.Step();
  }
}

TEST_F(Counters, ACustomerGoneMidCheckoutLeavesNoBoxAndTheQueueMovesOn) {
  Counter& counter = MakeCounter(40, 0, true);
  TestActor& gone = MakeCustomer({ItemType::Apple_Jam, ItemType::Apple_Jam});
  TestActor& next = MakeCustomer({ItemType::Apple_Fruit});
  gone.Link(counter);
  next.Link(counter);
  // Runs until the first jam's cash is waiting, so the customer vanishes with goods packed and a
  // payment half made.
  for (int i = 0; i < 600 && WaitingCash() == 0; ++i)
    world.Step();
  ASSERT_GT(WaitingCash(), 0);
  world.Destroy(&gone.gameObject());
  // The next customer can be served only if the broken checkout gives up its place.
  ASSERT_TRUE(StepUntilServed(next));
  world.StepSeconds(1);
  EXPECT_EQ(WaitingCash(), 0) << "unsent cash went back to the pool";
  EXPECT_EQ(world.FindObjectsOfType<Box>().size(), 1u) << "only the served customer's box";
  // Nothing of the abandoned checkout may stay in the counter's own list.
  EXPECT_TRUE(counter.itemHolder.empty());
}

}  // namespace

namespace {

// What a leaving customer's box goes through at the town's exit (the Enslaver's part).
TEST_F(Counters, ABoxTakenHomeComesBackForTheNextCheckoutLookingNew) {
  Counter& counter = MakeCounter(40, 0, true);
  TestActor& first =
      MakeCustomer({ItemType::Apple_Fruit, ItemType::Apple_Fruit, ItemType::Apple_Fruit,
                    ItemType::Apple_Fruit, ItemType::Apple_Jam});
  first.Link(counter);
  ASSERT_TRUE(StepUntilServed(first));
  Box* box = world.FindObjectOfType<Box>();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->Capacity(), 8) << "five goods: two layers";
  // The box hangs on the customer and turns with it. Without this turn the rotation check at the
  // end would prove nothing.
  first.transform().Rotate({0, 90, 0});  // the customer turns and walks home with it
  // Read just before the retirement, so the difference of five comes from the box's goods.
  const int pooled = manager->PoolCapacity();

  box->Retire();
  EXPECT_FALSE(box->gameObject().activeSelf());
  EXPECT_EQ(box->transform().parent(), nullptr);
  EXPECT_EQ(box->Capacity(), 0);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 5) << "its goods went back to the pool";
  EXPECT_EQ(counter.SpareBoxes(), 1u);
  // A second call must not enter the box twice, or two customers could be handed the same one.
  box->Retire();
  EXPECT_EQ(counter.SpareBoxes(), 1u) << "retired twice, still one spare";
  world.Step();

  TestActor& second = MakeCustomer({ItemType::Apple_Fruit});
  second.Link(counter);
  ASSERT_TRUE(StepUntilServed(second));
  EXPECT_EQ(world.FindObjectOfType<Box>(), box) << "the same box, not a new copy";
  // This search includes inactive objects and so finds the template too; a third box would mean
  // that a new copy was made.
  EXPECT_EQ(world.FindObjectsOfType<Box>(true).size(), 2u) << "the template and the one box";
  EXPECT_EQ(counter.SpareBoxes(), 0u);
  EXPECT_EQ(box->transform().parent(), second.BoxHolder());
  ASSERT_EQ(box->Capacity(), 4) << "one good: one layer, as a fresh box";
  // The expected places come from the box's own offsets, as the copy keeps the template's values.
  // The box had two layers before, so the check also shows that the old slots are gone.
  const glm::vec3 o = box->offsets;
  const glm::vec3 expected[] = {
      {o.x, o.y, o.z}, {o.x, o.y, -o.z}, {-o.x, o.y, o.z}, {-o.x, o.y, -o.z}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box->InventorySlots()->Child(i)->localPosition(), expected[i]) << i;
    EXPECT_TRUE(box->InventorySlots()->Child(i)->gameObject().activeSelf()) << i;
  }
  EXPECT_EQ(box->FreeSpaces(), 3) << "its one good packed into the bottom slot";
  EXPECT_EQ(box->transform().rotation(), counter.boxTemplate->transform().rotation())
      << "the turn it took with the first customer is gone";
}

TEST_F(Counters, ACounterGoingTakesItsSpareBoxesWithIt) {
  Counter& counter = MakeCounter(40, 0, true);
  TestActor& customer = MakeCustomer({ItemType::Apple_Fruit});
  customer.Link(counter);
  ASSERT_TRUE(StepUntilServed(customer));
  // A Ref turns empty when its object is destroyed, which a plain pointer could not show.
  engine::Ref<Box> box = world.FindObjectOfType<Box>();
  box->Retire();
  // A retired box has no parent, so it does not go along as a child: the counter itself has to
  // remove its spares.
  world.Destroy(&counter.gameObject());
  world.Step();
  EXPECT_FALSE(box) << "no box is left behind, inactive, for nobody";
}

}  // namespace

namespace {

TEST_F(Counters, CheckoutsAllocateNothingOnceTheirPoolsAreWarm) {
  // Each trip pays 8 + 15 = 23 items into 12 slots, so the first one fills the pile and owes 11.
  // The later trips send only surplus, as nobody collects.
  Counter& counter = MakeCounter(12, 0, true);
  TestActor& customer = MakeCustomer({ItemType::Apple_Fruit, ItemType::Apple_Jam});
  // Reserved so that the trace's own growth is not counted as an allocation of the checkout.
  customer.trace.reserve(64);
  // One round leaves things as it found them: the box is retired to the spares and the basket
  // holds the same two goods again. Only then can later trips run entirely on what the earlier
  // ones left behind.
  auto trip = [&] {
    customer.trace.clear();
    customer.Link(counter);
    ASSERT_TRUE(StepUntilServed(customer));
    Box* box = customer.BoxHolder()->gameObject().GetComponentInChildren<Box>();
    ASSERT_NE(box, nullptr);
    box->Retire();  // the customer reached the town's exit
    Fill(customer, 1, ItemType::Apple_Fruit);
    Fill(customer, 1, ItemType::Apple_Jam);
    world.StepSeconds(0.5);  // the last cash lands; the pile is full, the rest vanishes
  };
  for (int i = 0; i < 6; ++i)
    trip();  // the pile fills, the pools and lists reach their working size
  // Every checkout logs "Alas! Here we are" as its customer concludes: once the log's ring has
  // come round, a line reuses the storage of the oldest.
  engine::Log::SetEcho(false);
  for (int i = 0; i < 1000; ++i)
    engine::Log::Info("a line of the log's first round, longer than the checkout's warning");
  engine::Log::SetEcho(true);
  // The count is taken after the warm-up trips and the log filling, so only the ten trips that
  // follow are measured.
  const long before = orchard::testing::Allocations();
  for (int i = 0; i < 10; ++i)
    trip();
  EXPECT_EQ(orchard::testing::Allocations() - before, 0);
  // Guards the measurement: without a surplus the test could pass while leaving the full-pile path
  // untried.
  EXPECT_GT(counter.extraCash, 0) << "the surplus path ran too";
}

}  // namespace
