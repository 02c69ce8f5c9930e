/*
 * Builds JSON arrays describing the workers and factories that the world finds at the moment of
 * the call. Each function makes one pass over its component type and names objects by their
 * Automation path. Stock figures are worked out from inventory space, and missing links become
 * null instead of being left out, so the entries keep the same keys.
 */
#include "app/runner/PopulationState.h"

#include "game/estates/Factory.h"
#include "game/goods/Inventory.h"
#include "game/population/ActorManager.h"
#include "game/population/Worker.h"

namespace app {
namespace {

engine::Json Vec(const glm::vec3& v) {
  return engine::Json::array({v.x, v.y, v.z});
}

// Counts the occupied spaces: a capacity of 8 with 3 free gives 5.
int Held(Inventory& stack) {
  return stack.Capacity() - stack.FreeSpaces();
}

// Null means no estate is linked, which a reader can tell from 0, an empty one.
engine::Json StockOf(const engine::Ref<RealEstate>& estate) {
  if (!estate) return nullptr;
  return Held(*estate);
}

}  // namespace

engine::Json WorkersState(const Automation& automation, engine::World& world) {
  engine::Json workers = engine::Json::array();
  for (Worker* w : world.FindObjectsOfType<Worker>()) {
    // Kept as an int for the range check below: a value outside the name table is reported as its
    // number instead of indexing past the table.
    const int state = static_cast<int>(w->workerState);
    workers.push_back({{"path", automation.PathOf(w->gameObject())},
                       {"state", state >= 0 && state < engine::EnumNames<WorkerState>::count
                                     ? engine::Json(engine::EnumNames<WorkerState>::names[state])
                                     : engine::Json(state)},
                       {"load", Held(*w)},
                       {"kind", ItemTypeName(w->currentItemType)},
                       {"position", Vec(w->transform().position())},
                       {"target", w->targetRealEstate ? engine::Json(automation.PathOf(
                                                            w->targetRealEstate->gameObject()))
                                                      : engine::Json()}});
  }
  return workers;
}

engine::Json FactoriesState(const Automation& automation, engine::World& world) {
  engine::Json factories = engine::Json::array();
  for (Factory* f : world.FindObjectsOfType<Factory>()) {
    engine::Json hoppers = engine::Json::array();
    // One entry per raw material, in the same order, so a position in `hoppers` matches the
    // position in rawMaterials.
    for (const FactoryMaterial& m : f->rawMaterials)
      hoppers.push_back(StockOf(m.estate));
    factories.push_back({{"path", automation.PathOf(f->gameObject())},
                         {"hoppers", hoppers},
                         {"shelf", StockOf(f->manufacturedStock.estate)},
                         {"working", f->anim ? f->anim->GetBool("isWorking") : false}});
  }
  return factories;
}

}  // namespace app
