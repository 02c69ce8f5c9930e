// The registry's refill requests: kept one per facility, emptiest first, handed out as tasks.
#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/estates/RealEstateManager.h"

// Ignores facilities more than 99 percent full. A facility already listed gets no second entry,
// but the list is still sorted again because fill levels have changed since the last request.
void RealEstateManager::NeedRefill(Refillable otherRefillable) {
  RealEstate* estate = otherRefillable.Estate();
  if (!estate || estate->FillPercentage() > 99) return;
  const bool listed = std::any_of(refills.begin(), refills.end(),
                                  [estate](const Refillable& r) { return r.Estate() == estate; });
  if (!listed) refills.push_back(otherRefillable);
  SortRefills();
}

void RealEstateManager::SortRefills() {
  // Has to come first: the loop below dereferences every Estate().
  std::erase_if(refills, [](const Refillable& r) { return !r.Estate(); });
  // Each fill level is read once. Insertion sort, because the list is nearly in order after
  // every request and sorting it must not allocate (customers ask at every step).
  refillFills_.clear();
  for (const Refillable& r : refills)
    refillFills_.push_back(r.Estate()->FillPercentage());
  for (std::size_t i = 1; i < refills.size(); ++i) {
    // Both lists are swapped together so that index j means the same facility in each. Fills of
    // 40, 70, 20 become 40, 20, 70 and then 20, 40, 70. The strict comparison keeps equal fills in
    // request order.
    for (std::size_t j = i; j > 0 && refillFills_[j] < refillFills_[j - 1]; --j) {
      std::swap(refills[j], refills[j - 1]);
      std::swap(refillFills_[j], refillFills_[j - 1]);
    }
  }
}

RealEstateManager::RefillTask RealEstateManager::DestinationToRefill() {
  RefillTask task;
  DestinationToRefill(task);
  return task;
}

// Takes the front request off the list, so each request is handed out once; the facility must ask
// again to be served again. The order is that of the last sort, and fill levels are not read anew
// here.
void RealEstateManager::DestinationToRefill(RefillTask& into) {
  into.first.reset();
  into.second.clear();
  std::erase_if(refills, [](const Refillable& r) { return !r.Estate(); });
  if (refills.empty()) return;
  refillEstate = refills.front().Estate();
  refills.erase(refills.begin());
  tempPickUpEstates.clear();
  tempPickUpEstatesInfo.clear();
  const EstateInfo* wanted = InfoOf(*refillEstate);
  if (!wanted) {
    engine::Log::Error("RealEstateManager " + gameObject().Path() + ": refill request from " +
                       refillEstate->gameObject().Path() + ", which never reported itself");
    // The target is still handed out, with no pick-up places, because its kind cannot be looked up
    // without a report.
    into.first = refillEstate;
    return;
  }
  for (const auto& [estate, info] : estatesDatabase) {
    // Pick-up places must be staff-only providers of the same kind; a customer stall holding the
    // same goods is not a source.
    if (estate && info.staffOnly && info.isProvider && info.type == wanted->type) {
      tempPickUpEstatesInfo.emplace_back(estate, info);
      tempPickUpEstates.push_back(estate);
    }
  }
  into.first = refillEstate;
  into.second = tempPickUpEstates;  // reuses the task's storage
}

// Finds the emptiest listed facility of one kind and removes its request, so that no one else is
// sent for it. Unlike DestinationToRefill it compares current fill levels, and on a tie the
// earlier request wins.
bool RealEstateManager::ExtraDestinationAvailable(ItemType itemType,
                                                  engine::Ref<RealEstate>& extraEstate) {
  auto best = refills.end();
  for (auto it = refills.begin(); it != refills.end(); ++it) {
    RealEstate* estate = it->Estate();
    if (!estate || estate->ItemType() != itemType) continue;
    if (best == refills.end() || estate->FillPercentage() < best->Estate()->FillPercentage()) {
      best = it;
    }
  }
  if (best == refills.end()) {
    extraEstate.reset();
    return false;
  }
  extraEstate = best->Estate();
  refills.erase(best);
  return true;
}
