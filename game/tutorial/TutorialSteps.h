#pragma once
// The steps whose whole play is "unlock this group": level, group and the purchase point watched.
#include <optional>

#include "game/tutorial/PriceType.h"
#include "game/tutorial/TutorialTarget.h"

namespace tutorial {

struct GoalRow {
  Target group;
  PriceType price = PriceType::Comissionaire;
};

// The plain goal of a level, or nullopt for the levels with a script of their own (3, 7, 8, 9,
// 16) and those outside 0..30. Level 2's goal is trees[0] after the first customer's glimpse, and
// level 14's the cashier hire.
std::optional<GoalRow> GoalOf(int level);

}  // namespace tutorial
