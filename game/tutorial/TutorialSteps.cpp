/*
 * Finds a level's plain unlock goal by searching a fixed table for the stored level number, so
 * gaps in the numbering need no placeholder rows and lead to nullopt.
 */
#include "game/tutorial/TutorialSteps.h"

#include <array>

namespace tutorial {
namespace {

using K = TargetKind;

struct Row {
  int level;
  GoalRow goal;
};

// A row with just a target takes GoalRow's default price type, Comissionaire; level 14 overrides
// it with CashierHirer. The size must follow the rows: 31 levels less the five scripted ones gives
// 26.
constexpr std::array<Row, 26> kGoals{{
    {0, {{K::CounterTable, 0}}},
    {1, {{K::AppleStall, 0}}},
    {2, {{K::Tree, 0}}},
    {4, {{K::Tree, 1}}},
    {5, {{K::JuiceFactory, 0}}},
    {6, {{K::JuiceStall, 0}}},
    {10, {{K::Tree, 2}}},
    {11, {{K::JamFactory, 0}}},
    {12, {{K::JamStall, 0}}},
    {13, {{K::Tree, 3}}},
    {14, {{K::Cashier, 0}, PriceType::CashierHirer}},
    {15, {{K::AppleStall, 1}}},
    {17, {{K::AppleStall, 2}}},
    {18, {{K::Tree, 4}}},
    {19, {{K::JuiceStall, 1}}},
    {20, {{K::JamStall, 1}}},
    {21, {{K::Tree, 5}}},
    {22, {{K::AppleStall, 3}}},
    {23, {{K::JuiceFactory, 1}}},
    {24, {{K::JuiceStall, 2}}},
    {25, {{K::Tree, 6}}},
    {26, {{K::AppleStall, 4}}},
    {27, {{K::JuiceStall, 3}}},
    {28, {{K::JamFactory, 1}}},
    {29, {{K::JamStall, 2}}},
    {30, {{K::Tree, 7}}},
}};

}  // namespace

std::optional<GoalRow> GoalOf(int level) {
  for (const Row& row : kGoals) {
    if (row.level == level) return row.goal;
  }
  return std::nullopt;
}

}  // namespace tutorial
