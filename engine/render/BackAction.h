#pragma once
// The platform's back action (Esc on desktop, the back button on Android) as an engine event
// the game can listen to. The frontend raises it; the automation protocol may too.
#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class BackAction : public WorldSystem {
 public:
  explicit BackAction(World&) {}
  static BackAction& Of(World& world) { return world.GetOrEmplace<BackAction>(); }

  Event<> onBack;

  void Raise() {
    ++raised_;
    onBack.Invoke();
  }
  int raisedCount() const { return raised_; }

 private:
  int raised_ = 0;
};

}  // namespace engine
