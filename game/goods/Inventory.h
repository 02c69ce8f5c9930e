#pragma once
// The visible stack of goods every carrier and facility has: the children of its "Inventory"
// child are the slots (slot 0 at the bottom), with a parallel array of item references.
// Base of Actor, RealEstate and Box.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/goods/ItemType.h"
#include "game/goods/SlotReserve.h"

class Item;
class RealEstate;

class Inventory : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Event<> playerRetrieveEvent;  // after every deposit and every removal
  engine::Event<> realEstateEvent;      // after every removal, and by LetItJiggle
  // The slot container; when not set, the child named "Inventory" is looked up on first use.
  engine::Ref<engine::Transform> _inventorySlots;

  engine::Transform* InventorySlots();
  int Capacity();

  // ---- queries (none changes the stack) ----
  bool CanTake();
  // The lowest empty slot and true, or the top slot and false when full.
  bool CanTake(engine::Transform*& inventorySlot);
  engine::Transform* FinalSlot();
  bool CanGive();
  bool CanGive(int amount);
  bool CanGive(ItemType type);
  int FreeSpaces();
  float FillPercentage();

  // ---- changes ----
  // Stores the reference in the lowest empty entry (none when full); the caller flies the item.
  void DepositItem(Item* newItem);
  // Removes a ready item: the highest (`inOrder`) or the lowest; null when there is none.
  Item* RetrieveItem(bool inOrder);
  // Removes the highest ready item of `type` and closes the gap above it.
  Item* RetrieveItem(ItemType type);
  void ClearInventory();
  // ClearInventory, then leaves only slot 0.
  void DeepCleanInventory();
  void LetItJiggle();

  // Raised with true after each deposit and false when the last ready item has left.
  virtual void Arms(bool carry) { (void)carry; }
  // Consistency repair, run by the per-frame step.
  virtual void ForceCheckItems() {}
  // A facility returns itself, so goods code can hand facilities on without their module.
  // RealEstate overrides this with `return this;`.
  virtual RealEstate* AsRealEstate() { return nullptr; }

  // The per-frame step: ForceCheckItems. Actors replace it with their own.
  void Update() override;

 protected:
  // Slot i holds items()[i]; made with Capacity empty entries on first use. A subclass that
  // changes the number of slots replaces it.
  std::vector<engine::Ref<Item>>& items();
  // The entry count that is safe to index: entries and slots agree except mid-change.
  int Entries();
  bool Ready(int index);
  // Moves entries above `gap` down by one, up to the first empty one, re-parenting their items.
  void CloseGap(int gap);
  // Returns every Item found under `slot` to the pool; how many there were.
  int ForsakeItemsUnder(engine::Transform& slot);
  // Slots taken off this stack, kept for the next growth (see SlotReserve).
  SlotReserve& spareSlots() { return spareSlots_; }
  // Takes the top slot off the stack into spareSlots, its goods back to the pool first.
  void ParkTopSlot();

 private:
  friend class InventoryInspector;

  bool CanGive(bool topDown, Item*& retrievedItem);
  bool CanGive(ItemType type, Item*& retrievedItem);
  Item* AfterRemoval(Item* item);

  std::vector<engine::Ref<Item>> _items;
  SlotReserve spareSlots_;
  bool itemsMade_ = false;
  bool slotsLookedUp_ = false;
};
