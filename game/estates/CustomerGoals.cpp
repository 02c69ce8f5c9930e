// The registry's shopping lists: kinds drawn by how many stalls sell them, until the budget
// cannot buy the cheapest good.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/estates/RealEstateManager.h"
#include "game/package/Random.h"

std::vector<RealEstateManager::CustomerGoal> RealEstateManager::RandomCustomerGoals(int budget) {
  if (customerEstates.empty()) {
    engine::Log::Error("RealEstateManager " + gameObject().Path() +
                       ": no stalls to draw a shopping list from");
    return {};
  }
  std::vector<ItemType> kinds;
  std::vector<int> weights;
  for (const auto& [kind, stalls] : customerEstates) {
    kinds.push_back(kind);
    weights.push_back(static_cast<int>(stalls.size()));
  }
  const TorvaskAssets::Random<ItemType> picker(kinds, weights);
  const ItemType cheapest = *std::min_element(kinds.begin(), kinds.end());
  const int cheapestPrice = static_cast<int>(cheapest);

  std::vector<std::pair<ItemType, int>> counts;  // in the order kinds were first drawn
  while (budget >= cheapestPrice) {
    const ItemType kind = budget == cheapestPrice ? cheapest : picker.GetRandom(random());
    if (static_cast<int>(kind) <= 0) break;  // an empty draw would never spend the budget
    auto it = std::find_if(counts.begin(), counts.end(),
                           [kind](const auto& entry) { return entry.first == kind; });
    if (it == counts.end()) {
      counts.emplace_back(kind, 1);
    } else {
      ++it->second;
    }
    budget -= static_cast<int>(kind);
  }

  std::vector<CustomerGoal> goals;
  for (const auto& [kind, count] : counts)
    goals.emplace_back(count, *CustomerEstatesOf(kind));
  return goals;
}
