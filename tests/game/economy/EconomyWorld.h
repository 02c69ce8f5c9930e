#pragma once
// A headless world for the economy: a store (in memory, or in a folder to reopen), the item
// registry with cash items, the balance, a town "town1" whose registry sells one facility
// through a purchase point, and a player that walks onto the point and off it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/economy/points/Comissionaire.h"
#include "game/estates/RealEstateManager.h"
#include "game/goods/Actor.h"
#include "game/goods/ItemManager.h"
#include "game/population/Town.h"

// One world with everything above; the store lives in `dataDir` when one is given.
struct EconomyWorld {
  explicit EconomyWorld(int inititalAmount, const std::filesystem::path& dataDir = {});

  // A purchase point with its ring, slider and label, standing at the origin.
  template <class Point>
  Point& MakePoint(const std::string& name, int price, float delay) {
    engine::SceneObject& object = world.CreateObject(name);
    return Dress(object.AddComponent<Point>(), price, delay);
  }
  // The facility "orchard" sold by `comissionaire` under the key "Tree".
  void SellThrough(Comissionaire& comissionaire);

  void Enter() { player->transform().SetPosition({0, 0, 0}); }
  void Leave() { player->transform().SetPosition({10, 0, 0}); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      world.Step();
  }
  engine::Prefs& prefs() { return *world.Get<engine::Prefs>(); }

  engine::World world{11};
  ItemManager* manager = nullptr;
  FinanceMinister* finance = nullptr;
  Town* town = nullptr;
  RealEstateManager* registry = nullptr;
  Actor* player = nullptr;
  engine::SceneObject* facility = nullptr;

 private:
  template <class Point>
  Point& Dress(Point& point, int price, float delay) {
    DressPoint(point, price, delay);
    return point;
  }
  void DressPoint(PurchasePoint& point, int price, float delay);
};

// A purchase point test: frames of 1/60 s, a ring of half a second (31 frames to fill).
class PurchaseTest : public ::testing::Test {
 protected:
  static constexpr float kDelay = 0.5f;
  static constexpr int kRingFrames = 31;

  // A fresh world whose point sells the facility for `price` to a player holding `cash`.
  Comissionaire& Open(int cash, int price, const std::filesystem::path& dataDir = {});
  // Cash in flight lands within this many frames.
  static constexpr int kLandingFrames = 12;

  std::unique_ptr<EconomyWorld> game;
  Comissionaire* point = nullptr;
};
