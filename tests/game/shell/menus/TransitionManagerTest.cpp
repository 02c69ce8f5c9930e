// Panel transitions: which first letters open, which delay each panel opens after, the closing
// order (event first, panel off after its delay), the buttons hidden only after an exact
// "Backward", and the click blocker.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/shell/menus/TransitionWorld.h"

namespace {

using menustest::kFrame;
using TM = TransitionManager;

// One panel row as the scene sees it: its operation and the fields it must read.
struct RowCase {
  const char* name;
  // Pointers to members let one test body drive every panel: the row names the operation and
  // fields, and the fixture applies them to its own manager.
  void (TM::*operation)(std::string);
  TM::Panel TM::*panel;
  float TM::*forwardDelay;
  float TM::*backwardDelay;
  engine::Event<> TM::*forwardEvent;
  engine::Event<> TM::*backwardEvent;
  // True if opening waits for forwardDelay, false if it waits for backwardDelay.
  // PlayerUpgradeSystem is the only row in the table with true.
  bool opensAfterForwardDelay;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
  // instead of its raw bytes.
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

// P gives both the printed name and the P_Panel field. EV is passed separately because event names
// can differ from panel names, as with Setting and Settings or RateUs and RateUS. The delays are
// written in full since they follow no single pattern, as MenuBackInvokeDelay shows.
#define ROW(P, OP, FD, BD, EV, OWN)                                              \
  RowCase {                                                                      \
#P, &TM::OP, &TM::P##_Panel, &TM::FD, &TM::BD, &TM::EV##_Forward_Transition, \
        &TM::EV##_Backward_Transition, OWN                                       \
  }

const RowCase kRows[] = {
    ROW(Menu, MenuTransition, MenuForwardInvokeDelay, MenuBackInvokeDelay, Menu, false),
    ROW(Setting, SettingTransition, SettingForwardInvokeDelay, SettingBackwardInvokeDelay, Settings,
        false),
    ROW(PrivacyPolicy, PrivacyPolicyTransition, PrivacyPolicyForwardInvokeDelay,
        PrivacyPolicyBackwardInvokeDelay, PrivacyPolicy, false),
    ROW(RateUs, RateUsTransition, RateUSForwardInvokeDelay, RateUSBackwardInvokeDelay, RateUS,
        false),
    ROW(FreeReward, FreeRewardTransition, FreeRewardForwardInvokeDelay,
        FreeRewardBackwardInvokeDelay, FreeReward, false),
    ROW(NoMoreCash, NoMoreCashTransition, NoMoreCashForwardInvokeDelay,
        NoMoreCashBackwardInvokeDelay, NoMoreCash, false),
    ROW(CashShop, CashShopTransition, CashShopForwardInvokeDelay, CashShopBackwardInvokeDelay,
        CashShop, false),
    ROW(MoreGames, MoreGamesTransition, MoreGamesForwardInvokeDelay, MoreGamesBackwardInvokeDelay,
        MoreGames, false),
    ROW(PlayerUpgradeSystem, PlayerUpgradeSystemTransition, PlayerUpgradeSystemForwardInvokeDelay,
        PlayerUpgradeSystemBackwardInvokeDelay, PlayerUpgradeSystem, true),
    ROW(Customize, CustomizeTransition, CustomizeForwardInvokeDelay, CustomizeBackwardInvokeDelay,
        Customize, false),
};

// Runs each row against a fresh manager. The listeners count both events and note whether the
// panel was on at that moment, which is how the tests check order as well as outcome.
class PanelRow : public menustest::TransitionWorld, public ::testing::WithParamInterface<RowCase> {
 protected:
  // The base SetUp comes first because it creates the manager that the row's member pointers are
  // applied to. The two delays differ on purpose: with 1.0 s and 0.5 s, an operation that reads
  // the wrong field opens or closes its panel eight frames off and the test fails.
  void SetUp() override {
    TransitionWorld::SetUp();
    const RowCase& row = GetParam();
    panel = &ClosedPanel(row.name);
    manager->*row.panel = panel;
    manager->*row.forwardDelay = 1.0f;
    manager->*row.backwardDelay = 0.5f;
    (manager->*row.forwardEvent).AddListener([this] {
      ++forwardRaised;
      // Sampled inside the listener, since after the frame has ended nothing shows whether the
      // panel or the event came first.
      panelActiveAtForward = panel->activeSelf();
    });
    (manager->*row.backwardEvent).AddListener([this] {
      ++backwardRaised;
      panelActiveAtBackward = panel->activeSelf();
    });
  }
  // Calls the row's operation with the given direction word, whose first letter decides between
  // opening and closing.
  void Request(const char* direction) {
    TransitionManager& transitions = *manager;
    (transitions.*GetParam().operation)(direction);
  }

  engine::SceneObject* panel = nullptr;
  int forwardRaised = 0, backwardRaised = 0;
  bool panelActiveAtForward = false, panelActiveAtBackward = false;
};

TEST_P(PanelRow, OpensAfterTheDelayItsRowReads) {
  // Matches the values from SetUp: 1.0 s is the row's forward delay and 0.5 s its backward delay,
  // which most rows use for opening too.
  const double delay = GetParam().opensAfterForwardDelay ? 1.0 : 0.5;
  Request("Forward");
  EXPECT_FLOAT_EQ(manager->ForwardInvokeDelay, static_cast<float>(delay));
  EXPECT_TRUE(stopper->activeSelf()) << "the blocker goes on as the transition starts";
  // One frame short of the delay: 7 frames for 0.5 s or 15 for 1.0 s. The two frames stepped
  // afterwards reach the due frame and one beyond it, so the test does not depend on which side of
  // the boundary the timer fires.
  menustest::TransitionWorld::StepSeconds(delay - kFrame);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(forwardRaised, 0);
  menustest::TransitionWorld::Step(2);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(forwardRaised, 1);
  EXPECT_TRUE(panelActiveAtForward) << "the panel is on before its forward animation starts";
  EXPECT_EQ(backwardRaised, 0);
}

TEST_P(PanelRow, ClosesAtOnceAndSwitchesOffAfterTheClosingDelay) {
  // ClosedPanel made it inactive, so it has to be switched on for the closing to be visible.
  panel->SetActive(true);
  Request("Backward");
  EXPECT_EQ(backwardRaised, 1) << "the backward animation starts without a delay";
  EXPECT_TRUE(panelActiveAtBackward);
  // A closing request also writes ForwardInvokeDelay, with the same choice of field as an opening
  // one. The panel itself still goes off after the backward delay of 0.5 s.
  EXPECT_FLOAT_EQ(manager->ForwardInvokeDelay, GetParam().opensAfterForwardDelay ? 1.0f : 0.5f);
  menustest::TransitionWorld::StepSeconds(0.5 - kFrame);
  EXPECT_TRUE(panel->activeSelf());
  menustest::TransitionWorld::Step(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(forwardRaised, 0);
}

INSTANTIATE_TEST_SUITE_P(Menus, PanelRow, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// One direction word with the panel's state before and after. blockerShown separates a request
// that was ignored from one that ran, which the panel's final state alone does not show.
struct DirectionCase {
  const char* name;
  const char* direction;
  bool startsOpen;
  bool endsOpen;
  bool blockerShown;
  friend void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }
};

class Direction : public menustest::TransitionWorld,
                  public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Direction, OnlyTheFirstLetterCounts) {
  const DirectionCase& k = GetParam();
  engine::SceneObject& settings = ClosedPanel("Settings");
  settings.SetActive(k.startsOpen);
  manager->Setting_Panel = &settings;
  // This one field times both ways here, because the Setting row opens after its backward delay as
  // well.
  manager->SettingBackwardInvokeDelay = 0.25f;
  manager->SettingTransition(k.direction);
  // Read before any frame is stepped, because the blocker switches itself off after 0.25 s and
  // would be off in every case by the end of the wait.
  EXPECT_EQ(stopper->activeSelf(), k.blockerShown);
  StepSeconds(0.5);
  EXPECT_EQ(settings.activeSelf(), k.endsOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, Direction,
    ::testing::Values(DirectionCase{"ForwardOpens", "Forward", false, true, true},
                      DirectionCase{"LowerCaseFOpens", "forward", false, true, true},
                      DirectionCase{"AnyWordWithFOpens", "Fly", false, true, true},
                      DirectionCase{"BackwardCloses", "Backward", true, false, true},
                      DirectionCase{"AnyOtherLetterCloses", "open", true, false, true},
                      DirectionCase{"ADigitCloses", "1", true, false, true},
                      DirectionCase{"EmptyDoesNothingToAnOpenPanel", "", true, true, false},
                      DirectionCase{"EmptyDoesNothingToAClosedPanel", "", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A closing word for one of the two panels that have button lists, and whether that word also
// hides the buttons.
struct ButtonsCase {
  const char* name;
  bool cashShop;  // else the player-upgrade panel
  const char* direction;
  bool hidden;
  friend void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.name; }
};

class PanelButtons : public menustest::TransitionWorld,
                     public ::testing::WithParamInterface<ButtonsCase> {};

// Closing the panel and hiding its buttons are checked separately: any closing word does the
// first, only "Backward" with a capital B does the second.
TEST_P(PanelButtons, HiddenHalfASecondAfterTheCloseOnlyForTheExactWord) {
  const ButtonsCase& k = GetParam();
  engine::SceneObject& panel = world.CreateObject("Panel");
  engine::SceneObject& first = world.CreateObject("Offer1", &panel.transform());
  engine::SceneObject& second = world.CreateObject("Offer2", &panel.transform());
  if (k.cashShop) {
    manager->CashShop_Panel = &panel;
    manager->CashShopBackwardInvokeDelay = 0.25f;
    manager->CashShop_Buttons = {&first, &second};
    manager->CashShopTransition(k.direction);
  } else {
    manager->PlayerUpgradeSystem_Panel = &panel;
    manager->PlayerUpgradeSystemBackwardInvokeDelay = 0.25f;
    manager->PlayerUpgradeSystem_Buttons = {&first, &second};
    manager->PlayerUpgradeSystemTransition(k.direction);
  }
  // With a lag of 0.5 s this is 0.25 + 0.5 - 0.0625 = 0.6875 s, or 11 frames. The panel went off
  // around frame 4, and the buttons are due at frame 12, which the next two frames pass.
  StepSeconds(0.25 + TM::BUTTONS_HIDE_LAG - kFrame);
  EXPECT_FALSE(panel.activeSelf()) << "the panel closes whatever the closing word";
  EXPECT_TRUE(first.activeSelf()) << "not before closing delay + 0.5 s";
  Step(2);
  // activeSelf is the button's own flag. It stays true under a closed panel, so false here means
  // the button itself was switched off.
  EXPECT_EQ(!first.activeSelf(), k.hidden);
  EXPECT_EQ(!second.activeSelf(), k.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, PanelButtons,
    ::testing::Values(ButtonsCase{"CashShopBackward", true, "Backward", true},
                      ButtonsCase{"CashShopLowerCaseBackward", true, "backward", false},
                      ButtonsCase{"CashShopOtherCloseWord", true, "Close", false},
                      ButtonsCase{"PlayerUpgradeBackward", false, "Backward", true},
                      ButtonsCase{"PlayerUpgradeLowerCaseBackward", false, "backward", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
