/*
 * Drives ten menu panels through one shared open-and-close sequence, with a constant row per panel
 * telling which members of the component it uses. The public method of a panel passes its row and
 * a direction string to Transition, which decides between opening and closing and starts a routine
 * that does the timed work. Closing two of the panels can start a second routine that hides their
 * buttons. The rows hold pointers to members, so panels, delays and events are read from the live
 * component when they are needed.
 */
#include "game/shell/TransitionManager.h"

#include "engine/core/Registry.h"

TransitionManager* TransitionManager::Instance = nullptr;

namespace {

using TM = TransitionManager;

// Only the menu's and most panels' backward delays are read when opening; the player-upgrade
// panel is the one that opens after its own forward delay.
constexpr TM::Row kMenu{&TM::Menu_Panel,
                        &TM::MenuBackInvokeDelay,
                        &TM::MenuBackInvokeDelay,
                        &TM::Menu_Forward_Transition,
                        &TM::Menu_Backward_Transition,
                        nullptr};
// The same delay fills both slots: with SettingBackwardInvokeDelay at 0.3 and
// SettingForwardInvokeDelay at 1, opening and closing both wait 0.3 seconds.
constexpr TM::Row kSetting{&TM::Setting_Panel,
                           &TM::SettingBackwardInvokeDelay,
                           &TM::SettingBackwardInvokeDelay,
                           &TM::Settings_Forward_Transition,
                           &TM::Settings_Backward_Transition,
                           nullptr};
constexpr TM::Row kPrivacy{&TM::PrivacyPolicy_Panel,
                           &TM::PrivacyPolicyBackwardInvokeDelay,
                           &TM::PrivacyPolicyBackwardInvokeDelay,
                           &TM::PrivacyPolicy_Forward_Transition,
                           &TM::PrivacyPolicy_Backward_Transition,
                           nullptr};
constexpr TM::Row kRateUs{&TM::RateUs_Panel,
                          &TM::RateUSBackwardInvokeDelay,
                          &TM::RateUSBackwardInvokeDelay,
                          &TM::RateUS_Forward_Transition,
                          &TM::RateUS_Backward_Transition,
                          nullptr};
constexpr TM::Row kFreeReward{&TM::FreeReward_Panel,
                              &TM::FreeRewardBackwardInvokeDelay,
                              &TM::FreeRewardBackwardInvokeDelay,
                              &TM::FreeReward_Forward_Transition,
                              &TM::FreeReward_Backward_Transition,
                              nullptr};
constexpr TM::Row kNoMoreCash{&TM::NoMoreCash_Panel,
                              &TM::NoMoreCashBackwardInvokeDelay,
                              &TM::NoMoreCashBackwardInvokeDelay,
                              &TM::NoMoreCash_Forward_Transition,
                              &TM::NoMoreCash_Backward_Transition,
                              nullptr};
// The last slot names the list that HideButtons switches off after a close; a row with nullptr
// there starts no such routine.
constexpr TM::Row kCashShop{&TM::CashShop_Panel,
                            &TM::CashShopBackwardInvokeDelay,
                            &TM::CashShopBackwardInvokeDelay,
                            &TM::CashShop_Forward_Transition,
                            &TM::CashShop_Backward_Transition,
                            &TM::CashShop_Buttons};
constexpr TM::Row kMoreGames{&TM::MoreGames_Panel,
                             &TM::MoreGamesBackwardInvokeDelay,
                             &TM::MoreGamesBackwardInvokeDelay,
                             &TM::MoreGames_Forward_Transition,
                             &TM::MoreGames_Backward_Transition,
                             nullptr};
// With a forward delay of 0.2 and a backward delay of 0.6, the panel appears 0.2 seconds after an
// opening request and goes 0.6 seconds after a closing one.
constexpr TM::Row kPlayerUpgrade{&TM::PlayerUpgradeSystem_Panel,
                                 &TM::PlayerUpgradeSystemForwardInvokeDelay,
                                 &TM::PlayerUpgradeSystemBackwardInvokeDelay,
                                 &TM::PlayerUpgradeSystem_Forward_Transition,
                                 &TM::PlayerUpgradeSystem_Backward_Transition,
                                 &TM::PlayerUpgradeSystem_Buttons};
constexpr TM::Row kCustomize{&TM::Customize_Panel,
                             &TM::CustomizeBackwardInvokeDelay,
                             &TM::CustomizeBackwardInvokeDelay,
                             &TM::Customize_Forward_Transition,
                             &TM::Customize_Backward_Transition,
                             nullptr};

// Looks at the first character alone, so "Forward", "forward" and even "Far" open, while
// "Backward" closes. An empty string would read the terminating null and count as closing, but
// Transition returns before asking.
bool Opens(const std::string& direction) {
  return direction[0] == 'F' || direction[0] == 'f';
}

}  // namespace

// While the slot is taken, a later component leaves it alone; that one still works when called
// directly but is not reached through Instance.
void TransitionManager::Awake() {
  if (!Instance) Instance = this;
}

// The check keeps a component that does not hold the slot from clearing it for the one that does.
void TransitionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// This and the nine methods after it differ only in the row they pass. The row stays out of their
// signatures, so a caller that finds them by their registered name supplies just the direction.
void TransitionManager::MenuTransition(std::string d) {
  Transition(kMenu, d);
}
void TransitionManager::SettingTransition(std::string d) {
  Transition(kSetting, d);
}
void TransitionManager::PrivacyPolicyTransition(std::string d) {
  Transition(kPrivacy, d);
}
void TransitionManager::RateUsTransition(std::string d) {
  Transition(kRateUs, d);
}
void TransitionManager::FreeRewardTransition(std::string d) {
  Transition(kFreeReward, d);
}
void TransitionManager::NoMoreCashTransition(std::string d) {
  Transition(kNoMoreCash, d);
}
void TransitionManager::CashShopTransition(std::string d) {
  Transition(kCashShop, d);
}
void TransitionManager::MoreGamesTransition(std::string d) {
  Transition(kMoreGames, d);
}
void TransitionManager::PlayerUpgradeSystemTransition(std::string d) {
  Transition(kPlayerUpgrade, d);
}
void TransitionManager::CustomizeTransition(std::string d) {
  Transition(kCustomize, d);
}

// Starts the routines for a request and returns without waiting for them to finish. They keep the
// row by reference across their waits, which works because the rows are constants that live as
// long as the program; a Row built on the caller's stack would be gone when they resume.
void TransitionManager::Transition(const Row& row, const std::string& direction) {
  // Written ahead of the empty check and for closings too, so even a request that does nothing
  // else changes this field. All panels share it.
  ForwardInvokeDelay = this->*row.openDelay;
  if (direction.empty()) return;
  bool forward = Opens(direction);
  // Routines already running are left alone. If opening and closing both take 0.3 seconds and the
  // close is asked for 0.1 seconds after the open, the panel goes on at 0.3 and off at 0.4.
  StartRoutine(InvokeTransition(row, forward), "InvokeTransition");
  // Only the exact word hides the buttons, so that they are gone before the panel opens again.
  if (row.buttons && direction == "Backward") {
    // With a closing delay of 0.4 the buttons go 0.4 + 0.5 = 0.9 seconds after the request, when
    // the panel is already off. The word "backward" closes the panel too but leaves its buttons as
    // they are.
    StartRoutine(HideButtons(row, this->*row.closeDelay + BUTTONS_HIDE_LAG), "HideButtons");
  }
}

// The two directions order their steps differently. Opening raises its event last, so listeners
// find the panel active; closing raises it first, and the wait that follows keeps the panel
// visible meanwhile.
engine::Routine TransitionManager::InvokeTransition(const Row& row, bool forward) {
  // Shown before any wait, so that it also covers the time the panel takes to appear or leave.
  if (ClickStopper) ClickStopper->SetActive(true);
  if (forward) {
    co_await engine::WaitForSeconds(ForwardInvokeDelay);
    // An unset panel skips just the switch; the event is still raised.
    if (auto& panel = this->*row.panel) panel->SetActive(true);
    (this->*row.forward).Invoke();
  } else {
    (this->*row.backward).Invoke();
    co_await engine::WaitForSeconds(this->*row.closeDelay);
    if (auto& panel = this->*row.panel) panel->SetActive(false);
  }
}

// Needs a row whose buttons slot is not null, which Transition checks. The wait is fixed at the
// request, but the list is read after it.
engine::Routine TransitionManager::HideButtons(const Row& row, float after) {
  co_await engine::WaitForSeconds(after);
  for (auto& button : this->*row.buttons) {
    if (button) button->SetActive(false);
  }
}

// The # operator takes the registered name from the member's spelling and ## builds the member
// itself, so renaming a member changes its registered name as well. The event prefix is an
// argument of its own because Setting_Panel goes with Settings_ events and RateUs_Panel with
// RateUS_ ones. The last line has no semicolon; the caller supplies it.
#define TM_ROW_FIELDS(P, forwardDelay, backDelay, eventPrefix)                        \
  r.Field(#P "_Panel", &TM::P##_Panel);                                               \
  r.Field(#forwardDelay, &TM::forwardDelay);                                          \
  r.Field(#backDelay, &TM::backDelay);                                                \
  r.Field(#eventPrefix "_Forward_Transition", &TM::eventPrefix##_Forward_Transition); \
  r.Field(#eventPrefix "_Backward_Transition", &TM::eventPrefix##_Backward_Transition)

ORCHARD_REFLECT(TransitionManager) {
  r.Field("ClickStopper", &TM::ClickStopper);
  r.Field("ForwardInvokeDelay", &TM::ForwardInvokeDelay);
  TM_ROW_FIELDS(Menu, MenuForwardInvokeDelay, MenuBackInvokeDelay, Menu);
  TM_ROW_FIELDS(Setting, SettingForwardInvokeDelay, SettingBackwardInvokeDelay, Settings);
  TM_ROW_FIELDS(PrivacyPolicy, PrivacyPolicyForwardInvokeDelay, PrivacyPolicyBackwardInvokeDelay,
                PrivacyPolicy);
  TM_ROW_FIELDS(RateUs, RateUSForwardInvokeDelay, RateUSBackwardInvokeDelay, RateUS);
  TM_ROW_FIELDS(FreeReward, FreeRewardForwardInvokeDelay, FreeRewardBackwardInvokeDelay,
                FreeReward);
  TM_ROW_FIELDS(NoMoreCash, NoMoreCashForwardInvokeDelay, NoMoreCashBackwardInvokeDelay,
                NoMoreCash);
  TM_ROW_FIELDS(CashShop, CashShopForwardInvokeDelay, CashShopBackwardInvokeDelay, CashShop);
  // The button lists stay outside the macro, since just two panels have one.
  r.Field("CashShop_Buttons", &TM::CashShop_Buttons);
  TM_ROW_FIELDS(MoreGames, MoreGamesForwardInvokeDelay, MoreGamesBackwardInvokeDelay, MoreGames);
  TM_ROW_FIELDS(PlayerUpgradeSystem, PlayerUpgradeSystemForwardInvokeDelay,
                PlayerUpgradeSystemBackwardInvokeDelay, PlayerUpgradeSystem);
  r.Field("PlayerUpgradeSystem_Buttons", &TM::PlayerUpgradeSystem_Buttons);
  TM_ROW_FIELDS(Customize, CustomizeForwardInvokeDelay, CustomizeBackwardInvokeDelay, Customize);
  r.Method("MenuTransition", &TM::MenuTransition);
  r.Method("SettingTransition", &TM::SettingTransition);
  r.Method("PrivacyPolicyTransition", &TM::PrivacyPolicyTransition);
  r.Method("RateUsTransition", &TM::RateUsTransition);
  r.Method("FreeRewardTransition", &TM::FreeRewardTransition);
  r.Method("NoMoreCashTransition", &TM::NoMoreCashTransition);
  r.Method("CashShopTransition", &TM::CashShopTransition);
  r.Method("MoreGamesTransition", &TM::MoreGamesTransition);
  r.Method("PlayerUpgradeSystemTransition", &TM::PlayerUpgradeSystemTransition);
  r.Method("CustomizeTransition", &TM::CustomizeTransition);
}
