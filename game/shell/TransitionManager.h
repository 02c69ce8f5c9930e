#pragma once
// Opens and closes the game scene's menu panels: each request shows the click blocker, waits the
// panel's opening delay (closing starts at once), switches the panel and raises its animation
// events. Requests are neither queued nor cancelled; a second one runs beside the first.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class TransitionManager : public engine::Component {
 public:
  using Panel = engine::Ref<engine::SceneObject>;
  using Buttons = std::vector<engine::Ref<engine::SceneObject>>;

  // The shared instance, set while the component exists.
  static TransitionManager* Instance;
  // Extra time after a closing delay before a panel's buttons are hidden.
  static constexpr float BUTTONS_HIDE_LAG = 0.5f;

  // ---- scene fields ----
  Panel ClickStopper;
  float ForwardInvokeDelay = 0;  // the delay of the next opening; every operation writes it

  Panel Menu_Panel;
  float MenuForwardInvokeDelay = 0, MenuBackInvokeDelay = 0;
  engine::Event<> Menu_Forward_Transition, Menu_Backward_Transition;

  Panel Setting_Panel;
  float SettingForwardInvokeDelay = 0, SettingBackwardInvokeDelay = 0;
  engine::Event<> Settings_Forward_Transition, Settings_Backward_Transition;

  Panel PrivacyPolicy_Panel;
  float PrivacyPolicyForwardInvokeDelay = 0, PrivacyPolicyBackwardInvokeDelay = 0;
  engine::Event<> PrivacyPolicy_Forward_Transition, PrivacyPolicy_Backward_Transition;

  Panel RateUs_Panel;
  float RateUSForwardInvokeDelay = 0, RateUSBackwardInvokeDelay = 0;
  engine::Event<> RateUS_Forward_Transition, RateUS_Backward_Transition;

  Panel FreeReward_Panel;
  float FreeRewardForwardInvokeDelay = 0, FreeRewardBackwardInvokeDelay = 0;
  engine::Event<> FreeReward_Forward_Transition, FreeReward_Backward_Transition;

  Panel NoMoreCash_Panel;
  float NoMoreCashForwardInvokeDelay = 0, NoMoreCashBackwardInvokeDelay = 0;
  engine::Event<> NoMoreCash_Forward_Transition, NoMoreCash_Backward_Transition;

  Panel CashShop_Panel;
  float CashShopForwardInvokeDelay = 0, CashShopBackwardInvokeDelay = 0;
  engine::Event<> CashShop_Forward_Transition, CashShop_Backward_Transition;
  Buttons CashShop_Buttons;

  Panel MoreGames_Panel;
  float MoreGamesForwardInvokeDelay = 0, MoreGamesBackwardInvokeDelay = 0;
  engine::Event<> MoreGames_Forward_Transition, MoreGames_Backward_Transition;

  Panel PlayerUpgradeSystem_Panel;
  float PlayerUpgradeSystemForwardInvokeDelay = 0, PlayerUpgradeSystemBackwardInvokeDelay = 0;
  engine::Event<> PlayerUpgradeSystem_Forward_Transition, PlayerUpgradeSystem_Backward_Transition;
  Buttons PlayerUpgradeSystem_Buttons;

  Panel Customize_Panel;
  float CustomizeForwardInvokeDelay = 0, CustomizeBackwardInvokeDelay = 0;
  engine::Event<> Customize_Forward_Transition, Customize_Backward_Transition;

  // Each opens ("F…"/"f…") or closes (any other first character) its panel; empty does nothing.
  void MenuTransition(std::string _EventDirection);
  void SettingTransition(std::string _EventDirection);
  void PrivacyPolicyTransition(std::string _EventDirection);
  void RateUsTransition(std::string _EventDirection);
  void FreeRewardTransition(std::string _EventDirection);
  void NoMoreCashTransition(std::string _EventDirection);
  void CashShopTransition(std::string _EventDirection);
  void MoreGamesTransition(std::string _EventDirection);
  void PlayerUpgradeSystemTransition(std::string _EventDirection);
  void CustomizeTransition(std::string _EventDirection);

  void Awake() override;
  void OnDestroy() override;

  // One row of the panel table: where its panel, delays, events and buttons live.
  struct Row {
    Panel TransitionManager::*panel;
    float TransitionManager::*openDelay;
    float TransitionManager::*closeDelay;
    engine::Event<> TransitionManager::*forward;
    engine::Event<> TransitionManager::*backward;
    Buttons TransitionManager::*buttons;  // null: the panel has none to hide
  };

 private:
  void Transition(const Row& row, const std::string& direction);
  engine::Routine InvokeTransition(const Row& row, bool forward);
  engine::Routine HideButtons(const Row& row, float after);
};
