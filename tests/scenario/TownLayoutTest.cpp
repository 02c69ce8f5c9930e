// The starting town's layout, as the player meets it: no two facilities' trigger volumes
// overlap, the dustbin stands out of a player's reach of every other facility, and everything
// the town sells can be restocked from what it owns, before and after every purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/points/PurchasePoint.h"
#include "game/estates/Dustbin.h"
#include "game/estates/Factory.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/RealEstate.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Warehouse.h"
#include "game/population/Player.h"
#include "tests/scenario/GameRun.h"

namespace {

bool InTemplates(const engine::SceneObject& object) {
  const engine::Transform* t = &object.transform();
  while (t->parent())
    t = t->parent();
  return t->gameObject().name() == "Templates";
}

// How far apart two volumes are on the ground; 0 when they overlap or touch.
float Gap(const engine::Bounds& a, const engine::Bounds& b) {
  const float dx = std::max({0.0f, a.min.x - b.max.x, b.min.x - a.max.x});
  const float dz = std::max({0.0f, a.min.z - b.max.z, b.min.z - a.max.z});
  return std::hypot(dx, dz);
}

// Something the player does business with by standing in its trigger volume.
struct Place {
  engine::SceneObject* object;
  engine::Bounds volume;
  bool dustbin;
};

class TownLayout : public scenario::GameRun {
 protected:
  void SetUp() override {
    Boot(scenario::GameScene());
    world().StepFrames(2);
  }

  // Every facility, dustbin and purchase point of the scene, bought or not, with the box around
  // its trigger volumes.
  std::vector<Place> Places() {
    std::vector<Place> places;
    auto add = [&places](engine::SceneObject& object, bool dustbin) {
      if (InTemplates(object)) return;
      bool any = false;
      engine::Bounds box;
      for (auto* c : object.GetComponents<engine::Collider>()) {
        if (!c->isTrigger || !c->enabled()) continue;
        box = any ? box.Union(c->bounds()) : c->bounds();
        any = true;
      }
      if (any) places.push_back({&object, box, dustbin});
    };
    for (auto* e : world().FindObjectsOfType<RealEstate>(true))
      add(e->gameObject(), false);
    for (auto* d : world().FindObjectsOfType<Dustbin>(true))
      add(d->gameObject(), true);
    for (auto* p : world().FindObjectsOfType<PurchasePoint>(true))
      add(p->gameObject(), false);
    return places;
  }
  // A purchase point and what it sells (the facility, and a factory's hopper and shelf) are
  // never on show together.
  bool Sells(const Place& a, const Place& b) {
    for (auto* r : world().FindObjectsOfType<RealEstateManager>(true)) {
      for (const Property& p : r->realEstates) {
        if (!p.property || !p.comissionaire) continue;
        if ((Within(*a.object, *p.property) && p.comissionaire == b.object) ||
            (Within(*b.object, *p.property) && p.comissionaire == a.object)) {
          return true;
        }
      }
    }
    return false;
  }
  static bool Within(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
      if (&t->gameObject() == &root) return true;
    }
    return false;
  }
  float PlayerReach() {
    auto* player = world().FindObjectOfType<Player>();
    auto* sphere = player ? player->GetComponent<engine::SphereCollider>() : nullptr;
    return sphere ? 2 * sphere->bounds().extents().x : 0.0f;
  }

  // The kinds of goods the stalls shown sell, and the kinds that shown facilities provide.
  std::set<ItemType> Sold() {
    std::set<ItemType> kinds;
    for (auto* w : world().FindObjectsOfType<Warehouse>())
      kinds.insert(w->storageType);
    return kinds;
  }
  // What the town can make: what its trees grow, and what its factories make of that.
  std::set<ItemType> Sourced() {
    std::set<ItemType> kinds;
    for (auto* m : world().FindObjectsOfType<Manufacturer>())
      kinds.insert(m->manufactureType);
    for (bool grew = true; grew;) {
      grew = false;
      for (auto* f : world().FindObjectsOfType<Factory>()) {
        const bool fed =
            std::all_of(f->rawMaterials.begin(), f->rawMaterials.end(),
                        [&](const FactoryMaterial& m) { return kinds.count(m.itemType); });
        if (fed && kinds.insert(f->manufacturedStock.itemType).second) grew = true;
      }
    }
    return kinds;
  }
  // The kinds sold by stalls whose purchase point is on show.
  std::set<ItemType> ForSale() {
    std::set<ItemType> kinds;
    for (auto* r : world().FindObjectsOfType<RealEstateManager>()) {
      for (const Property& p : r->realEstates) {
        if (!p.comissionaire || !p.comissionaire->activeInHierarchy() || !p.property) continue;
        if (auto* w = p.property->GetComponent<Warehouse>()) kinds.insert(w->storageType);
      }
    }
    return kinds;
  }
  std::vector<engine::SceneObject*> PointsOnShow() {
    std::vector<engine::SceneObject*> points;
    for (auto* p : world().FindObjectsOfType<PurchasePoint>())
      points.push_back(&p->gameObject());
    return points;
  }
  void ExpectEverythingSoldIsSourced(const std::string& when) {
    const std::set<ItemType> sourced = Sourced();
    for (ItemType kind : Sold())
      EXPECT_TRUE(sourced.count(kind)) << ItemTypeName(kind) << " sold but not made, " << when;
    for (ItemType kind : ForSale())
      EXPECT_TRUE(sourced.count(kind)) << ItemTypeName(kind) << " stall on sale, " << when;
  }
};

TEST_F(TownLayout, NoTwoPlacesShareAVolumeAndTheDustbinStandsApart) {
  const std::vector<Place> places = Places();
  ASSERT_GT(places.size(), 20u);
  const float reach = PlayerReach();
  ASSERT_GT(reach, 0.0f);
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const Place& a = places[i];
      const Place& b = places[j];
      if (Sells(a, b)) continue;
      // A player at the bin must not reach anything that would hand it goods to throw away.
      const float least = a.dustbin || b.dustbin ? reach : 0.0f;
      const float gap = Gap(a.volume, b.volume);
      EXPECT_GT(gap, least) << a.object->Path() << " and " << b.object->Path();
    }
  }
}

// Buys every point on show, one at a time, with all the cash it needs, until none is left.
TEST_F(TownLayout, EverythingTheTownSellsCanBeRestockedBeforeAndAfterEveryPurchase) {
  ExpectEverythingSoldIsSourced("at start");
  std::set<std::string> bought;
  for (int round = 0; round < 64; ++round) {
    std::vector<engine::SceneObject*> points = PointsOnShow();
    auto next = std::find_if(points.begin(), points.end(),
                             [&](engine::SceneObject* p) { return !bought.count(p->sceneId()); });
    if (next == points.end()) break;
    const std::string id = (*next)->sceneId();
    ASSERT_FALSE(id.empty()) << (*next)->Path() << " has no id to walk to";
    bought.insert(id);
    ASSERT_TRUE(game_->automation().Execute("prefs-set cash int 100000", 1));
    out_.str("");
    ASSERT_TRUE(game_->automation().Execute("walkto #" + id, 2))
        << out_.str() << " after buying " << bought.size() - 1 << " points; "
        << Run("state")["player"].dump();
    ASSERT_TRUE(game_->automation().Execute("wait 10", 3));
    ExpectEverythingSoldIsSourced("after buying " + id);
  }
  EXPECT_GE(bought.size(), 3u) << "the starting town has things to buy";
}

}  // namespace
