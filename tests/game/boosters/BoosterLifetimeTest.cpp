// A booster's life on its track: placement, the lifetime that an open popup holds, the gap
// before the next one, and entries offered in turn.
#include <gtest/gtest.h>

#include "tests/game/boosters/BoosterYard.h"

namespace boostertest {
namespace {

class BoosterLifetime : public ::testing::Test {
 protected:
  BoosterYard yard;
};

TEST_F(BoosterLifetime, NothingIsPlacedBeforeBegin) {
  // Time alone must not start a track; the tests below all call Begin first.
  yard.world.StepSeconds(3);
  EXPECT_EQ(yard.Placed(), nullptr);
  EXPECT_TRUE(yard.events.empty());
}

TEST_F(BoosterLifetime, AnIgnoredBoosterDiesAfterItsLifetimeAndTheNextFollowsAfterTheGap) {
  yard.manager->Begin();
  yard.world.Step();
  Booster* first = yard.Placed();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 1);
  // The raw pointer cannot tell when the booster is destroyed, but the Ref turns false, so it is
  // the one used after the destroy delay.
  engine::Ref<Booster> firstRef(first);

  // Checks either side of the lifetime: still alive 0.2 s before its end, dying 0.2 s after it.
  yard.world.StepSeconds(kLifetime - 0.2);
  EXPECT_FALSE(first->dying());
  yard.world.StepSeconds(0.4);
  EXPECT_TRUE(first->dying());
  yard.world.StepSeconds(Booster::kDestroyDelay + 0.1);
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(yard.Placed(), nullptr);

  // About 0.3 s of the gap has already passed, so this stops roughly 0.7 s before the next booster
  // is due, and the second after it ends about 0.3 s past that moment.
  yard.world.StepSeconds(kGap - 1.0);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 1);
  yard.world.StepSeconds(1.0);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 2);
  EXPECT_NE(yard.Placed(), nullptr);
}

TEST_F(BoosterLifetime, AnOpenPopupHoldsTheBoosterPastItsLifetimeUntilItCloses) {
  yard.manager->Begin();
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  yard.StandOn(*booster);
  ASSERT_TRUE(booster->popupOpen());
  EXPECT_FALSE(yard.joystick->activeSelf());
  EXPECT_EQ(yard.OpenUI(), 1);
  EXPECT_EQ(yard.Count("Cash.Popped"), 1);

  // Twice the lifetime passes with the popup open: the time left runs down and stops at zero, yet
  // the booster stays alive.
  yard.world.StepSeconds(kLifetime * 2);
  EXPECT_FALSE(booster->dying());
  EXPECT_FLOAT_EQ(booster->timeLeft(), 0.0f);

  // A tap on the backdrop closes the popup; the spent lifetime lets the booster die at once.
  auto* backdrop = booster->boosterObj->GetComponentInChildren<engine::PointerTrigger>(true);
  ASSERT_NE(backdrop, nullptr);
  backdrop->onPointerClick.Invoke();
  EXPECT_FALSE(booster->popupOpen());
  EXPECT_TRUE(yard.joystick->activeSelf());
  EXPECT_EQ(yard.OpenUI(), 0);
  // Closing does not kill the booster by itself; the next step sees the spent lifetime with no
  // popup holding it.
  yard.world.Step();
  EXPECT_TRUE(booster->dying());
}

TEST_F(BoosterLifetime, TheCloseButtonClosesThePopupWithoutAnAd) {
  // An ad is available, so the zero count of `Cash.AdClicked` shows that closing does not ask for
  // one, not that there was none to show.
  yard.networks.admob->rewarded = true;
  yard.manager->Begin();
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  yard.StandOn(*booster);
  ASSERT_TRUE(booster->popupOpen());
  engine::Button* close = nullptr;
  // The popup may hold several buttons, so the close button is picked by name; `true` includes
  // inactive objects in the search.
  for (auto* b : booster->boosterObj->GetComponentsInChildren<engine::Button>(true)) {
    if (b->gameObject().name() == Booster::kCloseButton) close = b;
  }
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->Click());
  EXPECT_FALSE(booster->popupOpen());
  EXPECT_TRUE(yard.joystick->activeSelf());
  EXPECT_EQ(yard.OpenUI(), 0);
  EXPECT_EQ(yard.Count("Cash.AdClicked"), 0);
  // Most of the lifetime is left, so unlike in the previous test the booster stays on its track
  // after closing.
  EXPECT_FALSE(booster->dying());
}

TEST_F(BoosterLifetime, StandingShorterThanTheDelayOpensNothing) {
  yard.manager->Begin();
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  // The player is moved by hand because StandOn stays long enough to open the popup; here only 60%
  // of the delay passes before stepping off.
  yard.playerObject->transform().SetPosition(booster->transform().position());
  yard.world.StepSeconds(kStandDelay * 0.6);
  yard.StepOff();
  EXPECT_FALSE(booster->popupOpen());
  EXPECT_EQ(yard.Count("Cash.Popped"), 0);
  EXPECT_TRUE(yard.joystick->activeSelf());
}

TEST_F(BoosterLifetime, EntriesAreOfferedInTurnWhateverThePlayerDoes) {
  // The track must be replaced before Begin. With two entries, four rounds go through the list
  // twice and show that it wraps round.
  yard.manager->briefcase = yard.Track({"A", "B"});
  yard.manager->Begin();
  std::vector<std::string> offered;
  for (int round = 0; round < 4; ++round) {
    yard.world.Step();
    Booster* booster = yard.Placed();
    ASSERT_NE(booster, nullptr) << "round " << round;
    // Relies on the spawn being the latest event at the top of each round.
    offered.push_back(yard.events.back());
    if (round == 1) {
      // This one is opened and closed instead of ignored; the order must not change.
      yard.StandOn(*booster);
      booster->boosterObj->GetComponentInChildren<engine::PointerTrigger>(true)
          ->onPointerClick.Invoke();
      yard.StepOff();
    }
    // Covers one full cycle of lifetime, destroy delay and gap, plus a small margin, so the next
    // round starts just after the next booster is placed.
    yard.world.StepSeconds(kLifetime + Booster::kDestroyDelay + kGap + 0.2);
  }
  EXPECT_EQ(offered,
            (std::vector<std::string>{"A.Spawned", "B.Spawned", "A.Spawned", "B.Spawned"}));
}

TEST_F(BoosterLifetime, TheTwoTracksPlaceTheirBoostersIndependently) {
  yard.manager->otherBoosters = yard.Track({"Shoes"});
  // Three lifetimes keep this booster alive while the other track goes through a whole cycle. That
  // holds as long as the destroy delay, the gap and the margin together stay under two lifetimes.
  yard.manager->otherBoosters.lifetime = kLifetime * 3;
  yard.manager->Begin();
  yard.world.Step();
  ASSERT_NE(yard.Placed(0), nullptr);
  ASSERT_NE(yard.Placed(1), nullptr);
  // Follows this particular booster: if it were destroyed and replaced, the Ref would be false
  // even with a new one on the track.
  engine::Ref<Booster> shoes(yard.Placed(1));
  yard.world.StepSeconds(kLifetime + Booster::kDestroyDelay + kGap + 0.2);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 2);
  EXPECT_EQ(yard.Count("Shoes.Spawned"), 1);
  EXPECT_TRUE(shoes);
  EXPECT_FALSE(shoes->dying());
}

TEST_F(BoosterLifetime, BeginTwiceRunsOneBoosterPerTrack) {
  yard.manager->Begin();
  // A second running loop would place its own booster and raise the count to 2 within the second
  // that follows.
  yard.manager->Begin();
  yard.world.StepSeconds(1);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 1);
}

}  // namespace
}  // namespace boostertest
