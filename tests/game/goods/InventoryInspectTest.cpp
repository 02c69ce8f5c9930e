/*
 * Checks that inspecting a stack yields a JSON array with one element per slot, bottom first, and
 * that inspecting another component yields no value.
 */
#include <gtest/gtest.h>

#include "GoodsWorld.h"
#include "game/goods/InventoryInspect.h"

namespace {

class InventoryInspect : public GoodsWorld {};

TEST_F(InventoryInspect, ListsEachSlotsKindBottomFirstOrNull) {
  auto& stall = MakeStack<TestStack>("Stall", 4);
  Place(stall, 0, ItemType::Apple_Fruit);
  // Slot 1 is left empty on purpose: a gap must show as null, not shift the jam down.
  Place(stall, 2, ItemType::Apple_Jam);
  auto slots = InspectInventorySlots(stall);
  ASSERT_TRUE(slots.has_value());
  EXPECT_EQ(slots->dump(), R"(["Apple_Fruit",null,"Apple_Jam",null])");

  EXPECT_FALSE(InspectInventorySlots(*manager).has_value()) << "not a stack";
}

}  // namespace
