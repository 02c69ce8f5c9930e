#pragma once
// The player's upgrade panel: shows the speed and capacity levels with their prices ("MAX" at
// the top of the table) and buys them. Levels, prices and their storage belong to the player;
// the panel only shows and forwards, and refreshes when opened and after every press.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Player;

class PlayerStats : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<Player> player;
  engine::Ref<engine::Button> speedButton, capacityButton;
  engine::Ref<engine::Text> speedButtonText, capacityButtonText;
  engine::Ref<engine::Text> speedCount, capacityCount;

  void UpdateUI();
  void IncreaseSpeed();
  void IncreaseCapacity();

  void OnEnable() override;
};
