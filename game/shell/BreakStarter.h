#pragma once
// Switches the game manager's interstitial break on at the scene's first frame. It stands in
// for the tutorial, which switches the break on at its third step, until the tutorial exists.
#include "engine/core/Component.h"

class BreakStarter : public engine::Component {
 public:
  void Start() override;
};
