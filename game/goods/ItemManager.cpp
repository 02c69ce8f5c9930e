/*
 * Recycles items and their models so that goods in steady use need not be built anew. Forsake puts
 * an item to sleep and queues it; Provide hands out the oldest usable entry or copies
 * ItemTemplate, and the item's pooled_ flag decides whether a queue entry still counts. TakeModel
 * and ReturnModel do the same for models, grouped by kind under an inactive shelf object. Awake
 * publishes the instance through which items reach all this, and the per-kind lookups rest on
 * FindData.
 */
#include "game/goods/ItemManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/goods/Item.h"

ItemManager* ItemManager::instance = nullptr;

namespace {

std::string KindText(ItemType type) {
  std::string_view name = ItemTypeName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

}  // namespace

void ItemManager::Awake() {
  instance = this;
  itemQueue = ItemQueue();
  CheckItemData();
}

void ItemManager::OnDestroy() {
  // A manager that woke later may have taken over instance; clearing it without this test would
  // cut items off from that one.
  if (instance == this) instance = nullptr;
}

void ItemManager::CheckItemData() const {
  for (ItemType kind :
       {ItemType::Cash, ItemType::Apple_Fruit, ItemType::Apple_Juice, ItemType::Apple_Jam}) {
    int records = 0;
    for (const ItemData& d : itemData)
      records += d.itemType == kind ? 1 : 0;
    // Only duplicates are reported at startup. A kind with no record is reported by FindData when
    // something first asks for it.
    if (records > 1) {
      engine::Log::Error("ItemManager " + gameObject().Path() + ": " + std::to_string(records) +
                         " itemData records for " + KindText(kind) + ", expected one");
    }
  }
}

Item* ItemManager::GenerateFreshItem() {
  if (!ItemTemplate) {
    engine::Log::Error("ItemManager " + gameObject().Path() + ": no ItemTemplate to make items");
    return nullptr;
  }
  engine::SceneObject* copy = world().Instantiate(*ItemTemplate, &transform());
  Item* item = copy ? copy->GetComponent<Item>() : nullptr;
  if (!item) {
    engine::Log::Error("ItemManager " + gameObject().Path() + ": ItemTemplate has no Item");
    // The copy is already in the world under this registry, so it has to be destroyed or each
    // failed call would leave one behind.
    if (copy) world().Destroy(copy);
  }
  return item;
}

Item* ItemManager::Provide() {
  Item* item = nullptr;
  // Skips entries of destroyed items and of items a Fetch took back into use.
  while (!item && !itemQueue.empty()) {
    item = itemQueue.pop().get();
    if (item && !item->pooled_) item = nullptr;
  }
  if (!item) item = GenerateFreshItem();
  if (!item) return nullptr;
  // An item revived by a Fetch and later forsaken again can be in the queue twice. Clearing the
  // flag here makes the loop above skip the second entry, so the item is not given to two users.
  item->pooled_ = false;
  item->gameObject().SetStatic(false);
  item->gameObject().SetActive(true);
  return item;
}

void ItemManager::Forsake(Item* item) {
  if (!item) return;
  if (item->pooled_) {
    engine::Log::Warning("ItemManager: " + item->name() + " is already in the pool");
    return;
  }
  item->Sleep();
  // Comes after Sleep, which moves the item under the registry, so the zero offset is relative to
  // that parent and not to the slot it left.
  item->transform().SetLocalPosition(glm::vec3(0.0f));
  item->gameObject().SetActive(false);
  item->gameObject().SetStatic(true);
  item->pooled_ = true;
  itemQueue.push(item);
}

std::vector<engine::Ref<Item>> ItemManager::SellItem(const Item* itemToSell) {
  std::vector<engine::Ref<Item>> pay;
  SellItem(itemToSell, pay);
  return pay;
}

void ItemManager::SellItem(const Item* itemToSell, std::vector<engine::Ref<Item>>& pay) {
  pay.clear();
  if (!itemToSell) return;
  // The kind's numeric value is its price: an Apple_Fruit yields 8 cash items and a Cash yields 1.
  // If Provide fails partway, the list keeps the items made so far.
  const int n = static_cast<int>(itemToSell->type());
  for (int i = 0; i < n; ++i) {
    Item* cash = Provide();
    if (!cash) return;
    cash->Process(ItemType::Cash);
    pay.emplace_back(cash);
  }
}

const ItemData* ItemManager::FindData(ItemType type) const {
  const ItemData* found = nullptr;
  int records = 0;
  for (const ItemData& d : itemData) {
    // The scan goes on after a match because a second record must make the lookup fail, not let
    // the first one win.
    if (d.itemType != type) continue;
    found = &d;
    ++records;
  }
  if (records == 1) return found;
  engine::Log::Error("ItemManager: " + std::to_string(records) + " itemData records for " +
                     KindText(type) + ", expected one");
  return nullptr;
}

const std::string& ItemManager::GetSprite(ItemType type) const {
  // Static, so the reference returned for a failed lookup stays valid after the call.
  static const std::string kNone;
  const ItemData* d = FindData(type);
  return d ? d->sprite : kNone;
}

engine::SceneObject* ItemManager::GetObject(ItemType type) const {
  const ItemData* d = FindData(type);
  return d ? d->template_.get() : nullptr;
}

float ItemManager::GetHeight(ItemType type) const {
  const ItemData* d = FindData(type);
  return d ? d->Height() : 0.0f;
}

float ItemManager::GetPivot(ItemType type) const {
  const ItemData* d = FindData(type);
  return d ? d->pivot : 0.0f;
}

engine::Transform& ItemManager::ModelShelf() {
  // Made on first use, and made again if the shelf was destroyed, since the reference then reads
  // as empty.
  if (!modelShelf_) {
    engine::SceneObject& shelf = world().CreateObject("Idle Models", &transform());
    shelf.SetActive(false);
    modelShelf_ = &shelf;
  }
  return modelShelf_->transform();
}

engine::SceneObject* ItemManager::TakeModel(ItemType type, engine::Transform& parent) {
  for (IdleModels& idle : idleModels_) {
    if (idle.type != type) continue;
    while (!idle.models.empty()) {
      engine::Ref<engine::SceneObject> model = std::move(idle.models.back());
      // The entry leaves the list before it is tested, so models destroyed while idle are dropped
      // and the search moves on to the next one.
      idle.models.pop_back();
      if (!model) continue;
      model->transform().SetParent(&parent, false);
      return model.get();
    }
  }
  const ItemData* d = FindData(type);
  if (!d) return nullptr;
  if (!d->template_) {
    engine::Log::Error("ItemManager: the itemData record for " + KindText(type) +
                       " has no template");
    return nullptr;
  }
  return world().Instantiate(*d->template_, &parent);
}

void ItemManager::ReturnModel(ItemType type, engine::SceneObject& model) {
  model.transform().SetParent(&ModelShelf(), false);
  for (IdleModels& idle : idleModels_) {
    if (idle.type == type) {
      idle.models.emplace_back(&model);
      return;
    }
  }
  // Reached at the first return of a kind; later returns find this list in the loop above.
  idleModels_.push_back(IdleModels{type, {}});
  idleModels_.back().models.emplace_back(&model);
}

ORCHARD_REFLECT(ItemManager) {
  r.Field("ItemTemplate", &ItemManager::ItemTemplate);
  r.Field("itemData", &ItemManager::itemData);
}
