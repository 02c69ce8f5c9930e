// Stalls, factory hoppers and factory shelves with the player, workers and customers.
#include <algorithm>

#include "EstatesWorld.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Supplier.h"
#include "game/estates/Warehouse.h"

namespace {

class StockEstates : public EstatesWorld {
 protected:
  // The kind is left at its default, which the tests below rely on being apples. The stock is set
  // before the step, as the first frame places it.
  Warehouse& Stall(int slots, int apples) {
    Warehouse& stall = MakeEstate<Warehouse>("Stall", slots);
    stall.initialAmount = apples;
    world.Step();
    return stall;
  }
  // Compares facilities by identity and ignores their position in the list, since these tests care
  // whether a request exists, not how urgent it is.
  bool Requested(RealEstate& estate) const {
    for (const Refillable& r : registry->refills) {
      if (r.Estate() == &estate) return true;
    }
    return false;
  }
};

TEST_F(StockEstates, ThePlayerGivesOnlyTheStallsKindFromTheTopOfItsPile) {
  Warehouse& stall = Stall(4, 0);
  TestActor& player = MakeActor("Player", 6);
  // From the bottom up the pile is A, A, J, A, J. The highest apple sits under a juice, so taking
  // it leaves a gap that has to be closed.
  Fill(player, 2, ItemType::Apple_Fruit);
  Fill(player, 1, ItemType::Apple_Juice);
  Fill(player, 1, ItemType::Apple_Fruit);
  Fill(player, 1, ItemType::Apple_Juice);
  player.releasePerSecond = 4;
  // The first apple is handed over inside this call, without waiting for a step.
  player.Link(stall);
  EXPECT_EQ(Kinds(player), "AAJJ..") << "the highest apple; the juice above moved down";
  // The item objects must follow their entries down, so the slots in the scene are checked as well
  // as the list.
  EXPECT_EQ(player.InventorySlots()->Child(3)->ChildCount(), 1);
  EXPECT_EQ(player.InventorySlots()->Child(4)->ChildCount(), 0);
  // At 4 per second the next hand-overs fall at 0.25 and 0.5 s. Checking at 0.37 and 0.62 s keeps
  // clear of those moments.
  world.StepSeconds(0.37);
  EXPECT_EQ(Kinds(player), "AJJ...");
  world.StepSeconds(0.25);
  EXPECT_EQ(Kinds(player), "JJ....");
  EXPECT_EQ(Kinds(stall), "AAA.");
  EXPECT_EQ(player.trace, "");
  world.StepSeconds(0.5);  // 1.12 s: told at 0.75 and 1.0
  EXPECT_EQ(player.trace, "CC") << "told every 1 / releasePerSecond while it stays";
  EXPECT_EQ(Kinds(player), "JJ....");
}

TEST_F(StockEstates, AWorkerAtAFullStallIsToldToDropItsTaskAndNoRefillIsAsked) {
  Warehouse& stall = Stall(4, 2);
  // At 2 of 4 the stall asked for goods in its first frame. That request is cleared so the last
  // check sees just what the visit caused.
  registry->refills.clear();
  TestActor& worker = MakeActor("Worker", 5);
  Fill(worker, 5, ItemType::Apple_Fruit);
  worker.Link(stall);
  world.StepSeconds(1);
  // Two of the five apples fit, which leaves three with the worker and ends the link.
  EXPECT_EQ(Kinds(stall), "AAAA");
  EXPECT_EQ(Kinds(worker), "AAA..");
  EXPECT_EQ(worker.trace, "X");
  EXPECT_FALSE(stall.InspectLink(worker));
  EXPECT_FALSE(Requested(stall));
}

TEST_F(StockEstates, AStaffVisitAsksForARefillOnlyBelow99Percent) {
  struct Case {
    int slots, apples;
    bool requested;
  };
  // 99 percent is the facility's own limit; the registry would still take it.
  for (const Case c : {Case{50, 49, true}, Case{100, 99, false}, Case{50, 50, false}}) {
    Warehouse& stall = Stall(c.slots, c.apples);
    registry->refills.clear();
    TestActor& player = MakeActor("Player", 2);
    player.Link(stall);
    world.Step();
    player.Conclude();
    EXPECT_EQ(Requested(stall), c.requested) << c.apples << " of " << c.slots;
  }
}

TEST_F(StockEstates, ACustomerWaitsAtAnEmptyStallUntilStockArrives) {
  Warehouse& stall = Stall(4, 1);
  TestActor& customer = MakeActor("Customer", 3);
  customer.fetchPerSecond = 4;
  // Counts the customer into the crowd before the link starts. The final check shows that the
  // finished visit has counted it out again.
  stall.Approach();
  customer.Link(stall);
  // Steps fall at 0, 0.25, 0.5 and 0.75 s: one apple is fetched, then three steps find nothing.
  world.StepSeconds(0.87);
  EXPECT_EQ(customer.trace, "FDDD");
  EXPECT_TRUE(Requested(stall)) << "asked at every step";
  Fill(stall, 2, ItemType::Apple_Fruit);
  // The steps at 1.0 and 1.25 s fetch the two new apples, and the one at 1.5 s finds the customer
  // full and ends the visit.
  world.StepSeconds(0.75);
  EXPECT_EQ(customer.trace, "FDDDFFC");
  EXPECT_EQ(Kinds(customer), "AAA");
  EXPECT_FALSE(stall.InspectLink(customer));
  EXPECT_EQ(stall.Crowd(), 0);
}

TEST_F(StockEstates, AWorkerEmptiesAShelfAndIsToldOnceWhenNothingIsLeft) {
  Stockroom& shelf = MakeEstate<Stockroom>("Shelf", 4);
  shelf.initialAmount = 2;
  shelf.SetType(ItemType::Apple_Juice);
  TestActor& worker = MakeActor("Worker", 5);
  worker.Link(shelf);
  // The worker has room for five but gets two. Unlike a customer it does not wait for more: it is
  // told once and the link ends.
  world.StepSeconds(1);
  EXPECT_EQ(Kinds(worker), "JJ...");
  EXPECT_EQ(worker.trace, "D");
  EXPECT_FALSE(shelf.InspectLink(worker));
  const EstateInfo* info = registry->InfoOf(shelf);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->staffOnly && info->isProvider);
  EXPECT_FALSE(Requested(shelf)) << "its factory refills it";
}

TEST_F(StockEstates, AHopperTakesItsKindFromItsFactoryReportsItselfAndAsksForGoods) {
  Supplier& hopper = MakeEstate<Supplier>("Hopper", 4);
  hopper.initialAmount = 1;
  // No step separates this call from the checks, so placing the stock, reporting and asking for
  // goods all happen within it.
  hopper.SetType(ItemType::Apple_Fruit);
  EXPECT_EQ(Kinds(hopper), "A...");
  const EstateInfo* info = registry->InfoOf(hopper);
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->staffOnly);
  EXPECT_FALSE(info->isProvider);
  EXPECT_TRUE(Requested(hopper));
  EXPECT_EQ(registry->AvailableStalls(), 0);
}

TEST_F(StockEstates, ThePlayerAtAFullFacilityPollsAtTheRateOfThatKind) {
  // A full hopper is looked at again at the player's receiving rate, a full stall at its
  // giving rate.
  Supplier& hopper = MakeEstate<Supplier>("Hopper", 2);
  hopper.initialAmount = 2;
  hopper.SetType(ItemType::Apple_Fruit);
  Warehouse& stall = Stall(2, 2);
  for (RealEstate* estate : {static_cast<RealEstate*>(&hopper), static_cast<RealEstate*>(&stall)}) {
    TestActor& player = MakeActor("Player", 3);
    Fill(player, 3, ItemType::Apple_Fruit);
    // The two rates are ten times apart. In two seconds they give about 20 and about 2 notices, so
    // polling at the wrong rate would break one of the bounds below.
    player.fetchPerSecond = 10;
    player.releasePerSecond = 1;
    player.Link(*estate);
    world.StepSeconds(2);
    player.Conclude();
    const auto told = std::count(player.trace.begin(), player.trace.end(), 'X');
    EXPECT_EQ(told, static_cast<long>(player.trace.size())) << "only DropTask";
    if (estate == &hopper) {
      EXPECT_GE(told, 15) << "about every 0.1 s";
    } else {
      EXPECT_LE(told, 3) << "about every second";
    }
    EXPECT_EQ(Kinds(player), "AAA");
  }
}

TEST_F(StockEstates, AStallIgnoresActorsWithOtherTags) {
  // The stall is full and the stranger has three free slots, so nothing but the tag can stop the
  // transfer.
  Warehouse& stall = Stall(3, 3);
  TestActor& stranger = MakeActor("Untagged", 3);
  stranger.Link(stall);
  world.StepSeconds(1);
  EXPECT_FALSE(stall.InspectLink(stranger));
  EXPECT_EQ(Kinds(stall), "AAA");
  EXPECT_EQ(stranger.trace, "");
}

}  // namespace
