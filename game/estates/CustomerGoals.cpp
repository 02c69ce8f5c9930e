// The registry's shopping lists: kinds drawn by how many stalls sell them, until the budget
// cannot buy the cheapest good.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/estates/RealEstateManager.h"
#include "game/package/Random.h"

std::vector<RealEstateManager::CustomerGoal> RealEstateManager::RandomCustomerGoals(int budget) {
  std::vector<CustomerGoal> goals;
  std::vector<CustomerGoal> spare;
  RandomCustomerGoals(budget, goals, spare);
  return goals;
}

void RealEstateManager::RandomCustomerGoals(int budget, std::vector<CustomerGoal>& into,
                                            std::vector<CustomerGoal>& spare) {
  if (customerEstates.empty()) {
    engine::Log::Error("RealEstateManager " + gameObject().Path() +
                       ": no stalls to draw a shopping list from");
    KeepGoals(into, spare, 0);
    return;
  }
  // The picker's collection: each kind as many times as stalls sell it.
  goalKinds_.clear();
  goalPicker_.GetWeightedCollection.clear();
  for (const auto& [kind, stalls] : customerEstates) {
    goalKinds_.push_back(kind);
    for (std::size_t w = 0; w < stalls.size(); ++w)
      goalPicker_.GetWeightedCollection.push_back(kind);
  }
  const ItemType cheapest = *std::min_element(goalKinds_.begin(), goalKinds_.end());
  const int cheapestPrice = static_cast<int>(cheapest);

  goalCounts_.clear();  // in the order kinds were first drawn
  while (budget >= cheapestPrice) {
    const ItemType kind = budget == cheapestPrice ? cheapest : goalPicker_.GetRandom(random());
    if (static_cast<int>(kind) <= 0) break;  // an empty draw would never spend the budget
    auto it = std::find_if(goalCounts_.begin(), goalCounts_.end(),
                           [kind](const auto& entry) { return entry.first == kind; });
    if (it == goalCounts_.end()) {
      goalCounts_.emplace_back(kind, 1);
    } else {
      ++it->second;
    }
    budget -= static_cast<int>(kind);
  }

  KeepGoals(into, spare, goalCounts_.size());
  for (std::size_t i = 0; i < goalCounts_.size(); ++i) {
    const auto& [kind, count] = goalCounts_[i];
    const Estates& stalls = *CustomerEstatesOf(kind);
    into[i].first = count;
    into[i].second.assign(stalls.begin(), stalls.end());
  }
}

void RealEstateManager::KeepGoals(std::vector<CustomerGoal>& into, std::vector<CustomerGoal>& spare,
                                  std::size_t count) {
  // Entries move between the two lists whole, so their stall lists keep their storage.
  while (into.size() > count) {
    spare.push_back(std::move(into.back()));
    into.pop_back();
  }
  while (into.size() < count) {
    if (spare.empty()) {
      into.emplace_back();
    } else {
      into.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }
}
