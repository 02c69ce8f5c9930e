/*
 * Builds the factory scene and answers questions about its items for the tests. JuiceFactory
 * creates the objects and stores them in the fixture's pointers; AddHopper, Container and the
 * tests read those pointers, so it has to run first. The item queries are built on AllItems, which
 * searches the scene afresh at each call, so they show the state of the current frame.
 */
#include "FactoryWorld.h"

Factory& FactoryWorld::JuiceFactory(int needs, int makes, int hopperSlots, int apples,
                                    int shelfSlots) {
  engine::SceneObject& object = world.CreateObject("JuiceFactory");
  object.transform().SetPosition(glm::vec3(10, 0, 0));
  engine::SceneObject& in = world.CreateObject("Intake", &object.transform());
  in.transform().SetLocalPosition(glm::vec3(-1, 1, 0));
  engine::SceneObject& out = world.CreateObject("Output", &object.transform());
  out.transform().SetLocalPosition(glm::vec3(1, 1, 0));
  intake = &in.transform();
  output = &out.transform();
  animator = &object.AddComponent<engine::Animator>();

  // Made before the factory's settings, because manufacturedStock takes the shelf's pointer.
  shelf = &MakeEstate<Stockroom>("JuiceShelf", shelfSlots);
  shelf->transform().SetPosition(glm::vec3(14, 0, 0));
  factory = &object.AddComponent<Factory>();
  factory->manufacturedStock = FactoryMaterial{ItemType::Apple_Juice, makes, shelf};
  factory->productionDuration = kWork;
  factory->productionDelay = kDelay;
  factory->incomingPosition = intake;
  factory->outgoinPosition = output;
  factory->fetchType = factory->releaseType = TransitionType::AToB;
  factory->fetchDuration = kFetch;
  factory->releaseDuration = kRelease;
  factory->anim = animator;
  // Comes after the factory is stored, since AddHopper appends to its rawMaterials; the apples
  // thus become the first material.
  hopper = &AddHopper("AppleHopper", ItemType::Apple_Fruit, needs, hopperSlots, apples);
  return *factory;
}

Supplier& FactoryWorld::AddHopper(const std::string& name, ItemType kind, int quantity, int slots,
                                  int initial) {
  Supplier& added = MakeEstate<Supplier>(name, slots);
  // The list's size before the append spaces the hoppers along z: the first stands at z = 0, the
  // second at z = 1.
  added.transform().SetPosition(glm::vec3(6, 0, static_cast<float>(factory->rawMaterials.size())));
  added.initialAmount = initial;
  // The order of these appends is the order in which the supply container lists the materials.
  factory->rawMaterials.push_back(FactoryMaterial{kind, quantity, &added});
  return added;
}

// Tests the condition before stepping, so one that already holds costs no frame, and it is tested
// once more after the last step before giving up.
bool FactoryWorld::StepUntil(const std::function<bool()>& done, double seconds) {
  const double end = world.time().time() + seconds;
  while (!done()) {
    if (world.time().time() >= end) return false;
    world.Step();
  }
  return true;
}

bool FactoryWorld::Requested(const RealEstate& estate) const {
  for (const Refillable& r : registry->refills) {
    if (r.Estate() == &estate) return true;
  }
  return false;
}

std::vector<Item*> FactoryWorld::AllItems() const {
  std::vector<Item*> made;
  // The search includes inactive objects, since items in the pool are inactive and must be
  // counted.
  for (Item* item : world.FindObjectsOfType<Item>(true)) {
    // Finding the text at position 0 is a prefix test, which leaves out whatever lies under
    // Templates.
    if (item->gameObject().Path().rfind("Templates/", 0) != 0) made.push_back(item);
  }
  return made;
}

bool FactoryWorld::Pooled(const Item& item) {
  // Both conditions are needed: an item that is merely switched off, or one that still hangs in a
  // slot, is not in the pool.
  return !item.gameObject().activeSelf() &&
         item.transform().parent() == &ItemManager::instance->transform();
}

int FactoryWorld::PooledCount() const {
  int pooled = 0;
  for (Item* item : AllItems()) {
    pooled += Pooled(*item) ? 1 : 0;
  }
  return pooled;
}

int FactoryWorld::InFlight() const {
  int flying = 0;
  for (Item* item : AllItems()) {
    flying += item->IsBeingFetched() ? 1 : 0;
  }
  return flying;
}

Item* FactoryWorld::Flying() const {
  for (Item* item : AllItems()) {
    if (item->IsBeingFetched()) return item;
  }
  return nullptr;
}

std::vector<Item*> FactoryWorld::Container() const {
  std::vector<Item*> items;
  // Copies the entries one for one, so positions match the factory's container.
  for (const engine::Ref<Item>& entry : factory->supplyContainer) {
    items.push_back(entry.get());
  }
  return items;
}

Item* FactoryWorld::InSlot(Inventory& stack, int index) {
  engine::Transform* slot = stack.InventorySlots()->Child(index);
  // Sees an item once it is a child of the slot, and looks at the first child only.
  return slot->ChildCount() > 0 ? slot->Child(0)->gameObject().GetComponent<Item>() : nullptr;
}

void FactoryWorld::Drain(Inventory& stack) {
  while (Item* item = stack.RetrieveItem(false)) {
    manager->Forsake(item);
  }
}

void FactoryWorld::Feed(Supplier& target, ItemType kind) {
  // Adds one item at a time and asks again, so a full hopper is left untouched.
  while (target.CanTake()) {
    Fill(target, 1, kind);
  }
}
