/*
 * Keeps a stack of goods as slot transforms in the scene and a parallel array of item references.
 * A deposit takes the lowest empty entry, while removal skips items still in flight, so an entry
 * can be occupied yet not ready to give. Both RetrieveItem forms end in AfterRemoval, which lowers
 * the arms when nothing is ready and raises the events. Callers fly an item to FinalSlot before
 * calling DepositItem, while both still pick the same index.
 */
#include "game/goods/Inventory.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"

engine::Transform* Inventory::InventorySlots() {
  if (!_inventorySlots && !slotsLookedUp_) {
    // Set before the search so that it runs only once: a missing child is warned about a single
    // time, and later calls return null.
    slotsLookedUp_ = true;
    _inventorySlots = transform().Find("Inventory");
    if (!_inventorySlots) {
      engine::Log::Warning("Inventory " + gameObject().Path() +
                           ": no child named \"Inventory\" holds the slots");
    }
  }
  return _inventorySlots.get();
}

int Inventory::Capacity() {
  engine::Transform* slots = InventorySlots();
  return slots ? slots->ChildCount() : 0;
}

std::vector<engine::Ref<Item>>& Inventory::items() {
  // The size is taken from the slots once. Code that later adds or removes slots has to resize the
  // array itself.
  if (!itemsMade_) {
    itemsMade_ = true;
    _items.assign(static_cast<std::size_t>(Capacity()), {});
  }
  return _items;
}

int Inventory::Entries() {
  // With 3 slots and 5 entries this gives 3, so an index below it is valid for both.
  return std::min(Capacity(), static_cast<int>(items().size()));
}

bool Inventory::Ready(int index) {
  const engine::Ref<Item>& item = items()[static_cast<std::size_t>(index)];
  return item && !item->IsBeingFetched();
}

bool Inventory::CanTake() {
  engine::Transform* slot = nullptr;
  return CanTake(slot);
}

bool Inventory::CanTake(engine::Transform*& inventorySlot) {
  engine::Transform* slots = InventorySlots();
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    if (!items()[static_cast<std::size_t>(i)]) {
      inventorySlot = slots->Child(i);
      return true;
    }
  }
  // A full stack still yields its top slot, so a non-null slot does not mean there is room;
  // without slots the result is null.
  const int capacity = Capacity();
  inventorySlot = capacity > 0 ? slots->Child(capacity - 1) : nullptr;
  return false;
}

engine::Transform* Inventory::FinalSlot() {
  engine::Transform* slot = nullptr;
  CanTake(slot);
  return slot;
}

bool Inventory::CanGive() {
  return CanGive(1);
}

bool Inventory::CanGive(int amount) {
  int ready = 0;
  const int n = Entries();
  for (int i = 0; i < n; ++i)
    ready += Ready(i) ? 1 : 0;
  // Counts only landed items: with three stored and one in flight, a request for 3 fails.
  return ready >= amount;
}

bool Inventory::CanGive(ItemType type) {
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    if (Ready(i) && items()[static_cast<std::size_t>(i)]->type() == type) return true;
  }
  return false;
}

int Inventory::FreeSpaces() {
  return static_cast<int>(std::count_if(items().begin(), items().end(),
                                        [](const engine::Ref<Item>& item) { return !item; }));
}

float Inventory::FillPercentage() {
  const float capacity = static_cast<float>(Capacity());
  // Items in flight count as filling their entries: 8 slots with 2 free give 75.
  return (capacity - static_cast<float>(FreeSpaces())) / capacity * 100.0f;
}

void Inventory::DepositItem(Item* newItem) {
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    engine::Ref<Item>& entry = items()[static_cast<std::size_t>(i)];
    if (!entry) {
      entry = newItem;
      break;
    }
  }
  Arms(true);
  playerRetrieveEvent.Invoke();
}

bool Inventory::CanGive(bool topDown, Item*& retrievedItem) {
  retrievedItem = nullptr;
  const int n = Entries();
  for (int step = 0; step < n; ++step) {
    // With n = 4 the order is 3, 2, 1, 0 from the top, or 0, 1, 2, 3 from the bottom.
    const int i = topDown ? n - 1 - step : step;
    if (!Ready(i)) continue;
    engine::Ref<Item>& entry = items()[static_cast<std::size_t>(i)];
    retrievedItem = entry.get();
    // The hole is left open here, and the next deposit fills the lowest one.
    entry.reset();
    return true;
  }
  return false;
}

bool Inventory::CanGive(ItemType type, Item*& retrievedItem) {
  retrievedItem = nullptr;
  const int n = Entries();
  for (int k = n - 1; k >= 0; --k) {
    engine::Ref<Item>& entry = items()[static_cast<std::size_t>(k)];
    // Readiness is tested first because it also rules out empty entries, whose type cannot be
    // read.
    if (!Ready(k) || entry->type() != type) continue;
    retrievedItem = entry.get();
    entry.reset();
    if (k < n - 1) CloseGap(k);
    return true;
  }
  return false;
}

// Entry and parent move together so that slot i keeps holding entry i. With A, empty, C, D, empty,
// F and a gap at 1, C and D move down to 1 and 2, while F stays at 5 because the walk stops at the
// empty entry.
void Inventory::CloseGap(int gap) {
  engine::Transform* slots = InventorySlots();
  auto& entries = items();
  const int n = Entries();
  for (int j = gap + 1; j < n; ++j) {
    engine::Ref<Item>& above = entries[static_cast<std::size_t>(j)];
    if (!above) break;
    engine::Ref<Item>& below = entries[static_cast<std::size_t>(j - 1)];
    below = std::move(above);
    above.reset();
    below->transform().SetParent(slots->Child(j - 1));
    // The offset is cleared so that the item sits exactly on its new slot.
    below->transform().SetLocalPosition(glm::vec3(0.0f));
  }
}

Item* Inventory::AfterRemoval(Item* item) {
  if (!item) return nullptr;
  // Items still in flight do not keep the arms up. The check follows the removal, so the item just
  // taken no longer counts.
  if (!CanGive()) Arms(false);
  realEstateEvent.Invoke();
  playerRetrieveEvent.Invoke();
  return item;
}

Item* Inventory::RetrieveItem(bool inOrder) {
  Item* item = nullptr;
  CanGive(inOrder, item);
  return AfterRemoval(item);
}

Item* Inventory::RetrieveItem(ItemType type) {
  Item* item = nullptr;
  CanGive(type, item);
  return AfterRemoval(item);
}

// Returns the stored items to the pool, including those in flight, without raising events or
// changing the arms.
void Inventory::ClearInventory() {
  for (engine::Ref<Item>& entry : items()) {
    if (!entry) continue;
    Item* item = entry.get();
    entry.reset();
    if (ItemManager::instance) ItemManager::instance->Forsake(item);
  }
}

int Inventory::ForsakeItemsUnder(engine::Transform& slot) {
  std::vector<Item*> found = slot.gameObject().GetComponentsInChildren<Item>();
  for (Item* item : found) {
    if (ItemManager::instance) ItemManager::instance->Forsake(item);
  }
  return static_cast<int>(found.size());
}

// Removes one slot from the transforms only; the caller brings the entry array back into line, as
// DeepCleanInventory does.
void Inventory::ParkTopSlot() {
  engine::Transform* slots = InventorySlots();
  if (!slots || slots->ChildCount() == 0) return;
  engine::Transform* slot = slots->Child(slots->ChildCount() - 1);
  ForsakeItemsUnder(*slot);
  spareSlots_.Park(*slot, transform());
}

void Inventory::DeepCleanInventory() {
  ClearInventory();
  engine::Transform* slots = InventorySlots();
  if (slots) {
    // Detached at once so Capacity agrees with the one-entry array straight away; anything
    // left on a slot goes back to the pool rather than away with it. The slots are kept for
    // the next trip's growth.
    while (slots->ChildCount() > 1)
      ParkTopSlot();
  }
  itemsMade_ = true;
  _items.assign(1, {});
}

void Inventory::LetItJiggle() {
  // Raises the facility event without any change to the stack, for example when a delivered item
  // lands.
  realEstateEvent.Invoke();
}

void Inventory::Update() {
  ForceCheckItems();
}

ORCHARD_REFLECT(Inventory) {
  r.Field("playerRetrieveEvent", &Inventory::playerRetrieveEvent);
  r.Field("realEstateEvent", &Inventory::realEstateEvent);
  r.Field("_inventorySlots", &Inventory::_inventorySlots);
  r.Method("ClearInventory", &Inventory::ClearInventory);
  r.Method("DeepCleanInventory", &Inventory::DeepCleanInventory);
  r.Method("LetItJiggle", &Inventory::LetItJiggle);
}
