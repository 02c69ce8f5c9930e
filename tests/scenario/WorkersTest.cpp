// Workers in the game scene, played headless through the protocol as a player would: after the
// player buys a juice factory, its stall and the cashier and hires two workers, the town runs on
// its own (the workers stock the apple stall and the factory's hopper from the trees, the factory
// makes juice, the juice stall is restocked, the cashier serves); a restart brings it all back.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/GameRun.h"

namespace {

class TownAtWork : public scenario::GameRun {
 protected:
  void SetUp() override { Boot(scenario::GameScene()); }
  void Buy(const std::string& point) {
    Run("walkto #" + point);
    Run("wait 6");
  }
  int Stock(const char* id) {
    const engine::Json items = Run(std::string("inspect #") + id)["items"];
    int n = 0;
    for (const auto& slot : items)
      n += slot.is_string();
    return n;
  }
  bool Shown(const char* id) { return world().Find(id)->activeInHierarchy(); }
};

TEST_F(TownAtWork, HiredWorkersKeepTheTownStockedWithoutThePlayerAndComeBackAfterARestart) {
  Run("prefs-set cash int 100000");
  Buy("juiceFactory0Buy");
  ASSERT_TRUE(Shown("#juiceFactory0"));
  Buy("juiceStall0Buy");
  ASSERT_TRUE(Shown("#juiceStall0")) << "on sale once the factory makes juice";
  Buy("cashierBuy");
  Run("walkto #workerUpgrades");
  Run("wait 2");
  ASSERT_TRUE(Shown("#workerPanel"));
  Run("click #workerHireCash");
  Run("click #workerHireCash");
  Run("click #workerPanelClose");
  ASSERT_EQ(Run("state")["workers"].size(), 2u);
  const int cashAfterHiring = Run("state")["cash"].get<int>();

  // The player stays on the spot from now on; only the workers carry.
  bool factoryWorked = false, juiceOnTheStall = false, applesOnTheStall = false;
  for (int i = 0; i < 36; ++i) {
    Run("wait 5");
    const engine::Json state = Run("state");
    for (const auto& f : state["factories"])
      factoryWorked |= f["working"].get<bool>();
    juiceOnTheStall |= Stock("juiceStall0") > 0;
    applesOnTheStall |= i > 12 && Stock("appleStall0") > 0;  // restocked, not its first apples
  }
  EXPECT_TRUE(factoryWorked) << "the workers filled the hopper and the factory made juice";
  EXPECT_TRUE(juiceOnTheStall) << "the juice stall was restocked from the shelf";
  EXPECT_TRUE(applesOnTheStall) << "the apple stall was restocked from the trees";
  const engine::Json state = Run("state");
  EXPECT_GT(state["counter"]["pile"].get<int>() + state["counter"]["extraCash"].get<int>(), 0)
      << "the cashier served customers, and their cash waits on the pile";
  EXPECT_EQ(state["cash"].get<int>(), cashAfterHiring) << "the player collected nothing";

  Restart();
  Run("wait 4");  // workers come back once the first customer has opened the entrances
  EXPECT_EQ(Run("state")["workers"].size(), 2u);
  EXPECT_TRUE(Shown("#juiceFactory0"));
  EXPECT_TRUE(Shown("#juiceStall0"));
}

}  // namespace
