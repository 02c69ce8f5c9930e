// The selling loop in the game scene, played headless through the automation commands: apples
// picked at a tree, sold at a stall to customers who pay at the counter, and the cash collected
// there lands in the stored balance; cash paid into a purchase point unlocks its facility.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseName.h"

namespace {

std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets";
}

class SellingLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    options_.headless = true;
    options_.scene = Assets() + "/scenes/game.json";
    // A fresh store per test and process, so earlier runs and parallel suites change nothing.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    options_.dataDir = ::testing::TempDir() + "orchard-" + name + "-" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::remove_all(options_.dataDir, ec);
    game_ = std::make_unique<app::Game>(options_, Assets(), out_);
    ASSERT_FALSE(game_->Boot().has_value());
  }
  void TearDown() override {
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(options_.dataDir, ec);
    engine::Log::SetEcho(true);
  }
  // Runs one automation line and returns the JSON it printed last.
  engine::Json Run(const std::string& line) {
    out_.str("");
    EXPECT_TRUE(game_->automation().Execute(line, 1)) << line << ": " << out_.str();
    std::string text = out_.str();
    while (!text.empty() && text.back() == '\n')
      text.pop_back();
    return engine::Json::parse(text.substr(text.rfind('\n') + 1));
  }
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

  app::Options options_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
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
  EXPECT_EQ(CashLabel(), std::to_string(cash));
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
