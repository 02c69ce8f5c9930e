#pragma once
// A factory on the estates test world: apple hoppers, a juice shelf and the factory with its
// intake and output points and its animator, plus ways to watch items frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "EstatesWorld.h"
#include "engine/anim/Animator.h"
#include "game/estates/Factory.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Supplier.h"

class FactoryWorld : public EstatesWorld {
 protected:
  static constexpr float kDelay = 0.5f;
  static constexpr float kFetch = 0.1f;
  static constexpr float kWork = 1.0f;
  static constexpr float kRelease = 0.2f;
  static constexpr double kFrame = engine::Time::kDefaultStep;

  // A factory that turns `needs` apples from one hopper into `makes` juices; not started yet.
  Factory& JuiceFactory(int needs, int makes, int hopperSlots, int apples, int shelfSlots);
  // One more raw material with a hopper of its own.
  Supplier& AddHopper(const std::string& name, ItemType kind, int quantity, int slots, int initial);
  // Steps frame by frame until `done` holds; false when `seconds` pass first.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  // Stops feeding: lets the factory finish what it has started.
  void Settle(double seconds) { world.StepSeconds(seconds); }

  bool Working() const { return animator->GetBool("isWorking"); }
  bool Requested(const RealEstate& estate) const;
  // Every item the registry made (the template excluded).
  std::vector<Item*> AllItems() const;
  static bool Pooled(const Item& item);
  int PooledCount() const;
  int InFlight() const;
  // An item in flight, if any.
  Item* Flying() const;
  // Items of the factory's current cycle, in its container order.
  std::vector<Item*> Container() const;
  // The item lying in slot `index` of `stack`, if any.
  static Item* InSlot(Inventory& stack, int index);
  // Empties `stack` into the pool, as a worker carrying goods away would.
  void Drain(Inventory& stack);
  // Tops the hopper up with apples that have landed.
  void Feed(Supplier& target, ItemType kind);

  Factory* factory = nullptr;
  Supplier* hopper = nullptr;
  Stockroom* shelf = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* intake = nullptr;
  engine::Transform* output = nullptr;
};
