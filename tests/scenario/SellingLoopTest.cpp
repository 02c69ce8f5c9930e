// The selling loop in the game scene, played headless through the automation commands: apples
// picked at a tree, sold at a stall to customers who pay at the counter, and the cash collected
// there lands in the stored balance; cash paid into a purchase point unlocks its facility.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/shell/presentation/CountingLabel.h"
#include "tests/scenario/GameRun.h"
#include "tests/support/CaseName.h"

namespace {

class SellingLoop : public scenario::GameRun {
 protected:
  void SetUp() override { Boot(scenario::GameScene()); }
  bool Shown(const char* id) { return game_->world().Find(id)->activeInHierarchy(); }
  int Stored(const char* key) { return Run(std::string("prefs ") + key)["value"].get<int>(); }
  std::string CashLabel() {
    return game_->world().Find("#cashText")->GetComponent<engine::Text>()->text;
  }
  static int Carried(const engine::Json& state) {
    int n = 0;
    for (const auto& slot : state["player"]["stack"])
      n += slot.is_string();
    return n;
  }
};

TEST_F(SellingLoop, ApplesSoldAtTheStallAreCollectedAtTheCounterIntoTheStoredBalance) {
  const engine::Json start = Run("state");
  const int startCash = start["cash"].get<int>();
  EXPECT_EQ(startCash, 30) << "the starting balance";
  EXPECT_EQ(CashLabel(), "30");

  Run("walkto #tree0");
  Run("wait 3");
  EXPECT_GT(Carried(Run("state")), 0) << "the tree hands its apples to the player";
  Run("walkto #appleStall0");
  Run("wait 15");  // the stall takes the apples; customers shop and queue at the counter
  EXPECT_EQ(Carried(Run("state")), 0) << "the player left the apples at the stall";
  EXPECT_GT(Run("state")["counter"]["queue"].get<int>(), 0) << "customers wait to pay";

  Run("walkto #counter");
  Run("wait 10");  // the player checks the queue out and takes the pile
  const engine::Json end = Run("state");
  const int cash = end["cash"].get<int>();
  EXPECT_GT(cash, startCash) << end.dump();
  EXPECT_EQ(Stored("cash"), cash);
  // The label counts to each new balance; it is heading for the stored one.
  EXPECT_EQ(game_->world().Find("#cashText")->GetComponent<CountingLabel>()->target(), cash);
}

TEST_F(SellingLoop, AHiredCashierIsBackAfterARestartAndServesWithoutThePlayer) {
  Run("prefs-set cash int 200");
  Run("walkto #cashierBuy");
  Run("wait 8");
  ASSERT_TRUE(Shown("#cashierFigure"));
  Restart();
  Run("wait 1");
  EXPECT_TRUE(Shown("#cashierFigure"));
  EXPECT_FALSE(Shown("#counterBell"));
  EXPECT_FALSE(Shown("#cashierBuy")) << "the hire point takes no more cash";
  EXPECT_EQ(Stored("cash"), 50);

  Run("walkto #tree0");
  Run("wait 3");
  Run("walkto #appleStall0");
  Run("wait 25");  // customers buy, queue and are served by the cashier alone
  EXPECT_GT(Run("state")["counter"]["pile"].get<int>(), 0) << "cash waits on the pile";
  EXPECT_EQ(Stored("cash"), 50) << "nobody collected it";
}

// A player who only picks, stocks and collects, as a new player would, for ten minutes of
// game time: every two minutes the balance has grown, so nothing in town stalls for good.
TEST_F(SellingLoop, TheStartingTownKeepsEarningForTenMinutes) {
  std::vector<int> cashEveryTwoMinutes;
  double nextCheck = 120;
  while (cashEveryTwoMinutes.size() < 5) {
    for (const char* place : {"#tree0", "#tree1", "#appleStall0", "#counter"}) {
      out_.str("");
      ASSERT_TRUE(game_->automation().Execute(std::string("walkto ") + place, 1))
          << out_.str() << Run("state").dump();
      Run(place[1] == 't' ? "wait 3" : "wait 4");
    }
    const engine::Json state = Run("state");
    if (state["time"].get<double>() >= nextCheck) {
      cashEveryTwoMinutes.push_back(state["cash"].get<int>());
      nextCheck += 120;
    }
  }
  int last = 30;
  for (std::size_t i = 0; i < cashEveryTwoMinutes.size(); ++i) {
    EXPECT_GT(cashEveryTwoMinutes[i], last)
        << "no earnings in minutes " << 2 * i << " to " << 2 * i + 2;
    last = cashEveryTwoMinutes[i];
  }
  std::cout << "cash every two minutes:";
  for (int cash : cashEveryTwoMinutes)
    std::cout << ' ' << cash;
  std::cout << '\n';
}

// A purchase point, what its deal shows, and its price.
struct Deal {
  const char* point;
  const char* shown;
  int price;
};

class SellingLoopDeal : public SellingLoop, public ::testing::WithParamInterface<Deal> {};

TEST_P(SellingLoopDeal, CashPaidIntoThePointBuysWhatItSells) {
  const Deal& deal = GetParam();
  engine::World& world = game_->world();
  Run("wait 1");
  ASSERT_NE(world.Find(deal.point), nullptr);
  EXPECT_TRUE(world.Find(deal.point)->activeInHierarchy()) << "nothing of it is owned yet";
  EXPECT_FALSE(world.Find(deal.shown)->activeInHierarchy());
  Run("prefs-set cash int 200");

  Run("walkto " + std::string(deal.point));
  Run("wait 8");
  EXPECT_TRUE(world.Find(deal.shown)->activeInHierarchy()) << "bought";
  EXPECT_FALSE(world.Find(deal.point)->activeInHierarchy()) << "its point goes away";
  EXPECT_EQ(Stored("cash"), 200 - deal.price);
  EXPECT_EQ(CashLabel(), std::to_string(200 - deal.price));
}

INSTANTIATE_TEST_SUITE_P(Points, SellingLoopDeal,
                         ::testing::Values(Deal{"#tree2Buy", "#tree2", 40},
                                           Deal{"#appleStall1Buy", "#appleStall1", 60},
                                           Deal{"#cashierBuy", "#cashierFigure", 150}),
                         [](const auto& info) {
                           return engine::testing::CaseName(info.param.point);
                         });

}  // namespace
