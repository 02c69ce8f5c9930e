// The popup's button: a rewarded view asked of the ads manager, and the reward granted once per
// completed view whatever the network reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/boosters/BoosterYard.h"

namespace boostertest {
namespace {

// One way the network can respond to a view, with the outcome expected. The effects count is also
// what the test expects of AdReceived and Claimed, since the three have to move together.
struct RewardCase {
  const char* name;
  bool loaded;                                          // a rewarded ad is available
  std::function<void(const adfakes::Request&)> answer;  // how the network answers
  int effects;                                          // effects run
  bool dies;                                            // the booster dies
  int failures;                                         // AdFailed raised
};

class BoosterReward : public ::testing::TestWithParam<RewardCase> {
 protected:
  BoosterYard yard;
};

TEST_P(BoosterReward, TheButtonRunsTheEffectOncePerCompletedViewAndClosesThePopup) {
  const RewardCase& c = GetParam();
  yard.networks.admob->rewarded = c.loaded;
  yard.networks.admob->answer = c.answer;
  yard.manager->Begin();
  // The booster is expected within one step of Begin. Placed gives null until then, so the assert
  // stops the test before the pointer is used.
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  yard.StandOn(*booster);
  ASSERT_TRUE(booster->popupOpen());

  // No step runs between the click and the checks, so the answer, the effect and the closing of
  // the popup all have to happen inside Click.
  ASSERT_TRUE(yard.WatchButton(*booster)->Click());
  EXPECT_EQ(yard.Count("Cash.AdClicked"), 1);
  EXPECT_EQ(yard.Count("Cash.Effect"), c.effects);
  EXPECT_EQ(yard.Count("Cash.AdReceived"), c.effects);
  EXPECT_EQ(yard.Count("Cash.Claimed"), c.effects);
  // With nothing loaded this is 0: the click raises AdClicked, shows no ad and still closes the
  // popup, but it does not count as a failed view.
  EXPECT_EQ(yard.Count("Cash.AdFailed"), c.failures);
  EXPECT_EQ(booster->dying(), c.dies);
  EXPECT_FALSE(booster->popupOpen());
  EXPECT_TRUE(yard.joystick->activeSelf());
  EXPECT_EQ(yard.OpenUI(), 0);
  const std::vector<std::string> calls = yard.networks.admob->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DisplayRewardedAd"), c.loaded ? 1 : 0);

  // A late or repeated answer of the same view grants nothing more.
  for (const adfakes::Request& r : yard.networks.admob->requests)
    adfakes::Request::Run(r.reward);
  // Compared with the case's own count rather than with 1. In the Failed row a reward delivered
  // after the failure must still leave the count at 0.
  EXPECT_EQ(yard.Count("Cash.Effect"), c.effects);
  EXPECT_EQ(yard.OpenUI(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BoosterReward,
    ::testing::Values(
        RewardCase{"Completed", true, [](const adfakes::Request& r) { r.Complete(); }, 1, true, 0},
        RewardCase{"RewardReportedTwice", true,
                   [](const adfakes::Request& r) {
                     // Both reports arrive within the same click here, while the loop at the end
                     // of the test delivers the reward again after the popup has closed.
                     r.Complete();
                     adfakes::Request::Run(r.reward);
                   },
                   1, true, 0},
        RewardCase{"Failed", true, [](const adfakes::Request& r) { r.Fail(); }, 0, false, 1},
        RewardCase{"NothingLoaded", false, nullptr, 0, false, 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST(BoosterRewardFlow, AClaimedBoosterIsFollowedByTheNextAfterTheGap) {
  BoosterYard yard;
  yard.networks.admob->rewarded = true;
  yard.networks.admob->answer = [](const adfakes::Request& r) { r.Complete(); };
  yard.manager->Begin();
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  yard.StandOn(*booster);
  yard.WatchButton(*booster)->Click();
  yard.StepOff();
  // The gap is 2 s, so this stops at about 1.7 s and the next stretch ends at about 2.3 s. The 0.3
  // s on either side absorbs the single frame that StepOff runs.
  yard.world.StepSeconds(kGap - 0.3);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 1);
  yard.world.StepSeconds(0.6);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 2);
}

TEST(BoosterRewardFlow, AFailedViewLeavesTheBoosterToBeTriedAgain) {
  BoosterYard yard;
  yard.networks.admob->rewarded = true;
  yard.manager->Begin();
  yard.world.Step();
  Booster* booster = yard.Placed();
  ASSERT_NE(booster, nullptr);
  yard.StandOn(*booster);
  // The answer is swapped between the two clicks, so the same booster sees a failure first and a
  // completed view later. The pointer stays usable because a failed view does not make the booster
  // die.
  yard.networks.admob->answer = [](const adfakes::Request& r) { r.Fail(); };
  yard.WatchButton(*booster)->Click();
  ASSERT_FALSE(booster->popupOpen());

  // The failed view closed the popup. The player leaves and stands there again to have it opened a
  // second time.
  yard.StepOff();
  yard.StandOn(*booster);
  ASSERT_TRUE(booster->popupOpen());
  yard.networks.admob->answer = [](const adfakes::Request& r) { r.Complete(); };
  yard.WatchButton(*booster)->Click();
  EXPECT_EQ(yard.Count("Cash.Effect"), 1);
  EXPECT_TRUE(booster->dying());
}

}  // namespace
}  // namespace boostertest
