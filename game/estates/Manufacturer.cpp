/*
 * Grows items one at a time in an endless routine and lends them out through the link handshake of
 * LinkedEstate. Start fills the initial stock, reports the facility to the town and then launches
 * the routine. Each round asks for a free slot, adopts an item already lying there or fetches a
 * new one from the pool, and waits one production interval. Slot children and stack entries are
 * matched by index, and the stray check clears slots where the two disagree.
 */
#include "game/estates/Manufacturer.h"

#include "engine/core/Registry.h"
#include "game/estates/StockTransfers.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"

// Replaces the base Start, so it has to call Jiggle itself.
void Manufacturer::Start() {
  Jiggle();
  PopulateInitialItems(manufactureType);
  DeliverEstateInfo(EstateInfo(manufactureType, true, true));
  StartRoutine(Manufacture(), "Manufacturer.Manufacture");
}

engine::Routine Manufacturer::Transfer(Actor& actor, bool player) {
  return ProvideStockToActor(*this, &actor, player);
}

engine::Routine Manufacturer::Manufacture() {
  co_await engine::WaitForSeconds(startupTime);
  CheckStrayItems();
  for (;;) {
    engine::Transform* slot = nullptr;
    if (!CanTake(slot)) {
      // A full stack is polled once per production interval; at productionPerSecond 2 that is
      // every 0.5 seconds.
      co_await engine::WaitForSeconds(SecondsPer(productionPerSecond));
      continue;
    }
    // Adopting fills the entry, so the next CanTake moves past this slot and the loop can continue
    // without waiting.
    if (AdoptItemIn(*slot)) {
      CheckStrayItems();
      continue;
    }
    Item* item = ItemManager::instance ? ItemManager::instance->Provide() : nullptr;
    if (item) {
      item->Process(manufactureType);
      item->Fetch(slot, receiveDuration, receiveCurve, receiveType);
      DepositItem(item);
    }
    co_await engine::WaitForSeconds(SecondsPer(productionPerSecond));
    CheckStrayItems();
  }
}

bool Manufacturer::AdoptItemIn(engine::Transform& slot) {
  // Only items count: a slot that carries some other child must not stall growth for good.
  Item* item = slot.gameObject().GetComponentInChildren<Item>(true);
  if (!item) return false;
  // The slot's sibling index doubles as its index in the stack, so the slots' order in the
  // hierarchy must match the entries.
  items()[static_cast<std::size_t>(slot.GetSiblingIndex())] = item;
  return true;
}

void Manufacturer::CheckStrayItems() {
  engine::Transform* slots = InventorySlots();
  if (!slots) return;
  const int n = Entries();
  for (int i = 0; i < n; ++i) {
    engine::Transform* slot = slots->Child(i);
    if (!items()[static_cast<std::size_t>(i)] && slot->ChildCount() > 0) {
      ForsakeItemsUnder(*slot);
    }
  }
}

ORCHARD_REFLECT(Manufacturer) {
  r.Base<LinkedEstate>();
  r.Field("manufactureType", &Manufacturer::manufactureType);
  r.Field("productionPerSecond", &Manufacturer::productionPerSecond);
  r.Field("startupTime", &Manufacturer::startupTime);
  r.Field("receiveType", &Manufacturer::receiveType);
  r.Field("receiveCurve", &Manufacturer::receiveCurve);
  r.Field("receiveDuration", &Manufacturer::receiveDuration);
}
