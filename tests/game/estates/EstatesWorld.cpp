/*
 * Builds the world that the facility tests share, and the helpers that stock its stacks and read
 * them back. The constructor sets up the store, the templates, the item manager, the town and its
 * registry, then steps the world once, so a test adds its own objects to a world that has already
 * run. Stacks are made as an object with its slots first and get their component afterwards. Fill
 * moves items from the manager into such a stack, and Kinds and Ready turn its state into a string
 * or a number to compare.
 */
#include "EstatesWorld.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/store/Prefs.h"
#include "game/goods/InventoryInspect.h"

EstatesWorld::EstatesWorld() {
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  engine::SceneObject& templates = world.CreateObject("Templates");
  // The item template and the look of each kind hang below this one inactive object.
  templates.SetActive(false);

  engine::SceneObject& itemTemplate = world.CreateObject("Item", &templates.transform());
  engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate.transform());
  itemTemplate.AddComponent<Item>().gfx = &gfx.transform();

  manager = &world.CreateObject("ItemManager").AddComponent<ItemManager>();
  manager->ItemTemplate = &itemTemplate;
  for (ItemType kind :
       {ItemType::Cash, ItemType::Apple_Fruit, ItemType::Apple_Juice, ItemType::Apple_Jam}) {
    ItemData data;
    data.itemType = kind;
    data.template_ = &world.CreateObject(std::string(ItemTypeName(kind)), &templates.transform());
    data.topBound = 0.5f;
    manager->itemData.push_back(data);
  }

  // Facilities know their town only by its key.
  engine::SceneObject& townObject = world.CreateObject("town1");
  town = &townObject.AddComponent<Township>();
  town->townKey = "town1";

  registry =
      &world.CreateObject("Registry", &townObject.transform()).AddComponent<RealEstateManager>();
  registry->town = town;
  world.Step();
}

// The slots exist before the caller adds an Inventory-based component, so the component finds them
// already in place. Slot i sits at height i.
engine::SceneObject& EstatesWorld::MakeStackObject(const std::string& name, int slots,
                                                   const std::string& tag) {
  engine::SceneObject& object = world.CreateObject(name);
  object.SetTag(tag);
  engine::SceneObject& container = world.CreateObject("Inventory", &object.transform());
  for (int i = 0; i < slots; ++i) {
    engine::SceneObject& slot =
        world.CreateObject("Slot" + std::to_string(i), &container.transform());
    slot.transform().SetLocalPosition(glm::vec3(0, static_cast<float>(i), 0));
  }
  return object;
}

// The tag serves as the object's name too.
TestActor& EstatesWorld::MakeActor(const std::string& tag, int slots) {
  return MakeStackObject(tag, slots, tag).AddComponent<TestActor>();
}

// Each item is given its kind and set at the origin of its slot before the deposit, so it has no
// flight left to make. FinalSlot is asked afresh for each item, ahead of the deposit that changes
// the stack. Room is not checked here, so `count` has to fit the free slots.
void EstatesWorld::Fill(Inventory& stack, int count, ItemType type) {
  for (int i = 0; i < count; ++i) {
    Item* item = manager->Provide();
    item->Process(type);
    item->transform().SetParent(stack.FinalSlot(), false);
    item->transform().SetLocalPosition(glm::vec3(0.0f));
    stack.DepositItem(item);
  }
}

// Reads the slots through the inspector's JSON, where null is an empty slot and a string is the
// name of a kind. The string has one letter per slot, so its length shows the slot count too.
// Whatever is not fruit, juice or jam comes out as '$'.
std::string EstatesWorld::Kinds(Inventory& stack) {
  std::string out;
  const engine::Json slots = InspectInventorySlots(stack).value();
  for (const auto& slot : slots) {
    if (slot.is_null()) {
      out += '.';
    } else {
      const auto kind = ItemTypeFromName(slot.get<std::string>());
      out += kind == ItemType::Apple_Fruit   ? 'A'
             : kind == ItemType::Apple_Juice ? 'J'
             : kind == ItemType::Apple_Jam   ? 'M'
                                             : '$';
    }
  }
  return out;
}

// Asks for one more item until the stack refuses: with 3 landed, CanGive(4) is the first to fail
// and the result is 3.
int EstatesWorld::Ready(Inventory& stack) {
  int ready = 0;
  while (stack.CanGive(ready + 1))
    ++ready;
  return ready;
}
