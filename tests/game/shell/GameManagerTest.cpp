// The game manager: the interstitial break (switched on by the tutorial, frozen while a menu is
// open, the countdown from exactly 3 s, its texts and timeline, the long period after the ad),
// the panels whose closing asks for an interstitial, the rewarded 100 cash, the splash and the
// "runCount" marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shell/ShellWorld.h"

namespace {

using shelltest::kFrame;
using shelltest::ShellWorld;
using Strings = std::vector<std::string>;

// ---- the break's timer ------------------------------------------------------------------------

TEST_F(ShellWorld, TheTimerNeverMovesBeforeTheTutorialSwitchesItOn) {
  // The first argument is the time until the first break, the second the period after an ad has
  // ended.
  MakeGameManager(10, 20);
  StepSeconds(60);
  // Exact comparison is right here: a minute has passed and the value must be untouched, not
  // merely close.
  EXPECT_EQ(game->_timeTillNextAd, 10.0f);
  EXPECT_EQ(Interstitials(), 0);
  game->BeginInterstitialAds();
  // 16 frames of 1/16 s make one second, so the timer goes from 10 to exactly 9.
  Step(16);
  EXPECT_EQ(game->_timeTillNextAd, 9.0f);
}

// A way to keep the timer frozen: the registered menu's own active flag, or a number of extra
// pieces of UI reported as open.
struct FreezeCase {
  const char* name;
  bool menuOpen;
  int extraUI;
  friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
};

class Freeze : public ShellWorld, public ::testing::WithParamInterface<FreezeCase> {};

// The timer starts at 4 s, so without the freeze the 30 s below would take it far past the 3 s
// mark and start a countdown.
TEST_P(Freeze, AnOpenMenuStopsTheTimerAndNoCountdownStarts) {
  const FreezeCase& k = GetParam();
  MakeGameManager(4, 20);
  game->BeginInterstitialAds();
  menu->SetActive(k.menuOpen);
  for (int i = 0; i < k.extraUI; ++i)
    ui->ExtraUI(true);
  StepSeconds(30);
  EXPECT_EQ(game->_timeTillNextAd, 4.0f);
  EXPECT_FALSE(game->_timerDisplayed);
  EXPECT_FALSE(panel->activeSelf());
  menu->SetActive(false);
  // Closes as many pieces as were opened. The registry keeps a count, so with two pop-ups open,
  // closing one would leave the timer frozen.
  for (int i = 0; i < k.extraUI; ++i)
    ui->ExtraUI(false);
  // One second of counting takes the timer from 4 to 3, which is exactly the mark where the
  // countdown starts. This also shows that no time was saved up during the freeze.
  Step(16);
  EXPECT_EQ(game->_timeTillNextAd, 3.0f);
  EXPECT_TRUE(game->_timerDisplayed) << "counting again once everything is closed";
}

INSTANTIATE_TEST_SUITE_P(Shell, Freeze,
                         ::testing::Values(FreezeCase{"MenuPanelOpen", true, 0},
                                           FreezeCase{"OnePopUpOpen", false, 1},
                                           FreezeCase{"TwoPopUpsOpen", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start value is chosen so that one frame lands on, just above or well below the 3 s mark.
struct LeadCase {
  const char* name;
  float initialAdTime;  // one frame later the timer reads this minus 1/16 s
  bool countdown;
  friend void PrintTo(const LeadCase& c, std::ostream* os) { *os << c.name; }
};

class Lead : public ShellWorld, public ::testing::WithParamInterface<LeadCase> {};

// The comparison includes the mark itself: 3.0625 - 0.0625 is exactly 3 and starts the countdown,
// while 3.0626 leaves about 3.0001 and does not. Starting at 1.0 shows that being below the mark
// is enough and that it need not be crossed.
TEST_P(Lead, TheCountdownStartsAtThreeSecondsExactly) {
  MakeGameManager(GetParam().initialAdTime, 20);
  game->BeginInterstitialAds();
  Step();
  EXPECT_EQ(game->_timerDisplayed, GetParam().countdown);
  EXPECT_EQ(panel->activeSelf(), GetParam().countdown);
}

INSTANTIATE_TEST_SUITE_P(Shell, Lead,
                         ::testing::Values(LeadCase{"AtExactlyThree", 3.0625f, true},
                                           LeadCase{"AJustAboveThree", 3.0626f, false},
                                           LeadCase{"BelowThree", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loaded ad is a condition of its own beside the timer. After 60 s the timer stands at 4 - 60
// = -56, and the countdown starts on the first frame in which a network has an ad.
TEST_F(ShellWorld, NoCountdownWhileNoInterstitialIsLoadedEvenLongPastZero) {
  nets.admob->interstitial = false;
  MakeGameManager(4, 20);
  game->BeginInterstitialAds();
  StepSeconds(60);
  EXPECT_FALSE(game->_timerDisplayed);
  EXPECT_LT(game->_timeTillNextAd, -50.0f) << "the timer goes on below zero";
  nets.applovin->interstitial = true;  // the fallback network has one
  Step();
  EXPECT_TRUE(game->_timerDisplayed);
}

// Here the timer is past its mark and the fallback network has an ad, yet the countdown must not
// start. The main network's `canShow` therefore decides before the question of who has an ad
// loaded.
TEST_F(ShellWorld, NoCountdownWhileTheMainNetworkCannotShowAds) {
  nets.admob->canShow = false;
  nets.applovin->interstitial = true;
  MakeGameManager(4, 20);
  game->BeginInterstitialAds();
  StepSeconds(10);
  EXPECT_FALSE(game->_timerDisplayed);
}

// The countdown's texts at its marks, the panel's scale and the ad asked for at 3.25 s.
TEST_F(ShellWorld, TheCountdownSaysItsTextsOnTimeAndAsksForTheAdWithBraceYourselves) {
  // With this start value the first frame brings the timer to exactly 3, so frame numbers can be
  // counted from that frame.
  MakeGameManager(3.0625f, 20);
  int displayed = 0, completed = 0;
  game->_onTimerDisplay.AddListener([&] { ++displayed; });
  game->_onTimerComplete.AddListener([&] { ++completed; });
  game->BeginInterstitialAds();
  Step();  // t = 0: the countdown starts
  // The display event fires in the very frame in which the countdown starts, together with the
  // first text.
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(text->text, "AD INCOMING IN 4");
  EXPECT_TRUE(panel->activeSelf());
  struct Mark {
    // 16 frames are one second, so the marks 4, 20, 36 and 52 are 0.25, 1.25, 2.25 and 3.25 s.
    int frame;  // frames after the start
    const char* text;
  };
  const Mark marks[] = {{4, "AD INCOMING IN 3"},
                        {20, "AD INCOMING IN 2"},
                        {36, "AD INCOMING IN 1"},
                        {52, "BRACE YOURSELVES"}};
  int frame = 0;
  for (const Mark& m : marks) {
    // Stops one frame short of the mark, so the text is checked on both sides of the change. From
    // mark 4 to mark 20 that is 15 frames and then one more.
    Step(m.frame - frame - 1);
    EXPECT_NE(text->text, m.text) << "not before " << m.frame * kFrame << " s";
    Step();
    frame = m.frame;
    EXPECT_EQ(text->text, m.text) << "at " << m.frame * kFrame << " s";
    // By the first mark the panel has finished growing from scale 0 to full size.
    if (m.frame == 4) EXPECT_EQ(panel->transform().localScale(), glm::vec3(1));
  }
  EXPECT_EQ(Interstitials(), 1) << "asked for with BRACE YOURSELVES";
  EXPECT_TRUE(panel->activeSelf());
  // Four more frames reach frame 56, where the panel has shrunk back and is switched off and the
  // completion event has fired once.
  Step(4);  // 3.5 s
  EXPECT_EQ(panel->transform().localScale(), glm::vec3(0));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(game->_timerDisplayed) << "until the ad ends";
}

// An open menu stops the timer, but not a countdown that is already running: the ad is still asked
// for and the panel still goes away.
TEST_F(ShellWorld, AMenuOpenedDuringTheCountdownLetsItFinish) {
  MakeGameManager(3.0625f, 20);
  game->BeginInterstitialAds();
  Step();
  menu->SetActive(true);
  StepSeconds(3.5);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_FALSE(panel->activeSelf());
}

// Both ways in which an ad can end must reset the timer to the second period, or breaks would stop
// after the first failed ad.
TEST_F(ShellWorld, TheAdsEndStartsTheLongPeriodWhetherClosedOrFailed) {
  MakeGameManager(3.0625f, 20);
  game->BeginInterstitialAds();
  // The countdown takes 3.5 s, so after 4 s the ad has been asked for and the break is waiting for
  // its end.
  StepSeconds(4);
  ASSERT_EQ(Interstitials(), 1);
  LastInterstitial().close();
  EXPECT_FALSE(game->_timerDisplayed);
  EXPECT_EQ(game->_timeTillNextAd, 20.0f);
  // 20 - 17 leaves exactly 3 s on the timer, the same mark as in the first period.
  StepSeconds(17);
  EXPECT_TRUE(game->_timerDisplayed) << "the next countdown, 3 s before the long period ends";
  StepSeconds(4);
  ASSERT_EQ(Interstitials(), 2);
  LastInterstitial().fail();  // counts as ended; the fallback network is asked in the meantime
  EXPECT_FALSE(game->_timerDisplayed);
  EXPECT_EQ(game->_timeTillNextAd, 20.0f);
}

// `_timerDisplayed` is cleared by the end of an ad and not by the end of the countdown. When no ad
// could be requested it stays set, and it blocks further countdowns even after an ad is loaded
// again.
TEST_F(ShellWorld, AnAdRequestThatFindsNothingLeavesTheBreakWaiting) {
  MakeGameManager(3.0625f, 20);
  game->BeginInterstitialAds();
  Step();                            // the countdown starts while an ad is loaded...
  nets.admob->interstitial = false;  // ...which is gone when it ends
  StepSeconds(60);
  EXPECT_EQ(Interstitials(), 0);
  EXPECT_TRUE(game->_timerDisplayed);
  nets.admob->interstitial = true;
  StepSeconds(60);
  EXPECT_EQ(Interstitials(), 0) << "no second countdown until a requested ad ends";
  // Another route to an interstitial. Its end also releases the waiting break, since the flag does
  // not depend on who asked for the ad.
  game->SplashInterstitial();
  LastInterstitial().close();
  EXPECT_FALSE(game->_timerDisplayed);
}

// ---- interstitials after panels close ---------------------------------------------------------

TEST_F(ShellWorld, ClosingTheSettingsThreeTimesShowsOneInterstitialAfterTheSecond) {
  // The closes are counted and every second one asks for an ad, so four closes give the running
  // totals 0, 1, 1 and 2.
  MakeGameManager();
  game->SettingsClose();
  EXPECT_EQ(Interstitials(), 0);
  game->SettingsClose();
  EXPECT_EQ(Interstitials(), 1);
  game->SettingsClose();
  EXPECT_EQ(Interstitials(), 1);
  game->SettingsClose();
  EXPECT_EQ(Interstitials(), 2);
}

// A granted reward spares the player one interstitial. The first close uses up the flag, and the
// next close asks for an ad as usual.
TEST_F(ShellWorld, NoInterstitialOnTheCashShopsCloseRightAfterAGrantedReward) {
  nets.admob->rewarded = true;
  MakeGameManager();
  game->RewardedCash();
  nets.admob->requests.back().Complete();
  // Makes sure the reward was really granted. Otherwise the missing interstitial below would prove
  // nothing.
  ASSERT_TRUE(game->_rewardedWatched);
  game->CashShopClose();
  EXPECT_EQ(Interstitials(), 0);
  EXPECT_FALSE(game->_rewardedWatched);
  game->CashShopClose();
  EXPECT_EQ(Interstitials(), 1);
  // The analytics event belongs to the close itself, so it is logged for the close without an ad
  // as well.
  EXPECT_EQ(CountOf("store_back"), 2);
}

TEST_F(ShellWorld, ASecondSplashDoesNothing) {
  MakeGameManager();
  game->SplashInterstitial();
  game->SplashInterstitial();
  EXPECT_EQ(Interstitials(), 1);
  // The splash goes out with index -1 and asks for a reload after it.
  EXPECT_EQ(LastInterstitial().adIndex, -1);
  EXPECT_TRUE(LastInterstitial().reload);
}

// ---- the rewarded 100 cash --------------------------------------------------------------------

struct CashCase {
  const char* name;
  bool completed;
  int cashAdded;
  // The events expected from the click to the outcome, in order. Success and failure share just
  // the first one.
  Strings events;
  friend void PrintTo(const CashCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedCash : public ShellWorld, public ::testing::WithParamInterface<CashCase> {};

// The request is left open by the fake network, and the test then settles it as granted or failed.
TEST_P(RewardedCash, AddsExactlyAHundredOnlyForAGrantedReward) {
  const CashCase& k = GetParam();
  nets.admob->rewarded = true;
  MakeGameManager();
  // The balance and the event list are measured from here, so the starting cash and earlier events
  // do not matter.
  const int before = FinanceMinister::Main->Cash();
  const std::size_t mark = Events().size();
  game->RewardedCash();
  // Held by value, so requests added while the callbacks run cannot affect the one being settled.
  const adfakes::Request ad = nets.admob->requests.back();
  k.completed ? ad.Complete() : ad.Fail();
  EXPECT_EQ(FinanceMinister::Main->Cash() - before, k.cashAdded);
  // The stored balance must change by the same amount, so the cash is written at once and not
  // merely held in memory.
  EXPECT_EQ(prefs->GetInt("cash") - before, k.cashAdded) << "stored";
  EXPECT_EQ(game->_rewardedWatched, k.completed);
  Strings ours;
  for (const std::string& e : EventsSince(mark)) {
    // Searching backwards from position 0 makes this a prefix test. Other events logged in the
    // meantime are left out of the comparison.
    if (e.rfind("get_100_cash", 0) == 0) ours.push_back(e);
  }
  EXPECT_EQ(ours, k.events);
}

INSTANTIATE_TEST_SUITE_P(
    Shell, RewardedCash,
    ::testing::Values(CashCase{"Granted",
                               true,
                               100,
                               {"get_100_cash_click", "get_100_cash_showed",
                                "get_100_cash_received"}},
                      CashCase{"Failed", false, 0, {"get_100_cash_click", "get_100_cash_failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- first launch and memory ------------------------------------------------------------------

struct RunCountCase {
  const char* name;
  // The marker -1 keeps "nothing stored" apart from a stored 0.
  int stored;  // -1: nothing stored
  int after;
  friend void PrintTo(const RunCountCase& c, std::ostream* os) { *os << c.name; }
};

class RunCount : public ShellWorld, public ::testing::WithParamInterface<RunCountCase> {};

// The value is a marker and not a running count: a stored 7 stays 7 after another launch.
TEST_P(RunCount, IsSetToOneAtTheFirstLaunchOnly) {
  // Must come before the manager is made, because that is when the stored value is looked at.
  if (GetParam().stored >= 0) prefs->SetInt("runCount", GetParam().stored);
  MakeGameManager();
  EXPECT_EQ(game->RunCount(), GetParam().after);
  EXPECT_EQ(prefs->GetInt("runCount"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Shell, RunCount,
                         ::testing::Values(RunCountCase{"FirstLaunch", -1, 1},
                                           RunCountCase{"LaterLaunch", 1, 1},
                                           RunCountCase{"AnyOtherValueIsLeft", 7, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level is part of the check, so the same text logged as plain information would not pass.
TEST_F(ShellWorld, LowMemoryIsHandledWithAWarning) {
  MakeGameManager();
  world_.NotifyLowMemory();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "low on memory"));
}

}  // namespace
