// The purchase point of a facility: the waiting ring, five cash a frame, deposits kept over
// several visits and a reopened store, leaving mid-payment, and the unlock.
#include <string>

#include "EconomyWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TempFolder.h"

namespace {

// The point's preKey, "town1Tree", followed by "CashDeposited". The key is written out so that a
// change in how it is put together fails here.
constexpr const char* kDepositKey = "town1TreeCashDeposited";

using Comissionaires = PurchaseTest;

TEST_F(Comissionaires, ShowWhatIsLeftToPayAtStart) {
  engine::testing::TempFolder folder;
  {
    // A short-lived world that only writes the deposit. It is gone before Open reads the same
    // folder.
    EconomyWorld seed(0, folder.path());
    seed.prefs().SetInt(kDepositKey, 15);
  }
  Open(0, 60, folder.path());
  EXPECT_EQ(point->preKey, "town1Tree");
  EXPECT_EQ(point->amountText->text, "45");
  // 15 of 60 is already paid, so the slider stands at 15 / 60 = 0.25 and 45 is left.
  EXPECT_FLOAT_EQ(point->cashSlider->fillAmount, 0.25f);
  EXPECT_EQ(point->PriceRequired(), 45);
}

TEST_F(Comissionaires, LeavingBeforeTheRingIsFullPaysNothingAndReEnteringRestartsIt) {
  Open(100, 20);
  game->Enter();
  game->Frames(kRingFrames / 2);
  EXPECT_TRUE(point->circle->gameObject().activeSelf());
  // Kept within a tolerance because half the ring's frames need not be exactly half its time.
  const float half = point->circle->fillAmount;
  EXPECT_NEAR(half, 0.5f, 0.05f);
  game->Leave();
  game->Frames(2);
  EXPECT_FALSE(point->circle->gameObject().activeSelf());
  game->Enter();
  game->Frames(2);
  // A ring that had kept its progress would read above one half by now.
  EXPECT_LT(point->circle->fillAmount, 0.1f) << "the ring starts again from empty";
  game->Leave();
  // Waits longer than a full ring and a flight, so a payment set off by either short visit would
  // show up in the cash.
  game->Frames(kRingFrames + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 100) << "gone before the ring filled: nothing is ever paid";
}

TEST_F(Comissionaires, PayFiveCashAFrameOnceTheRingIsFull) {
  Open(100, 50);
  game->Enter();
  int frames = 0;
  // Steps frame by frame to stop in the very frame paying starts, which lets the amounts below be
  // exact. The limit ends the loop if it never starts.
  while (!point->exchange.running() && frames < 2 * kRingFrames) {
    game->world.Step();
    ++frames;
  }
  ASSERT_TRUE(point->exchange.running());
  EXPECT_FALSE(point->circle->gameObject().activeSelf()) << "the ring hides when paying starts";
  EXPECT_EQ(game->finance->Cash(), 95) << "the first step pays at once";
  game->Frames(3);
  EXPECT_EQ(game->finance->Cash(), 80);
  // The two are added because how much has landed depends on the flight time. Together they must
  // equal the 20 that left the player.
  EXPECT_EQ(point->cashOnTheWay + point->Deposited(), 20);
  // 50 - 20 = 30: cash still in the air already counts as paid, which keeps the point from asking
  // for it twice.
  EXPECT_EQ(point->PriceRequired(), 30);
}

TEST_F(Comissionaires, UnlockTheFacilityOncePaidInFull) {
  Open(100, 20);
  int deals = 0;
  point->onDealDone.AddListener([&] { ++deals; });
  game->Enter();
  // A price of 20 takes 4 frames at 5 each, and the deal is done only once the last cash has
  // landed.
  game->Frames(kRingFrames + 4 + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 80);
  EXPECT_EQ(deals, 1);
  EXPECT_TRUE(game->facility->activeSelf());
  EXPECT_FALSE(point->gameObject().activeSelf()) << "the registry hides the point";
  EXPECT_EQ(game->prefs().GetInt("town1Tree"), 1);
  EXPECT_FALSE(game->prefs().HasKey(kDepositKey)) << "progress is forgotten once bought";
  // The point is hidden by now, but its label and slider still have to show the finished payment.
  EXPECT_EQ(point->amountText->text, "0");
  EXPECT_FLOAT_EQ(point->cashSlider->fillAmount, 1.0f);
}

struct OverpayCase {
  int price;
  int paid;  // up to the next multiple of five
};

void PrintTo(const OverpayCase& c, std::ostream* os) {
  *os << "price " << c.price;
}

class Overpaying : public PurchaseTest, public ::testing::WithParamInterface<OverpayCase> {};

TEST_P(Overpaying, TheLastStepPaysAWholeFive) {
  const OverpayCase c = GetParam();
  Open(100, c.price);
  std::string label;
  // Copies the label at the moment the deal is done, so the check does not depend on what happens
  // to the text afterwards.
  point->onDealDone.AddListener([&] { label = point->amountText->text; });
  game->Enter();
  game->Frames(kRingFrames + c.paid / 5 + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 100 - c.paid);
  EXPECT_EQ(game->prefs().GetInt("town1Tree"), 1);
  // With a price of 12, three payments make 15 and the label reads "-3".
  EXPECT_EQ(label, std::to_string(c.price - c.paid)) << "the label may go below zero";
}

INSTANTIATE_TEST_SUITE_P(Prices, Overpaying,
                         ::testing::Values(OverpayCase{5, 5}, OverpayCase{12, 15},
                                           OverpayCase{14, 15}, OverpayCase{16, 20},
                                           OverpayCase{1, 5}),
                         [](const auto& info) {
                           // Test names may hold only letters and digits here, which gives names
                           // such as price12Paid15.
                           return "price" + std::to_string(info.param.price) + "Paid" +
                                  std::to_string(info.param.paid);
                         });

TEST_F(Comissionaires, WithoutFiveCashThePointWaitsWithoutProgress) {
  // 13 cash allows two payments of 5. The 3 left over is less than one payment and stays with the
  // player.
  Open(13, 50);
  game->Enter();
  game->Frames(kRingFrames + 2 + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 3);
  EXPECT_EQ(point->Deposited(), 10);
  EXPECT_TRUE(point->exchange.running()) << "still waiting for cash while the player stays";
  // 3 + 2 makes exactly one more payment, and the frame below is enough to take it without waiting
  // for the ring again.
  game->finance->Credit(2);
  game->Frames(1 + kLandingFrames);
  EXPECT_EQ(point->Deposited(), 15) << "cash arriving during the stay is paid in";
  game->Leave();
  game->Frames(1);
  // Credited after the player has left, so the whole 20 must stay where it is.
  game->finance->Credit(20);
  game->Frames(5 + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 20) << "the paying stopped with the stay";
  EXPECT_EQ(point->Deposited(), 15);
}

TEST_F(Comissionaires, LeavingMidPaymentKeepsEveryDepositAndLandsTheCashInFlight) {
  Open(100, 50);
  // Long enough that the first payment is still flying when the player leaves, which separates
  // cash paid from cash deposited.
  game->player->releaseDuration = 0.5f;  // 30 frames of flight
  game->Enter();
  game->Frames(kRingFrames + 3);
  game->Leave();
  game->Frames(1);
  // Worked out from the cash rather than fixed, since the number of payments depends on the exact
  // frame in which the ring fills.
  const int paid = 100 - game->finance->Cash();
  ASSERT_GT(paid, 0);
  EXPECT_EQ(point->cashOnTheWay, paid) << "nothing has landed yet";
  EXPECT_EQ(point->Deposited(), 0);
  game->Frames(40);
  EXPECT_EQ(game->finance->Cash(), 100 - paid) << "no payment after leaving";
  EXPECT_EQ(point->cashOnTheWay, 0);
  EXPECT_EQ(point->Deposited(), paid);
  // The store follows what has landed, not what has left the player, so it reaches the full amount
  // only after the flight.
  EXPECT_EQ(game->prefs().GetInt(kDepositKey), paid);
  EXPECT_EQ(point->amountText->text, std::to_string(50 - paid));
}

TEST_F(Comissionaires, APurchaseCanBePaidOverSeveralVisits) {
  Open(20, 50);
  // The deposit stands at 20 after the first visit and 40 after the second. The third pays only
  // the missing 10, although more cash is at hand.
  for (int visit = 0; visit < 3; ++visit) {
    game->Enter();
    game->Frames(kRingFrames + 6 + kLandingFrames);
    game->Leave();
    game->Frames(2);
    game->finance->Credit(20);
  }
  EXPECT_EQ(game->prefs().GetInt("town1Tree"), 1);
  EXPECT_EQ(game->finance->Cash(), 30) << "60 earned, 50 paid";
  EXPECT_FALSE(game->prefs().HasKey(kDepositKey));
}

TEST_F(Comissionaires, DepositsSurviveAReopenedStore) {
  engine::testing::TempFolder folder;
  Open(30, 50, folder.path());
  game->Enter();
  game->Frames(kRingFrames + 10 + kLandingFrames);
  EXPECT_EQ(point->Deposited(), 30);
  // Ends the first world before the next opens. Open builds the new world before it lets go of the
  // old one, so without this both would have the same folder open at once.
  game.reset();

  Open(0, 50, folder.path());
  EXPECT_EQ(game->finance->Cash(), 0);
  EXPECT_EQ(point->amountText->text, "20");
  EXPECT_FALSE(game->facility->activeSelf());
  // 30 of 50 is already stored, so 20 of these 25 are paid, in 4 frames, and 5 remain.
  game->finance->Credit(25);
  game->Enter();
  game->Frames(kRingFrames + 6 + kLandingFrames);
  EXPECT_EQ(game->prefs().GetInt("town1Tree"), 1);
  EXPECT_EQ(game->finance->Cash(), 5);
}

TEST_F(Comissionaires, OnlyThePlayerPays) {
  Open(100, 20);
  // Has the same Inventory child, Actor and collider size as the player. The tag is what sets it
  // apart, so the tag has to be what keeps it from paying.
  engine::SceneObject& worker = game->world.CreateObject("Worker");
  worker.SetTag("Worker");
  game->world.CreateObject("Inventory", &worker.transform());
  worker.AddComponent<Actor>();
  worker.AddComponent<engine::SphereCollider>().radius = 0.5f;
  game->Frames(kRingFrames + 5 + kLandingFrames);
  EXPECT_EQ(game->finance->Cash(), 100);
  EXPECT_FALSE(point->circle->gameObject().activeSelf());
}

TEST_F(Comissionaires, APointWithoutAKeyRefusesPayment) {
  // Built by hand because Open would list the point in the registry and so give it a key.
  game = std::make_unique<EconomyWorld>(100);
  point = &game->MakePoint<Comissionaire>("Stray", 20, kDelay);
  point->realEstateManager = game->registry;  // no property names this point
  game->world.Step();
  game->Enter();
  game->Frames(kRingFrames + 5);
  EXPECT_EQ(game->finance->Cash(), 100);
  // With an empty key the deposit would be stored under this bare suffix, so its absence shows
  // that nothing was written there.
  EXPECT_FALSE(game->prefs().HasKey("CashDeposited"));
}

}  // namespace
