/*
 * Turns an inventory's stack into a JSON array with one entry per unit of capacity; a component
 * that is not an Inventory gives no result at all.
 */
#include "game/goods/InventoryInspect.h"

#include <string>

#include "game/goods/Inventory.h"
#include "game/goods/Item.h"

class InventoryInspector {
 public:
  static engine::Json Slots(Inventory& inventory) {
    engine::Json slots = engine::Json::array();
    const int n = inventory.Capacity();
    const auto& entries = inventory.items();
    for (int i = 0; i < n; ++i) {
      // Capacity may exceed the number of entries: with capacity 5 and 2 entries, indices 2 to 4
      // become null, as does an entry that holds no item.
      const Item* item = i < static_cast<int>(entries.size()) ? entries[i].get() : nullptr;
      slots.push_back(item ? engine::FieldCodec<ItemType>::Write(item->type())
                           : engine::Json(nullptr));
    }
    return slots;
  }
};

std::optional<engine::Json> InspectInventorySlots(engine::Component& component) {
  auto* inventory = dynamic_cast<Inventory*>(&component);
  if (!inventory) return std::nullopt;
  return InventoryInspector::Slots(*inventory);
}
