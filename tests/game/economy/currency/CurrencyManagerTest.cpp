// The package currencies: bounds on every change, the events in their order, purchases, and
// stored balances that are out of bounds or missing.
#include "game/economy/currency/CurrencyManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

namespace TorvaskAssets::CurrencySystem {
namespace {

// A world with one currency "coin" (bounds 0..120) whose events are recorded as text.
struct CoinWorld {
  // Prepares the store first and adds the manager to an inactive object, so that the currency, its
  // bounds and the listeners are all in place when activation makes the manager look at them.
  // Bounds that contradict each other may be passed on purpose.
  explicit CoinWorld(int stored, int minAmount = 0, int maxAmount = 120) {
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    // The marker value leaves the key absent, which is different from storing a zero.
    if (stored != kNothingStored) prefs().SetInt("Currency_coin", stored);
    engine::SceneObject& object = world.CreateObject("Currencies");
    object.SetActive(false);
    manager = &object.AddComponent<CurrencyManager>();
    GameCurrency coin;
    coin.currency.name = "Coins";
    coin.currency.key = "coin";
    coin.currency.minAmount = minAmount;
    coin.currency.maxAmount = maxAmount;
    manager->gameCurrencies.push_back(std::move(coin));
    // The reference is taken after the push, because growing the vector may move its entries, and
    // the listeners must sit on the entry the manager uses.
    GameCurrency& entry = manager->gameCurrencies.back();
    // Events are written into one list, so a test compares both which events came and in what
    // order. The listeners hold a pointer to this object, so a CoinWorld must not be copied or
    // moved.
    entry.OnValueChange.AddListener(
        [this](int v) { events.push_back("change " + std::to_string(v)); });
    entry.OnValueSet.AddListener([this] { events.push_back("set"); });
    entry.OnValueIncrease.AddListener([this] { events.push_back("increase"); });
    entry.OnValueDecrease.AddListener([this] { events.push_back("decrease"); });
    object.SetActive(true);
  }
  engine::Prefs& prefs() { return *world.Get<engine::Prefs>(); }

  // The lowest int marks an absent key, so it cannot serve as a stored balance in a test.
  static constexpr int kNothingStored = std::numeric_limits<int>::min();
  engine::World world{3};
  CurrencyManager* manager = nullptr;
  std::vector<std::string> events;
};

enum class Op { Set, Reward, Deduct };

// The events are listed in the order they must be raised: first the kind of change, then the new
// balance.
struct ChangeCase {
  const char* name;
  int balance;
  Op op;
  int amount;
  int after;
  std::vector<std::string> events;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class CurrencyChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CurrencyChange, StoresTheBoundedBalanceAndRaisesItsEvents) {
  const ChangeCase& c = GetParam();
  // The default bounds of 0 to 120 apply to each row.
  CoinWorld game(c.balance);
  switch (c.op) {
    case Op::Set:
      game.manager->SetCurrencyAmount("coin", c.amount);
      break;
    case Op::Reward:
      game.manager->RewardCurrency("coin", c.amount);
      break;
    case Op::Deduct:
      game.manager->DeductCurrency("coin", c.amount);
      break;
  }
  // The fallback of -1 tells a missing key from a stored zero. The store and the manager are asked
  // separately, so a value bounded only on reading would fail here.
  EXPECT_EQ(game.prefs().GetInt("Currency_coin", -1), c.after);
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), c.after);
  EXPECT_EQ(game.events, c.events);
}

// A reward of 50 on 100 would make 150 and stops at 120, and the change event carries the 120.
// Rewarding the largest int on top of 100 must reach the same bound without overflowing. A
// deduction is held at the lower bound only: -30 taken from 110 gives 140, past the maximum, and
// it still counts as a decrease.
INSTANTIATE_TEST_SUITE_P(
    Operations, CurrencyChange,
    ::testing::Values(
        ChangeCase{
            "RewardStopsAtTheUpperBound", 100, Op::Reward, 50, 120, {"increase", "change 120"}},
        ChangeCase{"RewardWithinBounds", 10, Op::Reward, 5, 15, {"increase", "change 15"}},
        ChangeCase{"DeductStopsAtTheLowerBound", 10, Op::Deduct, 25, 0, {"decrease", "change 0"}},
        ChangeCase{"SetBelowTheLowerBoundStoresIt", 10, Op::Set, -5, 0, {"set", "change 0"}},
        ChangeCase{"SetAboveTheUpperBoundStoresIt", 10, Op::Set, 500, 120, {"set", "change 120"}},
        ChangeCase{"HugeRewardDoesNotWrap",
                   100,
                   Op::Reward,
                   std::numeric_limits<int>::max(),
                   120,
                   {"increase", "change 120"}},
        ChangeCase{"NegativeDeductionIsNotHeldAtTheTop",
                   110,
                   Op::Deduct,
                   -30,
                   140,
                   {"decrease", "change 140"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A row needs no event list: a paid purchase must raise something and a refused one nothing.
struct PurchaseCase {
  const char* name;
  int balance;
  int price;
  bool paid;
  int after;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) {
  *os << c.name;
}

class CurrencyPurchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(CurrencyPurchase, AnswersOnceBeforeReturningAndChargesOnlyWhenPaid) {
  const PurchaseCase& c = GetParam();
  // The upper bound is widened to 1000 because a stored 300 would be held at the default 120.
  CoinWorld game(c.balance, 0, 1000);
  // Collecting the answers in a list makes both a missing answer and a second one fail. They are
  // compared right after the call, so a late answer would fail too.
  std::vector<bool> answers;
  game.manager->MakePurchase("coin", c.price, [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{c.paid});
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), c.after);
  EXPECT_EQ(game.events.empty(), !c.paid) << "a refusal raises nothing";
}

// A price equal to the balance is paid and one more is refused. A price of 0 on an empty balance
// counts as paid, so events are raised although the balance does not move.
INSTANTIATE_TEST_SUITE_P(Prices, CurrencyPurchase,
                         ::testing::Values(PurchaseCase{"TheWholeBalance", 300, 300, true, 0},
                                           PurchaseCase{"OneMoreThanTheBalance", 300, 301, false,
                                                        300},
                                           PurchaseCase{"Free", 0, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurrencyManagerTest, ACurrencyNeverStoredReadsZero) {
  CoinWorld game(CoinWorld::kNothingStored);
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), 0);
  // The key is what lookups use; the name is a separate text for display.
  EXPECT_EQ(game.manager->GetCurrencyName("coin"), "Coins");
}

TEST(CurrencyManagerTest, AStoredBalanceOutsideTheBoundsIsHeldInsideWithAWarning) {
  // The capture is opened before the world so that a warning given as early as the manager's
  // activation is caught.
  engine::LogCapture log;
  CoinWorld game(5000);
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), 120);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stored balance 5000 of \"coin\""));
}

TEST(CurrencyManagerTest, ContradictingBoundsAreMendedAtCreation) {
  // The minimum of -10 becomes 0, and the maximum of -20, which would lie below it, becomes 0 as
  // well. That leaves zero as the one allowed balance, so the stored 50 reads 0.
  CoinWorld game(50, -10, -20);
  const Currency& coin = game.manager->gameCurrencies.front().currency;
  EXPECT_EQ(coin.minAmount, 0);
  EXPECT_EQ(coin.maxAmount, 0);
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), 0);
}

TEST(CurrencyManagerTest, AnUnknownKeyRefusesAPurchaseAndChangesNothing) {
  engine::LogCapture log;
  CoinWorld game(300, 0, 1000);
  // Starts as true, so only a real refusal through the callback can turn it false.
  bool answer = true;
  game.manager->MakePurchase("gem", 1, [&](bool ok) { answer = ok; });
  // A reward has no callback to answer through; the untouched coin balance and the logged error
  // are what can be seen of it.
  game.manager->RewardCurrency("gem", 10);
  EXPECT_FALSE(answer);
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), 300);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no currency has the key \"gem\""));
}

TEST(CurrencyManagerTest, SceneRewardTakesKeyAndAmountAndRejectsAnythingElse) {
  engine::LogCapture log;
  CoinWorld game(10);
  game.manager->RewardCurrencyFromScene("coin:7");
  // The whole text is refused when anything follows the number; the leading 7 is not used. Only
  // the first call counts, so 10 becomes 17 and the two others each leave a message.
  game.manager->RewardCurrencyFromScene("coin:7x");
  game.manager->RewardCurrencyFromScene("coin");
  EXPECT_EQ(game.manager->GetCurrencyAmount("coin"), 17);
  EXPECT_EQ(log.Count("is not \"key:amount\""), 2u);
}

TEST(CurrencyManagerTest, LoadingKeepsTheEventsOfCurrenciesStillThereAndDropsTheRest) {
  CoinWorld game(10);
  Currency gem;
  gem.key = "gem";
  // Copied by value, because loading replaces the list this currency lives in.
  Currency coin = game.manager->gameCurrencies.front().currency;
  // The coin moves from the first place to the second, so its listeners can only be kept by
  // matching the key, not the position. The new gem starts with none.
  game.manager->LoadAllCurrencies({gem, coin});
  ASSERT_EQ(game.manager->gameCurrencies.size(), 2u);
  EXPECT_EQ(game.manager->gameCurrencies[0].currency.key, "gem");
  EXPECT_EQ(game.manager->gameCurrencies[0].OnValueChange.ListenerCount(), 0u);
  game.manager->RewardCurrency("coin", 1);
  // The reward is heard by the listeners attached before loading, and 10 + 1 shows that the stored
  // balance survived as well.
  EXPECT_EQ(game.events, (std::vector<std::string>{"increase", "change 11"}));
  game.manager->LoadAllCurrencies({gem});
  EXPECT_EQ(game.manager->gameCurrencies.size(), 1u);
}

}  // namespace
}  // namespace TorvaskAssets::CurrencySystem
