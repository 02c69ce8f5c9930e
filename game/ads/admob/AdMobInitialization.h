#pragma once
// Runs the consent flow of the consent SDK, then initialises the AdMob SDK, logs the state of
// each mediation adapter, tells the adapter front that the SDK is ready, and raises the scene's
// initialisation events, each after its own delay. While the consent form is on screen the game
// is paused (time scale 0). Every consent path ends concluded, errors included.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace TorvaskAssets::AdMob {

struct OnInitializedEvent {
  float Delay = 0;
  engine::Event<> Action;

  template <class V>
  void Visit(V&& v) {
    v("Delay", Delay);
    v("Action", Action);
  }
};

class AdMobInitialization : public engine::Component {
 public:
  // Our own watch on an SDK that never reports its initialisation: a warning after this long.
  static constexpr float kInitializationWarningSeconds = 30.0f;

  std::vector<OnInitializedEvent> _onInitializedEvents;
  engine::Action _initializationCallback;
  bool _gdprConcluded = false;

  void CheckGDPRConsent();
  void Init(engine::Action callback);

  void Start() override;

 private:
  engine::Routine Initialize();
  engine::Routine RaiseInitializedEvents();
  void Conclude() { _gdprConcluded = true; }

  bool sdkReported_ = false;
};

}  // namespace TorvaskAssets::AdMob
