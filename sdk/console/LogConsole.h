#pragma once
// The in-game log console as a scene object: the debug console's template holds one, and when
// a copy of it comes into the scene it asks the console host to show the log.
#include "engine/core/Component.h"

namespace sdk::console {

class LogConsole : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace sdk::console
