#pragma once
// A town's directory of facilities and the broker between them and the actor manager: shows
// the facilities the player owns, records purchases (keyed per town), keeps the facilities'
// reports, hands out refill requests emptiest first as worker tasks, and draws customers'
// shopping lists from a budget. A stall is only for sale once the town owns a source of its goods.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/estates/Counter.h"
#include "game/estates/EstateInfo.h"
#include "game/estates/Property.h"
#include "game/estates/RealEstate.h"
#include "game/estates/Refillable.h"
#include "game/estates/Township.h"
#include "game/package/Random.h"

class RealEstateManager : public engine::Component {
 public:
  using Estates = std::vector<engine::Ref<RealEstate>>;
  // A worker task: the facility to refill and the facilities to pick its goods up from
  // (empty when none holds that kind). No target means there is nothing to do.
  using RefillTask = std::pair<engine::Ref<RealEstate>, Estates>;
  // One line of a shopping list: how many goods of one kind, and the stalls that sell it.
  using CustomerGoal = std::pair<int, Estates>;

  // ---- scene fields ----
  engine::Ref<Township> town;
  std::vector<Property> realEstates;
  engine::Ref<::Counter> counter;
  // Raised when a facility registers for the first time: the number of customers the town may
  // admit can have changed (the town's actor manager listens).
  engine::Event<> onEstateRegistered;

  // ---- state ----
  engine::Ref<RealEstate> refillEstate;  // scratch of DestinationToRefill
  Estates tempPickUpEstates;             // scratch of DestinationToRefill
  std::vector<Refillable> refills;       // one per facility, emptiest first at the last sort
  std::vector<std::pair<engine::Ref<RealEstate>, EstateInfo>> estatesDatabase;  // report order
  std::vector<std::pair<engine::Ref<RealEstate>, EstateInfo>> tempPickUpEstatesInfo;
  std::vector<std::pair<ItemType, Estates>> customerEstates;  // in the order kinds first came

  const std::string& TownKey() const;
  ::Counter* Counter() const { return counter.get(); }

  // The store key of the facility whose purchase point is `comissionaire`; empty (with an
  // error) unless exactly one property has it.
  std::string GetKey(engine::SceneObject* comissionaire);
  void AcquireRealEstate(engine::SceneObject* comissionaire);
  void Notify(RealEstate& realEstate, EstateInfo estateInfo);
  int AvailableStalls() const;
  std::vector<CustomerGoal> RandomCustomerGoals(int budget);
  // The same into a list the caller keeps: its entries and their stall lists are reused, and
  // entries a shorter list does not need wait in `spare`, so steady play allocates nothing.
  void RandomCustomerGoals(int budget, std::vector<CustomerGoal>& into,
                           std::vector<CustomerGoal>& spare);
  void NeedRefill(Refillable otherRefillable);
  RefillTask DestinationToRefill();
  // The same into a task the caller keeps, so that steady play allocates nothing.
  void DestinationToRefill(RefillTask& into);
  bool ExtraDestinationAvailable(ItemType itemType, engine::Ref<RealEstate>& extraEstate);

  const EstateInfo* InfoOf(const RealEstate& realEstate) const;
  const Estates* CustomerEstatesOf(ItemType type) const;

  void Start() override;

 private:
  Property* FindProperty(engine::SceneObject* comissionaire);
  bool Owned(const Property& p) const;
  void Show(Property& p, bool owned);
  // A stall whose kind no facility of the town provides stays locked: customers would wait
  // there for goods nobody can bring. Its point shows once a source registers.
  bool Restockable(const Property& p) const;
  bool Provided(ItemType type) const;
  void ShowPointsForSale();
  void RePopulateCustomers();
  void AddCustomerEstate(ItemType type, RealEstate& realEstate);
  void SortRefills();
  // Makes `into` hold `count` entries, moving entries between it and `spare`.
  static void KeepGoals(std::vector<CustomerGoal>& into, std::vector<CustomerGoal>& spare,
                        std::size_t count);

  std::vector<float> refillFills_;  // scratch of SortRefills
  // Scratch of RandomCustomerGoals.
  std::vector<ItemType> goalKinds_;
  std::vector<std::pair<ItemType, int>> goalCounts_;
  TorvaskAssets::Random<ItemType> goalPicker_{{}, {}};
};
