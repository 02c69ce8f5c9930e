#pragma once
// A full-screen blocker that swallows taps while a panel transition starts: each time its object
// becomes active it switches itself off again after `DisbaleDelay` seconds.
#include "engine/core/Component.h"

class ClickStopper : public engine::Component {
 public:
  float DisbaleDelay = 0.5f;

  void DeiableMe();

  void OnEnable() override;
};
