#pragma once
// An offer on the ground: standing on it for `delay` seconds opens its popup, whose button asks
// for a rewarded ad; a granted reward runs the offer's effect and the booster dies. An ignored
// booster dies after its lifetime, but never while its popup is open.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "game/boosters/BoosterActions.h"

class Booster : public engine::Component {
 public:
  static constexpr float kDestroyDelay = 0.5f;  // seconds between dying and the object's end
  static constexpr std::string_view kCloseButton = "Close";  // closes the popup, no ad

  // ---- template fields ----
  engine::Ref<engine::Image> circle;
  float delay = 1.0f;  // seconds the player must stand before the popup opens

  // ---- run-time state ----
  float timeElapsed = 0;
  bool playerEntered = false;  // the popup is open
  engine::Ref<engine::SceneObject> boosterObj;
  engine::Action onEntered;
  engine::Action onInteracted;

  // Arms a fresh booster with a copy of `gfx` and the track's actions.
  void Init(const engine::SceneObject& gfx, BoosterActions actions, float lifetime);

  bool popupOpen() const { return popupOpen_; }
  bool dying() const { return dying_; }
  // Seconds of lifetime still to run (0 once it has run out, the popup may still hold it).
  float timeLeft() const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void OpenPopup();
  void Close();
  void Grant();
  void Die();
  void WatchAd();
  void ShowCircle(bool visible);
  void ShowPopup(bool visible);
  engine::Routine Lifetime(float lifetime);

  BoosterActions actions_;
  float lifetime_ = 0;
  double armedAt_ = 0;
  bool popupOpen_ = false;
  bool viewRunning_ = false;  // a rewarded view was asked for and has not ended
  bool dying_ = false;
};
