/*
 * Builds the scene shared by the goods tests. An inactive root holds the item template and one
 * model per kind, a registry object gets the template and a record for each of four kinds, and a
 * third object holds the balance. The world is then stepped once before a test body starts. A
 * separate helper makes tagged objects with a column of slots, to which the tests add their own
 * stack component.
 */
#include "GoodsWorld.h"

#include "engine/anim/TweenAnimation.h"

GoodsWorld::GoodsWorld() {
  engine::SceneObject& templates = world.CreateObject("Templates");
  // Objects under this root are not active in the hierarchy, so the template and the models stay
  // out of play while copies parented elsewhere can be active.
  templates.SetActive(false);

  itemTemplate = &world.CreateObject("Item", &templates.transform());
  engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate->transform());
  auto& item = itemTemplate->AddComponent<Item>();
  item.gfx = &gfx.transform();
  auto& pop = itemTemplate->AddComponent<engine::TweenAnimation>();
  pop.id = "pop";
  pop.animationType = engine::TweenAnimationType::PunchScale;
  pop.endValue = glm::vec3(0.2f);
  pop.duration = 0.2f;
  pop.autoPlay = false;
  item.popTween = &pop;

  engine::SceneObject& registry = world.CreateObject("ItemManager");
  auto& m = registry.AddComponent<ItemManager>();
  m.ItemTemplate = itemTemplate;
  for (ItemType kind :
       {ItemType::Cash, ItemType::Apple_Fruit, ItemType::Apple_Juice, ItemType::Apple_Jam}) {
    engine::SceneObject& model =
        world.CreateObject(std::string(ItemTypeName(kind)) + " Model", &templates.transform());
    ItemData data;
    data.itemType = kind;
    data.template_ = &model;
    data.sprite = std::string(ItemTypeName(kind)) + "Icon";
    data.pivot = KindPivot(kind);
    // The bounds are shifted down by 0.05 but keep the kind's height between them: for Apple_Fruit
    // 0.45 - (-0.05) = 0.5.
    data.bottomBound = -0.05f;
    data.topBound = KindHeight(kind) - 0.05f;
    m.itemData.push_back(data);
  }
  manager = &m;

  finance = &world.CreateObject("Finance").AddComponent<FinanceMinister>();
  world.Step();
}

engine::SceneObject& GoodsWorld::MakeStackObject(const std::string& name, int slots,
                                                 const std::string& tag) {
  engine::SceneObject& object = world.CreateObject(name);
  object.SetTag(tag);
  engine::SceneObject& container = world.CreateObject("Inventory", &object.transform());
  for (int i = 0; i < slots; ++i) {
    engine::SceneObject& slot =
        world.CreateObject("Slot" + std::to_string(i), &container.transform());
    // Slots are created in order, so child i is the slot at height i; Place relies on that match
    // between entry and child.
    slot.transform().SetLocalPosition(glm::vec3(0, static_cast<float>(i), 0));
  }
  return object;
}
