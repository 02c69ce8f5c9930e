#pragma once
// An overlay that hides itself: whenever its object becomes active it deactivates the object
// again `_duration` seconds (game time) later.
#include "engine/core/Component.h"

namespace TorvaskAssets::IronSource {

class Loading : public engine::Component {
 public:
  float _duration = 1.0f;
  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace TorvaskAssets::IronSource
