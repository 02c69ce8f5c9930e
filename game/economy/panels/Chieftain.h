#pragma once
// A town's workers panel: hires workers (for cash, later for a rewarded ad) and sells the
// workers' speed and capacity levels. Prices, levels and their storage belong to the town's
// actor manager; the panel only shows and forwards, and refreshes when opened and after every
// press.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ActorManager;
class Town;

class Chieftain : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<Town> town;
  engine::Ref<engine::Text> workerSpeed, workerCapacity;
  engine::Ref<engine::Button> speedButton, capacityButton;
  engine::Ref<engine::Text> speedButtonText, capacityButtonText;
  engine::Ref<engine::SceneObject> workerButtonCash;
  engine::Ref<engine::Text> workerButtonText;
  engine::Ref<engine::SceneObject> workerButtonAd;

  // ---- state ----
  bool rewardedWatched = false;  // a rewarded hire was granted since the panel last closed

  void UpdateUI();
  void IncreaseCount();
  void IncreaseSpeed();
  void IncreaseCapacity();
  void PanelClose();

  void OnEnable() override;

 private:
  ActorManager* Manager() const;
};
