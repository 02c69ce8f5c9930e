// The factory's one routine: wait for goods and room, gather, take in, work, release, rest.
#include "engine/core/Log.h"
#include "game/estates/Factory.h"
#include "game/goods/ItemManager.h"

// Lives in the routine's frame: however production stops (the object deactivated, the factory
// destroyed), raw items already out of their hopper but not yet taken in go back to the pool.
// The routine belongs to the factory and the factory stops it before it dies.
struct Factory::UntakenSupplyGuard {
  explicit UntakenSupplyGuard(Factory* owner) : factory(owner) {}
  UntakenSupplyGuard(const UntakenSupplyGuard&) = delete;
  UntakenSupplyGuard& operator=(const UntakenSupplyGuard&) = delete;
  ~UntakenSupplyGuard() { factory->ReturnUntakenSupply(); }
  Factory* factory;
};

engine::Routine Factory::ProduceStock() {
  UntakenSupplyGuard guard(this);
  for (;;) {
    // A shelf without room for the batch is not a reason to ask the hoppers for goods.
    if (!ShelfHasRoom() || !IsSupplyComing()) {
      co_await engine::WaitForSeconds(productionDelay);
      continue;
    }
    Gather();
    co_await Intake();
    co_await Work();
    co_await Output();
    co_await engine::WaitForSeconds(productionDelay);
  }
}

bool Factory::ShelfHasRoom() {
  Stockroom* shelf = shelf_.get();
  return shelf && shelf->FreeSpaces() >= manufacturedStock.quantity;
}

bool Factory::IsSupplyComing() {
  bool coming = true;
  for (Hopper& hopper : hoppers_) {
    Supplier* supplier = hopper.supplier.get();
    if (!supplier) {
      coming = false;
    } else if (!supplier->CanGive(hopper.quantity)) {
      supplier->RequestRefill();
      coming = false;
    }
  }
  return coming;
}

void Factory::Gather() {
  supplyCount = 0;
  intakeNext_ = 0;
  const int capacity = static_cast<int>(supplyContainer.size());
  for (Hopper& hopper : hoppers_) {
    Supplier* supplier = hopper.supplier.get();
    for (supplyCounter = 0; supplyCounter < hopper.quantity && supplyCount < capacity;
         ++supplyCounter) {
      Item* item = supplier ? supplier->RetrieveItem(false) : nullptr;
      supplyContainer[static_cast<std::size_t>(supplyCount++)] = item;
    }
    if (supplier) supplier->RequestRefill();
  }
}

engine::Routine Factory::Intake() {
  for (; intakeNext_ < supplyCount; ++intakeNext_) {
    engine::Ref<Item>& entry = supplyContainer[static_cast<std::size_t>(intakeNext_)];
    if (!entry) continue;
    entry->Fetch(&IntakePoint(), fetchDuration, fetchCurve, fetchType);
    co_await engine::WaitWhile([&entry] { return entry && entry->IsBeingFetched(); });
    if (entry && ItemManager::instance) ItemManager::instance->Forsake(entry.get());
  }
}

engine::Routine Factory::Work() {
  SetWorking(true);
  co_await engine::WaitForSeconds(productionDuration);
  SetWorking(false);
}

engine::Routine Factory::Output() {
  const int batch = manufacturedStock.quantity;
  for (goodsCounter = 0; goodsCounter < batch && shelf_; ++goodsCounter) {
    // Only something other than this factory can have filled the room checked at the start.
    if (!shelf_->CanTake()) {
      engine::Log::Warning("Factory " + gameObject().Path() + ": the shelf " +
                           shelf_->gameObject().Path() + " was filled from elsewhere; " +
                           std::to_string(batch - goodsCounter) + " of " + std::to_string(batch) +
                           " products were not made");
      break;
    }
    engine::Ref<Item> product = ReleaseProduct();
    if (!product) break;
    co_await engine::WaitWhile([&product] { return product && product->IsBeingFetched(); });
  }
}

Item* Factory::ReleaseProduct() {
  Stockroom* shelf = shelf_.get();
  ItemManager* manager = ItemManager::instance;
  engine::Transform* slot = nullptr;
  // Never into a full shelf: the product would land on the top slot's item.
  if (!shelf || !manager || !shelf->CanTake(slot)) return nullptr;
  Item* item = manager->Provide();
  if (!item) return nullptr;
  item->Process(manufacturedStock.itemType);
  item->transform().SetPosition(OutputPoint().position());
  // The slot belongs to the shelf, so the landing never outlives it; a plain pointer keeps the
  // action small enough to be stored without allocating.
  item->Fetch(slot, releaseDuration, releaseCurve, releaseType, [shelf] { shelf->LetItJiggle(); });
  shelf->DepositItem(item);
  return item;
}
