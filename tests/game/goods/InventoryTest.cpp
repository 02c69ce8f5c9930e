/*
 * Tests the rules of a stack of item slots. A table-driven test writes each stack as a short
 * string, runs one retrieval or deposit, and compares the returned item, the entries and the
 * recorded trace. The tests after it cover the queries: what can be given or taken, which slot is
 * next, how full the stack is, and where its slots come from. Items in flight matter throughout,
 * since they occupy an entry but cannot be handed out.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "GoodsWorld.h"
#include "engine/core/Log.h"

namespace {

enum class Op { Top, Bottom, Kind, Deposit };

// Stacks are written one character per entry, bottom first: '.' empty, 'a' apple, 'j' jam,
// upper case for an item still in flight. Entries after the operation name the item that was
// at that index before ('0'..'9'), 'n' for a deposited item, '.' for empty.
struct StackCase {
  const char* name;
  const char* start;
  Op op;
  int returned;  // index (in `start`) of the item handed out, -1 for none
  // Digits refer to positions in start, so "02..4" shows which item moved and not merely that some
  // item is there.
  const char* after;
  const char* trace;  // Arms calls and events, in order: T/F, r (realEstateEvent), p (player)
};

// Taking by kind closes the gap, while taking from the bottom leaves it. In "aja.a" the jam at 1
// leaves, the apple at 2 moves down to 1, and the move stops at the empty entry 3, so the apple at
// 4 stays: "02..4". The arms go down (F) when no ready item is left, even if one in flight
// remains, as in "aA". A deposit raises them (T) and fires the player event even when the stack is
// full.
const StackCase kStackCases[] = {
    {"in order takes the highest", "aaa..", Op::Top, 2, "01...", "rp"},
    {"out of order takes the lowest and leaves the gap", "aaa..", Op::Bottom, 0, ".12..", "rp"},
    {"a deposit fills the lowest gap", ".12..", Op::Deposit, -1, "n12..", "Tp"},
    {"by kind closes the gap above", "ajaa.", Op::Kind, 1, "023..", "rp"},
    {"by kind at the top leaves the rest", "aaj", Op::Kind, 2, "01.", "rp"},
    {"by kind takes the highest of that kind", "jaj.", Op::Kind, 2, "01..", "rp"},
    {"closing the gap stops at the first empty entry", "aja.a", Op::Kind, 1, "02..4", "rp"},
    {"an item in flight is not handed out", "A..", Op::Top, -1, "0..", ""},
    {"an item in flight is skipped", "aA", Op::Top, 0, ".1", "Frp"},
    {"a jam in flight is not handed out by kind", "aJ", Op::Kind, -1, "01", ""},
    {"the last ready item lowers the arms", "a..", Op::Bottom, 0, "...", "Frp"},
    {"an empty stack hands out nothing", "...", Op::Bottom, -1, "...", ""},
    {"an absent kind hands out nothing", "aa", Op::Kind, -1, "01", ""},
    {"a deposit into a full stack stores nothing", "aa", Op::Deposit, -1, "01", "Tp"},
};

class StackRules : public GoodsWorld, public ::testing::WithParamInterface<StackCase> {};

// Places the items, runs one operation without stepping the world, then compares every entry by
// pointer, so a swap of two items of the same kind is noticed.
TEST_P(StackRules, RetrievalDepositAndGaps) {
  const StackCase& c = GetParam();
  const int n = static_cast<int>(std::string(c.start).size());
  auto& stack = MakeStack<TestStack>("Stall", n);
  std::vector<Item*> before(static_cast<std::size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    const char ch = c.start[i];
    if (ch == '.') continue;
    Item* item =
        Place(stack, i, std::tolower(ch) == 'j' ? ItemType::Apple_Jam : ItemType::Apple_Fruit);
    // The flight takes 10 seconds and the world is not stepped here, so the item is still in
    // flight when the operation runs. Its entry keeps pointing to it.
    if (std::isupper(ch)) {
      item->Fetch(stack.InventorySlots()->Child(i), 10.0f, engine::Curve::Linear(),
                  TransitionType::AToB);
    }
    before[static_cast<std::size_t>(i)] = item;
  }
  // Drops whatever the setup recorded, so that the trace holds the effects of the one operation.
  stack.trace.clear();

  Item* fresh = nullptr;
  Item* got = nullptr;
  switch (c.op) {
    case Op::Top:
      got = stack.RetrieveItem(true);
      break;
    case Op::Bottom:
      got = stack.RetrieveItem(false);
      break;
    case Op::Kind:
      got = stack.RetrieveItem(ItemType::Apple_Jam);
      break;
    case Op::Deposit:
      fresh = manager->Provide();
      stack.DepositItem(fresh);
      break;
  }

  // The index is used only when it is not negative; -1 stands for no item and must give null.
  EXPECT_EQ(got, c.returned < 0 ? nullptr : before[static_cast<std::size_t>(c.returned)]);
  EXPECT_EQ(stack.trace, c.trace);
  for (int i = 0; i < n; ++i) {
    const char want = c.after[i];
    // A digit becomes an index by subtracting '0': '2' gives 2, the item that stood at entry 2 at
    // the start.
    Item* expected = want == '.'   ? nullptr
                     : want == 'n' ? fresh
                                   : before[static_cast<std::size_t>(want - '0')];
    Item* entry = stack.items()[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(entry, expected) << "entry " << i;
    // An item that moved down must also hang under its new slot: in "023.." the item from entry 2
    // belongs under slot 1. Items in flight and the new deposit are left out, because neither has
    // landed in a slot.
    if (entry && entry != fresh && !entry->IsBeingFetched()) {
      EXPECT_EQ(entry->transform().parent(), stack.InventorySlots()->Child(i)) << "entry " << i;
      EXPECT_EQ(entry->transform().localPosition(), glm::vec3(0.0f)) << "entry " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inventory, StackRules, ::testing::ValuesIn(kStackCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so spaces become underscores. Names in the table must still
                           // differ after that.
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

class InventoryQueries : public GoodsWorld {};

TEST_F(InventoryQueries, AnItemInFlightOccupiesItsEntryButCannotBeGiven) {
  auto& stack = MakeStack<TestStack>("Tree", 3);
  Item* flying = manager->Provide();
  // No Process call comes first, so the checks for Cash below count on a newly provided item
  // having that kind.
  flying->Fetch(stack.FinalSlot(), 1.0f, engine::Curve::Linear(), TransitionType::Jump);
  stack.DepositItem(flying);

  EXPECT_FALSE(stack.CanGive());
  EXPECT_FALSE(stack.CanGive(ItemType::Cash));
  engine::Transform* slot = nullptr;
  // Entry 0 is held by the item in flight, so the lowest free slot is 1 and 3 - 1 = 2 spaces
  // remain.
  EXPECT_TRUE(stack.CanTake(slot));
  EXPECT_EQ(slot, stack.InventorySlots()->Child(1));
  EXPECT_EQ(stack.FreeSpaces(), 2);

  // Longer than the 1 second flight, so the item has landed and now counts as one that can be
  // given.
  world.StepSeconds(1.1);
  EXPECT_TRUE(stack.CanGive(1));
  EXPECT_FALSE(stack.CanGive(2));
  EXPECT_TRUE(stack.CanGive(ItemType::Cash));
}

TEST_F(InventoryQueries, AFullStackNamesItsTopSlot) {
  auto& stack = MakeStack<TestStack>("Shelf", 4);
  for (int i = 0; i < 4; ++i)
    Place(stack, i, ItemType::Apple_Juice);
  engine::Transform* slot = nullptr;
  // The answer is false, yet the slot is still written: callers get the top slot of a full stack
  // as a place to aim at.
  EXPECT_FALSE(stack.CanTake(slot));
  EXPECT_EQ(slot, stack.InventorySlots()->Child(3));
  EXPECT_EQ(stack.FinalSlot(), slot);
  EXPECT_FLOAT_EQ(stack.FillPercentage(), 100.0f);
  // Taking the bottom item leaves 3 of 4 entries filled, which is 75 percent, and the gap at 0
  // becomes the final slot in place of the top one.
  stack.RetrieveItem(false);
  EXPECT_FLOAT_EQ(stack.FillPercentage(), 75.0f);
  EXPECT_EQ(stack.FinalSlot(), stack.InventorySlots()->Child(0));
}

TEST_F(InventoryQueries, DeepCleanLeavesOneEmptySlotAndPoolsEveryItem) {
  auto& basket = MakeStack<TestStack>("Basket", 6);
  for (int i = 0; i < 6; ++i)
    Place(basket, i, ItemType::Apple_Fruit);
  // Taken before the clean-up, so the checks measure just the six items returned by it.
  const int pooled = manager->PoolCapacity();

  basket.DeepCleanInventory();
  EXPECT_EQ(basket.Capacity(), 1) << "at once, not only at the end of the frame";
  ASSERT_EQ(basket.items().size(), 1u);
  EXPECT_FALSE(basket.items()[0]);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 6);
  // Objects may go away at the end of a frame. A pooled item still parented to a removed slot
  // would go with it, so the counts are checked again after a step.
  world.Step();
  EXPECT_EQ(basket.Capacity(), 1);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 6) << "no item went down with a slot";
}

TEST_F(InventoryQueries, SlotsComeFromTheInventoryChildOrAConfiguredContainer) {
  auto& stack = MakeStack<TestStack>("Stall", 5);
  EXPECT_EQ(stack.Capacity(), 5);
  EXPECT_EQ(stack.InventorySlots(), stack.transform().Find("Inventory"));

  engine::LogCapture log;
  // This object has no Inventory child, so the stack has no slots: it can neither take nor give,
  // and it logs a warning.
  auto& bare = world.CreateObject("Bare").AddComponent<TestStack>();
  EXPECT_EQ(bare.Capacity(), 0);
  EXPECT_FALSE(bare.CanTake());
  EXPECT_FALSE(bare.CanGive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no child named \"Inventory\""));

  auto& configured = world.CreateObject("Configured").AddComponent<TestStack>();
  // Configured has no Inventory child either; its capacity of 5 comes from the five children of
  // the other stack's container.
  configured._inventorySlots = stack.InventorySlots();
  EXPECT_EQ(configured.Capacity(), 5);
}

}  // namespace
