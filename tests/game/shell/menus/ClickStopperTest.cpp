// The click blocker: on for its own delay from the moment it comes on; a second transition while
// it is on does not make it last longer, and it comes on again for the next one after it went off.
#include <gtest/gtest.h>

#include "tests/game/shell/menus/TransitionWorld.h"

namespace {

using menustest::kFrame;

class ClickBlocker : public menustest::TransitionWorld {};

TEST_F(ClickBlocker, SwitchesItselfOffAfterItsDelay) {
  stopper->SetActive(true);
  StepSeconds(0.25 - kFrame);
  EXPECT_TRUE(stopper->activeSelf());
  Step(2);
  EXPECT_FALSE(stopper->activeSelf());
}

TEST_F(ClickBlocker, ASecondTransitionWhileOnDoesNotRestartItsTime) {
  manager->SettingTransition("Forward");
  StepSeconds(0.125);
  manager->RateUsTransition("Forward");
  EXPECT_TRUE(stopper->activeSelf());
  StepSeconds(0.125 + kFrame);
  EXPECT_FALSE(stopper->activeSelf()) << "off 0.25 s after it first came on";
}

TEST_F(ClickBlocker, ComesOnAgainForTheNextTransition) {
  manager->SettingTransition("Forward");
  StepSeconds(0.5);
  ASSERT_FALSE(stopper->activeSelf());
  manager->SettingTransition("Backward");
  EXPECT_TRUE(stopper->activeSelf());
  StepSeconds(0.25 + kFrame);
  EXPECT_FALSE(stopper->activeSelf());
}

}  // namespace
