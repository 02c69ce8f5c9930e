#pragma once
// A stand-and-wait spot: while the player stands on it a ring fills over `delay` seconds, and
// when it is full `onPlayerEnter` is raised once for that stay.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"

class SlaveTrader : public engine::Component {
 public:
  engine::Ref<engine::Image> circle;
  float delay = 1.0f;
  engine::Event<> onPlayerEnter;
  float timeElapsed = 0;
  bool playerEntered = false;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void ShowCircle(bool visible);
};
