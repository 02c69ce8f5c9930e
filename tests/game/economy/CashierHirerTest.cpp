// The cashier's purchase point: paying it in full stores the hire under the key the counter
// reads, wakes the counter's cashier and forgets the deposits.
#include <string>

#include "EconomyWorld.h"
#include "engine/core/Registry.h"
#include "game/economy/points/CashierHirer.h"
#include "game/estates/Counter.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

// A counter that only records being woken; its checkout does not run.
class WakeCounter : public Counter {
 public:
  int wakes = 0;
  // Left empty so that the base counter's own start does not run and cannot disturb the count of
  // wakes.
  void Start() override {}
  void Wake() { ++wakes; }
};

// Publishes Wake under the name AwakenTheCashier, so a call made by that name ends up in wakes.
ORCHARD_REFLECT(WakeCounter) {
  r.Base<Counter>();
  r.Method("AwakenTheCashier", &WakeCounter::Wake);
}

namespace {

// The point's delay of 0.5 s is 30 frames at 60 a second, plus one for the frame in which paying
// starts.
constexpr int kRingFrames = 31;
// Cash flies for 0.1 s in this world, about 6 frames, so 12 leaves room for the last note to land.
constexpr int kLandingFrames = 12;

// A cashier point for sale together with its counter, stepped once so that both have started
// before a test acts.
struct Hire {
  EconomyWorld game;
  CashierHirer* hirer = nullptr;
  WakeCounter* counter = nullptr;

  Hire(int cash, int price, const std::string& townKey, const std::filesystem::path& dataDir = {})
      : game(cash, dataDir) {
    game.town->townKey = townKey;
    engine::SceneObject& counterObject = game.world.CreateObject("Counter");
    game.world.CreateObject("Inventory", &counterObject.transform());
    counter = &counterObject.AddComponent<WakeCounter>();
    // Placed far from the point, so the player's visits there do not also touch the counter.
    counter->transform().SetPosition({50, 0, 0});
    // An empty town key leaves the counter without a real estate manager, and the hire then has to
    // fall back to the town1 key.
    if (!townKey.empty()) counter->realEstateManager = game.registry;
    hirer = &game.MakePoint<CashierHirer>("CashierPoint", price, 0.5f);
    hirer->counter = counter;
    hirer->cashierKey = "cashier1";
    game.world.Step();
  }
  // One whole visit: wait for the ring, pay for the given number of frames, let the cash land,
  // then leave. A frame pays 5, so the count has to be at least the price divided by 5.
  void Pay(int frames) {
    game.Enter();
    game.Frames(kRingFrames + frames + kLandingFrames);
    game.Leave();
    game.Frames(1);
  }
};

TEST(CashierHirer, HiresTheCashierOncePaidInFull) {
  Hire hire(100, 30, "town1");
  int deals = 0;
  hire.hirer->onDealDone.AddListener([&] { ++deals; });
  // A price of 30 takes 6 payments of 5, so one of the 7 frames is spare and must not take more
  // cash.
  hire.Pay(7);
  EXPECT_EQ(hire.game.finance->Cash(), 70);
  EXPECT_EQ(hire.game.prefs().GetInt(CashierHirer::CASHIER_KEY), 1);
  EXPECT_EQ(hire.counter->wakes, 1);
  EXPECT_EQ(deals, 1);
  EXPECT_FALSE(hire.game.prefs().HasKey("cashier1CashDeposited"));
}

TEST(CashierHirer, ComingBackWhileTheLastCashFliesHiresOnce) {
  Hire hire(100, 10, "town1");
  // The flight has to outlast the second wait for the ring. Both payments leave near frame 31 and
  // the check comes about 39 frames later, short of the 60 they need.
  hire.game.player->releaseDuration = 1.0f;  // 60 frames of flight
  int deals = 0;
  hire.hirer->onDealDone.AddListener([&] { ++deals; });
  hire.game.Enter();
  hire.game.Frames(kRingFrames + 3);
  hire.game.Leave();
  hire.game.Frames(2);
  hire.game.Enter();
  hire.game.Frames(kRingFrames + 3);
  // The full price of 10 is in the air here. The second visit has to count it as paid, or it would
  // pay again and the deal would be done twice.
  EXPECT_EQ(hire.hirer->cashOnTheWay, 10) << "still in flight when paying resumes";
  hire.game.Frames(60);
  EXPECT_EQ(deals, 1);
  EXPECT_EQ(hire.counter->wakes, 1);
  EXPECT_EQ(hire.game.finance->Cash(), 90);
}

TEST(CashierHirer, TakesNoMoreCashOnceTheCashierIsHired) {
  Hire hire(100, 10, "town1");
  hire.Pay(3);
  ASSERT_EQ(hire.game.finance->Cash(), 90);
  // A whole second visit, with 90 cash at hand, has to leave both the cash and the wakes
  // unchanged.
  hire.Pay(3);
  EXPECT_EQ(hire.game.finance->Cash(), 90) << "the hirer is still on show; nothing more is paid";
  EXPECT_EQ(hire.counter->wakes, 1);
}

TEST(CashierHirer, AStoredHireTakesThePointAwayHoweverOftenItIsRestored) {
  Hire hire(100, 10, "town1");
  hire.game.prefs().SetInt("town1Cashier", 1);  // hired in an earlier run
  hire.hirer->RestoreHire();
  hire.hirer->RestoreHire();
  EXPECT_FALSE(hire.hirer->gameObject().activeSelf());
  hire.Pay(3);
  EXPECT_EQ(hire.game.finance->Cash(), 100);
  EXPECT_EQ(hire.counter->wakes, 0) << "the counter wakes its cashier itself at start";
}

struct KeyCase {
  const char* name;
  const char* townKey;
  const char* hiredKey;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << '"' << c.townKey << '"';
}

class HiredKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HiredKeys, TheHireIsStoredWhereTheCounterLooks) {
  Hire hire(100, 10, GetParam().townKey);
  // The name is checked on its own first, then the stored value is read under the literal key, so
  // the constant and the store both have to agree with the table.
  EXPECT_EQ(hire.hirer->HiredKey().name(), GetParam().hiredKey);
  hire.Pay(3);
  EXPECT_EQ(hire.game.prefs().GetInt(GetParam().hiredKey), 1);
}

INSTANTIATE_TEST_SUITE_P(Towns, HiredKeys,
                         ::testing::Values(KeyCase{"town1", "town1", "town1Cashier"},
                                           KeyCase{"town2", "town2", "town2Cashier"},
                                           KeyCase{"noTownKeyIsTown1", "", "town1Cashier"}),
                         engine::testing::NameField());

TEST(CashierHirer, KeepsPartialPaymentsAcrossAReopenedStore) {
  engine::testing::TempFolder folder;
  {
    // The inner block ends this world before the next one opens the same folder. The 20 cash makes
    // 4 payments, and the 2 frames left over find nothing to pay.
    Hire first(20, 50, "town1", folder.path());
    first.Pay(6);
    EXPECT_EQ(first.game.prefs().GetInt("cashier1CashDeposited"), 20);
    EXPECT_EQ(first.hirer->PriceRequired(), 30);
  }
  // Starts with no cash, so the label of 30 and the slider at 20 / 50 = 0.4 can only come from the
  // stored deposit.
  Hire second(0, 50, "town1", folder.path());
  EXPECT_EQ(second.hirer->amountText->text, "30");
  EXPECT_FLOAT_EQ(second.hirer->cashSlider->fillAmount, 0.4f);
  // Exactly what is missing: 6 payments of 5 bring the cash back to 0, which shows that the first
  // 20 are not charged again.
  second.game.finance->Credit(30);
  second.Pay(8);
  EXPECT_EQ(second.counter->wakes, 1);
  EXPECT_EQ(second.game.prefs().GetInt("town1Cashier"), 1);
  EXPECT_EQ(second.game.finance->Cash(), 0);
}

}  // namespace
