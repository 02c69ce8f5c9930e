#pragma once
// Decides at start whether the app writes log output, and opens the in-game log console: at
// once in a development build, and in any build once the player holds a finger on this piece of
// UI for `_holdDuration` real seconds (not slowed by the game's time scale). In a release build
// (or with `_testMode`) nothing is logged until then. Once debugging has begun it lasts for the
// run: a debug manager of a later scene begins again at once.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace TorvaskAssets::DebugConsole {

class DebugManager : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
 public:
  static constexpr float kDefaultHold = 3;

  engine::Ref<engine::SceneObject> _logConsoleTemplate;  // scene-set, may be none
  float _holdDuration = kDefaultHold;                    // scene-set, seconds
  bool _testMode = false;  // scene-set: a development build starts like a release build

  void Awake() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEventData&) override { PointerDown(); }
  void OnPointerUp(const engine::PointerEventData&) override { PointerUp(); }
  // The same, by name (scene events, scripts).
  void PointerDown();
  void PointerUp();

  bool isPressed() const { return _isPressed; }
  bool isDebugging() const { return _isDebugging; }
  float pressDuration() const { return _pressDuration; }

 private:
  void BeginDebugging();

  bool _isPressed = false;
  bool _isDebugging = false;
  float _pressDuration = 0;
};

}  // namespace TorvaskAssets::DebugConsole
