/*
 * Starts, resumes and winds down production, while the cycle itself runs as a routine held in
 * production_. Start has to check the recipe first, because the later steps rely on the hoppers
 * and shelf kept by that check. The entries from intakeNext_ up to supplyCount are raw items still
 * owed to the pool, and they go back when the routine's frame ends.
 */
#include "game/estates/Factory.h"

#include "engine/core/Registry.h"
#include "game/goods/ItemManager.h"

Factory::~Factory() {
  // The routine's frame returns untaken items through this factory: it must go first.
  production_.Stop();
}

void Factory::Start() {
  if (!CheckRecipe()) return;
  WarnAboutLooks();
  SetGoodsType();
  SetupSupplyContainer();
  running_ = true;
  BeginProduction();
}

void Factory::OnEnable() {
  // Until Start has accepted the recipe nothing begins here, and a routine still running is never
  // doubled.
  if (running_ && !production_.running()) BeginProduction();
}

void Factory::SetGoodsType() {
  supplyQuantity = 0;
  for (std::size_t i = 0; i < rawMaterials.size(); ++i) {
    hoppers_[i].supplier->SetType(rawMaterials[i].itemType);
    // Hoppers wanting 2 and 3 items give 5, the size supplyContainer then gets.
    supplyQuantity += hoppers_[i].quantity;
  }
  shelf_->SetType(manufacturedStock.itemType);
}

void Factory::SetupSupplyContainer() {
  supplyContainer.assign(static_cast<std::size_t>(supplyQuantity), {});
  supplyCount = 0;
  intakeNext_ = 0;
}

void Factory::BeginProduction() {
  production_ = StartRoutine(ProduceStock(), "Factory.ProduceStock");
}

void Factory::ReturnUntakenSupply() {
  // The world takes the items down with everything else.
  if (BeingDestroyed()) return;
  SetWorking(false);
  ItemManager* manager = ItemManager::instance;
  // With intakeNext_ 2 and supplyCount 5, entries 2 to 4 go back, including one still in flight.
  // The range is then empty, so another call returns nothing twice.
  for (; intakeNext_ < supplyCount; ++intakeNext_) {
    Item* item = supplyContainer[static_cast<std::size_t>(intakeNext_)].get();
    if (item && manager) manager->Forsake(item);
  }
}

// A destroyed ancestor counts too, so the walk climbs to the root.
bool Factory::BeingDestroyed() const {
  for (const engine::Transform* t = &transform(); t; t = t->parent()) {
    if (t->gameObject().destroyed()) return true;
  }
  return false;
}

void Factory::SetWorking(bool working) {
  if (anim) anim->SetBool("isWorking", working);
}

engine::Transform& Factory::IntakePoint() const {
  return incomingPosition ? *incomingPosition : transform();
}

engine::Transform& Factory::OutputPoint() const {
  return outgoinPosition ? *outgoinPosition : transform();
}

ORCHARD_REFLECT(Factory) {
  r.Field("rawMaterials", &Factory::rawMaterials);
  r.Field("manufacturedStock", &Factory::manufacturedStock);
  r.Field("productionDuration", &Factory::productionDuration);
  r.Field("productionDelay", &Factory::productionDelay);
  r.Field("incomingPosition", &Factory::incomingPosition);
  r.Field("outgoinPosition", &Factory::outgoinPosition);
  r.Field("fetchType", &Factory::fetchType);
  r.Field("fetchDuration", &Factory::fetchDuration);
  r.Field("fetchCurve", &Factory::fetchCurve);
  r.Field("releaseType", &Factory::releaseType);
  r.Field("releaseDuration", &Factory::releaseDuration);
  r.Field("releaseCurve", &Factory::releaseCurve);
  r.Field("anim", &Factory::anim);
  r.Field("supplyContainer", &Factory::supplyContainer);
  r.Field("supplyQuantity", &Factory::supplyQuantity);
  r.Field("supplyCount", &Factory::supplyCount);
  r.Field("supplyCounter", &Factory::supplyCounter);
  r.Field("goodsCounter", &Factory::goodsCounter);
}
