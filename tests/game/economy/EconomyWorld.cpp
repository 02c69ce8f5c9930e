/*
 * Builds a small running economy for the purchase tests: a store, item templates, finance, one
 * conquered town with its registry, and a player. The constructor creates them so that each part
 * exists before something points to it. DressPoint then gives a purchase point its volume and
 * widgets, and SellThrough lists it in the registry with the facility it sells. PurchaseTest::Open
 * runs these steps and only then steps the world, because a point needs its price, key and
 * registry when it starts.
 */
#include "EconomyWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/goods/Item.h"
#include "game/population/Lands.h"

EconomyWorld::EconomyWorld(int inititalAmount, const std::filesystem::path& dataDir) {
  // Comes first so the parts created below find a store. Without a folder it lives in memory and
  // ends with the world; with one, a later world can read what this one saved.
  world.Emplace<engine::Prefs>(dataDir.empty() ? engine::PrefsSettings{.inMemory = true}
                                               : engine::PrefsSettings{.dataDir = dataDir});
  engine::SceneObject& templates = world.CreateObject("Templates");
  // Whatever hangs below this object is inactive with it, so the item and cash models serve as
  // patterns and do not take part in the scene.
  templates.SetActive(false);
  engine::SceneObject& itemTemplate = world.CreateObject("Item", &templates.transform());
  engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate.transform());
  itemTemplate.AddComponent<Item>().gfx = &gfx.transform();
  manager = &world.CreateObject("ItemManager").AddComponent<ItemManager>();
  manager->ItemTemplate = &itemTemplate;
  ItemData cash;
  cash.itemType = ItemType::Cash;
  cash.template_ = &world.CreateObject("CashModel", &templates.transform());
  cash.topBound = 0.1f;
  manager->itemData.push_back(cash);

  engine::SceneObject& financeObject = world.CreateObject("Finance");
  // Inactive until the starting amount is set, so finance does not start with another one.
  financeObject.SetActive(false);
  finance = &financeObject.AddComponent<FinanceMinister>();
  finance->inititalAmount = inititalAmount;
  financeObject.SetActive(true);

  engine::SceneObject& townObject = world.CreateObject("town1");
  // The town waits in the same way until its land is listed and its lands pointer is set.
  townObject.SetActive(false);
  auto& lands = world.CreateObject("Lands").AddComponent<Lands>();
  Land land;
  land.land = &townObject;
  land.key = "town1";
  land.conquered = true;
  // The list takes a copy, so key and conquered have to be filled in before this line.
  lands.towns.push_back(land);
  town = &townObject.AddComponent<Town>();
  town->lands = &lands;
  townObject.SetActive(true);
  registry =
      &world.CreateObject("Registry", &townObject.transform()).AddComponent<RealEstateManager>();
  registry->town = town;

  engine::SceneObject& playerObject = world.CreateObject("Player");
  playerObject.SetTag("Player");
  // Created before the Actor is added, because the player object is already active at that point.
  world.CreateObject("Inventory", &playerObject.transform());
  player = &playerObject.AddComponent<Actor>();
  player->pocket = &world.CreateObject("Pocket", &playerObject.transform()).transform();
  // A short flight of about 6 frames. Tests that need to catch cash in the air raise it after
  // construction.
  player->releaseDuration = 0.1f;
  playerObject.AddComponent<engine::SphereCollider>().radius = 0.5f;
  // The player starts away from the point, so no ring begins to fill before a test calls Enter.
  Leave();
}

void EconomyWorld::DressPoint(PurchasePoint& point, int price, float delay) {
  engine::SceneObject& object = point.gameObject();
  auto& volume = object.AddComponent<engine::BoxCollider>();
  // A trigger, so the player can stand inside the volume instead of being stopped at its edge.
  volume.isTrigger = true;
  volume.size = glm::vec3(2.0f);
  point.pocket = &world.CreateObject("Pocket", &object.transform()).transform();
  point.price = price;
  point.delayBeforePurchase = delay;
  engine::SceneObject& ring = world.CreateObject("Circle", &object.transform());
  // Hidden at first: the point shows the ring while it fills and hides it once paying starts.
  ring.SetActive(false);
  point.circle = &ring.AddComponent<engine::Image>();
  point.cashSlider =
      &world.CreateObject("Slider", &object.transform()).AddComponent<engine::Image>();
  point.amountText =
      &world.CreateObject("Amount", &object.transform()).AddComponent<engine::Text>();
}

void EconomyWorld::SellThrough(Comissionaire& comissionaire) {
  facility = &world.CreateObject("orchard");
  Property p;
  p.property = facility;
  p.comissionaire = &comissionaire.gameObject();
  // Joined to the town's key this becomes "town1Tree", under which the purchase is stored.
  p.key = "Tree";
  registry->realEstates.push_back(p);
  // Set before the world's first step, since the point takes its key from the registry entry added
  // above.
  comissionaire.realEstateManager = registry;
}

Comissionaire& PurchaseTest::Open(int cash, int price, const std::filesystem::path& dataDir) {
  game = std::make_unique<EconomyWorld>(cash, dataDir);
  point = &game->MakePoint<Comissionaire>("TreePoint", price, kDelay);
  game->SellThrough(*point);
  // The point's first frame, run after SellThrough so that it finds its key and shows any stored
  // deposit.
  game->world.Step();
  return *point;
}
