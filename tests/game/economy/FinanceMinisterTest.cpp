// The balance: purchases, credits and debits against the stored value, its broadcast, and its
// persistence across a reopened store.
#include <limits>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace {

// Each test builds its own world, changes the balance through a FinanceMinister and compares
// Cash() with an expected number. The Balance suite runs one operation per table row and also
// checks the answer and the "cash" entry of the store, so a change that reached only one of them
// fails. The remaining tests cover what a single operation cannot show: the warning, reads that
// follow the store, the order of broadcasts and a second world opened on the same folder.
enum class Op { Purchase, Credit, Debit, OverWrite };

// Rows start at or within five units of these limits, so a plain int sum such as kTop - 5 + 100
// would overflow.
constexpr int kTop = std::numeric_limits<int>::max();
constexpr int kBottom = std::numeric_limits<int>::min();

struct BalanceCase {
  const char* name;
  int balance;
  Op op;
  int amount;
  bool accepted;  // Purchase's answer (the others always go through)
  int after;
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
  *os << c.name;
}

class Balance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(Balance, ChangesTheStoredCashExactly) {
  const BalanceCase& c = GetParam();
  EconomyWorld game(c.balance);
  // Only the Purchase branch writes this; the other operations leave it true, as the accepted
  // column of their rows expects.
  bool accepted = true;
  switch (c.op) {
    case Op::Purchase:
      accepted = game.finance->Purchase(c.amount);
      break;
    case Op::Credit:
      game.finance->Credit(c.amount);
      break;
    case Op::Debit:
      game.finance->Debit(c.amount);
      break;
    case Op::OverWrite:
      game.finance->OverWrite(c.amount);
      break;
  }
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(game.finance->Cash(), c.after);
  // The fallback is the starting balance, so a refused purchase passes whether or not the key was
  // ever written: 51 asked of 50 gives 50 either way.
  EXPECT_EQ(game.prefs().GetInt("cash", c.balance), c.after) << "the store holds it";
}

// A debit stops at zero, but a credit does not: -100 on kBottom + 5 runs down to kBottom. A
// purchase of -10 would add ten, so at kTop it is accepted and the balance stays put. The row
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, Balance,
    ::testing::Values(
        BalanceCase{"PurchaseBelowBalance", 50, Op::Purchase, 20, true, 30},
        BalanceCase{"PurchaseOfTheWholeBalance", 50, Op::Purchase, 50, true, 0},
        BalanceCase{"PurchaseAboveBalance", 50, Op::Purchase, 51, false, 50},
        BalanceCase{"PurchaseOnEmpty", 0, Op::Purchase, 5, false, 0},
        BalanceCase{"Credit", 50, Op::Credit, 100, true, 150},
        BalanceCase{"DebitBelowBalance", 50, Op::Debit, 20, true, 30},
        BalanceCase{"DebitOfTheWholeBalance", 50, Op::Debit, 50, true, 0},
        BalanceCase{"DebitAboveBalanceStopsAtZero", 50, Op::Debit, 80, true, 0},
        BalanceCase{"OverWrite", 50, Op::OverWrite, 7, true, 7},
        BalanceCase{"CreditPastTheTopSaturates", kTop - 5, Op::Credit, 100, true, kTop},
        BalanceCase{"CreditBelowTheBottomSaturates", kBottom + 5, Op::Credit, -100, true, kBottom},
        BalanceCase{"NegativePurchaseAtTheTopSaturates", kTop, Op::Purchase, -10, true, kTop}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinanceMinister, SaysSoWhenTheBalanceSaturates) {
  EconomyWorld game(kTop);
  engine::LogCapture capture;
  game.finance->Credit(1);
  EXPECT_EQ(game.finance->Cash(), kTop);
  // The number is kTop spelled out for a 32-bit int.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "out of range; kept at 2147483647"));
}

TEST(FinanceMinister, ReadsTheStoreOnEveryAccess) {
  EconomyWorld game(40);
  EXPECT_EQ(game.finance->Cash(), 40) << "no key yet: the initial amount";
  // Falling back to the initial amount must not write it to the store.
  EXPECT_FALSE(game.prefs().HasKey(FinanceMinister::CASH_KEY));
  game.prefs().SetInt("cash", 12);
  EXPECT_EQ(game.finance->Cash(), 12) << "nothing cached";
  EXPECT_TRUE(game.finance->Purchase(12));
  // The fallback of -1 keeps a stored zero apart from a missing key.
  EXPECT_EQ(game.prefs().GetInt("cash", -1), 0);
}

TEST(FinanceMinister, BroadcastsTheBalanceAtCreationAndAfterEveryChange) {
  engine::World world;
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  world.Get<engine::Prefs>()->SetInt("cash", 25);
  engine::SceneObject& object = world.CreateObject("Finance");
  // The object stays inactive until the listener is attached; otherwise the broadcast made at
  // creation, "25", would go unheard.
  object.SetActive(false);
  auto& finance = object.AddComponent<FinanceMinister>();
  std::vector<std::string> heard;
  finance.cashBroadcast.AddListener([&](std::string cash) { heard.push_back(cash); });
  object.SetActive(true);
  EXPECT_EQ(FinanceMinister::Main, &finance);
  finance.Credit(5);
  EXPECT_FALSE(finance.Purchase(100)) << "a refused purchase changes nothing";
  finance.Debit(100);
  finance.OverWrite(3);
  // 25 + 5 is 30, the refused purchase adds no entry, the debit of 100 stops at 0, and the
  // overwrite gives 3.
  EXPECT_EQ(heard, (std::vector<std::string>{"25", "30", "0", "3"}));
  world.Destroy(&object);
  world.Step();
  EXPECT_EQ(FinanceMinister::Main, nullptr);
}

TEST(FinanceMinister, KeepsTheBalanceAcrossAReopenedStore) {
  engine::testing::TempFolder folder;
  {
    // The inner scope closes the first world before the second one opens the same folder.
    EconomyWorld first(100, folder.path());
    EXPECT_TRUE(first.finance->Purchase(30));
    first.finance->Credit(8);
    first.world.Step();
  }
  EconomyWorld second(100, folder.path());
  // 100 - 30 + 8 is 78. The second world also starts with an initial amount of 100, so 78 can only
  // come from the folder.
  EXPECT_EQ(second.finance->Cash(), 78);
}

}  // namespace
