/*
 * Drives TutorialManager frame by frame against a FakeTown. Each test sets the stored level before
 * Start, since that is where the manager picks its step, then changes the town's fields to meet a
 * goal and runs more frames so that the manager can notice. The results are read both from the
 * manager and from the calls the town recorded. The parameterised tests at the end cover the two
 * hiring steps and stored levels past the last step.
 */
#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeTown.h"

namespace tutorial {
namespace {

using testing::FakeTown;
using K = TargetKind;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGlimpseSeconds = 5.0f;  // longer than the camera glimpse and the pause after it

// Calls Update with a fixed frame time until the seconds are used up, so kFrame * 2 gives exactly
// two updates. Changes made to the town between two calls are seen from the next update on.
void RunFor(TutorialManager& manager, float seconds) {
  for (float t = 0.0f; t < seconds; t += kFrame)
    manager.Update(kFrame);
}

// The town is declared first because members are built in that order and the manager is
// constructed from it. GoogleTest needs its leading colons here, as tutorial::testing hides the
// outer namespace.
class TutorialManagerTest : public ::testing::Test {
 protected:
  FakeTown town;
  TutorialManager manager{town};
};

TEST_F(TutorialManagerTest, NewGameStartsAtTheCounterWithoutCustomersUntilLevelTwo) {
  manager.Start();
  ASSERT_EQ(manager.Level(), 0);
  EXPECT_EQ(manager.CurrentGoal(), (Target{K::CounterTable, 0}));
  RunFor(manager, kGlimpseSeconds);
  // An assertion, because front() on an empty list is undefined.
  ASSERT_FALSE(town.cameraMoves.empty());
  EXPECT_EQ(town.cameraMoves.front(), (Target{K::CounterTable, 0}));
  EXPECT_TRUE(town.input) << "input comes back after the glimpse";

  // Buying the counter meets the goal of level 0, and buying the apple stall below meets that of
  // level 1.
  town.bought[{K::CounterTable, 0}] = true;
  RunFor(manager, kGlimpseSeconds);
  EXPECT_EQ(manager.Level(), 1);
  EXPECT_EQ(town.storedLevel, 1);
  EXPECT_FALSE(town.customersAllowed);

  town.bought[{K::AppleStall, 0}] = true;
  RunFor(manager, 2.0f);
  EXPECT_EQ(manager.Level(), 2);
  EXPECT_TRUE(town.customersAllowed) << "level 2 releases the customers";
  EXPECT_EQ(town.interstitialBegins, 0) << "the break starts only after the first sale";
}

// Starting at level 9 has to replay the lasting effects of the earlier steps, each once, without
// their glimpses. The counter, already bought, is only set to full scale, while the juice stall,
// not bought, gets its bleep.
TEST_F(TutorialManagerTest, StoredLevelNineRestoresTheEarlierStepsAndPlaysStepNine) {
  town.storedLevel = 9;
  town.bought[{K::CounterTable, 0}] = true;  // bought before: no pop-up again
  manager.Start();
  EXPECT_EQ(manager.Level(), 9);
  EXPECT_EQ(manager.CurrentGoal(), (Target{K::PlayerUpgrades, 0}));
  EXPECT_TRUE(town.customersAllowed);
  EXPECT_EQ(town.podiumShown, 1);
  EXPECT_EQ(town.boosterBegins, 1);
  EXPECT_EQ(town.hrRaised, 1);
  EXPECT_EQ(town.interstitialBegins, 1);
  EXPECT_EQ(town.scaledOne[(Target{K::CounterTable, 0})], 1);
  EXPECT_EQ(town.bleeps[(Target{K::CounterTable, 0})], 0);
  EXPECT_EQ(town.bleeps[(Target{K::JuiceStall, 0})], 1)
      << "a group not yet bought pops its point up";
  EXPECT_TRUE(town.cameraMoves.empty()) << "restored steps glimpse nothing";

  // 20 covers the capacity upgrade but not the speed upgrade at 40, so the arrow has to go by the
  // cheaper one.
  town.cash = town.capacityPrice;  // the cheaper of the two upgrades
  RunFor(manager, kFrame * 2);
  EXPECT_EQ(manager.ArrowTarget(), (Target{K::PlayerUpgrades, 0}));
  town.speedLevel = 1;
  town.capacityLevel = 1;
  RunFor(manager, 2.0f);
  EXPECT_EQ(manager.Level(), 10);
  EXPECT_EQ(manager.ArrowTarget(), std::nullopt);
}

TEST_F(TutorialManagerTest, ArrowShowsOnlyWhileTheCashCoversTheRestOfThePrice) {
  town.storedLevel = 1;
  manager.Start();
  RunFor(manager, kGlimpseSeconds);
  const Target stall{K::AppleStall, 0};
  // One short of the price, 49 of 50, must show no arrow, and exactly 50 must. Dropping to 0
  // afterwards checks that the arrow is taken away again.
  town.cash = town.price - 1;
  RunFor(manager, kFrame * 2);
  EXPECT_EQ(town.arrow, std::nullopt);
  town.cash = town.price;
  RunFor(manager, kFrame * 2);
  EXPECT_EQ(town.arrow, stall);
  town.cash = 0;
  RunFor(manager, kFrame * 2);
  EXPECT_EQ(town.arrow, std::nullopt);
}

TEST_F(TutorialManagerTest, ClosingDuringAStepReplaysItFromItsStart) {
  town.storedLevel = 4;
  manager.Start();
  RunFor(manager, kGlimpseSeconds);
  ASSERT_EQ(town.storedLevel, 4) << "the goal is not reached";

  // The copy carries the stored level and the rest of the town over to a second manager, as a
  // relaunch would.
  FakeTown next = town;
  // The copied list still holds the first run's glimpse, which would satisfy the check below even
  // if nothing were played again.
  next.cameraMoves.clear();
  TutorialManager relaunched{next};
  relaunched.Start();
  EXPECT_EQ(relaunched.Level(), 4);
  RunFor(relaunched, kFrame * 2);
  ASSERT_FALSE(next.cameraMoves.empty());
  EXPECT_EQ(next.cameraMoves.front(), (Target{K::Tree, 1})) << "the glimpse is played again";
}

// The arrow follows the state of the town inside one step: an empty player is sent to the tree, a
// filled one to the stall, and a waiting customer moves it to the counter.
TEST_F(TutorialManagerTest, FirstSaleLeadsFromTreeToStallToCounterThenStartsTheBreak) {
  town.storedLevel = 3;
  manager.Start();
  RunFor(manager, kFrame);
  EXPECT_EQ(manager.ArrowTarget(), (Target{K::Tree, 0}));
  town.fill = 50.0f;
  RunFor(manager, kFrame);
  EXPECT_EQ(manager.ArrowTarget(), (Target{K::AppleStall, 0}));
  town.customerWaiting = true;
  RunFor(manager, kFrame);
  EXPECT_EQ(manager.ArrowTarget(), (Target{K::CounterTable, 0}));
  EXPECT_EQ(town.interstitialBegins, 0);
  // The customer no longer waiting after having waited is what counts as the first sale; only then
  // do the break and level 4 follow.
  town.customerWaiting = false;
  RunFor(manager, 2.0f);
  EXPECT_EQ(town.interstitialBegins, 1);
  EXPECT_EQ(manager.Level(), 4);
}

TEST_F(TutorialManagerTest, LevelTwoGlimpsesTheFirstCustomerBeforeTheTreeGoal) {
  town.storedLevel = 2;
  manager.Start();
  // The first customer is not out yet, so even after a second there is no glimpse and the step
  // holds the input back.
  RunFor(manager, 1.0f);
  EXPECT_TRUE(town.customersAllowed);
  EXPECT_FALSE(town.input) << "input stays off until the first customer is shown";
  EXPECT_TRUE(town.cameraMoves.empty());
  town.firstCustomerOut = true;
  // Long enough for both glimpses, the customer's and then the tree's.
  RunFor(manager, kGlimpseSeconds + 1.0f);
  ASSERT_GE(town.cameraMoves.size(), 2u);
  EXPECT_EQ(town.cameraMoves[0], (Target{K::FirstCustomer, 0}));
  EXPECT_EQ(town.cameraMoves[1], (Target{K::Tree, 0}));
  EXPECT_TRUE(town.input);
}

TEST_F(TutorialManagerTest, PodiumStepStartsTheBoostersOnlyOnceTheSuperWorkerIsCalled) {
  town.storedLevel = 7;
  manager.Start();
  RunFor(manager, kGlimpseSeconds);
  EXPECT_EQ(town.podiumShown, 1);
  EXPECT_EQ(manager.ArrowTarget(), (Target{K::Podium, 0}));
  EXPECT_EQ(town.boosterBegins, 0);
  // The boosters begin and the arrow goes within two frames, but the level is stored only after
  // one more glimpse, so closing the game in between would resume at 7.
  town.superWorker = true;
  RunFor(manager, kFrame * 2);
  EXPECT_EQ(town.boosterBegins, 1);
  EXPECT_EQ(manager.ArrowTarget(), std::nullopt);
  EXPECT_EQ(town.storedLevel, 7) << "the level rises after the super worker's glimpse";
  RunFor(manager, kGlimpseSeconds);
  // Two camera moves come before this one; at() throws if the third was never made, instead of
  // reading past the end.
  EXPECT_EQ(town.cameraMoves.at(2), (Target{K::SuperWorker, 0}));
  EXPECT_EQ(town.storedLevel, 8);
}

TEST_F(TutorialManagerTest, LastStepDestroysTheManager) {
  town.storedLevel = 30;
  manager.Start();
  // Time alone must not finish the step; buying tree 7 does, and the level goes from 30 to 31.
  RunFor(manager, kGlimpseSeconds);
  EXPECT_FALSE(town.destroyed);
  town.bought[{K::Tree, 7}] = true;
  RunFor(manager, 2.0f);
  EXPECT_EQ(town.storedLevel, 31);
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(town.destroyed);
}

// The worker-hiring steps: the panel closed while they run must not start a break.
struct HireCase {
  const char* name;
  int level;
  // The second hire starts with one worker already there, so the step has to react to an added
  // worker and not to having one.
  int workersBefore;
};

class WorkerTutorialTest : public ::testing::TestWithParam<HireCase> {};

TEST_P(WorkerTutorialTest, IsOnUntilTheHireAndTheClosedPanel) {
  FakeTown town;
  town.storedLevel = GetParam().level;
  town.workers = GetParam().workersBefore;
  TutorialManager manager{town};
  manager.Start();
  RunFor(manager, kGlimpseSeconds);
  EXPECT_TRUE(manager.WorkerTutorial());
  // The hire happens with the panel open, and the step has to wait for both the new worker and the
  // closed panel.
  town.workerPanelOpen = true;
  town.workers += 1;
  RunFor(manager, kFrame * 3);
  EXPECT_TRUE(manager.WorkerTutorial()) << "still on while the panel is open";
  town.workerPanelOpen = false;
  RunFor(manager, kFrame * 3);
  EXPECT_FALSE(manager.WorkerTutorial());
  EXPECT_EQ(town.storedLevel, GetParam().level + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, WorkerTutorialTest,
                         ::testing::Values(HireCase{"FirstHire", 8, 0},
                                           HireCase{"SecondHire", 16, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored level past the last step restores the whole town and ends at once.
class FinishedTutorialTest : public ::testing::TestWithParam<int> {};

TEST_P(FinishedTutorialTest, RestoresEverythingAndDestroysItselfAtOnce) {
  FakeTown town;
  town.storedLevel = GetParam();
  TutorialManager manager{town};
  manager.Start();
  EXPECT_TRUE(town.destroyed);
  EXPECT_EQ(town.cashierCalls, 1);
  EXPECT_EQ(town.shown[(Target{K::Tree, 7})], 1);
  EXPECT_EQ(town.shown[(Target{K::JamStall, 2})], 1);
  // Restoring passes through every earlier step, yet the customers may be released only once.
  EXPECT_EQ(town.allowCalls, 1);
  EXPECT_TRUE(town.cameraMoves.empty());
}

// 31 is the level stored when the last step ends; 40 checks that a number further on is treated
// the same way.
INSTANTIATE_TEST_SUITE_P(Levels, FinishedTutorialTest, ::testing::Values(31, 40),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace tutorial
